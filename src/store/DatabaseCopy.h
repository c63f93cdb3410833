#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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

// Runs SQLite's integrity check; true when it reports "ok".
bool integrityOk(SqlConnection& connection, QString* report = nullptr);

} // namespace zv::store
