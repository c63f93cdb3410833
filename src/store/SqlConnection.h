#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_stmt;

namespace zv::store {

class SqlConnection;

// One executed (or executing) prepared statement. Values are always bound as
// parameters; the text of a statement never holds data. Statements come from
// the connection's cache and are reset and handed back when the query ends.
class SqlQuery {
public:
    SqlQuery() = default;
    SqlQuery(SqlQuery&& other) noexcept;
    SqlQuery& operator=(SqlQuery&& other) noexcept;
    SqlQuery(const SqlQuery&) = delete;
    SqlQuery& operator=(const SqlQuery&) = delete;
    ~SqlQuery();

    bool isValid() const { return m_stmt != nullptr; }

    // Binds by position (1-based). A null QVariant binds NULL; integers,
    // booleans and doubles bind as numbers; everything else as UTF-8 text.
    SqlQuery& bind(int index, const QVariant& value);
    SqlQuery& bindAll(const QVariantList& values);

    // Steps once. Returns true while a row is available; false at the end
    // or on an error (see ok()).
    bool next();
    // Runs a statement that returns no rows. Returns success.
    bool exec();

    bool ok() const { return m_ok; }
    int errorCode() const { return m_errorCode; }
    QString errorText() const { return m_errorText; }

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    qint64 integer(int column) const;
    // Text of a column; a null column gives an empty text.
    QString text(int column) const;
    QVariant value(int column) const;

private:
    friend class SqlConnection;
    SqlQuery(SqlConnection* connection, sqlite3_stmt* stmt, bool cached);
    void release();
    void fail(int rc);

    SqlConnection* m_connection = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_cached = false;
    bool m_ok = true;
    int m_errorCode = 0;
    QString m_errorText;
};

// Sets the result of an SQL function to a value stored as SqlQuery::bind
// stores it.
void setSqlResult(sqlite3_context* context, const QVariant& value);

// A SQLite connection with a cache of prepared statements.
class SqlConnection {
public:
    SqlConnection() = default;
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;
    ~SqlConnection();

    // Opens an existing file (create = false) or creates it. Returns success;
    // the failure is in errorCode()/errorText().
    bool open(const QString& path, bool create);
    // Opens an existing file for reading only: nothing is ever written to it
    // (a read-only mount or an immutable file opens as well).
    bool openReadOnly(const QString& path);
    // Replaces the open database by a copy of it in memory and lets the file
    // go: what is changed afterwards stays in memory. path() still names the file.
    bool copyIntoMemory();
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // True when the database could be opened for reading only (a read-only
    // file or mount, or openReadOnly()).
    bool isReadOnly() const;
    QString path() const { return m_path; }

    // A statement from the cache (prepared once per connection). When the
    // cached statement is in use by another live query, a fresh one is made.
    SqlQuery query(const QString& sql);
    // Runs one statement with bound values.
    bool exec(const QString& sql, const QVariantList& values = {});
    // Runs a script of several statements without parameters (schema set-up).
    bool execScript(const QString& sql);

    // First column of the first row; `fallback` when there is no row or it is null.
    QVariant scalar(const QString& sql, const QVariantList& values = {},
                    const QVariant& fallback = {});

    bool inTransaction() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;

    int errorCode() const { return m_errorCode; }
    QString errorText() const { return m_errorText; }
    // Called by queries to record their failure as the connection's last error.
    void setError(int code, const QString& text);
    void clearError();

    // Column names of a table in their stored order (empty when the table is missing).
    QStringList columns(const QString& table, const QString& schema = QStringLiteral("main"));
    bool hasTable(const QString& table, const QString& schema = QStringLiteral("main"));
    // Forgets cached statements, needed after the schema of a table changed.
    void clearStatementCache();

    sqlite3* handle() const { return m_db; }

    // Quotes an identifier for SQL ("name" with doubled quotes).
    static QString quoteIdentifier(const QString& name);

private:
    friend class SqlQuery;
    void giveBack(sqlite3_stmt* stmt);
    bool openWith(const QString& path, int flags);

    struct CachedStatement {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };

    sqlite3* m_db = nullptr;
    QString m_path;
    QHash<QString, CachedStatement> m_cache;
    int m_errorCode = 0;
    QString m_errorText;
};

// A transaction over one connection. begin() starts it unless one is already
// running (then this object joins it and commit/rollback are left to the
// outer one). Destroying an uncommitted transaction rolls it back.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlConnection& connection);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    bool begin();
    bool commit();
    void rollback();
    bool isOuter() const { return m_outer; }

private:
    SqlConnection& m_connection;
    bool m_active = false;
    bool m_outer = false;
};

} // namespace zv::store
