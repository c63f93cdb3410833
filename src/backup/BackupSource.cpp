/*
 * Finds the database that a backup reads from. open borrows the connection of the album open in
 * the program if the paths match, and otherwise opens the database file itself once it is known to
 * exist. m_db tells the two cases apart: while it is null, database() returns m_own.
 */
#include "backup/BackupSource.h"

#include "model/Album.h"
#include "platform/Interaction.h"
#include "store/DatabaseAlbumStore.h"

#include <QFileInfo>

namespace zv::backup {

void showMissingDatabase(const QString& databaseFile)
{
    showMessage(QString(), QStringLiteral("データベースファイル") + databaseFile + QStringLiteral("が存在しません"),
                MessageIcon::Warning);
}

store::AlbumDatabase* openDatabaseOf(Album* album)
{
    if (!album)
        return nullptr;
    auto* store = dynamic_cast<DatabaseAlbumStore*>(album->store());
    // A store of another kind, or one that is not connected, counts as no open database.
    return store && store->IsConnected() ? &store->database() : nullptr;
}

bool BackupSource::open(const QString& albumFile, Album* openAlbum, bool torima)
{
    // Resetting everything first lets one object be opened again and keeps a failed open from
    // showing the earlier album.
    m_layout = AlbumLayout::of(albumFile, torima);
    m_db = nullptr;
    m_album = nullptr;
    m_own.close();
    store::AlbumDatabase* openDb = openDatabaseOf(openAlbum);
    if (openDb && !openAlbum->albumPath().isEmpty() && samePath(openAlbum->albumPath(), albumFile)) {
        m_db = openDb;
        m_album = openAlbum;
        // The database the open album really uses (".accdb" or ".mdb").
        m_layout.databaseName = QFileInfo(openDb->path()).fileName();
        return true;
    }
    const QString database = m_layout.databaseFile();
    if (!QFileInfo::exists(database)) {
        showMissingDatabase(database);
        return false;
    }
    store::AlbumDatabaseOpenOptions options;
    options.upgrade = false; // a copy mirrors the album as it is
    if (!m_own.open(database, options)) {
        store::reportDbError(m_own.lastError(), m_layout.albumFile());
        return false;
    }
    return true;
}

} // namespace zv::backup
