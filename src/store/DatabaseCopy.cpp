/*
 * Copies SQLite databases, either page by page or as an empty database with the same tables and
 * indexes, and builds the SQL that copies rows between two schemas of one connection.
 * copyDatabase() opens the new file and passes both connections to backupPages(), which drives the
 * copy; createEmptyLike() replays the text from schemaStatements() in one transaction. Both refuse
 * an existing target before opening it, because their clean-up deletes the target by name.
 */
#include "store/DatabaseCopy.h"

#include "store/SqlConnection.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace zv::store {
namespace {

// Pages copied per step: 1,024 pages of 4 KiB give steps of 4 MiB.
constexpr int kPagesPerStep = 1024;

// The connection's own message is more specific than the text for rc, but it needs a handle, which
// SQLite leaves null when it cannot allocate one.
QString errorOf(sqlite3* db, int rc)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
}

// The journal goes too: SQLite could take a leftover one for the unfinished transaction of a later
// database with the same name. A missing file only makes remove() return false, which is ignored.
void removeDatabaseFiles(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

int backupPages(sqlite3* source, const QString& schema, sqlite3* target, int pagesPerStep, const CopyStep& step,
                bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, schema.toUtf8().constData());
    // SQLite records a failed init in the target connection, so the code is read from there.
    if (!backup)
        return sqlite3_errcode(target);
    int rc = SQLITE_OK;
    for (;;) {
        rc = sqlite3_backup_step(backup, pagesPerStep);
        // With a negative page count a single step copies everything, so its result is final even
        // when it is SQLITE_BUSY.
        if (rc == SQLITE_DONE || pagesPerStep < 0)
            break;
        if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        // The counts are refreshed by each step, so they are read after it. For 5,000 pages at
        // 1,024 a step, the callback sees 1024, 2048, 3072 and 4096; the fifth step copies the
        // last 904 and leaves the loop above.
        const int total = sqlite3_backup_pagecount(backup);
        if (step && !step(total - sqlite3_backup_remaining(backup), total)) {
            if (cancelled)
                *cancelled = true;
            break;
        }
    }
    // The backup is finished on every way out, which also releases it after a cancel. rc may still
    // be SQLITE_OK then, so a caller has to look at `cancelled` first.
    const int finished = sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE ? finished : rc;
}

DatabaseCopyResult copyDatabase(SqlConnection& source, const QString& target, const CopyStep& step,
                                const QString& schema)
{
    DatabaseCopyResult result;
    if (!source.isOpen()) {
        result.error = QStringLiteral("データベースが開かれていません");
        return result;
    }
    if (QFileInfo::exists(target)) {
        result.error = QStringLiteral("コピー先のファイルが既に存在します：%1").arg(target);
        return result;
    }
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(target.toUtf8().constData(), &dest,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The text arrives as a finished QString, so closing dest cannot invalidate it. The close
    // comes before the removal because some platforms refuse to delete an open file.
    auto failWith = [&](const QString& text) {
        result.end = DatabaseCopyResult::End::Failed;
        result.error = text;
        sqlite3_close_v2(dest);
        removeDatabaseFiles(target);
        return result;
    };
    if (rc != SQLITE_OK)
        return failWith(errorOf(dest, rc));
    // The copy is written once, by this connection only, and flushed at its commit.
    if (sqlite3_exec(dest, "PRAGMA synchronous=FULL; PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr)
        != SQLITE_OK)
        return failWith(errorOf(dest, SQLITE_ERROR));

    bool cancelled = false;
    rc = backupPages(source.handle(), schema, dest, kPagesPerStep, step, &cancelled);
    if (cancelled) {
        sqlite3_close_v2(dest);
        removeDatabaseFiles(target);
        result.end = DatabaseCopyResult::End::Cancelled;
        return result;
    }
    if (rc != SQLITE_OK)
        return failWith(errorOf(dest, rc));
    // Plain sqlite3_close() reports a connection that is still busy, where sqlite3_close_v2()
    // would return SQLITE_OK; Done is set only after it succeeded.
    rc = sqlite3_close(dest);
    if (rc != SQLITE_OK) {
        dest = nullptr;
        removeDatabaseFiles(target);
        result.error = QString::fromUtf8(sqlite3_errstr(rc));
        return result;
    }
    result.end = DatabaseCopyResult::End::Done;
    return result;
}

QStringList schemaStatements(SqlConnection& source, const QString& schema)
{
    // type='index' is 0 for tables and 1 for indexes, so every table comes before the indexes that
    // need it. Automatic indexes have no SQL, and SQLite refuses to create names reserved for
    // itself.
    QStringList statements;
    SqlQuery q = source.query(QStringLiteral("SELECT sql FROM %1.sqlite_schema WHERE sql IS NOT NULL "
                                             "AND type IN ('table','index') AND name NOT LIKE 'sqlite_%' "
                                             "ORDER BY type='index', rowid")
                                  .arg(SqlConnection::quoteIdentifier(schema)));
    while (q.next())
        statements << q.text(0);
    return statements;
}

bool createEmptyLike(SqlConnection& source, const QString& target, QString* error)
{
    const QStringList statements = schemaStatements(source);
    if (statements.isEmpty()) {
        *error = source.errorText().isEmpty() ? QStringLiteral("テーブルがありません") : source.errorText();
        return false;
    }
    if (QFileInfo::exists(target)) {
        *error = QStringLiteral("コピー先のファイルが既に存在します：%1").arg(target);
        return false;
    }
    SqlConnection created;
    if (!created.open(target, true)) {
        *error = created.errorText();
        return false;
    }
    bool ok = created.execScript(QStringLiteral("PRAGMA synchronous=FULL; BEGIN"));
    // Stops at the first statement that fails; COMMIT is then skipped, and closing the connection
    // drops the open transaction.
    for (int i = 0; ok && i < statements.size(); ++i)
        ok = created.execScript(statements.at(i));
    ok = ok && created.execScript(QStringLiteral("COMMIT"));
    if (!ok) {
        *error = created.errorText();
        created.close();
        removeDatabaseFiles(target);
        return false;
    }
    created.close();
    return true;
}

// With source columns id, name, old and target columns ID, name, and `replace` giving ?1 for name,
// the lists become ("id","name") and "id",?1; old is dropped.
QString copyRowsStatement(SqlConnection& db, const QString& fromSchema, const QString& toSchema,
                          const QString& table, const QString& tail,
                          const std::function<QString(const QString& column)>& replace)
{
    const QStringList target = db.columns(table, toSchema);
    QStringList names, expressions;
    for (const QString& column : db.columns(table, fromSchema)) {
        if (!target.contains(column, Qt::CaseInsensitive))
            continue;
        const QString quoted = SqlConnection::quoteIdentifier(column);
        const QString expression = replace ? replace(column) : QString();
        names << quoted;
        expressions << (expression.isEmpty() ? quoted : expression);
    }
    // All texts go into one arg() call, so a %1 inside a name or expression is not replaced again.
    return QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %4 FROM %5.%2 %6")
        .arg(SqlConnection::quoteIdentifier(toSchema), SqlConnection::quoteIdentifier(table),
             names.join(QLatin1Char(',')), expressions.join(QLatin1Char(',')),
             SqlConnection::quoteIdentifier(fromSchema), tail);
}

bool integrityOk(SqlConnection& connection, QString* report)
{
    QStringList lines;
    SqlQuery q = connection.query(QStringLiteral("PRAGMA integrity_check"));
    while (q.next())
        lines << q.text(0);
    if (report)
        *report = lines.join(QLatin1Char('\n'));
    // A damaged database gives one row per problem, so exactly one row "ok" is required; a query
    // that failed gives no rows and is false as well.
    return q.ok() && lines == QStringList{QStringLiteral("ok")};
}

} // namespace zv::store
