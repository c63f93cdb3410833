/*
 * Wraps a SQLite connection, its prepared statements and its transactions. SqlConnection::query()
 * lends a statement from a cache keyed by the SQL text; the SqlQuery binds and steps it, and its
 * destructor gives it back for the next caller. A failure is stored in the query, which then
 * refuses to run, and also in the connection, where it outlives the query. Queries point back to
 * their connection, so they have to end before it is closed, moved into memory or destroyed.
 */
#include "store/SqlConnection.h"

#include "store/DatabaseCopy.h"

#include <sqlite3.h>

namespace zv::store {

// ---------------------------------------------------------------- SqlQuery

SqlQuery::SqlQuery(SqlConnection* connection, sqlite3_stmt* stmt, bool cached)
    : m_connection(connection), m_stmt(stmt), m_cached(cached)
{
}

// The default member values make this an empty query first, so the release() inside the assignment
// has nothing to hand back.
SqlQuery::SqlQuery(SqlQuery&& other) noexcept
{
    *this = std::move(other);
}

SqlQuery& SqlQuery::operator=(SqlQuery&& other) noexcept
{
    // Without this test, assigning a query to itself would give its own statement away.
    if (this != &other) {
        release();
        m_connection = other.m_connection;
        m_stmt = other.m_stmt;
        m_cached = other.m_cached;
        m_ok = other.m_ok;
        m_errorCode = other.m_errorCode;
        m_errorText = other.m_errorText;
        // Emptied so that the destructor of `other` does not hand the same statement back a second
        // time.
        other.m_stmt = nullptr;
        other.m_connection = nullptr;
    }
    return *this;
}

SqlQuery::~SqlQuery()
{
    release();
}

void SqlQuery::release()
{
    if (!m_stmt)
        return;
    // Cached statements belong to the connection and are only returned; a one-off statement
    // belongs to this query and is finalised here.
    if (m_cached && m_connection) {
        m_connection->giveBack(m_stmt);
    } else {
        sqlite3_finalize(m_stmt);
    }
    m_stmt = nullptr;
}

// Copies the message at once, because the next call on the same connection may overwrite it. m_ok
// stays false from here on, which stops next() and exec().
void SqlQuery::fail(int rc)
{
    m_ok = false;
    m_errorCode = rc;
    sqlite3* db = m_stmt ? sqlite3_db_handle(m_stmt) : nullptr;
    m_errorText = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (m_connection)
        m_connection->setError(rc, m_errorText);
}

namespace {

// A value as it is stored: a null QVariant as NULL, integers and booleans
// (-1 for true) as integers, doubles as reals, everything else as UTF-8 text.
template <class Store>
int storeValue(const QVariant& value, Store&& store)
{
    // Tested before the type, because a null QVariant can still carry one: a null of type Int
    // would otherwise be stored as 0.
    if (!value.isValid() || value.isNull())
        return store.null();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return store.integer(value.toBool() ? -1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return store.integer(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return store.real(value.toDouble());
    default:
        return store.text(value.toString().toUtf8());
    }
}

} // namespace

// Returns the query even on failure so that calls can be chained; the error is kept and shows when
// next() or exec() returns false.
SqlQuery& SqlQuery::bind(int index, const QVariant& value)
{
    if (!m_stmt)
        return *this;
    // Gives storeValue() the four sqlite3_bind calls under the names it expects; Result in
    // setSqlResult() does the same for function results.
    struct Bind {
        sqlite3_stmt* stmt;
        int index;
        int null() { return sqlite3_bind_null(stmt, index); }
        int integer(qint64 v) { return sqlite3_bind_int64(stmt, index, v); }
        int real(double v) { return sqlite3_bind_double(stmt, index, v); }
        int text(const QByteArray& utf8)
        {
            // The UTF-8 bytes are a temporary that is gone after storeValue(), so SQLITE_TRANSIENT
            // makes SQLite take its own copy.
            return sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
    };
    const int rc = storeValue(value, Bind{m_stmt, index});
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

// Shares storeValue() with bind(), so a function returning true yields -1 and compares equal to a
// bound true. The sqlite3_result calls return nothing, hence the constant SQLITE_OK.
void setSqlResult(sqlite3_context* context, const QVariant& value)
{
    struct Result {
        sqlite3_context* context;
        int null()
        {
            sqlite3_result_null(context);
            return SQLITE_OK;
        }
        int integer(qint64 v)
        {
            sqlite3_result_int64(context, v);
            return SQLITE_OK;
        }
        int real(double v)
        {
            sqlite3_result_double(context, v);
            return SQLITE_OK;
        }
        int text(const QByteArray& utf8)
        {
            sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            return SQLITE_OK;
        }
    };
    storeValue(value, Result{context});
}

SqlQuery& SqlQuery::bindAll(const QVariantList& values)
{
    // values.at(0) goes to ?1. A value too many fails with SQLITE_RANGE and blocks the query; a
    // parameter without a value is NULL.
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
    return *this;
}

bool SqlQuery::next()
{
    // A failed bind ends here, so the statement does not run with that parameter left NULL.
    // Callers should stop at the first false: SQLite restarts a finished statement when it is
    // stepped again.
    if (!m_stmt || !m_ok)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail(rc);
    return false;
}

bool SqlQuery::exec()
{
    if (!m_stmt) {
        m_ok = false;
        return false;
    }
    if (!m_ok)
        return false;
    int rc;
    // Rows are passed over, since a statement has completed only when it reaches SQLITE_DONE.
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        fail(rc);
        return false;
    }
    return true;
}

int SqlQuery::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString SqlQuery::columnName(int column) const
{
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, column)) : QString();
}

bool SqlQuery::isNull(int column) const
{
    return !m_stmt || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 SqlQuery::integer(int column) const
{
    return m_stmt ? sqlite3_column_int64(m_stmt, column) : 0;
}

QString SqlQuery::text(int column) const
{
    if (!m_stmt)
        return QString();
    // The text is fetched before its length, because this call may convert the value to UTF-8 and
    // the byte count has to be that of the converted text.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!data)
        return QString();
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

QVariant SqlQuery::value(int column) const
{
    if (!m_stmt)
        return {};
    // The stored type is read first, as reading the column as text may convert it. Blobs take the
    // default branch and come out as text.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_NULL:
        return {};
    default:
        return QVariant(text(column));
    }
}

// ----------------------------------------------------------- SqlConnection

SqlConnection::~SqlConnection()
{
    close();
}

bool SqlConnection::open(const QString& path, bool create)
{
    // NOMUTEX leaves out SQLite's lock per connection, so two threads must not use one connection
    // at the same time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    return openWith(path, flags);
}

bool SqlConnection::openReadOnly(const QString& path)
{
    return openWith(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
}

bool SqlConnection::openWith(const QString& path, int flags)
{
    // The old database is closed before the new one is tried, so a failed open leaves the
    // connection closed.
    close();
    clearError();
    // URI names are understood so that ATTACH can open another database
    // read-only ("file:...?mode=ro"); a plain path that happens to begin with
    // "file:" is kept a path.
    flags |= SQLITE_OPEN_URI;
    // For example "file:a.db" is opened as "./file:a.db", while path() still returns the name as
    // given.
    const QString name = path.startsWith(QLatin1String("file:")) ? QStringLiteral("./") + path : path;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails; it holds the message and still
        // has to be closed.
        setError(rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close_v2(db);
        return false;
    }
    // Only primary result codes are reported, so SQLITE_BUSY_SNAPSHOT (517) arrives as SQLITE_BUSY
    // (5).
    sqlite3_extended_result_codes(db, 0);
    m_db = db;
    m_path = path;
    return true;
}

bool SqlConnection::copyIntoMemory()
{
    if (!m_db)
        return false;
    sqlite3* memory = nullptr;
    int rc = sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // -1 copies everything in one step without waiting, so a busy file fails at once. Until the
    // copy is complete m_db is untouched, and a failure leaves the file open.
    if (rc == SQLITE_OK)
        rc = backupPages(m_db, QStringLiteral("main"), memory, -1);
    if (rc != SQLITE_OK) {
        setError(rc, QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close_v2(memory);
        return false;
    }
    sqlite3_extended_result_codes(memory, 0);
    // Saved first because close() clears m_path. That close also finalises the cached statements,
    // which belong to the old handle.
    const QString path = m_path;
    close();
    m_db = memory;
    m_path = path;
    return true;
}

bool SqlConnection::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

void SqlConnection::close()
{
    if (!m_db)
        return;
    // Finalises statements in use as well, so a query holding a cached one must not outlive this
    // call.
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
        sqlite3_finalize(it->stmt);
    m_cache.clear();
    // close_v2 accepts one-off statements that are still alive and frees the connection when the
    // last of them is finalised.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_path.clear();
}

// Drops idle statements only; an entry in use keeps its place in the hash. erase() returns the
// next entry, so the walk goes on after a removal.
void SqlConnection::clearStatementCache()
{
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (it->inUse) {
            ++it; // finalised when its query ends (giveBack sees no entry)
        } else {
            sqlite3_finalize(it->stmt);
            it = m_cache.erase(it);
        }
    }
}

// Does not return a null or throw: on failure the query is invalid with ok() false, so a loop over
// next() simply ends. Only the first statement of the text is compiled; scripts belong in
// execScript().
SqlQuery SqlConnection::query(const QString& sql)
{
    if (!m_db) {
        setError(SQLITE_MISUSE, QStringLiteral("データベースが開かれていません"));
        SqlQuery q;
        q.m_ok = false;
        q.m_errorCode = SQLITE_MISUSE;
        q.m_errorText = m_errorText;
        return q;
    }
    auto it = m_cache.find(sql);
    if (it != m_cache.end() && !it->inUse) {
        it->inUse = true;
        return SqlQuery(this, it->stmt, true);
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    // True when the text is new. If its entry exists but is busy, as when a loop over a query runs
    // the same SQL inside, the second statement is a one-off that stays out of the cache.
    const bool cache = it == m_cache.end();
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()),
                                      cache ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, nullptr);
    // Empty text or a lone comment prepares with SQLITE_OK but yields no statement; it is reported
    // as SQLITE_MISUSE so that the error code is not 0.
    if (rc != SQLITE_OK || !stmt) {
        setError(rc == SQLITE_OK ? SQLITE_MISUSE : rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_finalize(stmt);
        SqlQuery q;
        q.m_ok = false;
        q.m_errorCode = m_errorCode;
        q.m_errorText = m_errorText;
        return q;
    }
    if (cache) {
        m_cache.insert(sql, CachedStatement{stmt, true});
        return SqlQuery(this, stmt, true);
    }
    return SqlQuery(this, stmt, false);
}

void SqlConnection::giveBack(sqlite3_stmt* stmt)
{
    // Reset ends the read the statement may still hold open, but keeps its bindings. They are
    // cleared separately so the next user does not inherit old values.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->stmt == stmt) {
            it->inUse = false;
            return;
        }
    }
    sqlite3_finalize(stmt); // dropped from the cache while in use
}

bool SqlConnection::exec(const QString& sql, const QVariantList& values)
{
    SqlQuery q = query(sql);
    if (!q.isValid())
        return false;
    q.bindAll(values);
    return q.exec();
}

bool SqlConnection::execScript(const QString& sql)
{
    if (!m_db)
        return false;
    char* message = nullptr;
    // Stops at the first error; statements before it keep their effect unless the script or the
    // caller opened a transaction.
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        setError(rc, message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_free(message);
        return false;
    }
    return true;
}

// The fallback also covers errors, so only the connection's error tells a failure from a missing
// row. The value is copied out before q ends and resets the statement.
QVariant SqlConnection::scalar(const QString& sql, const QVariantList& values, const QVariant& fallback)
{
    SqlQuery q = query(sql);
    if (!q.isValid())
        return fallback;
    q.bindAll(values);
    if (!q.next() || q.isNull(0))
        return fallback;
    return q.value(0);
}

bool SqlConnection::inTransaction() const
{
    // SQLite switches autocommit off between BEGIN and COMMIT or ROLLBACK, so 0 means a
    // transaction is open.
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

int SqlConnection::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

// A later success does not reset this, so a stored error may be older than the last call; use
// clearError() first where that matters.
void SqlConnection::setError(int code, const QString& text)
{
    m_errorCode = code;
    m_errorText = text;
}

void SqlConnection::clearError()
{
    m_errorCode = 0;
    m_errorText.clear();
}

QStringList SqlConnection::columns(const QString& table, const QString& schema)
{
    QStringList names;
    SqlQuery q = query(QStringLiteral("SELECT name FROM pragma_table_info(?1, ?2) ORDER BY cid"));
    q.bind(1, table).bind(2, schema);
    while (q.next())
        names << q.text(0);
    return names;
}

bool SqlConnection::hasTable(const QString& table, const QString& schema)
{
    // A schema name cannot be a parameter and is quoted into the text; the table name is bound and
    // compared without regard to ASCII case, as SQLite treats table names.
    SqlQuery q = query(QStringLiteral("SELECT 1 FROM %1.sqlite_schema WHERE type='table' AND name=?1 COLLATE NOCASE")
                           .arg(quoteIdentifier(schema)));
    q.bind(1, table);
    return q.next();
}

// a"b becomes "a""b", so a quote inside the name cannot end the identifier early.
QString SqlConnection::quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// ---------------------------------------------------------- SqlTransaction

SqlTransaction::SqlTransaction(SqlConnection& connection) : m_connection(connection)
{
}

SqlTransaction::~SqlTransaction()
{
    if (m_active && m_outer)
        rollback();
}

bool SqlTransaction::begin()
{
    // A joined object only tracks its own state: its rollback() or destruction undoes nothing, so
    // the caller has to report a failure to whoever owns the outer transaction.
    if (m_connection.inTransaction()) {
        m_outer = false;
        m_active = true;
        return true;
    }
    // IMMEDIATE takes the write lock now, so a competing writer shows up here and not halfway
    // through the changes.
    if (!m_connection.execScript(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    m_outer = true;
    m_active = true;
    return true;
}

bool SqlTransaction::commit()
{
    if (!m_active)
        return false;
    if (!m_outer) {
        m_active = false;
        return true;
    }
    // A failed COMMIT, for example on a busy database, can leave the transaction open, so it is
    // rolled back.
    if (!m_connection.execScript(QStringLiteral("COMMIT"))) {
        rollback();
        return false;
    }
    m_active = false;
    return true;
}

void SqlTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    // SQLite ends the transaction itself after some errors, such as a full disk; a ROLLBACK would
    // then fail.
    if (m_outer && m_connection.inTransaction()) {
        // Keep the error that made us roll back.
        const int code = m_connection.errorCode();
        const QString text = m_connection.errorText();
        m_connection.execScript(QStringLiteral("ROLLBACK"));
        m_connection.setError(code, text);
    }
}

} // namespace zv::store
