#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

namespace zv::store {

class SqlConnection;

// Progress of a database copy: pages copied so far and pages in all. Runs
// between the steps of the copy (pending window events may run there);
// returning false stops the copy.
using CopyStep = std::function<bool(int done, int total)>;

struct DatabaseCopyResult {
    enum class End { Done, Cancelled, Failed };
    End end = End::Failed;
    QString error; // the engine's description when it failed

    bool ok() const { return end == End::Done; }
    bool cancelled() const { return end == End::Cancelled; }
};

// Copies database `schema` of `source` into "main" of `target` with SQLite's
// online backup API: in one step (pagesPerStep -1), or `pagesPerStep` pages
// at a time with `step` run in between (false stops the copy and sets
// `cancelled`) while a busy or locked source is waited for. The SQLite
// result: SQLITE_OK when all was copied.
int backupPages(sqlite3* source, const QString& schema, sqlite3* target, int pagesPerStep,
                const CopyStep& step = {}, bool* cancelled = nullptr);

// Copies a database of an open connection into the new file `target` with
// SQLite's online backup API, a number of pages at a time with `step` run in
// between, so the connection stays open (and keeps its lock) while the copy
// is taken; changes made through the same connection meanwhile are carried
// into the copy. The copy is committed with a full flush of its file. A
// target that exists is refused; on failure or cancel the target and its
// journal are removed.
DatabaseCopyResult copyDatabase(SqlConnection& source, const QString& target, const CopyStep& step = {},
                                const QString& schema = QStringLiteral("main"));

// The statements that make the tables and indexes of a database (sqlite_schema
// order): an empty database of the same layout, columns and indexes included.
QStringList schemaStatements(SqlConnection& source, const QString& schema = QStringLiteral("main"));

// Makes the new file `target` as an empty database with the tables and
// indexes of `source` (no rows). False with `error` when it cannot.
bool createEmptyLike(SqlConnection& source, const QString& target, QString* error);

// "INSERT INTO to.table (columns) SELECT expressions FROM from.table " + `tail`:
// copies rows between two databases of one connection (the open one and an
// attached one). The columns are those of the source table that the target
// table has too; `replace` gives the expression of a column that is not
// copied as it is (an empty text: copied as it is). Values come in as bound
// parameters referenced in the expressions and `tail`.
QString copyRowsStatement(SqlConnection& db, const QString& fromSchema, const QString& toSchema,
                          const QString& table, const QString& tail,
                          const std::function<QString(const QString& column)>& replace = {});

// Runs SQLite's integrity check; true when it reports "ok".
bool integrityOk(SqlConnection& connection, QString* report = nullptr);

} // namespace zv::store
