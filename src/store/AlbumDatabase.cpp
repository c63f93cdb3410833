/*
 * Stores an album's folders, photos, drawings and digest entries in a SQLite file and reads them
 * back as row structures. Opening checks the file first, then the connection and its lock, the
 * tables and an optional upgrade, before the column cache is filled. Row changes run inside
 * transaction(), which rolls back as a whole when its body returns false and leaves the reason in
 * m_error. Reads clear m_error, run one or more queries and report trouble through m_error, so an
 * empty result alone does not tell failure from absence. Photo updates are turned into shared
 * column layouts and written either row by row or in one scan of the table.
 */
#include "store/AlbumDatabase.h"

#include "model/PhotoColumns.h"
#include "store/AlbumDatabaseUpgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace zv::store {

using namespace schema;

namespace {

const QString kConnectDB = QStringLiteral("ConnectDB");
// The two texts a yes/no item holds. They are compared exactly: kSuru turns a derived flag on and
// any other text turns it off, while writeDigest acts on these two texts and leaves the digest
// alone for others.
const QString kShinai = QStringLiteral("しない");
const QString kSuru = QStringLiteral("する");

// SQLite keeps the primary code in the low byte of an extended one. SQLITE_BUSY_RECOVERY is 261,
// and 261 & 0xff is 5, which is SQLITE_BUSY, so the extended forms are recognised as well.
bool isBusy(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A schema name becomes part of the SQL text where it cannot be bound as a value, so its form is
// checked first. "old_1" passes; "1old", "a.b" and an empty name do not.
bool isPlainSchemaName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

QString q(const QString& identifier)
{
    return SqlConnection::quoteIdentifier(identifier);
}

// Numbering starts at 1, as SQLite parameters do: a count of 3 gives "?1,?2,?3", and 0 gives an
// empty string. The caller must bind its values in the same order.
QString placeholders(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("?%1").arg(i);
    return list.join(QLatin1Char(','));
}

// Reads by position, so the order here must stay that of kFolderColumns. A NULL parent becomes -1,
// the number that marks the top level, so callers need to test just one value.
FolderRow folderFrom(SqlQuery& query)
{
    FolderRow row;
    row.folderNo = int(query.integer(0));
    row.folderMei = query.text(1);
    row.folderType = query.text(2);
    row.parentNo = query.isNull(3) ? -1 : int(query.integer(3));
    row.pOrder = int(query.integer(4));
    return row;
}

// folderFrom reads these columns by index and insertFolder binds its five values in this order; a
// change here has to be made in both.
const QString kFolderColumns = QStringLiteral("FolderNo, FolderMei, FolderType, ParentNo, POrder");

// Appends every row of the query, made by `read`, and tells `progress` of
// each one (rows so far, `total`, the row's label). False when the query failed.
template <class Row, class Read, class Label>
bool readRows(SqlQuery& query, QList<Row>* rows, Read read, int total, const LoadProgress& progress, Label label)
{
    // next() returns false at the end and on an error alike, which is why ok() decides the result.
    // Rows read before a failure stay in the list. The progress count is the size of the list, so
    // the list should be empty at the start.
    while (query.next()) {
        rows->append(read(query));
        if (progress)
            progress(int(rows->size()), total, label(rows->constLast()));
    }
    return query.ok();
}

template <class Row, class Read>
bool readRows(SqlQuery& query, QList<Row>* rows, Read read)
{
    // An empty LoadProgress tests false, so the total of 0 and the label function are not used
    // here.
    return readRows(query, rows, read, 0, {}, [](const Row&) { return QString(); });
}

// Positions follow kDraftColumns: the five DCol texts are columns 3 to 7, so dcol[0] comes from
// column 3 and dcol[4] from column 7.
DraftRow draftFrom(SqlQuery& query)
{
    DraftRow row;
    row.draftNo = int(query.integer(0));
    row.photoNo = int(query.integer(1));
    row.draftFileName = query.text(2);
    for (int i = 0; i < 5; ++i)
        row.dcol[i] = query.text(3 + i);
    return row;
}

// insertDrafts binds eight values in this order and draftFrom reads them back by index.
const QString kDraftColumns =
    QStringLiteral("DraftNo, PhotoNo, DraftFileName, DCol1, DCol2, DCol3, DCol4, DCol5");

} // namespace

AlbumDatabase::~AlbumDatabase()
{
    close();
}

// ------------------------------------------------------------ open / close

QString AlbumDatabase::pathInFilesFolder(const QString& filesFolder, const QString& albumName)
{
    // When both files exist the .accdb wins. When neither does, the .accdb path is still returned,
    // so the result names where the album would be and does not prove that a file is there.
    const QString accdb = QDir(filesFolder).filePath(albumName + QStringLiteral(".accdb"));
    if (QFileInfo::exists(accdb))
        return accdb;
    const QString mdb = QDir(filesFolder).filePath(albumName + QStringLiteral(".mdb"));
    if (QFileInfo::exists(mdb))
        return mdb;
    return accdb;
}

bool AlbumDatabase::isOldEngineFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The tag stands after the first 4 bytes and is 15 characters long, so at least 19 bytes are
    // needed. A shorter or unreadable file counts as not being of the old engine, and the later
    // checks of open() report it.
    const QByteArray head = file.read(32);
    if (head.size() < 4 + 15)
        return false;
    const QByteArray tag = head.mid(4, 15);
    return tag == "Standard Jet DB" || tag == "Standard ACE DB";
}

bool AlbumDatabase::isSqliteFile(const QString& path)
{
    QFile file(path);
    // The header is 16 bytes because the 15 visible characters are followed by a zero byte; the
    // explicit length makes the comparison include it. A file shorter than that compares unequal.
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

// Opens the file for writing and proves that it can be locked and read before m_path is set. On
// failure after the open the connection is closed again, so the caller never keeps a half-open
// album.
bool AlbumDatabase::openConnection(const QString& path, bool create)
{
    if (!m_conn.open(path, create))
        return fail(kConnectDB);
    if (m_conn.isReadOnly()) {
        // The message is made from the path, not from the connection, so closing first loses
        // nothing. Albums that may be opened without write access go through openReadOnly instead.
        m_conn.close();
        return failWith(kConnectDB, DbErrorKind::ReadOnly, dbmessages::readOnly(path));
    }
    // One connection holds the file from open to close: take the exclusive
    // lock at once and keep it, so that another program cannot open the album.
    // The page cache holds the whole database of a large album (20,000 photos
    // take about 6 MB), so that an update of every photo does not spill
    // pages to the file before its commit.
    bool ok = m_conn.execScript(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"))
           && m_conn.execScript(QStringLiteral("PRAGMA journal_mode=DELETE"))
           && m_conn.execScript(QStringLiteral("PRAGMA synchronous=FULL"))
           && m_conn.execScript(QStringLiteral("PRAGMA cache_size=-32768"))
           && m_conn.execScript(QStringLiteral("BEGIN EXCLUSIVE"))
           && m_conn.execScript(QStringLiteral("COMMIT"))
           && m_conn.execScript(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    if (!ok) {
        // Code and text are taken before close(), since they belong to the connection being
        // closed. A lock held elsewhere is reported as InUse, everything else as Failed with
        // SQLite's own text.
        const int code = m_conn.errorCode();
        const QString text = m_conn.errorText();
        m_conn.close();
        if (isBusy(code))
            return failWith(kConnectDB, DbErrorKind::InUse, dbmessages::inUse(path), code);
        return failWith(kConnectDB, DbErrorKind::Failed, text, code);
    }
    m_path = path;
    return true;
}

// Makes a new album file with its tables and fixed folders. An existing file is refused, which
// also makes the removal on failure below harmless to other data: the file removed is the one made
// here.
bool AlbumDatabase::create(const QString& path, const ManagementFolder& management, int pcolColumns)
{
    close();
    clearError();
    m_upgradeBackup.clear();
    if (QFileInfo::exists(path))
        return failWith(kConnectDB, DbErrorKind::Failed,
                        QStringLiteral("アルバムデータベース『%1』は既に存在します。").arg(path));
    if (!openConnection(path, true))
        return false;
    const bool ok = transaction(kConnectDB, [&] {
        // The photo table gets at least kDigestColumn item columns even if fewer are asked for,
        // because clearPhotoDigest and the derived digest flag write that column. A larger request
        // is taken as it is.
        if (!m_conn.execScript(createScript(qMax(pcolColumns, kDigestColumn))))
            return false;
        for (const FolderRow& row : fixedFolderRows(management))
            if (!insertFolder(row))
                return false;
        return true;
    });
    if (!ok) {
        // The error is held aside while the connection is closed and the unfinished file removed,
        // then put back, so the caller sees why the creation failed. The file has to be closed
        // before it can be removed on Windows.
        const DbError error = m_error;
        close();
        QFile::remove(path);
        m_error = error;
        return false;
    }
    refreshColumns();
    return true;
}

// The empty file is tested first to give it a reason of its own; the header test would also turn
// it down, but with a less helpful text. Neither test touches SQLite.
bool AlbumDatabase::checkAlbumFile(const QString& path)
{
    if (QFileInfo(path).size() == 0)
        return notAlbumDatabase(path, QStringLiteral("空のファイルです"));
    if (!isSqliteFile(path))
        return notAlbumDatabase(path, QStringLiteral("SQLiteのデータベースファイルではありません"));
    return true;
}

// Tells a table that is missing from a table that could not be looked up. Both close the
// connection, so a false result leaves no album open.
bool AlbumDatabase::checkTables(const QString& path)
{
    for (const QString& table : requiredTables()) {
        // hasTable answers false both for "no" and for an error. The old error is cleared so that
        // a code of 0 afterwards surely means that the lookup worked and the table is not there.
        m_conn.clearError();
        if (m_conn.hasTable(table))
            continue;
        const int code = m_conn.errorCode();
        if (code == 0)
            return notAlbumDatabase(path, QStringLiteral("テーブル '%1' がありません").arg(table));
        const QString text = m_conn.errorText();
        close();
        if (isBusy(code))
            return failWith(kConnectDB, DbErrorKind::InUse, dbmessages::inUse(path), code);
        // SQLite finds out that a file is damaged or foreign when it first reads it, which may be
        // as late as here; such a file is reported like one with a wrong header.
        if ((code & 0xff) == SQLITE_NOTADB)
            return notAlbumDatabase(path, text);
        return failWith(kConnectDB, DbErrorKind::Failed, text, code);
    }
    return true;
}

// Closes before setting the error and returns false, so callers can return its result directly
// from any stage of opening.
bool AlbumDatabase::notAlbumDatabase(const QString& path, const QString& reason)
{
    close();
    return failWith(kConnectDB, DbErrorKind::NotAlbumDatabase, dbmessages::notAlbumDatabase(path, reason));
}

// Opens the file for the time it takes to copy it; open() then calls checkTables and
// copyIntoMemory on this connection. Success here does not yet make the album read-only in the
// sense of m_readOnly.
bool AlbumDatabase::openReadOnly(const QString& path)
{
    // A journal left by a program that stopped in a transaction is rolled
    // back first, as any open does; only a read-only file keeps it.
    if (QFileInfo::exists(path + QStringLiteral("-journal")) && QFileInfo(path).isWritable()) {
        // This writable open is made for its side effect: SQLite rolls the journal back while
        // taking the lock. The connection is dropped at once and the file opened again read-only
        // below.
        if (!openConnection(path, false))
            return false;
        m_conn.close();
    }
    if (!m_conn.openReadOnly(path))
        return fail(kConnectDB);
    // Held until the copy is made, so that no writer changes it meanwhile.
    if (!m_conn.execScript(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"))
        || !m_conn.execScript(QStringLiteral("BEGIN"))) {
        fail(kConnectDB);
        close();
        return false;
    }
    // A plain BEGIN takes no lock by itself. The first read, made in checkTables, takes it, and
    // the open transaction keeps the same state of the file in view until the copy.
    m_path = path;
    return true;
}

// The steps run from cheap to costly, and each has its own error kind: missing file, old engine,
// wrong header, connection, tables, copy, upgrade. The previous album is closed first, so after a
// failure no album is open in its place.
bool AlbumDatabase::open(const QString& path, const AlbumDatabaseOpenOptions& options)
{
    close();
    clearError();
    m_upgradeBackup.clear();
    if (!QFileInfo::exists(path))
        return failWith(kConnectDB, DbErrorKind::NotFound, dbmessages::notFound(path));
    if (isOldEngineFile(path))
        return failWith(kConnectDB, DbErrorKind::OldEngine, dbmessages::oldEngine(path));
    // Nothing opens a file through SQLite (which would make an empty file a
    // database) before its header says it is one.
    if (!checkAlbumFile(path))
        return false;
    // checkTables runs only when the chosen open succeeded, since it queries the connection.
    if (!(options.readOnly ? openReadOnly(path) : openConnection(path, false)) || !checkTables(path))
        return false;
    if (options.readOnly) {
        // From here on m_conn works on the copy, so later changes, the upgrade included, do not
        // reach the file. The flag is set after the copy succeeded, because the upgrade below uses
        // it to decide about the path.
        if (!m_conn.copyIntoMemory()) {
            fail(kConnectDB);
            close();
            return false;
        }
        m_readOnly = true;
    }
    if (options.upgrade) {
        // A copy in memory is upgraded without a backup: the file stays as it is.
        const AlbumDatabaseUpgrade::Result result =
            AlbumDatabaseUpgrade::run(m_conn, m_readOnly ? QString() : path, options.photoItemKeys);
        // A failed upgrade leaves the album closed. Its error comes from the upgrade's result and
        // not from m_conn, and it is stored after close().
        if (!result.ok) {
            close();
            m_error = result.error;
            return false;
        }
        m_upgradeBackup = result.backupPath;
    }
    // Last of all, since the upgrade may have added columns; filling the cache earlier would leave
    // it out of date.
    refreshColumns();
    return true;
}

// Resets all that describes the open file. m_error and m_upgradeBackup are left alone, so a caller
// may close first and still report what happened. The schema version of -1 matches no real one,
// which makes the next syncColumns on an open connection read the columns anew.
void AlbumDatabase::close()
{
    m_conn.close();
    m_readOnly = false;
    m_path.clear();
    m_columns.clear();
    m_pcolCount = 0;
    m_schemaVersion = -1;
}

int AlbumDatabase::dataVersion()
{
    return AlbumDatabaseUpgrade::storedVersion(m_conn);
}

// ------------------------------------------------------------ helpers

bool AlbumDatabase::fail(const QString& operation, DbErrorKind kind)
{
    // Turns the connection's last error into m_error and returns false for direct use in a return
    // statement. Call it before anything else runs on the connection, or the text may be that of a
    // later statement.
    QString text = m_conn.errorText();
    const int code = m_conn.errorCode();
    if (text.isEmpty())
        text = QStringLiteral("データベースエラー");
    // SQLite has no code of its own for a missing table, just its general error with this text, so
    // the text is searched. A kind chosen by the caller other than Failed is kept.
    if (kind == DbErrorKind::Failed && text.contains(QLatin1String("no such table")))
        kind = DbErrorKind::MissingTable;
    return failWith(operation, kind, text, code);
}

// Each error is written whole, so nothing of an earlier one remains. The result is false in every
// case, which lets callers write "return failWith(...)".
bool AlbumDatabase::failWith(const QString& operation, DbErrorKind kind, const QString& text, int code)
{
    m_error.kind = kind;
    m_error.operation = operation;
    m_error.text = text;
    m_error.code = code;
    return false;
}

// Runs the body in a transaction and commits when it returns true. A body that returns false may
// set m_error itself or leave it to this method, which then takes the connection's error under the
// operation's name. Bodies may call methods that use transaction() again, as create does with
// insertFolder; such an inner call clears m_error when it starts.
bool AlbumDatabase::transaction(const QString& operation, const std::function<bool()>& body)
{
    clearError();
    m_conn.clearError();
    if (!m_conn.isOpen())
        return failWith(operation, DbErrorKind::Failed, QStringLiteral("アルバムデータベースが開かれていません。"));
    SqlTransaction tx(m_conn);
    if (!tx.begin())
        return fail(operation);
    // Done after the transaction has begun, so the body sees a column list that fits the schema it
    // works on.
    syncColumns();
    if (!body()) {
        if (!m_error.isError())
            fail(operation);
        // Rolling back and reading the columns run statements of their own, so the reason is
        // copied before and restored after them.
        const DbError error = m_error;
        tx.rollback();
        // Only the outermost call refreshes here. An inner failure is passed on by its caller's
        // body, and the outer call then refreshes once the whole transaction is undone.
        if (tx.isOuter())
            refreshColumns(); // a rolled-back ALTER TABLE
        m_error = error;
        return false;
    }
    // A failed commit also ends with false. The columns are read again because the body may have
    // added some that are not certain to be kept.
    if (!tx.commit()) {
        fail(operation);
        refreshColumns();
        return false;
    }
    return true;
}

// Columns are read from the database on first use and then kept per table until refreshColumns or
// close empties the cache. The list returned is a copy, so it stays valid when the cache is
// cleared.
QStringList AlbumDatabase::tableColumns(const QString& table)
{
    auto it = m_columns.find(table);
    if (it == m_columns.end())
        it = m_columns.insert(table, m_conn.columns(table));
    return *it;
}

// Sets the three cached facts together: the column lists, the number of item columns and the
// schema version they belong to. The version is read last and is what syncColumns compares.
void AlbumDatabase::refreshColumns()
{
    m_columns.clear();
    m_pcolCount = pcolCount(tableColumns(kPhotoTable));
    m_schemaVersion = m_conn.scalar(QStringLiteral("PRAGMA schema_version"), {}, -1).toLongLong();
}

void AlbumDatabase::syncColumns()
{
    // SQLite changes schema_version whenever the schema changes. With 41 cached and 42 stored the
    // lists are read again; with equal numbers one small query is the whole cost.
    if (m_conn.isOpen() && m_conn.scalar(QStringLiteral("PRAGMA schema_version"), {}, -1).toLongLong() != m_schemaVersion)
        refreshColumns();
}

// Guards names that are about to be put into SQL text. The table must be one of the album's own,
// matched exactly; the column may differ in case, as SQLite does not distinguish it.
bool AlbumDatabase::checkColumn(const QString& operation, const QString& table, const QString& column)
{
    const QStringList known = requiredTables() << kDataTable;
    if (!known.contains(table))
        return failWith(operation, DbErrorKind::Failed, QStringLiteral("不明なテーブル名です: %1").arg(table));
    if (!tableColumns(table).contains(column, Qt::CaseInsensitive))
        return failWith(operation, DbErrorKind::Failed,
                        QStringLiteral("テーブル %1 に列 %2 がありません。").arg(table, column));
    return true;
}

// Adds the item columns up to `count`. With 20 present and 23 wanted it adds numbers 21, 22 and
// 23; with 20 or fewer wanted it does nothing. Call it inside transaction(), so that a failure
// half-way takes the added columns back.
bool AlbumDatabase::ensurePcolColumns(int count)
{
    if (count <= m_pcolCount)
        return true;
    for (int n = m_pcolCount + 1; n <= count; ++n) {
        if (!m_conn.execScript(QStringLiteral("ALTER TABLE PHOTOT ADD COLUMN %1 TEXT").arg(photocolumns::columnName(n))))
            return false;
    }
    // m_pcolCount keeps its old value during the loop and is counted again here from the real
    // table, together with the new schema version, so the next syncColumns has nothing to do.
    refreshColumns();
    return true;
}

// ------------------------------------------------------------ generic rows

bool AlbumDatabase::insertRow(const QString& table, const ColumnValues& values)
{
    const QString op = QStringLiteral("DBInsertData");
    // Builds one INSERT from column and value pairs. Each name is checked before it enters the
    // text, while values are bound. FolderNo and FolderMei, for example, give two names and
    // "?1,?2".
    return transaction(op, [&] {
        if (values.isEmpty())
            return failWith(op, DbErrorKind::Failed, QStringLiteral("列が指定されていません。"));
        QStringList names;
        QVariantList bound;
        for (const auto& [column, value] : values) {
            // An item column beyond the present ones is added on the way. This comes before
            // checkColumn, which would otherwise turn the column down as unknown.
            if (table == kPhotoTable && photocolumns::columnNumber(column) > m_pcolCount && !ensurePcolColumns(photocolumns::columnNumber(column)))
                return false;
            if (!checkColumn(op, table, column))
                return false;
            names << q(column);
            bound << value;
        }
        return m_conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(q(table), names.join(QLatin1Char(',')), placeholders(int(bound.size()))),
                           bound);
    });
}

// Counts all rows when `column` is empty, otherwise those where it equals the value. The result is
// -1 on failure, so 0 reliably means that no row matched.
qint64 AlbumDatabase::rowCount(const QString& table, const QString& column, const QVariant& equals)
{
    const QString op = QStringLiteral("GetRowCount");
    clearError();
    if (!requiredTables().contains(table) && table != kDataTable) {
        failWith(op, DbErrorKind::Failed, QStringLiteral("不明なテーブル名です: %1").arg(table));
        return -1;
    }
    return selectNumber(op, QStringLiteral("COUNT(*) AS MAXROW"), table, column, equals);
}

// MAX over no rows is NULL, which ends up as 0, so callers can add 1 to get a first number. A
// failure gives -1 and must be told apart before adding.
qint64 AlbumDatabase::greatest(const QString& table, const QString& column, const QString& whereColumn,
                               const QVariant& equals)
{
    const QString op = QStringLiteral("GetMaxData");
    clearError();
    if (!checkColumn(op, table, column))
        return -1;
    return selectNumber(op, QStringLiteral("MAX(%1) AS MAXDATA").arg(q(column)), table, whereColumn, equals);
}

// Shared by rowCount and greatest. `what` and `table` go into the SQL as given, so the caller must
// have checked the table and built the expression from checked names; the WHERE column is checked
// here.
qint64 AlbumDatabase::selectNumber(const QString& operation, const QString& what, const QString& table,
                                   const QString& whereColumn, const QVariant& equals)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(what, q(table));
    QVariantList bound;
    if (!whereColumn.isEmpty()) {
        if (!checkColumn(operation, table, whereColumn))
            return -1;
        sql += QStringLiteral(" WHERE %1=?1").arg(q(whereColumn));
        bound << equals;
    }
    // scalar() hands back the fallback 0 on an error as well. Clearing the error before and
    // testing the code after is what separates a failed query from a true 0.
    m_conn.clearError();
    const QVariant v = m_conn.scalar(sql, bound, 0);
    if (m_conn.errorCode() != 0) {
        fail(operation);
        return -1;
    }
    return v.toLongLong();
}

// ------------------------------------------------------------ folders

bool AlbumDatabase::ensureFixedFolders(const ManagementFolder& management)
{
    return transaction(QStringLiteral("MiseiriFolAddDB"), [&] {
        // Adds the fixed folders that are missing and leaves those present as they are, names and
        // parents included, so it can be run on any album and repeated. One failure undoes the
        // rows added before it.
        for (const FolderRow& row : fixedFolderRows(management)) {
            SqlQuery exists = m_conn.query(QStringLiteral("SELECT 1 FROM FOLDERT WHERE FolderNo=?1"));
            exists.bind(1, row.folderNo);
            const bool found = exists.next();
            if (!exists.ok())
                return false;
            if (!found && !insertFolder(row))
                return false;
        }
        return true;
    });
}

// Writes the row exactly as given: the numbers and the order are the caller's responsibility. It
// has its own transaction, so it works alone as well as inside addFolder, create and
// ensureFixedFolders.
bool AlbumDatabase::insertFolder(const FolderRow& row)
{
    return transaction(QStringLiteral("DBInsertData"), [&] {
        return m_conn.exec(QStringLiteral("INSERT INTO FOLDERT (%1) VALUES (?1,?2,?3,?4,?5)").arg(kFolderColumns),
                           {row.folderNo, row.folderMei, row.folderType, row.parentNo, row.pOrder});
    });
}

// Makes a folder at the end of its parent's children. A parent of 0 is stored as -1, the top
// level. The filled row is returned only after the commit, so its number is then really in the
// table.
std::optional<FolderRow> AlbumDatabase::addFolder(const QString& name, const QString& type, int parentNo)
{
    FolderRow row;
    const bool ok = transaction(QStringLiteral("DBInsertData"), [&] {
        row.parentNo = parentNo == 0 ? -1 : parentNo;
        row.folderMei = name;
        row.folderType = type;
        m_conn.clearError();
        // The number is one above the greatest in use: 7 gives 8, and an empty table gives 1. When
        // the folder with the greatest number was deleted, its number is given out again. Reading
        // and inserting in one transaction keeps two folders from getting the same one.
        row.folderNo = int(m_conn.scalar(QStringLiteral("SELECT MAX(FolderNo) AS MAXNUM FROM FOLDERT"), {}, 0).toLongLong()) + 1;
        row.pOrder = int(m_conn.scalar(QStringLiteral("SELECT MAX(POrder) AS MAXNUM FROM FOLDERT WHERE ParentNo=?1"),
                                       {row.parentNo}, 0).toLongLong()) + 1;
        if (m_conn.errorCode() != 0)
            return false;
        return insertFolder(row);
    });
    if (!ok)
        return std::nullopt;
    return row;
}

// A number without a folder changes no row and still counts as success. Folders with equal names
// under one parent are not looked for.
bool AlbumDatabase::renameFolder(int folderNo, const QString& name)
{
    return transaction(QStringLiteral("FolHenkanDB"), [&] {
        return m_conn.exec(QStringLiteral("UPDATE FOLDERT SET FolderMei=?1 WHERE FolderNo=?2"), {name, folderNo});
    });
}

// The list is both the queue and the result. It begins with the folder itself, whether or not such
// a row exists: folder 5 with children 8 and 9, and 12 below 8, gives 5, 8, 9, 12. `out` is left
// untouched on failure.
bool AlbumDatabase::descendants(int folderNo, QList<int>* out)
{
    // Breadth-first over ParentNo; a damaged table with a cycle cannot loop.
    QSet<int> seen{folderNo};
    QList<int> queue{folderNo};
    for (int i = 0; i < queue.size(); ++i) {
        SqlQuery children = m_conn.query(QStringLiteral("SELECT FolderNo FROM FOLDERT WHERE ParentNo=?1"));
        children.bind(1, queue.at(i));
        while (children.next()) {
            const int child = int(children.integer(0));
            if (!seen.contains(child)) {
                seen.insert(child);
                queue << child;
            }
        }
        if (!children.ok())
            return false;
    }
    *out = queue;
    return true;
}

// Deletes the folder and all below it from FOLDERT alone. Photos keep their FolderNo, and
// deleteDumpData later removes those whose folder is gone.
bool AlbumDatabase::removeFolderTree(int folderNo, QList<int>* removedFolderNos)
{
    QList<int> all;
    const bool ok = transaction(QStringLiteral("DeleteFolderData"), [&] {
        if (!descendants(folderNo, &all))
            return false;
        // Deepest first, as the tree is taken apart.
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if (!m_conn.exec(QStringLiteral("DELETE FROM FOLDERT WHERE FolderNo=?1"), {*it}))
                return false;
        return true;
    });
    // Filled after the commit; on failure the caller's list keeps what it held.
    if (ok && removedFolderNos)
        *removedFolderNos = all;
    return ok;
}

// Removes this one row without looking at its children. They keep their ParentNo, so folderTree no
// longer reaches them unless they are moved or deleted as well.
bool AlbumDatabase::deleteFolderRow(int folderNo)
{
    return transaction(QStringLiteral("DeleteFolderData"), [&] {
        return m_conn.exec(QStringLiteral("DELETE FROM FOLDERT WHERE FolderNo=?1"), {folderNo});
    });
}

// Moves a folder to the end of the new parent's children and closes the gap it leaves among the
// old ones. moveFolderRow does the same move with orders chosen by the caller.
bool AlbumDatabase::moveFolder(int folderNo, int newParentNo)
{
    const QString op = QStringLiteral("MoveTree");
    return transaction(op, [&] {
        const int parent = newParentNo == 0 ? -1 : newParentNo;
        QList<int> below;
        if (!descendants(folderNo, &below))
            return false;
        // `below` includes the folder itself, so both moving it into itself and moving it into one
        // of its descendants are refused. Either would cut the branch off from the top level.
        if (below.contains(parent))
            return failWith(op, DbErrorKind::Failed,
                            QStringLiteral("フォルダをそのフォルダ自身の下へ移動することはできません。"));
        const std::optional<FolderRow> current = folder(folderNo);
        // folder() returns nothing for a missing row and for a failed query. If it has set an
        // error, that one is passed on; otherwise the missing folder is reported.
        if (!current)
            return m_error.isError() ? false
                                     : failWith(op, DbErrorKind::Failed,
                                                QStringLiteral("フォルダ番号 %1 が見つかりません。").arg(folderNo));
        m_conn.clearError();
        // The folder itself is left out of the maximum, so a move within the same parent does not
        // count its own old position. Other children at 2, 3 and 5 give 6; no other children give
        // 1.
        const int order = int(m_conn.scalar(QStringLiteral("SELECT MAX(POrder) FROM FOLDERT WHERE ParentNo=?1 AND FolderNo<>?2"),
                                            {parent, folderNo}, 0).toLongLong()) + 1;
        if (m_conn.errorCode() != 0)
            return false;
        if (!m_conn.exec(QStringLiteral("UPDATE FOLDERT SET ParentNo=?1, POrder=?2 WHERE FolderNo=?3"),
                         {parent, order, folderNo}))
            return false;
        // Renumber the old siblings without gaps.
        QList<QPair<int, int>> orders;
        {
            // The parent was changed above, so a folder moved elsewhere is no longer among these
            // rows. Rows are addressed by rowid, which is unique even if a folder number occurs
            // twice.
            SqlQuery siblings = m_conn.query(
                QStringLiteral("SELECT rowid, FolderType FROM FOLDERT WHERE ParentNo=?1 ORDER BY POrder, rowid"));
            siblings.bind(1, current->parentNo);
            // User folders are numbered from 2, because 0 goes to the two index types and 1 to the
            // temporary one. User folders left at 2, 4 and 5 become 2, 3 and 4. Folders of other
            // types keep their order.
            int next = 2;
            while (siblings.next()) {
                const QString type = siblings.text(1);
                if (type == folderkeys::TypeUser)
                    orders << qMakePair(int(siblings.integer(0)), next++);
                else if (type == folderkeys::TypeIndexC || type == folderkeys::TypeIndexD)
                    orders << qMakePair(int(siblings.integer(0)), 0);
                else if (type == folderkeys::TypeTemp)
                    orders << qMakePair(int(siblings.integer(0)), 1);
            }
            if (!siblings.ok())
                return false;
        }
        // The new orders are gathered first and written after the query has ended, so the table is
        // not changed while it is being read in POrder order.
        for (const auto& [rowid, newOrder] : orders)
            if (!m_conn.exec(QStringLiteral("UPDATE FOLDERT SET POrder=?1 WHERE rowid=?2"), {newOrder, rowid}))
                return false;
        return true;
    });
}

// Like moveFolder, but the new position and those of the siblings come from the caller and are
// written as they are. The check against moving a folder below itself is the same; a missing
// folder simply updates no row.
bool AlbumDatabase::moveFolderRow(int folderNo, int newParentNo, int newOrder,
                                  const QList<QPair<int, int>>& siblingOrders)
{
    const QString op = QStringLiteral("MoveTree");
    return transaction(op, [&] {
        const int parent = newParentNo == 0 ? -1 : newParentNo;
        QList<int> below;
        if (!descendants(folderNo, &below))
            return false;
        if (below.contains(parent))
            return failWith(op, DbErrorKind::Failed,
                            QStringLiteral("フォルダをそのフォルダ自身の下へ移動することはできません。"));
        if (!m_conn.exec(QStringLiteral("UPDATE FOLDERT SET ParentNo=?1, POrder=?2 WHERE FolderNo=?3"),
                         {parent, newOrder, folderNo}))
            return false;
        for (const auto& [no, order] : siblingOrders)
            if (!m_conn.exec(QStringLiteral("UPDATE FOLDERT SET POrder=?1 WHERE FolderNo=?2"), {order, no}))
                return false;
        return true;
    });
}

// Numbers the folders in list order. Folders 7, 5 and 9 with a first order of 2 get 2, 3 and 4. A
// number without a row changes nothing but still uses up its place.
bool AlbumDatabase::setFolderOrder(const QList<int>& folderNosInOrder, int firstOrder)
{
    return transaction(QStringLiteral("cmdMove_Click"), [&] {
        int order = firstOrder;
        for (int no : folderNosInOrder)
            if (!m_conn.exec(QStringLiteral("UPDATE FOLDERT SET POrder=?1 WHERE FolderNo=?2"), {order++, no}))
                return false;
        return true;
    });
}

bool AlbumDatabase::readFolders(SqlQuery& query, FolderRows* rows)
{
    return readRows(query, rows, folderFrom);
}

// One more than the number of rows, so a table of 10 rows ends its progress at 10 of 11. A failed
// count is not reported and gives 1; the caller's own query follows and reports its errors. The
// table name goes in unquoted, so pass a fixed name.
int AlbumDatabase::progressTotal(const QString& table)
{
    m_conn.clearError();
    return int(m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), {}, 0).toLongLong()) + 1;
}

// Takes the first row should the number occur twice. An empty result means either no such folder
// or a failed query, and m_error tells which.
std::optional<FolderRow> AlbumDatabase::folder(int folderNo)
{
    clearError();
    SqlQuery query = m_conn.query(
        QStringLiteral("SELECT %1 FROM FOLDERT WHERE FolderNo=?1 ORDER BY rowid LIMIT 1").arg(kFolderColumns));
    query.bind(1, folderNo);
    if (query.next())
        return folderFrom(query);
    if (!query.ok())
        fail(QStringLiteral("GetFolderData"));
    return std::nullopt;
}

// In rowid order, without regard to the tree. On failure the rows read so far are returned with
// the error set.
FolderRows AlbumDatabase::folders()
{
    clearError();
    FolderRows rows;
    SqlQuery query = m_conn.query(QStringLiteral("SELECT %1 FROM FOLDERT ORDER BY rowid").arg(kFolderColumns));
    if (!readFolders(query, &rows))
        fail(QStringLiteral("GetFolderData"));
    return rows;
}

// Direct children in display order, with rowid deciding between equal POrder values. For the top
// level pass -1; unlike addFolder, 0 is not translated here.
FolderRows AlbumDatabase::childFolders(int parentNo)
{
    clearError();
    FolderRows rows;
    SqlQuery query = m_conn.query(
        QStringLiteral("SELECT %1 FROM FOLDERT WHERE ParentNo=?1 ORDER BY POrder, rowid").arg(kFolderColumns));
    query.bind(1, parentNo);
    if (!readFolders(query, &rows))
        fail(QStringLiteral("GetFolderData"));
    return rows;
}

// Returns the folders depth first, each parent directly before its children. One query reads the
// whole table and the tree is built in memory, which spares a query per folder. A failed read
// gives an empty tree, not a partial one.
FolderRows AlbumDatabase::folderTree(const LoadProgress& progress)
{
    clearError();
    FolderRows all;
    SqlQuery query =
        m_conn.query(QStringLiteral("SELECT %1 FROM FOLDERT ORDER BY POrder, rowid").arg(kFolderColumns));
    if (!readFolders(query, &all)) {
        fail(QStringLiteral("GetFolderData"));
        return {};
    }
    // Rows are appended in query order, so each list of children is already sorted by POrder. Rows
    // with a NULL parent arrive as -1 from folderFrom and so are grouped with the top level.
    QHash<int, QList<int>> children; // parent number -> indexes into `all`, in POrder order
    for (int i = 0; i < all.size(); ++i)
        children[all.at(i).parentNo].append(i);

    FolderRows tree;
    QSet<int> visited;
    const int total = int(all.size()) + 1;
    std::function<void(int)> walk = [&](int parentNo) {
        for (int index : children.value(parentNo)) {
            const FolderRow& row = all.at(index);
            // Rows are marked by index and not by folder number. If a number occurs twice, both
            // rows are listed, while the children appear once, below the first of them. The mark
            // also ends a walk through a ring of parents.
            if (visited.contains(index))
                continue;
            visited.insert(index);
            tree.append(row);
            if (progress)
                progress(int(tree.size()), total, row.folderMei);
            if (row.folderNo != parentNo)
                walk(row.folderNo);
        }
    };
    // The walk starts at the top level, so folders whose parents are missing or form a closed ring
    // are not in the result, which may therefore be shorter than `all`.
    walk(-1);
    return tree;
}

// Climbs from the folder to the top and joins the names with backslashes: 12 "Beta" below 5
// "Alpha" gives "Alpha\Beta". The schema name lets it read from an attached album; being an
// identifier it cannot be bound, hence the check.
QString AlbumDatabase::folderPath(int folderNo, const QString& schemaName)
{
    clearError();
    if (!isPlainSchemaName(schemaName)) {
        failWith(QStringLiteral("GetFolPathFromFolNumDB"), DbErrorKind::Failed,
                 QStringLiteral("不正なデータベース名です: %1").arg(schemaName));
        return {};
    }
    const QString sql =
        QStringLiteral("SELECT FolderMei, ParentNo FROM %1.FOLDERT WHERE FolderNo=?1 ORDER BY rowid LIMIT 1")
            .arg(q(schemaName));
    QStringList names;
    QSet<int> seen;
    int current = folderNo;
    bool first = true;
    // Ends the climb when a folder comes up a second time, so damaged parent links in a ring
    // cannot keep it running.
    while (!seen.contains(current)) {
        seen.insert(current);
        SqlQuery query = m_conn.query(sql);
        query.bind(1, current);
        // An unknown starting folder gives an empty path. If a folder further up is missing, the
        // names collected so far are returned; after a failed query m_error is set even though
        // there is a partial path.
        if (!query.next()) {
            if (!query.ok())
                fail(QStringLiteral("GetFolPathFromFolNumDB"));
            if (first)
                return {};
            break;
        }
        first = false;
        names.prepend(query.text(0));
        if (query.isNull(1) || query.integer(1) == -1)
            break;
        current = int(query.integer(1));
    }
    return names.join(QLatin1Char('\\'));
}

// Walks down from the top level, one query per name. Each part must match, so a trailing backslash
// adds an empty last part that is looked for too. Blank paths are false without an error.
bool AlbumDatabase::folderPathExists(const QString& path)
{
    clearError();
    if (path.trimmed().isEmpty())
        return false;
    int parent = -1;
    for (const QString& part : path.split(QLatin1Char('\\'))) {
        SqlQuery query = m_conn.query(
            QStringLiteral("SELECT FolderNo FROM FOLDERT WHERE ParentNo=?1 AND FolderMei=?2 ORDER BY rowid DESC LIMIT 1"));
        // When siblings share a name, the one stored last is followed, and the others are not
        // tried.
        query.bind(1, parent).bind(2, part);
        if (!query.next()) {
            if (!query.ok())
                fail(QStringLiteral("GetFolNumFromFolPathDB"));
            return false;
        }
        parent = int(query.integer(0));
    }
    return true;
}

// Works from the end of the path upwards: it collects all folders with the last name and accepts
// the first whose ancestors match the rest. No match and a failed first query both give the
// unsorted folder, so the result can always be used as a folder number.
int AlbumDatabase::folderNoOfPath(const QString& path)
{
    clearError();
    const QStringList parts = path.split(QLatin1Char('\\'));
    QList<QPair<int, int>> candidates; // FolderNo, ParentNo
    {
        SqlQuery query =
            m_conn.query(QStringLiteral("SELECT FolderNo, ParentNo FROM FOLDERT WHERE FolderMei=?1 ORDER BY rowid"));
        query.bind(1, parts.last());
        while (query.next())
            candidates << qMakePair(int(query.integer(0)), query.isNull(1) ? -1 : int(query.integer(1)));
        if (!query.ok()) {
            fail(QStringLiteral("GetFolNumFromFolPathDB"));
            return kUnsortedFolderNo;
        }
    }
    for (const auto& [no, parentNo] : candidates) {
        int parent = parentNo;
        // The last part was matched by the query, so the climb starts at the one before it. For
        // "A\B\C" the index goes over 1 (B) and 0 (A); for a single name the loop does not run at
        // all.
        int i = int(parts.size()) - 2;
        bool match = true;
        QSet<int> seen{no};
        for (; i >= 0; --i) {
            // Reaching the top while names remain means that the path is longer than this folder's
            // own; meeting a folder again means a ring. Neither can match.
            if (parent == -1 || seen.contains(parent)) {
                match = false;
                break;
            }
            seen.insert(parent);
            SqlQuery up = m_conn.query(
                QStringLiteral("SELECT FolderMei, ParentNo FROM FOLDERT WHERE FolderNo=?1 ORDER BY rowid LIMIT 1"));
            up.bind(1, parent);
            if (!up.next() || up.text(0) != parts.at(i)) {
                match = false;
                break;
            }
            parent = up.isNull(1) ? -1 : int(up.integer(1));
        }
        // All names matched, but the folder above the first must be the top level, or "B\C" would
        // be accepted for a folder at "A\B\C". A path to the management folder itself is answered
        // with the unsorted folder.
        if (match && parent == -1)
            return no == kManagementFolderNo ? kUnsortedFolderNo : no;
    }
    return kUnsortedFolderNo;
}

// ------------------------------------------------------------ photos

QString AlbumDatabase::photoSelectList() const
{
    // Reads the cached columns and cannot refresh them, being const. Callers run syncColumns first
    // so that the cache fits the table.
    const QStringList& columns = m_columns.value(kPhotoTable);
    QStringList list;
    const QStringList wanted = {QStringLiteral("PhotoNo"),  QStringLiteral("FolderNo"),
                                QStringLiteral("PrintFlg"), QStringLiteral("NohinFlg"),
                                QStringLiteral("PListNo"),  QStringLiteral("PhotoFileName"),
                                QStringLiteral("DigestFlg"), QStringLiteral("DaihyoFlg"),
                                QStringLiteral("NewPageFlg")};
    // A column the table does not have is selected as NULL and not left out. That keeps the nine
    // fixed positions, 0 to 8, on which readPhoto relies.
    for (const QString& c : wanted)
        list << (columns.contains(c, Qt::CaseInsensitive) ? q(c) : QStringLiteral("NULL"));
    // Item n therefore stands at position 9 + n - 1: item 1 at 9 and item 5 at 13.
    for (int n = 1; n <= m_pcolCount; ++n)
        list << photocolumns::columnName(n);
    return list.join(QLatin1Char(','));
}

// Reads by the positions of photoSelectList and uses the same m_pcolCount, so no refresh of the
// columns may come between building the query and reading its rows.
PhotoRow AlbumDatabase::readPhoto(SqlQuery& query) const
{
    PhotoRow row;
    row.photoNo = int(query.integer(0));
    row.folderNo = int(query.integer(1));
    row.printFlg = query.integer(2) != 0;
    row.nohinFlg = query.integer(3) != 0;
    row.pListNo = int(query.integer(4));
    row.photoFileName = query.text(5);
    row.digestFlg = query.integer(6) != 0;
    row.daihyoFlg = query.integer(7) != 0;
    row.newPageFlg = query.integer(8) != 0;
    // Trailing empty item columns are not kept: most albums use far fewer
    // items than there are columns.
    int last = m_pcolCount;
    // NULL columns are skipped first, without making a string for each; the second loop then drops
    // empty texts. With 30 columns and the last filled item at 12, the row keeps 12 items, and
    // empty ones before it stay in place.
    while (last > 0 && query.isNull(9 + last - 1))
        --last;
    while (last > 0 && query.text(9 + last - 1).isEmpty())
        --last;
    row.pcols.reserve(last);
    for (int n = 1; n <= last; ++n)
        row.pcols << query.text(9 + n - 1);
    return row;
}

// Works on a copy and hands it back after the commit, so a failure leaves the caller's row without
// a list number that was never stored. Missing item columns are added first.
bool AlbumDatabase::insertPhoto(PhotoRow& row)
{
    const QString op = QStringLiteral("InsertPhotoData");
    PhotoRow written = row;
    const bool ok = transaction(op, [&] {
        if (!ensurePcolColumns(int(written.pcols.size())))
            return false;
        // A list number of 0 or less asks for the place at the end of the folder: a greatest
        // number of 14 gives 15, an empty folder gives 1. A positive number is stored unchanged,
        // even if another photo has it.
        if (written.pListNo <= 0) {
            m_conn.clearError();
            written.pListNo = int(m_conn.scalar(QStringLiteral("SELECT MAX(PListNo) FROM PHOTOT WHERE FolderNo=?1"),
                                                {written.folderNo}, 0).toLongLong()) + 1;
            if (m_conn.errorCode() != 0)
                return false;
        }
        QStringList names = {QStringLiteral("PhotoNo"),  QStringLiteral("FolderNo"),  QStringLiteral("PrintFlg"),
                             QStringLiteral("NohinFlg"), QStringLiteral("PListNo"),   QStringLiteral("PhotoFileName"),
                             QStringLiteral("DigestFlg"), QStringLiteral("DaihyoFlg"), QStringLiteral("NewPageFlg")};
        QVariantList values = {written.photoNo, written.folderNo, flagValue(written.printFlg),
                               flagValue(written.nohinFlg), written.pListNo, written.photoFileName,
                               flagValue(written.digestFlg), flagValue(written.daihyoFlg),
                               flagValue(written.newPageFlg)};
        for (int n = 1; n <= written.pcols.size(); ++n) {
            names << photocolumns::columnName(n);
            // A null QString is replaced by an empty one that is not null, so that the item is
            // stored as text.
            values << (written.pcols.at(n - 1).isNull() ? QString(QLatin1String("")) : written.pcols.at(n - 1));
        }
        return m_conn.exec(QStringLiteral("INSERT INTO PHOTOT (%1) VALUES (%2)")
                               .arg(names.join(QLatin1Char(',')), placeholders(int(values.size()))),
                           values);
    });
    if (ok)
        row = written;
    return ok;
}

// Copies the text as UTF-8 into a block and returns a view of it without a copy of its own. The
// view is valid as long as this object lives: blocks are never moved or freed by later additions,
// as only the list of pointers to them grows.
QByteArray StoredTexts::add(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const qsizetype size = utf8.size();
    if (size == 0)
        return QByteArray("", 0);
    // A text must lie in one piece, so what is left of the current block is given up when it is
    // too small: with 100 bytes left, a text of 150 opens a new one. Blocks are 256 KiB, or as
    // large as a single bigger text.
    if (size > m_room - m_used) {
        constexpr qsizetype kBlock = 256 * 1024;
        m_room = std::max(kBlock, size);
        m_blocks.push_back(std::make_unique<char[]>(std::size_t(m_room)));
        m_used = 0;
    }
    char* at = m_blocks.back().get() + m_used;
    std::memcpy(at, utf8.constData(), std::size_t(size));
    m_used += size;
    return QByteArray::fromRawData(at, size);
}

// How the columns of a PhotoUpdate are written, the same for every
// update that sets the same columns: each column written takes its value
// from an update column, or is the flag derived from one (print,
// delivery and digest items); the last setting of a column wins.
struct PhotoRowLayout {
    // These three lists run in parallel: entry i of each describes the same written column. The
    // layout holds indexes and not values, which is why many updates can share it.
    QStringList names;
    QList<int> source;      // per written column: index into PhotoUpdate::columns
    QList<bool> isFlag;     // per written column: the flag of its source's text
    int digestSource = -1;  // the update column holding the digest item
    int photoNoSource = -1; // the update column setting PhotoNo
    // Makes updatePhotos write such a row in its turn, because later rows are looked up by file
    // name.
    bool setsFileName = false;
    QString rowStatement;   // UPDATE ... WHERE rowid=?, made on first use
};
// One photo row to write: the row found, its update and the update's layout.
// The row is found when it is written: the first row (in row order) of
// the photo's file name.
struct PhotoRowWrite {
    QByteArray storedName; // the file name in UTF-8
    bool found = false;
    qint64 rowid = 0;
    int photoNo = 0;
    // Then findPhotoRow keeps the number from the update instead of the stored one, so the digest
    // is written for the new number.
    bool photoNoSet = false; // by the update itself
    // Borrowed, not owned: the update must outlive this object. In updatePhotos it points into the
    // caller's list.
    const PhotoUpdate* update = nullptr;
    // An index and not a pointer, since the run's list of layouts may grow and move its elements.
    int layout = -1;
};
// A run of photo row updates in one transaction: the layouts met and the
// rows waiting to be written together (never two of the same photo).
struct PhotoUpdateRun {
    QList<PhotoRowLayout> layouts;
    QHash<QStringList, int> layoutIndex;
    // The update before: its columns, its two choices and its layout.
    QStringList lastColumns;
    // Both choices change which columns are written, so updates with equal columns but different
    // choices must not share a layout.
    bool lastConstruction = false;
    bool lastKeepFolderNo = false;
    int lastLayout = -1;
    QList<PhotoRowWrite> pending;
    QHash<QByteArray, int> pendingOfName; // file name (UTF-8, as stored) -> index into pending
};

// Fills in the rowid and, unless the update sets one, the photo number. A photo that is not there
// is an error and not a silent skip, so it rolls back the whole transaction.
bool AlbumDatabase::findPhotoRow(const QString& op, PhotoRowWrite* row)
{
    SqlQuery find =
        m_conn.query(QStringLiteral("SELECT rowid, PhotoNo FROM PHOTOT WHERE PhotoFileName=?1 ORDER BY rowid LIMIT 1"));
    find.bind(1, QString::fromUtf8(row->storedName));
    if (!find.next()) {
        if (!find.ok())
            return false;
        return failWith(op, DbErrorKind::Failed,
                        QStringLiteral("写真データが見つかりません（%1）").arg(QString::fromUtf8(row->storedName)));
    }
    row->found = true;
    row->rowid = find.integer(0);
    if (!row->photoNoSet)
        row->photoNo = int(find.integer(1));
    return true;
}

// Works out which columns an update writes and where each value comes from, without looking at the
// values. It may add item columns to the table, so it has to run inside a transaction.
bool AlbumDatabase::makeLayout(const QString& op, const PhotoUpdate& update, PhotoRowLayout* layout)
{
    // A column already in the layout gets the new source instead of a second entry, since an
    // UPDATE must not assign it twice. Giving FolderNo at 0 and again at 3 leaves one entry with
    // source 3.
    auto set = [&](const QString& column, int source, bool isFlag) {
        for (int i = 0; i < layout->names.size(); ++i) {
            if (layout->names.at(i).compare(column, Qt::CaseInsensitive) == 0) {
                layout->source[i] = source;
                layout->isFlag[i] = isFlag;
                return;
            }
        }
        layout->names << column;
        layout->source << source;
        layout->isFlag << isFlag;
    };
    for (int i = 0; i < update.columns.size(); ++i) {
        const QString& column = update.columns.at(i).first;
        // The column is left out of the layout entirely, so the stored folder remains. An update
        // with nothing else then has an empty layout.
        if (update.keepFolderNo && column.compare(QLatin1String("FolderNo"), Qt::CaseInsensitive) == 0)
            continue;
        const int n = photocolumns::columnNumber(column);
        if (n > m_pcolCount && !ensurePcolColumns(n))
            return false;
        if (!checkColumn(op, kPhotoTable, column))
            return false;
        set(column, i, false);
        if (column.compare(QLatin1String("PhotoNo"), Qt::CaseInsensitive) == 0)
            layout->photoNoSource = i;
        if (column.compare(QLatin1String("PhotoFileName"), Qt::CaseInsensitive) == 0)
            layout->setsFileName = true;
    }
    // The flags follow their items; set after every item column.
    for (int i = 0; i < layout->names.size(); ++i) {
        const int n = photocolumns::columnNumber(layout->names.at(i));
        // The print flag follows its item in any update, the delivery and digest flags only when
        // `construction` is set. Being set last, a derived flag replaces one given directly.
        // Without `construction`, digestSource stays -1 and writeDigest leaves DIGESTT alone.
        if (n == kPrintColumn) {
            set(QStringLiteral("PrintFlg"), layout->source.at(i), true);
        } else if (n == kNohinColumn && update.construction) {
            set(QStringLiteral("NohinFlg"), layout->source.at(i), true);
        } else if (n == kDigestColumn && update.construction) {
            layout->digestSource = layout->source.at(i);
            set(QStringLiteral("DigestFlg"), layout->source.at(i), true);
        }
    }
    return true;
}

// Updates of a run mostly set the same columns as the one before: they
// share its layout without a lookup.
bool AlbumDatabase::layoutOf(const QString& op, const PhotoUpdate& update, PhotoUpdateRun& run, int* layout)
{
    // Column names are compared exactly and in order. A difference in case merely costs a lookup
    // and perhaps a second, equal layout; it cannot give a wrong one.
    const auto sameAsLast = [&] {
        if (run.lastLayout < 0 || run.lastConstruction != update.construction
            || run.lastKeepFolderNo != update.keepFolderNo || run.lastColumns.size() != update.columns.size())
            return false;
        for (int i = 0; i < update.columns.size(); ++i)
            if (run.lastColumns.at(i) != update.columns.at(i).first)
                return false;
        return true;
    };
    if (sameAsLast()) {
        *layout = run.lastLayout;
        return true;
    }
    // The key: the two choices, then the columns in their order.
    const QString choices = QStringLiteral("%1%2").arg(int(update.construction)).arg(int(update.keepFolderNo));
    // With `construction` set and keepFolderNo not, the key starts with "10", followed by the
    // column names. The order is part of it because a layout refers to columns by their index in
    // the update.
    QStringList key;
    key.reserve(update.columns.size() + 1);
    key << choices;
    for (const auto& column : update.columns)
        key << column.first;
    auto found = run.layoutIndex.constFind(key);
    if (found == run.layoutIndex.constEnd()) {
        PhotoRowLayout made;
        if (!makeLayout(op, update, &made))
            return false;
        run.layouts << made;
        // The iterator is taken anew from insert(), as the old one is the end marker. A layout
        // that could not be made is not remembered.
        found = run.layoutIndex.insert(key, int(run.layouts.size()) - 1);
    }
    *layout = *found;
    run.lastColumns = key.mid(1);
    run.lastConstruction = update.construction;
    run.lastKeepFolderNo = update.keepFolderNo;
    run.lastLayout = *layout;
    return true;
}

// Links the row with its update and layout before anything is written, so rows can be collected
// and written later. A PhotoNo in the update is taken over here.
bool AlbumDatabase::preparePhotoRow(const QString& op, const PhotoUpdate& update, PhotoUpdateRun& run,
                                    PhotoRowWrite* row)
{
    if (!layoutOf(op, update, run, &row->layout))
        return false;
    row->update = &update;
    const PhotoRowLayout& layout = run.layouts.at(row->layout);
    if (layout.photoNoSource >= 0) {
        row->photoNo = update.columns.at(layout.photoNoSource).second.toInt();
        row->photoNoSet = true;
    }
    return true;
}

namespace {

// The value a layout writes into its column `k` for an update.
QVariant layoutValue(const PhotoRowLayout& layout, const PhotoUpdate& update, int k)
{
    const QVariant& value = update.columns.at(layout.source.at(k)).second;
    // A flag column takes its source's text, compared with kSuru, instead of the text itself: the
    // item text and the flag thus come from the same value and cannot disagree.
    return layout.isFlag.at(k) ? flagValue(value.toString() == kSuru) : value;
}

} // namespace

// Writes one photo: find the row, update it by rowid, then bring the digest in line. The order
// matters, since writeDigest needs the photo number that findPhotoRow fills in.
bool AlbumDatabase::writePhotoRow(const QString& op, PhotoRowWrite& row, PhotoUpdateRun& run)
{
    if (!findPhotoRow(op, &row))
        return false;
    // Taken by reference and not const, so the statement text made below stays in the run for the
    // next row with this layout.
    PhotoRowLayout& layout = run.layouts[row.layout];
    // With nothing to set, the UPDATE is left out, but the photo has already been required to
    // exist. Columns FolderNo and PListNo give "SET FolderNo=?1,PListNo=?2 WHERE rowid=?3", names
    // quoted, with the rowid bound last.
    if (!layout.names.isEmpty()) {
        if (layout.rowStatement.isEmpty()) {
            QStringList assignments;
            for (int i = 0; i < layout.names.size(); ++i)
                assignments << QStringLiteral("%1=?%2").arg(q(layout.names.at(i))).arg(i + 1);
            layout.rowStatement = QStringLiteral("UPDATE PHOTOT SET %1 WHERE rowid=?%2")
                                      .arg(assignments.join(QLatin1Char(',')))
                                      .arg(layout.names.size() + 1);
        }
        SqlQuery update = m_conn.query(layout.rowStatement);
        for (int k = 0; k < layout.names.size(); ++k)
            update.bind(k + 1, layoutValue(layout, *row.update, k));
        update.bind(int(layout.names.size()) + 1, row.rowid);
        if (!update.exec())
            return false;
    }
    return writeDigest(row, layout);
}

// Writes the collected rows by whichever way fits their number. Both give the same table contents,
// because the pending rows are of different photos and set neither file name nor PhotoNo.
bool AlbumDatabase::writePendingRows(const QString& op, PhotoUpdateRun& run)
{
    // A scan of the whole table pays when it writes a good share of it.
    constexpr int kScanFrom = 512;
    // Both collections are emptied before any writing, so the run is ready for new rows when this
    // returns. An empty list is fine and writes nothing.
    QList<PhotoRowWrite> rows = std::exchange(run.pending, {});
    QHash<QByteArray, int> rowOfName = std::exchange(run.pendingOfName, {});
    if (rows.size() >= kScanFrom) {
        m_conn.clearError();
        const qint64 tableRows = m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM PHOTOT"), {}, 0).toLongLong();
        if (m_conn.errorCode() != 0)
            return false;
        // The scan is taken from an eighth of the table on. With 1000 rows to write, a table of
        // 8000 is scanned (8000 >= 8000), and one of 8001 is written row by row.
        if (rows.size() * 8 >= tableRows) {
            if (!writeRowsInOneScan(op, rows, std::move(rowOfName), run))
                return false;
            // The scan has stored the photo numbers in the rows. Digests follow in list order, so
            // new entries get the same POrder as in the row-by-row way.
            for (const PhotoRowWrite& row : rows)
                if (!writeDigest(row, run.layouts.at(row.layout)))
                    return false;
            return true;
        }
    }
    for (PhotoRowWrite& row : rows)
        if (!writePhotoRow(op, row, run))
            return false;
    return true;
}

namespace {

// A new value of a scan column for a row, worked out before the scan runs.
struct ScanValue {
    // Keep is the default, so a column that a row does not set needs no entry of its own: the scan
    // writes the stored value back.
    enum class Kind : quint8 { Keep, Integer, Text, Other };
    Kind kind = Kind::Keep;
    int bytes = 0;                    // Text: the length of its UTF-8
    qint64 number = 0;                // Integer: the value
    const char* data = nullptr;       // Text: its UTF-8, which stays until the scan is over
    const QVariant* other = nullptr;  // Other: the value as the update holds it
};

// The rows of one scan writing many photo rows. The scan finds each row by
// its file name (the first row of the name, rows being scanned in order)
// and its new values by its rowid.
struct PhotoRowScan {
    QList<PhotoRowWrite>* rows = nullptr;
    QHash<QByteArray, int> rowOfName; // file name (UTF-8, as stored) -> index into the rows
    int columns = 0;                  // the columns the scan writes
    // One flat table with a cell for each row and column. With 3 columns, row 2 and column 1 is
    // cell 2 * 3 + 1 = 7.
    QList<ScanValue> values;          // row r, column c at r * columns + c
    // Lives in the scan, since the cells point into it and SQLite reads those texts while the
    // UPDATE runs.
    StoredTexts texts;                // the UTF-8 of the texts given as QString
    // The row found last and its index: its values are asked for right after.
    qint64 lastRowid = 0;
    int lastIndex = -1;
    // rowid -> index into the rows, made only when values are asked for
    // rows found before others (it is remade when rows were found since).
    QHash<qint64, int> rowOf;
    int found = 0;
    // Compared with `found` to see whether rowOf is out of date; -1 differs from every count, so
    // the first use builds the map.
    int foundInRowOf = -1;
};

// zv_photo_row(rowid, PhotoFileName, PhotoNo): whether the scan writes the row.
void scanHasRow(sqlite3_context* context, int, sqlite3_value** args)
{
    // Runs in the WHERE clause and has side effects: it marks the row as found and notes its rowid
    // and photo number for the values and the digest.
    auto* scan = static_cast<PhotoRowScan*>(sqlite3_user_data(context));
    // The text is asked for before its length, because sqlite3_value_text may convert the value
    // and the length must be that of the converted text. A NULL name gives a null pointer and
    // matches no row.
    const auto* name = reinterpret_cast<const char*>(sqlite3_value_text(args[1]));
    const int bytes = sqlite3_value_bytes(args[1]);
    // The view avoids copying each name of the table. It is used for the lookup alone and not
    // kept, as SQLite owns the bytes only for the length of this call.
    const int index = name ? scan->rowOfName.value(QByteArray::fromRawData(name, bytes), -1) : -1;
    PhotoRowWrite* row = index >= 0 ? &(*scan->rows)[index] : nullptr;
    // A row already found means a second table row with the same file name. It is turned down, so
    // just the first is written, as findPhotoRow does.
    if (!row || row->found) {
        sqlite3_result_int(context, 0);
        return;
    }
    row->found = true;
    row->rowid = sqlite3_value_int64(args[0]);
    if (!row->photoNoSet)
        row->photoNo = sqlite3_value_int(args[2]);
    ++scan->found;
    scan->lastRowid = row->rowid;
    scan->lastIndex = index;
    sqlite3_result_int(context, 1);
}

// Finds the row to which a rowid belongs, or -1. SQLite may ask for the values directly after the
// WHERE of a row, which the first test answers, or after finding all rows, for which the map is
// built once.
int scanRowIndex(PhotoRowScan& scan, qint64 rowid)
{
    if (scan.lastIndex >= 0 && scan.lastRowid == rowid)
        return scan.lastIndex;
    if (scan.foundInRowOf != scan.found) {
        scan.rowOf.clear();
        scan.rowOf.reserve(scan.found);
        for (int r = 0; r < scan.rows->size(); ++r)
            if (scan.rows->at(r).found)
                scan.rowOf.insert(scan.rows->at(r).rowid, r);
        scan.foundInRowOf = scan.found;
    }
    return scan.rowOf.value(rowid, -1);
}

// zv_photo_value(rowid, scan column, stored value): the row's new value of
// the column, or the stored one when the row does not set it.
void scanValue(sqlite3_context* context, int, sqlite3_value** args)
{
    auto* scan = static_cast<PhotoRowScan*>(sqlite3_user_data(context));
    const int index = scanRowIndex(*scan, sqlite3_value_int64(args[0]));
    const int column = sqlite3_value_int(args[1]);
    // For anything outside the prepared cells the stored value is returned, so the assignment
    // leaves the column as it was.
    if (index < 0 || column < 0 || column >= scan->columns) {
        sqlite3_result_value(context, args[2]);
        return;
    }
    const ScanValue& value = scan->values.at(qsizetype(index) * scan->columns + column);
    switch (value.kind) {
    case ScanValue::Kind::Keep: sqlite3_result_value(context, args[2]); break;
    case ScanValue::Kind::Integer: sqlite3_result_int64(context, value.number); break;
    // SQLITE_STATIC tells SQLite not to copy the text, so the bytes must stay where they are until
    // the statement is finished. They belong to the scan's StoredTexts or to the update.
    case ScanValue::Kind::Text: sqlite3_result_text(context, value.data, value.bytes, SQLITE_STATIC); break;
    case ScanValue::Kind::Other: setSqlResult(context, *value.other); break;
    }
}

// The new value of a written column of a layout, as the scan gives it.
ScanValue scanValueOf(const PhotoRowLayout& layout, const PhotoUpdate& update, int k, StoredTexts& texts)
{
    ScanValue result;
    const QVariant& value = update.columns.at(layout.source.at(k)).second;
    // The pointers look into the QVariant without converting or copying it. Both are null for
    // numbers and other types, which go to SQLite through setSqlResult.
    const QString* text =
        value.metaType() == QMetaType::fromType<QString>() ? static_cast<const QString*>(value.constData()) : nullptr;
    const QByteArray* utf8 = value.metaType() == QMetaType::fromType<QByteArray>()
        ? static_cast<const QByteArray*>(value.constData())
        : nullptr;
    if (layout.isFlag.at(k)) {
        result.kind = ScanValue::Kind::Integer;
        result.number = flagValue(text ? *text == kSuru : value.toString() == kSuru);
    } else if (utf8 || text) {
        // Texts in the stored form are read where they are.
        const QByteArray stored = utf8 ? *utf8 : texts.add(*text);
        // A QByteArray is taken as text that is UTF-8 already. The local copy shares its buffer
        // with the value in the update, so the data pointer stays good after the copy is gone; a
        // QString is first copied into `texts`.
        result.kind = ScanValue::Kind::Text;
        result.bytes = int(stored.size());
        result.data = stored.constData();
    } else {
        result.kind = ScanValue::Kind::Other;
        result.other = &value;
    }
    return result;
}

} // namespace

// Many rows are written by one UPDATE over the table whose values come from
// the rows in memory: a statement run once per row allocates every column
// of the row again, a statement run once reuses its registers.
bool AlbumDatabase::writeRowsInOneScan(const QString& op, QList<PhotoRowWrite>& rows,
                                       QHash<QByteArray, int> rowOfName, const PhotoUpdateRun& run)
{
    // Prepares the values of all rows, registers two SQL functions that read them, and runs a
    // single UPDATE. The scan is a local object, so functions and statement must be done with
    // before this method returns.
    PhotoRowScan scan;
    scan.rows = &rows;
    scan.rowOfName = std::move(rowOfName);
    // The columns written, and per layout the scan column of each of its columns.
    QStringList columns;
    // Say one layout writes FolderNo and PListNo, another PListNo and PrintFlg. The scan columns
    // are then 0 to 2 in that order, the maps are 0,1 and 1,2, and rows of the second layout keep
    // their FolderNo.
    QList<QList<int>> scanColumnOf(run.layouts.size());
    for (const PhotoRowWrite& row : std::as_const(rows)) {
        QList<int>& map = scanColumnOf[row.layout];
        const PhotoRowLayout& layout = run.layouts.at(row.layout);
        if (!map.isEmpty() || layout.names.isEmpty())
            continue;
        for (const QString& name : layout.names) {
            int c = int(columns.indexOf(name));
            if (c < 0) {
                columns << name;
                c = int(columns.size()) - 1;
            }
            map << c;
        }
    }
    // Every new value beforehand.
    scan.columns = int(columns.size());
    // New cells start as Keep; the loop fills just those that a row's layout maps.
    scan.values.resize(rows.size() * columns.size());
    for (int r = 0; r < rows.size(); ++r) {
        PhotoRowWrite& row = rows[r];
        row.found = false;
        const PhotoRowLayout& layout = run.layouts.at(row.layout);
        const QList<int>& map = scanColumnOf.at(row.layout);
        for (int k = 0; k < map.size(); ++k)
            scan.values[qsizetype(r) * scan.columns + map.at(k)] = scanValueOf(layout, *row.update, k, scan.texts);
    }
    // Column 0 as FolderNo becomes "FolderNo=zv_photo_value(rowid,0,FolderNo)", with the name
    // quoted. The last argument carries the stored value for rows that do not set the column.
    QStringList assignments;
    for (int c = 0; c < columns.size(); ++c)
        assignments << QStringLiteral("%1=zv_photo_value(rowid,%2,%1)").arg(q(columns.at(c))).arg(c);
    // A row without columns to set is still looked for (it must exist).
    if (assignments.isEmpty())
        assignments << QStringLiteral("PhotoNo=PhotoNo");

    sqlite3* db = m_conn.handle();
    // DIRECTONLY keeps the functions out of triggers and views, where they could be called without
    // a scan. They are not declared deterministic, because zv_photo_row changes its state with
    // each call.
    constexpr int kFlags = SQLITE_UTF8 | SQLITE_DIRECTONLY;
    if (sqlite3_create_function_v2(db, "zv_photo_row", 3, kFlags, &scan, scanHasRow, nullptr, nullptr, nullptr)
            != SQLITE_OK
        || sqlite3_create_function_v2(db, "zv_photo_value", 3, kFlags, &scan, scanValue, nullptr, nullptr, nullptr)
            != SQLITE_OK) {
        m_conn.setError(sqlite3_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
        return false;
    }
    // The result is kept and tested after the functions are removed, so they go away whether or
    // not the UPDATE worked.
    const bool ran = m_conn.execScript(QStringLiteral("UPDATE PHOTOT SET %1 WHERE zv_photo_row(rowid,PhotoFileName,PhotoNo)")
                                           .arg(assignments.join(QLatin1Char(','))));
    // The functions point at this scan: they go with it.
    sqlite3_create_function_v2(db, "zv_photo_row", 3, kFlags, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Registering a name with no callbacks removes the function from the connection.
    sqlite3_create_function_v2(db, "zv_photo_value", 3, kFlags, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!ran)
        return false;
    // A photo missing from the table is noticed only after the others have been updated. Returning
    // false makes the transaction undo them, so the outcome is the same as in the row-by-row way.
    for (const PhotoRowWrite& row : rows)
        if (!row.found)
            return failWith(op, DbErrorKind::Failed,
                            QStringLiteral("写真データが見つかりません（%1）").arg(QString::fromUtf8(row.storedName)));
    return true;
}

// Brings DIGESTT in line with the digest item of an update. It needs row.photoNo, so the row must
// have been found before. Updates without a digest item change nothing here.
bool AlbumDatabase::writeDigest(const PhotoRowWrite& row, const PhotoRowLayout& layout)
{
    if (layout.digestSource < 0)
        return true;
    const QString digest = row.update->columns.at(layout.digestSource).second.toString();
    if (digest == kSuru) {
        m_conn.clearError();
        const bool has =
            m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM DIGESTT WHERE PhotoNo=?1"), {row.photoNo}, 0).toLongLong()
            > 0;
        if (m_conn.errorCode() != 0)
            return false;
        // An entry already there is kept with its order and Mokuji. A new one goes to the end: a
        // greatest POrder of 7 gives 8, an empty table gives 1.
        if (!has) {
            const int order = int(m_conn.scalar(QStringLiteral("SELECT MAX(POrder) FROM DIGESTT"), {}, 0).toLongLong()) + 1;
            if (m_conn.errorCode() != 0)
                return false;
            if (!m_conn.exec(QStringLiteral("INSERT INTO DIGESTT (PhotoNo, POrder, NewPageFlg) VALUES (?1,?2,0)"),
                             {row.photoNo, order}))
                return false;
        }
    } else if (digest == kShinai) {
        // Only kShinai removes the entry; an empty or other text leaves DIGESTT as it is. Deleting
        // an entry that does not exist is no error.
        if (!m_conn.exec(QStringLiteral("DELETE FROM DIGESTT WHERE PhotoNo=?1"), {row.photoNo}))
            return false;
    }
    return true;
}

// Writes one photo at once, without the pending list. It starts no transaction, so the caller must
// be inside one, and `update` has to live just until it returns.
bool AlbumDatabase::updatePhotoInTx(const QString& op, const QString& photoFileName, const PhotoUpdate& update,
                                    PhotoUpdateRun& run)
{
    PhotoRowWrite row;
    row.storedName = photoFileName.toUtf8();
    return preparePhotoRow(op, update, run, &row) && writePhotoRow(op, row, run);
}

bool AlbumDatabase::updatePhoto(const QString& photoFileName, const PhotoUpdate& update)
{
    const QString op = QStringLiteral("UpdatePhotoData");
    PhotoUpdateRun run;
    return transaction(op, [&] { return updatePhotoInTx(op, photoFileName, update, run); });
}

// Writes many photos as one unit: a missing photo or any other failure undoes all of them. Rows
// are collected first, so that writePendingRows can choose the faster way. The result is that of
// single updates in list order.
bool AlbumDatabase::updatePhotos(const QList<PhotoRowUpdate>& updates, const QString& operation)
{
    PhotoUpdateRun run;
    return transaction(operation, [&] {
        run.pending.reserve(updates.size());
        run.pendingOfName.reserve(updates.size());
        for (const PhotoRowUpdate& u : updates) {
            PhotoRowWrite row;
            row.storedName = u.storedName;
            if (!preparePhotoRow(operation, u.update, run, &row))
                return false;
            const PhotoRowLayout& layout = run.layouts.at(row.layout);
            // Collected rows are looked up by name when they are written, so they have to be
            // written before a rename takes effect, and later ones after it.
            if (layout.setsFileName || layout.photoNoSource >= 0) {
                // Rows are found by their file name and digests go by PhotoNo:
                // this one is written in its turn, before the rows after it.
                if (!writePendingRows(operation, run) || !writePhotoRow(operation, row, run))
                    return false;
                continue;
            }
            // A second update of a photo waits for the first to be written,
            // as the single updates would.
            const qsizetype before = run.pendingOfName.size();
            // operator[] adds the name if it is new, so an unchanged size means that it was
            // pending already. This does the test and the insertion with one lookup.
            int& pending = run.pendingOfName[row.storedName];
            if (run.pendingOfName.size() == before) {
                // For the updates A, B, A the second A makes A and B be written first and then
                // starts a new list at index 0. Writing empties the hash, so the reference above
                // is no longer valid and the name is inserted anew.
                if (!writePendingRows(operation, run))
                    return false;
                run.pendingOfName.insert(row.storedName, int(run.pending.size()));
            } else {
                pending = int(run.pending.size());
            }
            run.pending << row;
        }
        // Writes what is still waiting; without it the last rows would be lost while the
        // transaction commits.
        return writePendingRows(operation, run);
    });
}

// Puts a photo at the end of a folder and writes its items by the same path as any update. Like
// updatePhotoInTx, it must be called inside a transaction.
bool AlbumDatabase::placeInTx(const QString& op, const QString& photoFileName, int folderNo,
                              const QStringList& pcols, bool construction, PhotoUpdateRun& run)
{
    m_conn.clearError();
    // Read afresh for each photo, so photos placed one after another keep their order: with 5 as
    // the greatest number, three photos get 6, 7 and 8. This is why moves are not collected into a
    // pending list.
    const int listNo = int(m_conn.scalar(QStringLiteral("SELECT MAX(PListNo) FROM PHOTOT WHERE FolderNo=?1"),
                                         {folderNo}, 0).toLongLong()) + 1;
    if (m_conn.errorCode() != 0)
        return false;
    PhotoUpdate update;
    update.construction = construction;
    update.columns << qMakePair(QStringLiteral("FolderNo"), QVariant(folderNo))
                   << qMakePair(QStringLiteral("PListNo"), QVariant(listNo));
    for (int n = 1; n <= pcols.size(); ++n)
        update.columns << qMakePair(photocolumns::columnName(n), QVariant(pcols.at(n - 1).isNull() ? QString(QLatin1String(""))
                                                                                    : pcols.at(n - 1)));
    return updatePhotoInTx(op, photoFileName, update, run);
}

bool AlbumDatabase::placePhotoInFolder(const QString& photoFileName, int folderNo, const QStringList& pcols,
                                       bool construction)
{
    const QString op = QStringLiteral("UpdatePhotoData");
    PhotoUpdateRun run;
    return transaction(op, [&] { return placeInTx(op, photoFileName, folderNo, pcols, construction, run); });
}

// All photos move or none does. The shared run lets photos with the same number of items use one
// layout and one statement text.
bool AlbumDatabase::movePhotosToFolder(const QList<PhotoMove>& moves, int folderNo, bool construction)
{
    const QString op = QStringLiteral("ChangePhotoData_FolderMove");
    PhotoUpdateRun run;
    return transaction(op, [&] {
        for (const PhotoMove& move : moves)
            if (!placeInTx(op, move.photoFileName, folderNo, move.pcols, construction, run))
                return false;
        return true;
    });
}

// Deletes the photo's row alone; drawings and digest entries stay, unlike in removePhoto. A photo
// that is not there counts as success with `found` false and a number of 0. Both out parameters
// may be null.
bool AlbumDatabase::deletePhotoRow(const QString& photoFileName, bool* found, int* photoNo)
{
    bool had = false;
    int no = 0;
    const bool ok = transaction(QStringLiteral("DeletePhotoData"), [&] {
        SqlQuery find = m_conn.query(
            QStringLiteral("SELECT PhotoNo FROM PHOTOT WHERE PhotoFileName=?1 ORDER BY rowid LIMIT 1"));
        find.bind(1, photoFileName);
        had = find.next();
        if (!find.ok())
            return false;
        if (!had)
            return true;
        no = int(find.integer(0));
        return m_conn.exec(QStringLiteral("DELETE FROM PHOTOT WHERE PhotoFileName=?1"), {photoFileName});
    });
    // True only if the row existed and its deletion was committed.
    if (found)
        *found = ok && had;
    if (photoNo)
        *photoNo = no;
    return ok;
}

// Deletes a photo with its drawings and digest entry in one transaction, and reports the number
// and the drawings' file names. Only rows are removed here; the names let the caller deal with the
// files.
bool AlbumDatabase::removePhoto(const QString& photoFileName, RemovedPhoto* removed)
{
    RemovedPhoto result;
    const bool ok = transaction(QStringLiteral("DeletePhotoData"), [&] {
        {
            SqlQuery find = m_conn.query(
                QStringLiteral("SELECT PhotoNo FROM PHOTOT WHERE PhotoFileName=?1 ORDER BY rowid LIMIT 1"));
            find.bind(1, photoFileName);
            result.found = find.next();
            if (!find.ok())
                return false;
            if (!result.found)
                return true;
            result.photoNo = int(find.integer(0));
        }
        {
            // Read before the deletion, since afterwards nothing links these names to the photo.
            // The inner blocks end each query before the rows it read are deleted.
            SqlQuery drafts =
                m_conn.query(QStringLiteral("SELECT DraftFileName FROM DRAFTT WHERE PhotoNo=?1 ORDER BY rowid"));
            drafts.bind(1, result.photoNo);
            while (drafts.next())
                result.draftFileNames << drafts.text(0);
            if (!drafts.ok())
                return false;
        }
        // Drawings and digest entries are found by photo number, the photo by file name. The chain
        // stops at the first failure and the transaction then restores what was deleted.
        return m_conn.exec(QStringLiteral("DELETE FROM PHOTOT WHERE PhotoFileName=?1"), {photoFileName})
            && m_conn.exec(QStringLiteral("DELETE FROM DRAFTT WHERE PhotoNo=?1"), {result.photoNo})
            && m_conn.exec(QStringLiteral("DELETE FROM DIGESTT WHERE PhotoNo=?1"), {result.photoNo});
    });
    // On failure an empty result is given, so the caller cannot act on file names whose rows are
    // still in the database.
    if (removed)
        *removed = ok ? result : RemovedPhoto{};
    return ok;
}

// Numbers the photos from 1 in list order. Photos not in the list keep their numbers, so pass all
// photos of a folder to avoid equal ones.
bool AlbumDatabase::setPhotoOrder(const QStringList& photoFileNamesInOrder)
{
    const QString op = QStringLiteral("PListNoUpdate");
    return transaction(op, [&] {
        int n = 1;
        for (const QString& name : photoFileNamesInOrder) {
            if (!m_conn.exec(QStringLiteral("UPDATE PHOTOT SET PListNo=?1 WHERE PhotoFileName=?2"), {n++, name}))
                return false;
            // SQLite counts a matched row even when the value stays the same, so 0 means that
            // there is no such photo. The numbers written before it are then rolled back.
            if (m_conn.changes() == 0)
                return failWith(op, DbErrorKind::Failed, QStringLiteral("写真データが見つかりません（%1）").arg(name));
        }
        return true;
    });
}

bool AlbumDatabase::setNewPageFlag(const QString& photoFileName, bool on)
{
    const QString op = QStringLiteral("UpdatePhotoData");
    return transaction(op, [&] {
        if (!m_conn.exec(QStringLiteral("UPDATE PHOTOT SET NewPageFlg=?1 WHERE PhotoFileName=?2"),
                         {flagValue(on), photoFileName}))
            return false;
        // As in setPhotoOrder, no changed row means an unknown photo, even if the flag already had
        // this value in an existing one.
        return m_conn.changes() > 0
            || failWith(op, DbErrorKind::Failed, QStringLiteral("写真データが見つかりません（%1）").arg(photoFileName));
    });
}

// Sets the flag and the item text together, as they must agree. The entry in DIGESTT is not
// touched; deleteDigest removes that. A number without a photo is no error.
bool AlbumDatabase::clearPhotoDigest(int photoNo)
{
    return transaction(QStringLiteral("DeletePhotoDigest"), [&] {
        return m_conn.exec(QStringLiteral("UPDATE PHOTOT SET DigestFlg=0, %1=?1 WHERE PhotoNo=?2").arg(photocolumns::columnName(kDigestColumn)),
                           {kShinai, photoNo});
    });
}

std::optional<PhotoRow> AlbumDatabase::photo(const QString& photoFileName)
{
    return firstPhotoWhere(QStringLiteral("PhotoFileName"), photoFileName);
}

std::optional<PhotoRow> AlbumDatabase::photoByNo(int photoNo)
{
    return firstPhotoWhere(QStringLiteral("PhotoNo"), photoNo);
}

// The column name goes into the SQL unquoted and unchecked, so pass fixed names as the two callers
// do. Of several matching rows the first by rowid is returned, the same one that an update would
// write.
std::optional<PhotoRow> AlbumDatabase::firstPhotoWhere(const QString& column, const QVariant& equals)
{
    clearError();
    // Must come before photoSelectList, which uses the cached columns to lay out the positions
    // that readPhoto reads.
    syncColumns();
    SqlQuery query = m_conn.query(QStringLiteral("SELECT %1 FROM PHOTOT WHERE %2=?1 ORDER BY rowid LIMIT 1")
                                      .arg(photoSelectList(), column));
    query.bind(1, equals);
    if (query.next())
        return readPhoto(query);
    if (!query.ok())
        fail(QStringLiteral("GetPhotoData"));
    return std::nullopt;
}

// All photos, ordered by list number first and folder second, so those of one folder are not next
// to each other. Progress is labelled with item 5. On failure the rows read so far are returned
// with the error set.
PhotoRows AlbumDatabase::photos(const LoadProgress& progress)
{
    clearError();
    syncColumns();
    const int total = progressTotal(QStringLiteral("PHOTOT"));
    PhotoRows rows;
    rows.reserve(total);
    SqlQuery query = m_conn.query(
        QStringLiteral("SELECT %1 FROM PHOTOT ORDER BY PListNo ASC, FolderNo ASC, rowid").arg(photoSelectList()));
    if (!readRows(query, &rows, [this](SqlQuery& q) { return readPhoto(q); }, total, progress,
                  [](const PhotoRow& row) { return row.pcol(5); }))
        fail(QStringLiteral("GetPhotoData"));
    return rows;
}

// Photos in display order. Equal list numbers are ordered by rowid, so the order is the same at
// each call. An unknown folder gives an empty list without an error.
PhotoRows AlbumDatabase::photosInFolder(int folderNo)
{
    clearError();
    syncColumns();
    PhotoRows rows;
    SqlQuery query = m_conn.query(
        QStringLiteral("SELECT %1 FROM PHOTOT WHERE FolderNo=?1 ORDER BY PListNo ASC, rowid").arg(photoSelectList()));
    query.bind(1, folderNo);
    if (!readRows(query, &rows, [this](SqlQuery& q) { return readPhoto(q); }))
        fail(QStringLiteral("GetPhotoData"));
    return rows;
}

// ------------------------------------------------------------ drawings

bool AlbumDatabase::insertDrafts(const DraftRows& rows)
{
    // Stores all drawings or none. The eight values follow kDraftColumns, and null texts are
    // stored as empty ones, as insertPhoto does with items.
    return transaction(QStringLiteral("DBInsertData"), [&] {
        for (const DraftRow& row : rows) {
            QVariantList values = {row.draftNo, row.photoNo, row.draftFileName};
            for (int i = 0; i < 5; ++i)
                values << (row.dcol[i].isNull() ? QString(QLatin1String("")) : row.dcol[i]);
            if (!m_conn.exec(QStringLiteral("INSERT INTO DRAFTT (%1) VALUES (?1,?2,?3,?4,?5,?6,?7,?8)").arg(kDraftColumns),
                             values))
                return false;
        }
        return true;
    });
}

// Sets the given columns of a drawing found by its file name, which may itself be among the
// columns. No columns means success without looking whether the drawing exists.
bool AlbumDatabase::updateDraft(const QString& draftFileName, const ColumnValues& columns)
{
    const QString op = QStringLiteral("UpdateDraftData");
    return transaction(op, [&] {
        if (columns.isEmpty())
            return true;
        QStringList assignments;
        QVariantList values;
        for (const auto& [column, value] : columns) {
            if (!checkColumn(op, kDraftTable, column))
                return false;
            values << value;
            // The value is appended first, so the size of the list is its parameter number. With
            // two columns they get ?1 and ?2, and the file name bound last gets ?3 in the WHERE
            // clause.
            assignments << QStringLiteral("%1=?%2").arg(q(column)).arg(values.size());
        }
        values << draftFileName;
        if (!m_conn.exec(QStringLiteral("UPDATE DRAFTT SET %1 WHERE DraftFileName=?%2")
                             .arg(assignments.join(QLatin1Char(',')))
                             .arg(values.size()),
                         values))
            return false;
        return m_conn.changes() > 0
            || failWith(op, DbErrorKind::Failed, QStringLiteral("参考図データが見つかりません（%1）").arg(draftFileName));
    });
}

// A file name without a row deletes nothing and counts as success.
bool AlbumDatabase::deleteDraft(const QString& draftFileName)
{
    return transaction(QStringLiteral("DeleteDraftData"), [&] {
        return m_conn.exec(QStringLiteral("DELETE FROM DRAFTT WHERE DraftFileName=?1"), {draftFileName});
    });
}

// Reads the file names before deleting the rows that hold them. The caller gets them only after
// the commit and an empty list on failure, so files are not given up for rows that remain.
bool AlbumDatabase::deleteDraftsOfPhoto(int photoNo, QStringList* fileNames)
{
    QStringList names;
    const bool ok = transaction(QStringLiteral("DeleteDraftFromPhoto"), [&] {
        SqlQuery drafts = m_conn.query(QStringLiteral("SELECT DraftFileName FROM DRAFTT WHERE PhotoNo=?1 ORDER BY rowid"));
        drafts.bind(1, photoNo);
        while (drafts.next())
            names << drafts.text(0);
        if (!drafts.ok())
            return false;
        return m_conn.exec(QStringLiteral("DELETE FROM DRAFTT WHERE PhotoNo=?1"), {photoNo});
    });
    if (fileNames)
        *fileNames = ok ? names : QStringList();
    return ok;
}

DraftRows AlbumDatabase::draftsOfPhoto(int photoNo)
{
    clearError();
    DraftRows rows;
    SqlQuery query =
        m_conn.query(QStringLiteral("SELECT %1 FROM DRAFTT WHERE PhotoNo=?1 ORDER BY rowid").arg(kDraftColumns));
    query.bind(1, photoNo);
    if (!readRows(query, &rows, draftFrom))
        fail(QStringLiteral("GetDraftData"));
    return rows;
}

// Progress shows each drawing's file name, against a total of one more than the row count. As with
// photos, a failure keeps the rows read so far.
DraftRows AlbumDatabase::drafts(const LoadProgress& progress)
{
    clearError();
    const int total = progressTotal(QStringLiteral("DRAFTT"));
    DraftRows rows;
    SqlQuery query = m_conn.query(QStringLiteral("SELECT %1 FROM DRAFTT ORDER BY rowid").arg(kDraftColumns));
    if (!readRows(query, &rows, draftFrom, total, progress, [](const DraftRow& row) { return row.draftFileName; }))
        fail(QStringLiteral("GetDraftData"));
    return rows;
}

// ------------------------------------------------------------ digest

bool AlbumDatabase::addDigest(int photoNo)
{
    // Appends an entry with a POrder one above the greatest, or 1 in an empty table. The photo's
    // own flag and item are not changed here.
    return transaction(QStringLiteral("AddDigestData"), [&] {
        m_conn.clearError();
        const int order = int(m_conn.scalar(QStringLiteral("SELECT MAX(POrder) FROM DIGESTT"), {}, 0).toLongLong()) + 1;
        if (m_conn.errorCode() != 0)
            return false;
        return m_conn.exec(QStringLiteral("INSERT INTO DIGESTT (PhotoNo, POrder, NewPageFlg) VALUES (?1,?2,0)"),
                           {photoNo, order});
    });
}

bool AlbumDatabase::insertDigest(const DigestRow& row)
{
    return transaction(QStringLiteral("UpdateDigestData"), [&] {
        // An empty Mokuji is stored as a single space; changeDigest and saveDigest write the text
        // as it is given.
        const QString mokuji = row.mokuji.isEmpty() ? QStringLiteral(" ") : row.mokuji;
        return m_conn.exec(QStringLiteral("INSERT INTO DIGESTT (PhotoNo, POrder, NewPageFlg, Mokuji) VALUES (?1,?2,?3,?4)"),
                           {row.photoNo, row.pOrder, flagValue(row.newPageFlg), mokuji});
    });
}

// Changes an existing entry and does not create one: no matched row is reported as an error, which
// undoes the update.
bool AlbumDatabase::changeDigest(const DigestRow& row)
{
    const QString op = QStringLiteral("ChangeDigestData");
    return transaction(op, [&] {
        if (!m_conn.exec(QStringLiteral("UPDATE DIGESTT SET POrder=?1, NewPageFlg=?2, Mokuji=?3 WHERE PhotoNo=?4"),
                         {row.pOrder, flagValue(row.newPageFlg), row.mokuji, row.photoNo}))
            return false;
        return m_conn.changes() > 0
            || failWith(op, DbErrorKind::Failed, QStringLiteral("ダイジェストデータが見つかりません（%1）").arg(row.photoNo));
    });
}

bool AlbumDatabase::deleteDigest(int photoNo)
{
    return transaction(QStringLiteral("DeleteDigestData"), [&] {
        return m_conn.exec(QStringLiteral("DELETE FROM DIGESTT WHERE PhotoNo=?1"), {photoNo});
    });
}

// Renumbers the entries from 1 in list order and writes their texts and flags. A photo without an
// entry updates nothing, yet its number is used up, so the remaining ones may have a gap.
bool AlbumDatabase::saveDigest(const DigestRows& rowsInOrder)
{
    return transaction(QStringLiteral("SaveDigestData"), [&] {
        int order = 1;
        for (const DigestRow& row : rowsInOrder)
            if (!m_conn.exec(QStringLiteral("UPDATE DIGESTT SET POrder=?1, Mokuji=?2, NewPageFlg=?3 WHERE PhotoNo=?4"),
                             {order++, row.mokuji, flagValue(row.newPageFlg), row.photoNo}))
                return false;
        return true;
    });
}

// In display order, with rowid deciding between equal POrder values so that the order is stable.
DigestRows AlbumDatabase::digests()
{
    clearError();
    DigestRows rows;
    SqlQuery query = m_conn.query(
        QStringLiteral("SELECT PhotoNo, POrder, NewPageFlg, Mokuji FROM DIGESTT ORDER BY POrder, rowid"));
    const auto digestFrom = [](SqlQuery& q) {
        return DigestRow{int(q.integer(0)), int(q.integer(1)), q.integer(2) != 0, q.text(3)};
    };
    if (!readRows(query, &rows, digestFrom))
        fail(QStringLiteral("GetDigestData"));
    return rows;
}

// ------------------------------------------------------------ housekeeping

bool AlbumDatabase::deleteDumpData(const ManagementFolder& management)
{
    // Photos are cleaned before drawings and digest entries, as those are judged by the photos
    // that remain: a drawing of a photo deleted here goes in the same call. A photo whose FolderNo
    // is NULL matches no folder and is deleted too. A failure at any step undoes all of them.
    return transaction(QStringLiteral("DeleteDumpData"), [&] {
        // The fixed folders first: without them every photo of the unsorted
        // box would count as a photo without a folder.
        return ensureFixedFolders(management)
            && m_conn.exec(QStringLiteral(
                   "DELETE FROM PHOTOT WHERE NOT EXISTS (SELECT 1 FROM FOLDERT WHERE FOLDERT.FolderNo=PHOTOT.FolderNo)"))
            && m_conn.exec(QStringLiteral(
                   "DELETE FROM DRAFTT WHERE NOT EXISTS (SELECT 1 FROM PHOTOT WHERE PHOTOT.PhotoNo=DRAFTT.PhotoNo)"))
            && m_conn.exec(QStringLiteral(
                   "DELETE FROM DIGESTT WHERE NOT EXISTS (SELECT 1 FROM PHOTOT WHERE PHOTOT.PhotoNo=DIGESTT.PhotoNo)"));
    });
}

// ------------------------------------------------------------ files

QStringList AlbumDatabase::orphanFiles(const QString& filesFolder)
{
    // Lists files below the Photo, Stamp and Draft folders that no row refers to, as "folder/file"
    // with the folder spelled as on disk. It deletes nothing. Files in other folders, in deeper
    // ones or directly in the base are not looked at.
    clearError();
    QSet<QString> photoFiles, photoKeys, draftFiles;
    {
        SqlQuery query = m_conn.query(QStringLiteral("SELECT PhotoFileName FROM PHOTOT"));
        while (query.next()) {
            const QString name = query.text(0);
            // Names are kept in lower case, since the files on disk may differ in case from the
            // names stored.
            photoFiles.insert(name.toLower());
            photoKeys.insert(QFileInfo(name).completeBaseName().toLower());
        }
        // Returning nothing here matters: going on with an incomplete set would list files still
        // in use as orphans. The caller must look at the error, because an album without orphans
        // gives an empty list too.
        if (!query.ok()) {
            fail(QStringLiteral("GetPhotoData"));
            return {};
        }
    }
    {
        SqlQuery query = m_conn.query(QStringLiteral("SELECT DraftFileName FROM DRAFTT"));
        while (query.next())
            draftFiles.insert(query.text(0).toLower());
        if (!query.ok()) {
            fail(QStringLiteral("GetDraftData"));
            return {};
        }
    }
    QStringList orphans;
    const QDir base(filesFolder);
    for (const QString& sub : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Each of the three folders has its own rule for a known file; any other folder is skipped
        // before `kind` is used.
        enum { Photo, Stamp, Draft } kind;
        if (sub.compare(QLatin1String("Photo"), Qt::CaseInsensitive) == 0)
            kind = Photo;
        else if (sub.compare(QLatin1String("Stamp"), Qt::CaseInsensitive) == 0)
            kind = Stamp;
        else if (sub.compare(QLatin1String("Draft"), Qt::CaseInsensitive) == 0)
            kind = Draft;
        else
            continue;
        for (const QString& file : QDir(base.filePath(sub)).entryList(QDir::Files, QDir::Name)) {
            bool known = false;
            switch (kind) {
            case Photo:
                known = photoFiles.contains(file.toLower());
                break;
            case Stamp:
                // A stamp is a .bmp named after its photo: "a001.bmp" is known if a photo
                // "A001.jpg" exists. completeBaseName cuts off just the last suffix, so "a.b.jpg"
                // needs "a.b.bmp". Any other file type in this folder is an orphan.
                known = file.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)
                     && photoKeys.contains(QFileInfo(file).completeBaseName().toLower());
                break;
            case Draft:
                known = draftFiles.contains(file.toLower());
                break;
            }
            if (!known)
                orphans << sub + QLatin1Char('/') + file;
        }
    }
    return orphans;
}

// ------------------------------------------------------------ attach

bool AlbumDatabase::attach(const QString& path, const QString& schemaName)
{
    return attachAs(path, schemaName, false);
}

bool AlbumDatabase::attachReadOnly(const QString& path, const QString& schemaName)
{
    return attachAs(path, schemaName, true);
}

// Makes a second album reachable under a schema name, with the file checks done before SQLite sees
// the path. m_path and the cached columns go on describing the main album.
bool AlbumDatabase::attachAs(const QString& path, const QString& schemaName, bool readOnly)
{
    const QString op = QStringLiteral("AttachDB");
    clearError();
    // "main" and "temp" are names that SQLite itself uses on each connection, in any case, so an
    // attached file cannot have them.
    if (!isPlainSchemaName(schemaName) || schemaName.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0
        || schemaName.compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0)
        return failWith(op, DbErrorKind::Failed, QStringLiteral("不正なデータベース名です: %1").arg(schemaName));
    if (!QFileInfo::exists(path))
        return failWith(op, DbErrorKind::NotFound, QStringLiteral("ファイルが見つかりません: %1").arg(path));
    if (isOldEngineFile(path))
        return failWith(op, DbErrorKind::OldEngine, dbmessages::oldEngine(path));
    // A URI name: "?", "#" and "%" of the path are percent-encoded.
    const QString name = readOnly ? QString::fromUtf8(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded())
                                        + QStringLiteral("?mode=ro")
                                  : path;
    // Attaching reads the schema, and so takes the lock at once: a database
    // held by another program is reported here, not half-way through a merge.
    m_conn.clearError();
    // Path and name can be bound in ATTACH, but the SELECT needs the name as a quoted identifier.
    // Its result is not used; just the error code it may leave counts.
    if (m_conn.exec(QStringLiteral("ATTACH DATABASE ?1 AS ?2"), {name, schemaName}))
        m_conn.scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_schema").arg(q(schemaName)));
    if (const int code = m_conn.errorCode()) {
        // Text and code are taken before DETACH, which runs on the same connection and may set an
        // error of its own, for instance when the ATTACH itself had failed. Its result is ignored
        // for that reason.
        const QString text = m_conn.errorText();
        m_conn.exec(QStringLiteral("DETACH DATABASE ?1"), {schemaName});
        if (isBusy(code))
            return failWith(op, DbErrorKind::InUse, dbmessages::inUse(path), code);
        return failWith(op, DbErrorKind::Failed, text, code);
    }
    return true;
}

// A name that is not attached makes SQLite report an error, which is passed on under this
// operation's name.
bool AlbumDatabase::detach(const QString& schemaName)
{
    const QString op = QStringLiteral("DetachDB");
    clearError();
    if (!m_conn.exec(QStringLiteral("DETACH DATABASE ?1"), {schemaName}))
        return fail(op);
    return true;
}

} // namespace zv::store
