/*
 * Raises an open album database from data version 1 to the current one. run() reads the version,
 * copies the file, then makes its changes in one transaction and writes the new version last, so a
 * failure on the way leaves a database that still counts as version 1 and can be tried again.
 * Failures come back as a DbError whose operation names the step reached; a copy already made
 * stays named in the result.
 */
#include "store/AlbumDatabaseUpgrade.h"

#include "model/PhotoColumns.h"
#include "platform/Files.h"
#include "store/AlbumDatabaseSchema.h"
#include "store/SqlConnection.h"

namespace zv::store {

using namespace schema;

namespace {

const QString kConvForData = QStringLiteral("ConvForData");
const QString kConvData12 = QStringLiteral("ConvData12");

// Copies the database file beside itself before it is changed. The copy
// replaces an earlier one only once it is whole and on disk.
bool backupFile(const QString& path, QString* backupPath, QString* error)
{
    // The copy of "x.db" becomes "x.db.ver1.bak". `error` is written only on failure and
    // `backupPath` only on success; both must point to a string.
    const QString target = path + QStringLiteral(".ver1.bak");
    const files::WriteResult copied = files::copyAtomic(path, target);
    if (!copied.ok) {
        *error = QStringLiteral("アルバムデータベースのコピーを作成できません（%1）").arg(copied.error);
        return false;
    }
    *backupPath = target;
    return true;
}

} // namespace

int AlbumDatabaseUpgrade::storedVersion(SqlConnection& connection)
{
    if (!connection.hasTable(kDataTable))
        return 1;
    // An invalid value can mean an empty table or a failed query. Clearing the error first lets
    // errorCode() tell the two apart.
    connection.clearError();
    const QVariant v = connection.scalar(QStringLiteral("SELECT Ver FROM Data ORDER BY rowid LIMIT 1"));
    if (connection.errorCode() != 0)
        return -1;
    return v.isValid() ? v.toInt() : 1;
}

AlbumDatabaseUpgrade::Result AlbumDatabaseUpgrade::run(SqlConnection& c, const QString& databasePath,
                                                       const PhotoItemKeys& photoItemKeys)
{
    Result result;
    auto failWith = [&](const QString& operation, const QString& text, int code = 0) {
        result.ok = false;
        result.error = DbError{DbErrorKind::Upgrade, operation, text, code};
        return result;
    };

    const bool hasData = c.hasTable(kDataTable);
    int version = 1;
    bool hasRow = false;
    if (hasData) {
        c.clearError();
        const QVariant v = c.scalar(QStringLiteral("SELECT Ver FROM Data ORDER BY rowid LIMIT 1"));
        if (c.errorCode() != 0)
            return failWith(kConvData12, c.errorText(), c.errorCode());
        hasRow = v.isValid();
        if (hasRow)
            version = v.toInt();
    }
    // Any version other than 1, a higher one included, leaves the database alone: ok is true,
    // upgraded stays false and no copy is made.
    if (version != 1) {
        result.ok = true;
        return result;
    }

    // The copy is made before the transaction opens, so it holds the untouched state, and a failed
    // copy stops the upgrade before the first change.
    QString backupError;
    if (!databasePath.isEmpty() && !backupFile(databasePath, &result.backupPath, &backupError))
        return failWith(hasData ? kConvData12 : kConvForData, backupError);

    SqlTransaction tx(c);
    if (!tx.begin())
        return failWith(kConvData12, c.errorText(), c.errorCode());
    QString stage = kConvForData;
    // Text and code are taken before the rollback, so that nothing it does on the connection can
    // replace them.
    auto sqlFailed = [&]() {
        const QString text = c.errorText();
        const int code = c.errorCode();
        tx.rollback();
        c.clearStatementCache();
        return failWith(stage, text, code);
    };

    // Step 1: the version table.
    if (!hasData) {
        if (!c.execScript(QStringLiteral("CREATE TABLE Data (Ver INTEGER, Memo TEXT)")))
            return sqlFailed();
    }
    // Also runs for the table just created, which has no row yet. The row is needed because the
    // closing UPDATE of Ver changes existing rows only.
    if (!hasRow) {
        if (!c.exec(QStringLiteral("INSERT INTO Data (Ver, Memo) VALUES (1, '')")))
            return sqlFailed();
    }

    // Step 2: version 1 -> 2.
    stage = kConvData12;
    QStringList columns = c.columns(kPhotoTable);
    // Noted before the columns are added: afterwards both exist, and nothing would show that the
    // item columns still have to move.
    const bool hadDigest = columns.contains(QStringLiteral("DigestFlg"), Qt::CaseInsensitive);
    const bool hadDaihyo = columns.contains(QStringLiteral("DaihyoFlg"), Qt::CaseInsensitive);
    // SQLite appends added columns at the end; every access goes by name.
    if (!hadDigest && !c.execScript(QStringLiteral("ALTER TABLE PHOTOT ADD COLUMN DigestFlg INTEGER")))
        return sqlFailed();
    if (!hadDaihyo && !c.execScript(QStringLiteral("ALTER TABLE PHOTOT ADD COLUMN DaihyoFlg INTEGER")))
        return sqlFailed();

    if (!hadDigest || !hadDaihyo) {
        columns = c.columns(kPhotoTable);
        int last = pcolCount(columns);
        // The shift writes to PCol4, so at least that column must exist.
        if (last < kDigestColumn) {
            tx.rollback();
            c.clearStatementCache();
            return failWith(stage, QStringLiteral("写真テーブルの項目列が足りません（%1 列）").arg(last));
        }
        // "ダイジェスト対象" comes in as PCol4: every item column from PCol4 on
        // moves one up. A value in the last column would fall off the end, so
        // a further column is added first in that case.
        c.clearError();
        const bool lastUsed = c.scalar(QStringLiteral("SELECT COUNT(*) FROM PHOTOT WHERE %1 IS NOT NULL AND %1<>''")
                                           .arg(photocolumns::columnName(last)),
                                       {}, 0)
                                  .toLongLong()
                            > 0;
        if (c.errorCode() != 0)
            return sqlFailed();
        if (lastUsed) {
            ++last;
            if (!c.execScript(QStringLiteral("ALTER TABLE PHOTOT ADD COLUMN %1 TEXT").arg(photocolumns::columnName(last))))
                return sqlFailed();
        }
        // One statement: every right-hand side reads the values before the update.
        QStringList assignments;
        // With last = 6 this gives PCol6=PCol5, PCol5=PCol4, and then PCol4 gets the fixed text.
        // With last = 4 the loop adds nothing and only PCol4 is set.
        for (int n = last; n >= kDigestColumn + 1; --n)
            assignments << QStringLiteral("%1=%2").arg(photocolumns::columnName(n), photocolumns::columnName(n - 1));
        assignments << QStringLiteral("%1=?1").arg(photocolumns::columnName(kDigestColumn));
        assignments << QStringLiteral("DigestFlg=0");
        if (!c.exec(QStringLiteral("UPDATE PHOTOT SET %1").arg(assignments.join(QLatin1Char(','))),
                    {QStringLiteral("しない")}))
            return sqlFailed();

        // DaihyoFlg from the column of the item "代表写真" of the album's template.
        QStringList keys;
        QString keysError;
        // The item keys are asked for only when columns had to move, so a database that already
        // has both flag columns upgrades without them. A missing callback counts as a failure like
        // one that returns false.
        if (!photoItemKeys || !photoItemKeys(&keys, &keysError)) {
            tx.rollback();
            c.clearStatementCache();
            return failWith(stage, keysError.isEmpty() ? QStringLiteral("テンプレートを読み込めません。") : keysError);
        }
        // The number is applied to the columns as they stand after the shift, so this step has to
        // follow the UPDATE above. A number outside 1 to `last` means there is no column to read,
        // and every flag becomes 0.
        const int daihyo = photocolumns::columnOf(keys, QStringLiteral("代表写真"));
        bool ok;
        if (daihyo > 0 && daihyo <= last)
            ok = c.exec(QStringLiteral("UPDATE PHOTOT SET DaihyoFlg=CASE WHEN %1=?1 THEN -1 ELSE 0 END")
                            .arg(photocolumns::columnName(daihyo)),
                        {QStringLiteral("する")});
        else
            ok = c.exec(QStringLiteral("UPDATE PHOTOT SET DaihyoFlg=0"));
        if (!ok)
            return sqlFailed();
        if (!c.exec(QStringLiteral("DELETE FROM DIGESTT")))
            return sqlFailed();
    }

    if (!c.execScript(createIndexesScript()))
        return sqlFailed();
    // Last write before the commit: the new version becomes visible together with all the changes
    // it stands for, or not at all.
    if (!c.exec(QStringLiteral("UPDATE Data SET Ver=?1"), {kDataVersion}))
        return sqlFailed();
    if (!tx.commit())
        return sqlFailed();
    // Drops statements prepared while the tables still had their old columns.
    c.clearStatementCache();
    result.ok = true;
    result.upgraded = true;
    return result;
}

} // namespace zv::store
