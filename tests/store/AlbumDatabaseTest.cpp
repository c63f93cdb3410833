/*
 * Checks the album database on real SQLite files in temporary folders, mostly by writing through
 * some methods and reading back through others. The fixture gives its tests a new construction
 * album, so folder numbers are predictable: 0 and 1 are fixed, and the first one added is 2. Rows
 * are built from their numbers, which lets a test name a photo or drawing again without keeping
 * the row. Where an operation must change nothing or equal another, table dumps are compared as
 * text. An outer SqlTransaction can join several calls, and its rollback must also reset what the
 * database object remembers.
 */
#include "store/AlbumDatabase.h"

#include "model/PhotoColumns.h"

#include "AlbumDatabaseTestSupport.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using namespace zv::store;
// The same kind goes to create and to deleteDumpData, because housekeeping restores the fixed
// folders that belong to it.
const zv::ManagementFolder kConstruction = zv::managementFolderFor(QStringLiteral("koji"));

namespace {

class AlbumDatabaseTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp keeps the test body from running on a database that was not
    // created.
    void SetUp() override
    {
        path = dir.file(QStringLiteral("album.accdb"));
        ASSERT_TRUE(db.create(path, kConstruction)) << db.lastError().text.toStdString();
    }

    // Items 2, 3 and 4 drive the print, NohinFlg and digest flags, so the default texts mean on,
    // on and off. insertPhoto takes the row by reference and fills in pListNo, which is why tests
    // keep the row in a variable before inserting it.
    PhotoRow photoRow(int no, int folderNo = 1, QStringList pcols = {})
    {
        PhotoRow row;
        row.photoNo = no;
        row.folderNo = folderNo;
        row.photoFileName = QStringLiteral("P%1.JPG").arg(no, 7, 10, QLatin1Char('0'));
        row.pcols = pcols.isEmpty() ? QStringList{QStringLiteral("t%1").arg(no), QStringLiteral("する"),
                                                  QStringLiteral("する"), QStringLiteral("しない")}
                                    : pcols;
        return row;
    }

    DraftRow draftRow(int draftNo, int photoNo)
    {
        DraftRow row;
        row.draftNo = draftNo;
        row.photoNo = photoNo;
        row.draftFileName = QStringLiteral("D%1.PDF").arg(draftNo, 7, 10, QLatin1Char('0'));
        // dcol counts from 0 and the columns from 1, so dcol[0] is DCol1 and a change to DCol4 is
        // read back from dcol[3].
        row.dcol[0] = QStringLiteral("PDF");
        row.dcol[1] = row.draftFileName;
        return row;
    }

    // Members are destroyed in reverse order of declaration, so db is gone before the folder that
    // holds its file. Keep dir above db.
    zvtest::TempDir dir;
    QString path;
    AlbumDatabase db;
};

TEST_F(AlbumDatabaseTest, NewDatabaseHasTablesColumnsIndexesAndFixedFolders)
{
    SqlConnection& c = db.connection();
    const QStringList photo = c.columns(QStringLiteral("PHOTOT"));
    // Nine columns surround the items: seven fixed ones before PCol1, DaihyoFlg and NewPageFlg at
    // the end.
    ASSERT_GE(photo.size(), 9 + schema::kPhotoItemColumns);
    EXPECT_EQ(photo.mid(0, 7), schema::photoFixedColumns());
    EXPECT_EQ(photo.at(7), QStringLiteral("PCol1"));
    EXPECT_EQ(photo.mid(photo.size() - 2), (QStringList{QStringLiteral("DaihyoFlg"), QStringLiteral("NewPageFlg")}));
    EXPECT_EQ(db.pcolColumnCount(), schema::kPhotoItemColumns);
    EXPECT_EQ(c.columns(QStringLiteral("FOLDERT")),
              (QStringList{"FolderNo", "FolderMei", "FolderType", "ParentNo", "POrder"}));
    EXPECT_EQ(c.columns(QStringLiteral("DRAFTT")),
              (QStringList{"DraftNo", "PhotoNo", "DraftFileName", "DCol1", "DCol2", "DCol3", "DCol4", "DCol5"}));
    EXPECT_EQ(c.columns(QStringLiteral("DIGESTT")), (QStringList{"PhotoNo", "POrder", "NewPageFlg", "Mokuji"}));
    EXPECT_EQ(db.dataVersion(), 2);

    // The prefix keeps index names apart, since SQLite has one name space for the indexes of all
    // tables in a database.
    for (const schema::IndexDef& ix : schema::indexes()) {
        SCOPED_TRACE(ix.name.toStdString());
        EXPECT_TRUE(ix.name.startsWith(ix.table + QLatin1Char('_')));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT tbl_name FROM sqlite_schema WHERE type='index' AND name=?1"),
                           {ix.name})
                      .toString(),
                  ix.table);
    }

    EXPECT_EQ(db.folders(), (FolderRows{{0, QStringLiteral("工事管理情報"), QStringLiteral("INDEX_C"), -1, 0},
                                        {1, QStringLiteral("未整理箱"), QStringLiteral("Temp"), -1, 1}}));
    // A rollback journal deleted at commit together with full syncing makes SQLite wait for the
    // disk at each commit. The exclusive lock shuts out other connections, so a test has to close
    // a database before it opens or attaches the file elsewhere.
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA locking_mode")).toString(), QStringLiteral("exclusive"));
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
}

TEST(AlbumDatabaseCreate, FixedFoldersFollowTheStandardKind)
{
    // A general album has no management folder, yet its unsorted box keeps number 1 and order 1,
    // so folder 1 is there in each of the kinds shown.
    const struct {
        const char* rqMode;
        FolderRows rows;
    } cases[] = {
        {"koji_2016", {{0, "工事管理情報", "INDEX_C", -1, 0}, {1, "未整理箱", "Temp", -1, 1}}},
        {"sekkei_2016", {{0, "業務管理情報", "INDEX_D", -1, 0}, {1, "未整理箱", "Temp", -1, 1}}},
        {"general", {{1, "未整理箱", "Temp", -1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rqMode);
        zvtest::TempDir dir;
        AlbumDatabase db;
        ASSERT_TRUE(db.create(dir.file("a.accdb"), zv::managementFolderFor(QString::fromLatin1(c.rqMode))));
        EXPECT_EQ(db.folders(), c.rows);
    }
}

TEST_F(AlbumDatabaseTest, RowsRoundTripWithJapaneseQuotesAndSqlLikeNames)
{
    const QString odd = QStringLiteral("x' OR '1'='1");
    // Pasted into a statement, this name would close the string and make the condition true for
    // all rows.
    auto top = db.addFolder(odd, QStringLiteral("User"), -1);
    ASSERT_TRUE(top);
    auto child = db.addFolder(QStringLiteral("①㈱髙～\"引用\"\\"), QStringLiteral("User"), top->folderNo);
    // A folder name never holds "\" in the tree, but the store must keep whatever it is given.
    ASSERT_TRUE(child);
    auto plain = db.addFolder(QStringLiteral("1"), QStringLiteral("User"), -1);
    ASSERT_TRUE(plain);

    // Item 6 is empty but text follows it, so it must come back in its place; only empty items at
    // the end of a row are dropped on reading.
    PhotoRow photo = photoRow(12, top->folderNo,
                              {QStringLiteral("写真①"), QStringLiteral("する"), QStringLiteral("しない"),
                               QStringLiteral("しない"), QStringLiteral("㈱髙橋建設 'A' \"B\""), QString(),
                               QStringLiteral("--; DROP TABLE PHOTOT;")});
    photo.photoFileName = QStringLiteral("P0000012'.JPG");
    photo.daihyoFlg = true;
    photo.newPageFlg = true;
    ASSERT_TRUE(db.insertPhoto(photo)) << db.lastError().text.toStdString();
    EXPECT_EQ(photo.pListNo, 1);

    const auto back = db.photo(photo.photoFileName);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, photo);
    EXPECT_EQ(db.photosInFolder(top->folderNo).size(), 1);
    EXPECT_TRUE(db.photosInFolder(plain->folderNo).isEmpty());

    DraftRow draft = draftRow(3, 12);
    draft.dcol[2] = QStringLiteral("図面①'㈱'.pdf");
    draft.dcol[3] = odd;
    ASSERT_TRUE(db.insertDrafts({draft}));
    EXPECT_EQ(db.draftsOfPhoto(12), DraftRows{draft});

    ASSERT_TRUE(db.insertDigest({12, 1, true, odd}));
    EXPECT_EQ(db.digests(), (DigestRows{{12, 1, true, odd}}));

    // Lookups by name compare exactly and never treat the name as SQL.
    EXPECT_EQ(db.folderPath(child->folderNo), odd + QStringLiteral("\\①㈱髙～\"引用\"\\"));
    EXPECT_EQ(db.folderNoOfPath(odd), top->folderNo);
    // A path that does not exist gives folder 1, the unsorted box, so the number alone cannot show
    // whether the path was found; folderPathExists can.
    EXPECT_EQ(db.folderNoOfPath(QStringLiteral("x")), 1);
    EXPECT_TRUE(db.folderPathExists(odd));
    EXPECT_FALSE(db.folderPathExists(QStringLiteral("x' OR '1'='1\\y")));
    ASSERT_TRUE(db.renameFolder(plain->folderNo, QStringLiteral("a'b")));
    EXPECT_EQ(db.folder(plain->folderNo)->folderMei, QStringLiteral("a'b"));
    EXPECT_EQ(db.folders().size(), 5);

    // Everything survives closing and reopening.
    db.close();
    ASSERT_TRUE(db.open(path)) << db.lastError().text.toStdString();
    EXPECT_EQ(*db.photo(photo.photoFileName), photo);
    EXPECT_EQ(db.draftsOfPhoto(12), DraftRows{draft});
}

TEST_F(AlbumDatabaseTest, NewNumbersAreGreatestPlusOneAfterDeletions)
{
    // Photo list order within a folder.
    for (int no = 1; no <= 3; ++no) {
        PhotoRow row = photoRow(no, 1);
        ASSERT_TRUE(db.insertPhoto(row));
        EXPECT_EQ(row.pListNo, no);
    }
    ASSERT_TRUE(db.removePhoto(photoRow(1).photoFileName));
    PhotoRow fourth = photoRow(4, 1);
    ASSERT_TRUE(db.insertPhoto(fourth));
    EXPECT_EQ(fourth.pListNo, 4); // two rows left, but 3 is taken

    // Placing in a folder.
    auto folder = db.addFolder(QStringLiteral("A"), QStringLiteral("User"), -1);
    ASSERT_TRUE(folder);
    // Photos 2 and 3 take places 1 and 2 in the new folder. With photo 2 gone, photo 4 still gets
    // 3, one above the greatest place.
    ASSERT_TRUE(db.placePhotoInFolder(photoRow(2).photoFileName, folder->folderNo, {}));
    ASSERT_TRUE(db.placePhotoInFolder(photoRow(3).photoFileName, folder->folderNo, {}));
    ASSERT_TRUE(db.removePhoto(photoRow(2).photoFileName));
    ASSERT_TRUE(db.placePhotoInFolder(photoRow(4).photoFileName, folder->folderNo, {}));
    EXPECT_EQ(db.photo(photoRow(4).photoFileName)->pListNo, 3);

    // Folder numbers and orders.
    auto b = db.addFolder(QStringLiteral("B"), QStringLiteral("User"), -1);
    auto c = db.addFolder(QStringLiteral("C"), QStringLiteral("User"), -1);
    ASSERT_TRUE(b && c);
    EXPECT_EQ(folder->folderNo, 2);
    EXPECT_EQ(folder->pOrder, 2);
    EXPECT_EQ(c->folderNo, 4);
    EXPECT_EQ(c->pOrder, 4);
    // Removing B leaves its order 3 unused: C keeps 4 and D gets 5. Moving a folder is different
    // and closes the gap.
    ASSERT_TRUE(db.removeFolderTree(b->folderNo));
    auto d = db.addFolder(QStringLiteral("D"), QStringLiteral("User"), -1);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->folderNo, 5);
    EXPECT_EQ(d->pOrder, 5);
    auto sub = db.addFolder(QStringLiteral("sub"), QStringLiteral("User"), c->folderNo);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->pOrder, 1); // first child of an empty folder

    // Digest order.
    for (int no : {10, 11, 12})
        ASSERT_TRUE(db.addDigest(no));
    ASSERT_TRUE(db.deleteDigest(10));
    ASSERT_TRUE(db.addDigest(13));
    EXPECT_EQ(db.digests().constLast(), (DigestRow{13, 4, false, QString()}));

    // The generic count and greatest value.
    EXPECT_EQ(db.rowCount(QStringLiteral("DIGESTT")), 3);
    EXPECT_EQ(db.greatest(QStringLiteral("DIGESTT"), QStringLiteral("POrder")), 4);
    // No row matches, and the answer is 0 and not an error, which makes the first number in an
    // empty folder 1.
    EXPECT_EQ(db.greatest(QStringLiteral("PHOTOT"), QStringLiteral("PListNo"), QStringLiteral("FolderNo"), 77), 0);
    // Names cannot be bound as parameters in SQL, so a text that is not a table or column name is
    // refused with -1; the count of 2 below shows the table still there.
    EXPECT_EQ(db.rowCount(QStringLiteral("PHOTOT; DROP TABLE PHOTOT")), -1);
    EXPECT_EQ(db.greatest(QStringLiteral("PHOTOT"), QStringLiteral("PListNo) FROM PHOTOT --")), -1);
    EXPECT_EQ(db.rowCount(QStringLiteral("PHOTOT")), 2);
}

TEST_F(AlbumDatabaseTest, UpdatePhotoDrivesFlagsAndDigestAndReportsFailure)
{
    PhotoRow row = photoRow(7);
    ASSERT_TRUE(db.insertPhoto(row));
    const QString file = row.photoFileName;

    // Each call is its own update of one item; construction must be true for item 3 to reach
    // NohinFlg.
    auto set = [&](int column, const QString& value, bool construction = true) {
        PhotoUpdate update;
        update.construction = construction;
        update.columns << qMakePair(zv::photocolumns::columnName(column), QVariant(value));
        return db.updatePhoto(file, update);
    };

    ASSERT_TRUE(set(2, QStringLiteral("しない")));
    EXPECT_FALSE(db.photo(file)->printFlg);
    ASSERT_TRUE(set(3, QStringLiteral("しない"), /*construction=*/false));
    EXPECT_TRUE(db.photo(file)->nohinFlg); // general albums leave NohinFlg alone
    ASSERT_TRUE(set(3, QStringLiteral("しない")));
    EXPECT_FALSE(db.photo(file)->nohinFlg);

    ASSERT_TRUE(set(4, QStringLiteral("する")));
    ASSERT_TRUE(set(4, QStringLiteral("する")));
    EXPECT_EQ(db.digests().size(), 1); // twice "する" makes one row
    EXPECT_TRUE(db.photo(file)->digestFlg);
    ASSERT_TRUE(set(4, QStringLiteral("しない")));
    EXPECT_TRUE(db.digests().isEmpty());
    EXPECT_FALSE(db.photo(file)->digestFlg);

    // FolderNo can be held for one update.
    PhotoUpdate keep;
    // With keepFolderNo the FolderNo in the list is ignored while the other columns are still
    // written, so an update carrying folder 99 leaves the photo where it is.
    keep.keepFolderNo = true;
    keep.columns << qMakePair(QStringLiteral("FolderNo"), QVariant(99))
                 << qMakePair(zv::photocolumns::columnName(1), QVariant(QStringLiteral("新")));
    ASSERT_TRUE(db.updatePhoto(file, keep));
    EXPECT_EQ(db.photo(file)->folderNo, 1);
    EXPECT_EQ(db.photo(file)->pcol(1), QStringLiteral("新"));

    // A column beyond the current ones is added, not dropped.
    ASSERT_TRUE(set(schema::kPhotoItemColumns + 3, QStringLiteral("末尾")));
    // Writing three places past the last item column adds the columns in between as well, so the
    // count grows by three.
    EXPECT_EQ(db.pcolColumnCount(), schema::kPhotoItemColumns + 3);
    EXPECT_EQ(db.photo(file)->pcol(schema::kPhotoItemColumns + 3), QStringLiteral("末尾"));

    // Failures are reported, not silent.
    PhotoUpdate missing;
    missing.columns << qMakePair(zv::photocolumns::columnName(1), QVariant(QStringLiteral("x")));
    // An update that matches no row counts as a failure, and the error names the operation and the
    // file.
    EXPECT_FALSE(db.updatePhoto(QStringLiteral("P9999999.JPG"), missing));
    EXPECT_EQ(db.lastError().operation, QStringLiteral("UpdatePhotoData"));
    EXPECT_TRUE(db.lastError().text.contains(QStringLiteral("P9999999.JPG")));

    PhotoUpdate badColumn;
    // Unchecked, this text would turn the assignment into two and move the photo to folder 5; the
    // folder is compared afterwards for that reason.
    badColumn.columns << qMakePair(QStringLiteral("PCol1=1, FolderNo"), QVariant(5));
    EXPECT_FALSE(db.updatePhoto(file, badColumn));
    EXPECT_EQ(db.lastError().kind, DbErrorKind::Failed);
    EXPECT_EQ(db.photo(file)->folderNo, 1);

    ColumnValues draftChange{{QStringLiteral("DCol4"), QStringLiteral("題")}};
    EXPECT_FALSE(db.updateDraft(QStringLiteral("D0000001.PDF"), draftChange));
    EXPECT_TRUE(db.lastError().isError());
}

TEST_F(AlbumDatabaseTest, PhotoOrderDigestOrderAndDeletions)
{
    for (int no = 1; no <= 3; ++no) {
        PhotoRow row = photoRow(no);
        ASSERT_TRUE(db.insertPhoto(row));
    }
    ASSERT_TRUE(db.setPhotoOrder({photoRow(3).photoFileName, photoRow(1).photoFileName, photoRow(2).photoFileName}));
    QStringList order;
    for (const PhotoRow& r : db.photos())
        order << r.photoFileName;
    EXPECT_EQ(order, (QStringList{photoRow(3).photoFileName, photoRow(1).photoFileName, photoRow(2).photoFileName}));
    EXPECT_FALSE(db.setPhotoOrder({QStringLiteral("nothing.jpg")}));

    ASSERT_TRUE(db.insertDrafts({draftRow(1, 2), draftRow(2, 2), draftRow(3, 3)}));
    QStringList files;
    // The file names of the deleted rows are handed out, because afterwards the table no longer
    // knows which files belonged to the photo.
    ASSERT_TRUE(db.deleteDraftsOfPhoto(2, &files));
    EXPECT_EQ(files, (QStringList{draftRow(1, 2).draftFileName, draftRow(2, 2).draftFileName}));
    EXPECT_EQ(db.drafts().size(), 1);
    ASSERT_TRUE(db.updateDraft(draftRow(3, 3).draftFileName, {{QStringLiteral("DCol4"), QStringLiteral("題")}}));
    EXPECT_EQ(db.draftsOfPhoto(3).at(0).dcol[3], QStringLiteral("題"));
    ASSERT_TRUE(db.deleteDraft(draftRow(3, 3).draftFileName));
    EXPECT_TRUE(db.drafts().isEmpty());

    ASSERT_TRUE(db.insertDigest({1, 5, false, QString()}));
    // insertDigest stores an empty Mokuji as one blank, whereas the rows made by addDigest keep it
    // empty.
    EXPECT_EQ(db.digests().at(0).mokuji, QStringLiteral(" "));
    ASSERT_TRUE(db.insertDigest({2, 6, false, QStringLiteral("b")}));
    // saveDigest ignores the orders in the rows and numbers them by their place in the list, so
    // the two zeros become 1 and 2. changeDigest below stores the given 9 as it is.
    ASSERT_TRUE(db.saveDigest({{2, 0, true, QStringLiteral("二")}, {1, 0, false, QStringLiteral("一")}}));
    EXPECT_EQ(db.digests(), (DigestRows{{2, 1, true, QStringLiteral("二")}, {1, 2, false, QStringLiteral("一")}}));
    ASSERT_TRUE(db.changeDigest({1, 9, true, QStringLiteral("x")}));
    EXPECT_EQ(db.digests().constLast(), (DigestRow{1, 9, true, QStringLiteral("x")}));
    EXPECT_FALSE(db.changeDigest({42, 1, false, QString()}));

    PhotoUpdate digestOn;
    digestOn.columns << qMakePair(zv::photocolumns::columnName(4), QVariant(QStringLiteral("する")));
    ASSERT_TRUE(db.updatePhoto(photoRow(3).photoFileName, digestOn));
    // The flag and the text of item 4 state the same thing and have to change together.
    ASSERT_TRUE(db.clearPhotoDigest(3));
    EXPECT_FALSE(db.photo(photoRow(3).photoFileName)->digestFlg);
    EXPECT_EQ(db.photo(photoRow(3).photoFileName)->pcol(4), QStringLiteral("しない"));

    // found starts as true so that the call has to clear it. An absent photo is no error here,
    // unlike in updatePhoto: the call succeeds and reports false.
    bool found = true;
    int no = 0;
    ASSERT_TRUE(db.deletePhotoRow(QStringLiteral("absent.jpg"), &found, &no));
    EXPECT_FALSE(found);
    ASSERT_TRUE(db.deletePhotoRow(photoRow(2).photoFileName, &found, &no));
    EXPECT_TRUE(found);
    EXPECT_EQ(no, 2);

    ASSERT_TRUE(db.setNewPageFlag(photoRow(1).photoFileName, true));
    EXPECT_TRUE(db.photo(photoRow(1).photoFileName)->newPageFlg);
}

TEST_F(AlbumDatabaseTest, RemovingAPhotoTakesItsDrawingsAndDigestRows)
{
    PhotoRow a = photoRow(1), b = photoRow(2);
    ASSERT_TRUE(db.insertPhoto(a));
    ASSERT_TRUE(db.insertPhoto(b));
    // Photo 2 has a drawing and a digest row of its own, which shows that the removal is limited
    // to photo 1.
    ASSERT_TRUE(db.insertDrafts({draftRow(1, 1), draftRow(2, 1), draftRow(3, 2)}));
    ASSERT_TRUE(db.addDigest(1));
    ASSERT_TRUE(db.addDigest(2));

    RemovedPhoto removed;
    ASSERT_TRUE(db.removePhoto(a.photoFileName, &removed));
    EXPECT_TRUE(removed.found);
    EXPECT_EQ(removed.photoNo, 1);
    EXPECT_EQ(removed.draftFileNames, (QStringList{draftRow(1, 1).draftFileName, draftRow(2, 1).draftFileName}));
    EXPECT_FALSE(db.photo(a.photoFileName));
    EXPECT_EQ(db.drafts(), DraftRows{draftRow(3, 2)});
    EXPECT_EQ(db.digests().size(), 1);
    EXPECT_EQ(db.digests().at(0).photoNo, 2);
}

TEST_F(AlbumDatabaseTest, FolderMovesKeepTheOrderWithoutGapsAndRefuseCycles)
{
    auto a = db.addFolder(QStringLiteral("A"), QStringLiteral("User"), -1);
    auto b = db.addFolder(QStringLiteral("B"), QStringLiteral("User"), -1);
    auto c = db.addFolder(QStringLiteral("C"), QStringLiteral("User"), -1);
    auto a1 = db.addFolder(QStringLiteral("A1"), QStringLiteral("User"), a->folderNo);
    auto a11 = db.addFolder(QStringLiteral("A11"), QStringLiteral("User"), a1->folderNo);
    ASSERT_TRUE(a && b && c && a1 && a11);

    // B leaves order 3 between A and C, so C moves up from 4 to 3; in its new parent B starts at
    // 1.
    ASSERT_TRUE(db.moveFolder(b->folderNo, c->folderNo));
    EXPECT_EQ(db.folder(b->folderNo)->parentNo, c->folderNo);
    EXPECT_EQ(db.folder(b->folderNo)->pOrder, 1);
    QStringList top;
    QList<int> orders;
    for (const FolderRow& r : db.childFolders(-1)) {
        top << r.folderMei;
        orders << r.pOrder;
    }
    EXPECT_EQ(top, (QStringList{"工事管理情報", "未整理箱", "A", "C"}));
    EXPECT_EQ(orders, (QList<int>{0, 1, 2, 3}));

    // The subtree moves with its folder.
    ASSERT_TRUE(db.moveFolder(a1->folderNo, b->folderNo));
    EXPECT_EQ(db.folderPath(a11->folderNo), QStringLiteral("C\\B\\A1\\A11"));
    EXPECT_EQ(db.folderNoOfPath(QStringLiteral("C\\B\\A1\\A11")), a11->folderNo);

    // Never under itself or its own descendant.
    const QString before = zvtest::dumpTables(db.connection());
    // C already contains B, A1 and A11. Placing it under A11 would cut the whole branch off from
    // the root and make a walk along the parents endless.
    EXPECT_FALSE(db.moveFolder(c->folderNo, a11->folderNo));
    EXPECT_FALSE(db.moveFolder(c->folderNo, c->folderNo));
    EXPECT_EQ(zvtest::dumpTables(db.connection()), before);

    // Depth-first tree in POrder order.
    QStringList tree;
    int calls = 0;
    // The callback runs once for each folder: two fixed and five added ones make 7.
    for (const FolderRow& r : db.folderTree([&](int, int, const QString&) { ++calls; }))
        tree << r.folderMei;
    EXPECT_EQ(tree, (QStringList{"工事管理情報", "未整理箱", "A", "C", "B", "A1", "A11"}));
    EXPECT_EQ(calls, 7);

    // Reordering siblings.
    ASSERT_TRUE(db.setFolderOrder({c->folderNo, a->folderNo}, 2));
    // The second argument above is the first order to give: C gets 2 and A gets 3.
    EXPECT_EQ(db.childFolders(-1).at(2).folderMei, QStringLiteral("C"));

    // Removing a subtree removes the rows of all its folders, none of the photos.
    PhotoRow p = photoRow(1, a11->folderNo);
    // The photo is put into A11 first, so the removal runs over a folder in use. Its row stays
    // with a folder number that no longer exists; deleteDumpData is what clears such rows.
    ASSERT_TRUE(db.insertPhoto(p));
    QList<int> removed;
    ASSERT_TRUE(db.removeFolderTree(c->folderNo, &removed));
    // C, B, A1 and A11 go; the two fixed folders and A remain.
    EXPECT_EQ(removed.size(), 4);
    EXPECT_EQ(db.folders().size(), 3);
    EXPECT_TRUE(db.photo(p.photoFileName));
    EXPECT_EQ(db.folderPath(a11->folderNo), QString());
}

TEST_F(AlbumDatabaseTest, FolderNumberOfAPath)
{
    auto a = db.addFolder(QStringLiteral("A"), QStringLiteral("User"), -1);
    auto ax = db.addFolder(QStringLiteral("X"), QStringLiteral("User"), a->folderNo);
    auto b = db.addFolder(QStringLiteral("B"), QStringLiteral("User"), -1);
    auto bx = db.addFolder(QStringLiteral("X"), QStringLiteral("User"), b->folderNo);
    ASSERT_TRUE(a && ax && b && bx);
    // A path is followed from the top, so X alone does not find the nested ones and gives 1. The
    // management folder exists under number 0 but also gives 1, and so does the empty path.
    const struct {
        const char* path;
        int expected;
    } cases[] = {
        {"A\\X", ax->folderNo}, {"B\\X", bx->folderNo}, {"X", 1},       {"C\\X", 1},
        {"A", a->folderNo},     {"工事管理情報", 1},    {"未整理箱", 1}, {"", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(db.folderNoOfPath(QString::fromUtf8(c.path)), c.expected);
    }
    EXPECT_TRUE(db.folderPathExists(QStringLiteral("B\\X")));
    EXPECT_FALSE(db.folderPathExists(QStringLiteral("B\\Y")));
    EXPECT_FALSE(db.folderPathExists(QString()));
}

TEST_F(AlbumDatabaseTest, HousekeepingRestoresFixedFoldersBeforeRemovingOrphans)
{
    auto gone = db.addFolder(QStringLiteral("gone"), QStringLiteral("User"), -1);
    ASSERT_TRUE(gone);
    PhotoRow unsorted = photoRow(1, 1), orphan = photoRow(2, gone->folderNo);
    ASSERT_TRUE(db.insertPhoto(unsorted));
    ASSERT_TRUE(db.insertPhoto(orphan));
    ASSERT_TRUE(db.insertDrafts({draftRow(1, 1), draftRow(2, 2)}));
    ASSERT_TRUE(db.addDigest(1));
    ASSERT_TRUE(db.addDigest(2));
    // A digest row without a photo needs its own cleaning, since no photo removal can take it
    // along.
    ASSERT_TRUE(db.insertDigest({99, 9, false, QString()})); // no such photo

    // The unsorted box's row is lost; the photo in it must survive.
    ASSERT_TRUE(db.deleteFolderRow(1));
    ASSERT_TRUE(db.removeFolderTree(gone->folderNo));

    // At this point photo 1 points to a missing folder just like the orphan. If orphans were
    // removed before folder 1 is restored, it would be lost too.
    ASSERT_TRUE(db.deleteDumpData(kConstruction));
    EXPECT_EQ(db.folders().size(), 2);
    EXPECT_TRUE(db.folder(1));
    EXPECT_TRUE(db.photo(unsorted.photoFileName));
    EXPECT_FALSE(db.photo(orphan.photoFileName));
    EXPECT_EQ(db.drafts(), DraftRows{draftRow(1, 1)});
    ASSERT_EQ(db.digests().size(), 1);
    EXPECT_EQ(db.digests().at(0).photoNo, 1);
}

// Operations that fail part-way leave every table as it was.
TEST_F(AlbumDatabaseTest, FailingHalfWayLeavesNothingHalfThere)
{
    PhotoRow a = photoRow(1), b = photoRow(2);
    ASSERT_TRUE(db.insertPhoto(a));
    ASSERT_TRUE(db.insertPhoto(b));
    ASSERT_TRUE(db.insertDrafts({draftRow(1, 1)}));
    ASSERT_TRUE(db.addDigest(1));
    auto f = db.addFolder(QStringLiteral("F"), QStringLiteral("User"), -1);
    auto g = db.addFolder(QStringLiteral("G"), QStringLiteral("User"), -1);
    ASSERT_TRUE(f && g);
    ASSERT_TRUE(db.addFolder(QStringLiteral("sub"), QStringLiteral("User"), f->folderNo));
    SqlConnection& c = db.connection();

    // Trigger conditions rely on the numbers of a new database: F is 2, G is 3 and sub is 4. The
    // triggers aim at a later write: drawings 10 and 11, for example, go in before 12 fails.
    const struct {
        const char* name;
        const char* trigger; // makes a late step of the operation fail
        std::function<bool()> run;
    } cases[] = {
        {"drawing rows",
         "CREATE TRIGGER t BEFORE INSERT ON DRAFTT WHEN NEW.DraftNo=12 BEGIN SELECT RAISE(ABORT,'x'); END",
         [&] { return db.insertDrafts({draftRow(10, 2), draftRow(11, 2), draftRow(12, 2)}); }},
        {"photo with drawings and digest",
         "CREATE TRIGGER t BEFORE DELETE ON DIGESTT BEGIN SELECT RAISE(ABORT,'x'); END",
         [&] { return db.removePhoto(a.photoFileName); }},
        {"photos moved to a folder",
         "",
         [&] {
             // No trigger is needed: the first photo can move, but the missing one fails the call,
             // and the move and the new text must be undone.
             return db.movePhotosToFolder({{a.photoFileName, {QStringLiteral("moved")}},
                                           {QStringLiteral("missing.jpg"), {}}},
                                          f->folderNo);
         }},
        {"photo row and digest row",
         "CREATE TRIGGER t BEFORE INSERT ON DIGESTT BEGIN SELECT RAISE(ABORT,'x'); END",
         [&] {
             // Item 4 calls for a digest row; when its insert fails, the change of PCol1 must be
             // taken back too.
             PhotoUpdate u;
             u.columns << qMakePair(QStringLiteral("PCol1"), QVariant(QStringLiteral("new")))
                       << qMakePair(QStringLiteral("PCol4"), QVariant(QStringLiteral("する")));
             return db.updatePhoto(b.photoFileName, u);
         }},
        {"folder move with renumbering",
         "CREATE TRIGGER t BEFORE UPDATE OF POrder ON FOLDERT WHEN NEW.FolderType='Temp' BEGIN SELECT RAISE(ABORT,'x'); END",
         [&] { return db.moveFolder(f->folderNo, g->folderNo); }},
        {"subtree removal",
         "CREATE TRIGGER t BEFORE DELETE ON FOLDERT WHEN OLD.FolderNo=2 BEGIN SELECT RAISE(ABORT,'x'); END",
         [&] { return db.removeFolderTree(f->folderNo); }},
        {"folder order",
         "CREATE TRIGGER t BEFORE UPDATE ON FOLDERT WHEN NEW.FolderNo=3 BEGIN SELECT RAISE(ABORT,'x'); END",
         [&] { return db.setFolderOrder({f->folderNo, g->folderNo}, 7); }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        if (*tc.trigger)
            ASSERT_TRUE(c.execScript(QString::fromLatin1(tc.trigger)));
        // The dump is taken with the trigger already in place, so both dumps come from the same
        // schema.
        const QString before = zvtest::dumpTables(c);
        EXPECT_FALSE(tc.run());
        EXPECT_TRUE(db.lastError().isError());
        EXPECT_FALSE(c.inTransaction());
        EXPECT_EQ(zvtest::dumpTables(c), before);
        // All triggers share the name t, so this one has to go before the next is created; IF
        // EXISTS covers the case without a trigger.
        c.execScript(QStringLiteral("DROP TRIGGER IF EXISTS t"));
    }
}

TEST_F(AlbumDatabaseTest, CompoundOperationsComposeIntoOneTransaction)
{
    PhotoRow row = photoRow(5);
    {
        // insertDrafts keeps its own rows together when called alone, but inside an outer
        // transaction it must not commit by itself.
        SqlTransaction tx(db.connection());
        ASSERT_TRUE(tx.begin());
        ASSERT_TRUE(db.insertPhoto(row));
        ASSERT_TRUE(db.insertDrafts({draftRow(1, 5)}));
        // Not committed: the destructor rolls both back.
    }
    EXPECT_FALSE(db.photo(row.photoFileName));
    EXPECT_TRUE(db.drafts().isEmpty());
}

TEST_F(AlbumDatabaseTest, LoadingReportsProgressInAlbumOrder)
{
    for (int no = 1; no <= 4; ++no) {
        // Odd photos go to folder 1 and even ones to folder 0, each folder counting its places
        // from 1. Sorted by place and then folder this gives 2, 1, 4, 3.
        PhotoRow row = photoRow(no, no % 2 ? 1 : 0);
        row.pcols = QStringList{QString(), QString(), QString(), QString(), QStringLiteral("題%1").arg(no)};
        ASSERT_TRUE(db.insertPhoto(row));
    }
    QStringList labels;
    int lastTotal = 0;
    const PhotoRows rows = db.photos([&](int done, int total, const QString& label) {
        labels << QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(label);
        lastTotal = total;
    });
    ASSERT_EQ(rows.size(), 4);
    // The total is one more than the number of rows, so the last report is 4 of 5 and loading does
    // not look finished yet.
    EXPECT_EQ(lastTotal, 5);
    // PListNo first, then FolderNo.
    EXPECT_EQ(labels, (QStringList{"1/5 題2", "2/5 題1", "3/5 題4", "4/5 題3"}));
    EXPECT_EQ(rows.at(0).pcols.size(), 5); // trailing empty columns are not kept

    // Drawings count the same way and are labelled by their file names.
    ASSERT_TRUE(db.insertDrafts({draftRow(7, 1), draftRow(3, 2)}));
    labels.clear();
    const DraftRows drafts = db.drafts([&](int done, int total, const QString& label) {
        labels << QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(label);
    });
    EXPECT_EQ(drafts.size(), 2);
    EXPECT_EQ(labels, (QStringList{"1/3 D0000007.PDF", "2/3 D0000003.PDF"}));
}

TEST_F(AlbumDatabaseTest, GenericInsertChecksNamesAndBindsValues)
{
    // Values are bound and may hold any text, while table and column names become part of the
    // statement and are checked against what is allowed.
    ASSERT_TRUE(db.insertRow(QStringLiteral("FOLDERT"),
                             {{QStringLiteral("FolderNo"), 9},
                              {QStringLiteral("FolderMei"), QStringLiteral("x' OR '1'='1")},
                              {QStringLiteral("FolderType"), QStringLiteral("User")},
                              {QStringLiteral("ParentNo"), -1},
                              {QStringLiteral("POrder"), 9}}));
    EXPECT_EQ(db.folder(9)->folderMei, QStringLiteral("x' OR '1'='1"));
    // The schema table exists in SQLite but is not one of the album's tables, so existence alone
    // does not admit a name.
    EXPECT_FALSE(db.insertRow(QStringLiteral("sqlite_schema"), {{QStringLiteral("name"), 1}}));
    EXPECT_FALSE(db.insertRow(QStringLiteral("FOLDERT"), {{QStringLiteral("FolderNo) VALUES (1); --"), 1}}));
    EXPECT_EQ(db.lastError().operation, QStringLiteral("DBInsertData"));
}

TEST_F(AlbumDatabaseTest, AttachedDatabaseFolderPaths)
{
    zvtest::TempDir other;
    {
        // The block closes the second database before it is attached. Its folders get 2 for 外 and
        // 3 for 内.
        AlbumDatabase second;
        ASSERT_TRUE(second.create(other.file("o.accdb"), kConstruction));
        auto x = second.addFolder(QStringLiteral("外"), QStringLiteral("User"), -1);
        ASSERT_TRUE(second.addFolder(QStringLiteral("内"), QStringLiteral("User"), x->folderNo));
    }
    ASSERT_TRUE(db.attach(other.file("o.accdb"), QStringLiteral("other")));
    EXPECT_EQ(db.folderPath(3, QStringLiteral("other")), QStringLiteral("外\\内"));
    // The same number means nothing in the album's own tables, so the path above can only have
    // come from the attached file.
    EXPECT_EQ(db.folderPath(3), QString());
    EXPECT_EQ(db.folderPath(3, QStringLiteral("other.FOLDERT; --")), QString());
    EXPECT_TRUE(db.lastError().isError());
    // The alias becomes part of later table names, so one with a blank is refused.
    EXPECT_FALSE(db.attach(other.file("o.accdb"), QStringLiteral("a b")));
    ASSERT_TRUE(db.detach(QStringLiteral("other")));
}

TEST(AlbumDatabaseFiles, PathInFilesFolderPrefersAccdb)
{
    zvtest::TempDir dir;
    // With neither file there the answer is the .accdb name; .mdb is chosen only when it stands
    // alone.
    EXPECT_EQ(AlbumDatabase::pathInFilesFolder(dir.path(), "a"), dir.file("a.accdb"));
    zvtest::writeFile(dir.file("a.mdb"), "x");
    EXPECT_EQ(AlbumDatabase::pathInFilesFolder(dir.path(), "a"), dir.file("a.mdb"));
    zvtest::writeFile(dir.file("a.accdb"), "x");
    EXPECT_EQ(AlbumDatabase::pathInFilesFolder(dir.path(), "a"), dir.file("a.accdb"));
}

} // namespace

namespace {

TEST_F(AlbumDatabaseTest, OrphanFilesAreJudgedPerSubfolder)
{
    PhotoRow row = photoRow(1);
    ASSERT_TRUE(db.insertPhoto(row));
    ASSERT_TRUE(db.insertDrafts({draftRow(1, 1)}));
    const QString files = dir.file(QStringLiteral("album.Files"));
    for (const char* sub : {"Photo", "Stamp", "Draft", "Board"})
        QDir().mkpath(files + QLatin1Char('/') + QLatin1String(sub));
    // Stamps are matched by name without extension: P0000001.BMP belongs to the row of
    // P0000001.JPG. Photo and Draft are each judged against their own table, and the file in Board
    // is not judged.
    for (const char* f : {"Photo/P0000001.JPG", "Photo/P0000002.JPG", "Photo/D0000001.PDF", "Stamp/P0000001.BMP",
                          "Stamp/P0000002.BMP", "Stamp/D0000001.BMP", "Draft/D0000001.PDF", "Draft/P0000001.JPG",
                          "Board/anything.jpg"})
        zvtest::writeFile(files + QLatin1Char('/') + QLatin1String(f), "x");

    QStringList orphans = db.orphanFiles(files);
    orphans.sort();
    // A photo's name in the drawing folder, or a drawing's in the photo folder, is no excuse.
    EXPECT_EQ(orphans, (QStringList{"Draft/P0000001.JPG", "Photo/D0000001.PDF", "Photo/P0000002.JPG",
                                    "Stamp/D0000001.BMP", "Stamp/P0000002.BMP"}));
}

TEST_F(AlbumDatabaseTest, ColumnsAddedInARolledBackTransactionAreForgotten)
{
    PhotoRow row = photoRow(1);
    ASSERT_TRUE(db.insertPhoto(row));
    {
        // Adding a column is part of the SQLite transaction and vanishes with it. The remembered
        // column count must shrink as well, or the next SELECT would ask for five columns that are
        // gone.
        SqlTransaction tx(db.connection());
        ASSERT_TRUE(tx.begin());
        PhotoUpdate wide;
        wide.columns << qMakePair(zv::photocolumns::columnName(schema::kPhotoItemColumns + 5), QVariant(QStringLiteral("x")));
        ASSERT_TRUE(db.updatePhoto(row.photoFileName, wide));
        EXPECT_EQ(db.pcolColumnCount(), schema::kPhotoItemColumns + 5);
    }
    // The photo is read before the count is asked for, so the reading itself has to notice the
    // rollback.
    const auto back = db.photo(row.photoFileName);
    ASSERT_TRUE(back) << db.lastError().text.toStdString();
    EXPECT_EQ(db.pcolColumnCount(), schema::kPhotoItemColumns);
    EXPECT_EQ(back->pcols, row.pcols);
}

} // namespace

// Many photos updated in one call end as the same updates made one by one:
// item columns (texts given as QString or as their UTF-8), the flags and
// digest rows that follow them, FolderNo held, a photo updated twice (the
// later update wins). Runs both through the row-by-row writing (few photos
// changed) and the one-scan writing (many).
TEST(AlbumDatabaseManyPhotos, UpdatingManyPhotosEqualsUpdatingThemOneByOne)
{
    constexpr int kPhotos = 700;
    // With 40 the step between photos is 700 / 40 = 17, giving 1, 18, 35 up to 664; with 700 it is
    // 1 and each photo is changed.
    for (const int changed : {40, kPhotos}) {
        SCOPED_TRACE(changed);
        zvtest::TempDir dir;
        AlbumDatabase together;
        AlbumDatabase oneByOne;
        ASSERT_TRUE(together.create(dir.file(QStringLiteral("a.accdb")), kConstruction));
        ASSERT_TRUE(oneByOne.create(dir.file(QStringLiteral("b.accdb")), kConstruction));
        for (int no = 1; no <= kPhotos; ++no) {
            PhotoRow row;
            row.photoNo = no;
            row.folderNo = 1;
            row.photoFileName = QStringLiteral("P%1.JPG").arg(no, 7, 10, QLatin1Char('0'));
            row.pcols = {QStringLiteral("題%1").arg(no), QStringLiteral("する"), QStringLiteral("する"),
                         QStringLiteral("しない")};
            ASSERT_TRUE(together.insertPhoto(row));
            ASSERT_TRUE(oneByOne.insertPhoto(row));
        }

        // Half of the texts as UTF-8 bytes.
        const auto text = [](int no, const QString& value) {
            return no % 2 == 0 ? QVariant(value.toUtf8()) : QVariant(value);
        };
        QList<PhotoRowUpdate> updates;
        for (int i = 0; i < changed; ++i) {
            const int no = i * (kPhotos / changed) + 1;
            PhotoUpdate u;
            u.keepFolderNo = true;
            // Each fifth photo is updated as in a general album. Photo 35 is part of both runs and
            // also divisible by 7, so its item 3 changes while its NohinFlg must stay.
            u.construction = no % 5 != 0;
            u.columns << qMakePair(QStringLiteral("FolderNo"), QVariant(9));
            u.columns << qMakePair(zv::photocolumns::columnName(1), text(no, QStringLiteral("新%1").arg(no)));
            if (no % 3 == 0)
                u.columns << qMakePair(zv::photocolumns::columnName(2), text(no, QStringLiteral("しない")));
            if (no % 4 == 1)
                u.columns << qMakePair(zv::photocolumns::columnName(4), text(no, QStringLiteral("する")));
            if (no % 7 == 0)
                u.columns << qMakePair(zv::photocolumns::columnName(3), text(no, QStringLiteral("しない")));
            updates.append({QStringLiteral("P%1.JPG").arg(no, 7, 10, QLatin1Char('0')).toUtf8(), u});
        }
        // The first photo again, later: its title and digest change back.
        PhotoUpdate again;
        again.columns << qMakePair(zv::photocolumns::columnName(1), QVariant(QStringLiteral("再")))
                      << qMakePair(zv::photocolumns::columnName(4), QVariant(QStringLiteral("しない")));
        // Photo 1 is also the first update, where 1 % 4 == 1 turns its digest on; the later entry
        // turns it off again, so its digest row must not be left behind.
        updates.append({QByteArrayLiteral("P0000001.JPG"), again});

        ASSERT_TRUE(together.updatePhotos(updates)) << together.lastError().text.toStdString();
        // The single updates run in the same order as the list, which matters for the photo that
        // occurs twice and for the order of digest rows.
        for (const auto& [file, update] : updates)
            ASSERT_TRUE(oneByOne.updatePhoto(QString::fromUtf8(file), update))
                << oneByOne.lastError().text.toStdString();
        EXPECT_EQ(zvtest::dumpTables(together.connection()), zvtest::dumpTables(oneByOne.connection()));
        EXPECT_EQ(together.photo(QStringLiteral("P0000001.JPG"))->pcol(1), QStringLiteral("再"));

        // A photo that is not there fails the whole call; nothing changes.
        const QString before = zvtest::dumpTables(together.connection());
        // The missing photo stands in the middle, with valid updates on both sides, and those must
        // not be kept.
        updates.insert(updates.size() / 2, {QByteArrayLiteral("P9999999.JPG"), again});
        EXPECT_FALSE(together.updatePhotos(updates, QStringLiteral("changePhotoModule")));
        EXPECT_EQ(together.lastError().operation, QStringLiteral("changePhotoModule"));
        EXPECT_TRUE(together.lastError().text.contains(QStringLiteral("P9999999.JPG")));
        EXPECT_EQ(zvtest::dumpTables(together.connection()), before);
    }
}
