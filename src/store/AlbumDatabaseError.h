#pragma once

#include <QString>

namespace zv::store {

enum class DbErrorKind {
    None,
    NotFound,     // the database file does not exist
    InUse,        // another connection or program holds the database
    OldEngine,    // a database file of the older engine (Jet/ACE)
    NotAlbumDatabase, // the file is empty, no SQLite database, or lacks an album table
    ReadOnly,     // the database cannot be written (read-only file or mount)
    MissingTable, // a table of the album database cannot be found while it is in use
    Upgrade,      // the data-version upgrade failed
    Failed,       // any other failure of the database engine or of the data
};

// The failure of the last store operation. `operation` is the operation's
// name, which is also the title of its message ("ConnectDB", "DBInsertData",
// "DeletePhotoData", ...).
struct DbError {
    DbErrorKind kind = DbErrorKind::None;
    QString operation;
    QString text; // description
    int code = 0; // engine result code, 0 when the failure is not the engine's

    bool isError() const { return kind != DbErrorKind::None; }
};

// The message texts of store failures.
namespace dbmessages {
// "アルバム" CR LF CR LF "『" path "』" CR LF CR LF "他のユーザーが使用中の為、開くことができません。"
QString inUse(const QString& albumPath);
inline const QString kInUseTitle = QStringLiteral("アルバムOPENエラー");
// "ネットワーク環境が不安定な可能性があります｡" CR "この状態はアルバムが破損する原因となります｡システム管理者に確認して下さい｡"
QString missingTable();
// A database of the older engine, naming the file.
QString oldEngine(const QString& databasePath);
// "データベースファイル" path "が存在しません"
QString notFound(const QString& databasePath);
// A file that is not an album database, naming it and saying why.
QString notAlbumDatabase(const QString& databasePath, const QString& reason);
// An album database that cannot be written: changes could not be stored.
QString readOnly(const QString& databasePath);
} // namespace dbmessages

// Shows the failure through zv::interaction() the way the album routines
// report it: the in-use message titled "アルバムOPENエラー"; the
// missing-table message, the upgrade and older-engine failures, a missing
// file, a file that is no album database and a read-only database with the
// error icon; other failures as
// description + ":" + number (warning icon, error icon for "ConnectDB").
// `albumPath` names the album in the in-use message.
void reportDbError(const DbError& error, const QString& albumPath);

} // namespace zv::store
