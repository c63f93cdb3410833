/*
 * Sets up the album, its folders on disk and its database, and offers helpers that fill and read
 * them. addFolder() and addPhoto() put an object into the album and insert its row at once, so
 * memory and database start out equal. stored() and row() go to the database by the photo's file
 * name, which shows whether a change in the grid was really written.
 */
#pragma once

// An album of the R5 template with a real album database, for the photo grid
// tests: folders and photos are made in code, rows are read back from the
// database.

#include "model/Album.h"
#include "model/FolderList.h"
#include "model/PhotoColumns.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "store/DatabaseAlbumStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <memory>

namespace gridtest {

inline QString u8(const char* s) { return QString::fromUtf8(s); }

// The program and user paths are set through free functions and cleared in the destructor, so two
// of these objects must not be alive at once: the first to go would clear the paths of the other.
class GridAlbum {
public:
    GridAlbum()
    {
        zv::paths::setProgramDir(zvtest::installData());
        zv::paths::setUserDataDir(dir.file(u8("user")));
        QDir().mkpath(dir.file(u8("user")));
        // mkpath() also creates missing parents, so this makes the album.Files folder in which the
        // database is created below.
        QDir().mkpath(filesFolder() + u8("/Photo"));
        QDir().mkpath(filesFolder() + u8("/Stamp"));
        QDir().mkpath(filesFolder() + u8("/Draft"));
        zv::AlbumContext context;
        context.standardKind = u8("koji");
        album.setContext(context);
        album.setTemplateFolder(zvtest::installData() + u8("/Templates/"));
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(album.CreateAlbum(u8("国土交通省 デジタル写真管理情報基準 R5年3月版")));
        album.PhotoList().setPhotoFolder(filesFolder() + u8("/Photo/"));
        album.PhotoList().setStampFolder(filesFolder() + u8("/Stamp/"));
        album.PhotoList().setDraftFolder(filesFolder() + u8("/Draft/"));
        EXPECT_TRUE(store->database().create(filesFolder() + u8("/album.accdb"), zv::managementFolderFor(u8("koji"))));
        album.setStore(store);
        album.FolderList().setStore(store.get());
    }
    ~GridAlbum()
    {
        // Runs before the members are destroyed, so the database is closed while its directory
        // still exists.
        store->CloseDB();
        zv::paths::setProgramDir(QString());
        zv::paths::setUserDataDir(QString());
    }

    QString filesFolder() const { return dir.file(u8("album.Files")); }
    zv::PropertyList& definitions() { return album.PhotoList().PhotoPropertyList(); }

    // A user folder under `parent` (the top level when none), with its row.
    zv::FolderList* addFolder(const QString& name, zv::FolderList* parent = nullptr)
    {
        zv::FolderList& root = album.FolderList();
        zv::FolderList* node = root.Add(parent ? parent : &root, zv::FolderList::newFolder(name, u8("User")));
        // Counting starts from 1 and increments first, so the first folder gets 2. Number 1 is
        // what addPhoto() uses for photos without a folder.
        node->setFolNumber(++m_lastFolderNo);
        zv::FolderRow row;
        row.FolderNo = m_lastFolderNo;
        row.FolderMei = name;
        row.FolderType = u8("User");
        // -1 marks a folder at the top level. A parent made by addFolder() already has its number
        // here.
        row.ParentNo = parent ? parent->FolNumber() : -1;
        row.POrder = m_lastFolderNo;
        EXPECT_TRUE(store->InsertFolderRow(row));
        return node;
    }

    // A photo of the folder with its row (no files).
    zv::Photo* addPhoto(zv::FolderList* folder, const QString& title)
    {
        zv::PhotoList& list = album.PhotoList();
        zv::Photo* photo = list.Add();
        const QString key = list.GetNewKey();
        photo->setKey(key);
        photo->setPhotoFolder(list.PhotoFolder());
        photo->setStampFolder(list.StampFolder());
        photo->setStampFileName(key + u8(".BMP"));
        photo->setPhotoFileName(key + u8(".JPG"));
        // The photo refers to its folder by path, while the row below uses the folder number; both
        // must name the same folder.
        photo->setFolderKey(folder ? folder->FullPath() : u8("未整理箱"));
        // Must come before the insert, or the stored row would lack the title.
        photo->propertyList().setValue(zv::photokeys::PhotoTitle, title);
        EXPECT_TRUE(store->InsertPhotoData(*photo, definitions(), folder ? folder->FolNumber() : 1, true));
        return photo;
    }

    // The stored value of an item of a photo (its PCol column).
    QString stored(const zv::Photo* photo, const QString& key)
    {
        const int n = zv::photocolumns::columnOf(definitions(), key);
        const auto row = store->database().photo(photo->PhotoFileName());
        // The marker text also covers an item without a column, and keeps both cases apart from a
        // value that is stored but empty.
        return row && n > 0 ? row->pcol(n) : u8("<no row>");
    }
    std::optional<zv::store::PhotoRow> row(const zv::Photo* photo)
    {
        return store->database().photo(photo->PhotoFileName());
    }

    zvtest::TempDir dir;
    zv::ScriptedInteraction ui;
    zv::Album album;
    std::shared_ptr<zv::DatabaseAlbumStore> store = std::make_shared<zv::DatabaseAlbumStore>();

private:
    int m_lastFolderNo = 1;
};

} // namespace gridtest
