#pragma once

#include "backup/AlbumLayout.h"
#include "store/AlbumDatabase.h"

#include <QString>

namespace zv {
class Album;
}

namespace zv::backup {

// The album a backup or copy is taken from, with a connection to its
// database: the open album's own connection when the album file is the album
// open in this program, else a connection of its own that holds the database
// exclusively (without upgrading it) for as long as this object lives, so no
// other program changes it during the copy.
class BackupSource {
public:
    BackupSource() = default;
    BackupSource(const BackupSource&) = delete;
    BackupSource& operator=(const BackupSource&) = delete;

    // `openAlbum` is the album open in this program, or nullptr. Reports its
    // failures: an album held by another program gets the in-use message, a
    // missing database "データベースファイル" + path + "が存在しません".
    bool open(const QString& albumFile, Album* openAlbum, bool torima);

    const AlbumLayout& layout() const { return m_layout; }
    store::AlbumDatabase& database() { return m_db ? *m_db : m_own; }
    store::SqlConnection& connection() { return database().connection(); }
    bool isOpenAlbum() const { return m_db != nullptr; }
    // The album open in this program when it is the source.
    Album* album() const { return m_album; }

private:
    AlbumLayout m_layout;
    store::AlbumDatabase* m_db = nullptr;
    store::AlbumDatabase m_own;
    Album* m_album = nullptr;
};

// "データベースファイル" + path + "が存在しません" (an album without its database).
void showMissingDatabase(const QString& databaseFile);

// The album database of the album open in this program, or nullptr.
store::AlbumDatabase* openDatabaseOf(Album* album);

} // namespace zv::backup
