/*
 * Checks sorting the photos of one folder, first as a whole and then for a selection only. Each
 * test builds an album, runs the sort and compares two results: the order of titles in the album's
 * list and the position number in the photo's database row. Both have to agree, because the sort
 * changes the list in memory and the stored numbers together.
 */
#include "PhotoGridTestSupport.h"

#include "editing/PhotoSort.h"
#include "model/Photo.h"
#include "model/PhotoList.h"

using namespace gridtest;
using zv::PhotoSort;

namespace {

QStringList titlesIn(zv::Album& album, const QString& folderKey)
{
    QStringList out;
    for (const zv::Photo& p : album.PhotoList())
        if (p.FolderKey() == folderKey)
            out << p.propertyList().value(zv::photokeys::PhotoTitle);
    return out;
}

// Numbers by value, an empty value first when ascending; the stored order
// (PListNo) and the album's order follow, photos of other folders stay put.
TEST(PhotoSort, SortsAFolderByAnItem)
{
    GridAlbum a;
    zv::FolderList* f = a.addFolder(u8("工事"));
    zv::FolderList* other = a.addFolder(u8("別"));
    zv::Photo* ten = a.addPhoto(f, u8("10"));
    zv::Photo* outside = a.addPhoto(other, u8("外"));
    a.addPhoto(f, u8("2"));
    a.addPhoto(f, QString());
    a.addPhoto(f, u8("9"));
    const int outsidePlace = a.album.PhotoList().GetIndex(outside);

    ASSERT_TRUE(PhotoSort(a.album).sortFolder(f->FullPath(), {{zv::photokeys::PhotoTitle, true}}));
    EXPECT_EQ(titlesIn(a.album, u8("工事")), QStringList({QString(), u8("2"), u8("9"), u8("10")}));
    EXPECT_EQ(a.album.PhotoList().GetIndex(outside), outsidePlace);
    // Positions count from 1 within the folder: empty, 2, 9, 10 puts "10" fourth. Compared as text
    // it would come before "2".
    EXPECT_EQ(a.row(ten)->pListNo, 4);

    ASSERT_TRUE(PhotoSort(a.album).sortFolder(f->FullPath(), {{zv::photokeys::PhotoTitle, false}}));
    EXPECT_EQ(titlesIn(a.album, u8("工事")), QStringList({u8("10"), u8("9"), u8("2"), QString()}));
    EXPECT_EQ(a.row(ten)->pListNo, 1);
}

// Two or more selected photos are sorted among themselves, in the places
// they held.
TEST(PhotoSort, SortsTheSelectedPhotosInPlace)
{
    GridAlbum a;
    zv::FolderList* f = a.addFolder(u8("工事"));
    QList<zv::Photo*> p;
    for (const char* t : {"A", "Z", "Y", "X", "B"})
        p << a.addPhoto(f, u8(t));
    ASSERT_TRUE(PhotoSort(a.album).sortFolder(f->FullPath(), {{zv::photokeys::PhotoTitle, true}},
                                              {p[1]->key(), p[2]->key(), p[3]->key()}));
    EXPECT_EQ(titlesIn(a.album, u8("工事")), QStringList({u8("A"), u8("X"), u8("Y"), u8("Z"), u8("B")}));
    EXPECT_EQ(a.row(p[4])->pListNo, 5);
    // The selection held places 2 to 4. X, the last of the three, moves to place 2, while B keeps
    // place 5.
    EXPECT_EQ(a.row(p[3])->pListNo, 2);
}

} // namespace
