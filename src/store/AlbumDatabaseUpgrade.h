#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "store/AlbumDatabaseError.h"

namespace zv::store {

class SqlConnection;

// Brings an open album database up to the current data version, kept in the
// table `Data` (column `Ver`). Version 1 (or no `Data` table) is the state
// before the flag columns and the indexes; version 2 is current.
//
// When work is needed, the database file is first copied beside itself
// (`<file>.ver1.bak`), then everything runs in one transaction:
//  1. the table `Data` with `Ver` 1 when it is missing ("ConvForData");
//  2. ("ConvData12") the columns DigestFlg and DaihyoFlg of PHOTOT when missing;
//     when one was missing: the item columns from PCol4 on move one column up
//     (up to the last PCol column, a new one being added when the last holds
//     values), PCol4 ("ダイジェスト対象") becomes "しない", DigestFlg 0,
//     DaihyoFlg -1 where the column of the item "代表写真" holds "する" (else 0),
//     and the digest table is emptied;
//  3. the indexes of the current schema; `Ver` = 2.
// A failure rolls everything back; the database stays as it was.
class AlbumDatabaseUpgrade {
public:
    using PhotoItemKeys = std::function<bool(QStringList* keys, QString* error)>;

    struct Result {
        bool ok = false;
        bool upgraded = false; // something was changed
        QString backupPath;    // copy made before the change
        DbError error;
    };

    // An empty `databasePath` makes no backup copy (a database read into memory).
    static Result run(SqlConnection& connection, const QString& databasePath,
                      const PhotoItemKeys& photoItemKeys);

    // The version stored in `Data` (1 when the table or its row is missing,
    // -1 when it cannot be read).
    static int storedVersion(SqlConnection& connection);
};

} // namespace zv::store
