/*
 * Builds the list of photos and drawings to print from the album database, for the whole album,
 * one folder with its sub-folders, or chosen photos. A Reader runs the queries and keeps the first
 * failure, which is checked between steps so that the walk stops early. At the end result() hands
 * over the list or shows the failure. Each photo is directly followed by its drawings, an order
 * setNewPage() depends on when it updates the flag in a finished list.
 */
#include "print/PrintCandidates.h"

#include "platform/Interaction.h"
#include "store/AlbumDatabase.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <set>

namespace zv::printcandidates {
namespace {

using store::SqlQuery;

// A failed query: its engine code and description.
struct QueryFailure {
    int code = 0;
    QString text;
};

// Column positions of a query by name.
class Columns {
public:
    explicit Columns(const SqlQuery& q)
    {
        for (int i = 0; i < q.columnCount(); ++i)
            m_index.insert(q.columnName(i).toLower(), i);
    }
    // Both sides are compared in lower case. An unknown name gives -1, which flag() reads as
    // false.
    int operator[](const char* name) const { return m_index.value(QString::fromLatin1(name).toLower(), -1); }

private:
    QHash<QString, int> m_index;
};

// NULL is false and any non-zero number is true, so 1 and -1 mean the same.
bool flag(const SqlQuery& q, int column)
{
    return column >= 0 && !q.isNull(column) && q.integer(column) != 0;
}

const QString kPhotoColumns =
    QStringLiteral("PhotoFileName,FolderNo,PrintFlg,NohinFlg,DigestFlg,NewPageFlg,PhotoNo,DaihyoFlg,PListNo,rowid");

// Reads the rows of a photo query, each followed by its drawings.
class Reader {
public:
    explicit Reader(store::AlbumDatabase& db) : m_conn(db.connection()) {}

    std::optional<QueryFailure> failure;

    // listNo and rowid are kept beside the photo as sort keys for photos().
    struct Row {
        PrintCandidate photo;
        qint64 listNo = 0;
        qint64 rowid = 0;
    };

    // The photo rows of a query, in its order.
    QList<Row> photoRows(SqlQuery q)
    {
        QList<Row> rows;
        // A query that is not valid has its error on the connection, so fail() reads it there.
        if (!q.isValid())
            return fail(), rows;
        const Columns c(q);
        while (q.next()) {
            Row r;
            r.photo.FileName = q.text(c["PhotoFileName"]);
            r.photo.FolderNo = int(q.integer(c["FolderNo"]));
            r.photo.PhotoNo = int(q.integer(c["PhotoNo"]));
            r.photo.PrintFlg = flag(q, c["PrintFlg"]);
            r.photo.NohinFlg = flag(q, c["NohinFlg"]);
            r.photo.DigestFlg = flag(q, c["DigestFlg"]);
            r.photo.NewPageFlg = flag(q, c["NewPageFlg"]);
            r.photo.DaihyoFlg = flag(q, c["DaihyoFlg"]);
            r.listNo = q.integer(c["PListNo"]);
            r.rowid = q.integer(c["rowid"]);
            rows.append(r);
        }
        // next() also returns false on an error; only ok() tells that from the end of the rows.
        // The rows read so far are still returned, but result() drops them.
        if (!q.ok())
            failFrom(q);
        return rows;
    }

    // Appends the photo and then its drawings, which copy its flags.
    void appendWithDrawings(const PrintCandidate& photo, PrintCandidates& out)
    {
        out.append(photo);
        SqlQuery q = m_conn.query(QStringLiteral("SELECT DraftFileName FROM DRAFTT WHERE PhotoNo=?1 ORDER BY DraftNo, rowid"));
        if (!q.isValid())
            return fail();
        q.bind(1, photo.PhotoNo);
        while (q.next()) {
            // Starting from a copy gives the drawing the photo's numbers and flags; only the name,
            // DaihyoFlg and IsDraft differ. A photo with two drawings adds three entries.
            PrintCandidate d = photo;
            d.FileName = q.text(0);
            d.DaihyoFlg = false;
            d.IsDraft = true;
            out.append(d);
        }
        if (!q.ok())
            failFrom(q);
    }

    QList<int> folderNumbers(const QString& sql, const QVariant& parent)
    {
        QList<int> numbers;
        SqlQuery q = m_conn.query(sql);
        if (!q.isValid())
            return fail(), numbers;
        // The query for the root folders has no parameter and passes an invalid QVariant, so
        // nothing is bound.
        if (parent.isValid())
            q.bind(1, parent);
        while (q.next())
            numbers.append(int(q.integer(0)));
        if (!q.ok())
            failFrom(q);
        return numbers;
    }

    // A folder's photos, then its sub-folders, depth first. A folder met a
    // second time (a damaged tree) is not walked again.
    void addFolder(int folderNo, PrintCandidates& out)
    {
        // insert() reports false for a number already present. If folder 1 holds 2 and 2 names 1
        // as its child, the second visit to 1 ends here instead of recursing forever.
        if (failure || !m_seen.insert(folderNo).second)
            return;
        SqlQuery q = m_conn.query(QStringLiteral("SELECT %1 FROM PHOTOT WHERE FolderNo=?1 ORDER BY PListNo ASC, rowid")
                                      .arg(kPhotoColumns));
        // An invalid query is still passed on, because photoRows() records the failure.
        if (q.isValid())
            q.bind(1, folderNo);
        // All rows of the folder are in memory before the first photo's drawings are queried.
        for (const Row& r : photoRows(std::move(q))) {
            appendWithDrawings(r.photo, out);
            if (failure)
                return;
        }
        const QList<int> children = folderNumbers(
            QStringLiteral("SELECT FolderNo FROM FOLDERT WHERE ParentNo=?1 ORDER BY POrder, rowid"), folderNo);
        // After a failure in one child the calls for the others return at once.
        for (int child : children)
            addFolder(child, out);
    }

    store::SqlConnection& connection() { return m_conn; }

private:
    // For queries that could not be prepared; failFrom() is for those that fail while running.
    // Both keep an earlier failure, so the message names the first cause.
    void fail()
    {
        if (!failure)
            failure = QueryFailure{m_conn.errorCode(), m_conn.errorText()};
    }
    void failFrom(const SqlQuery& q)
    {
        if (!failure)
            failure = QueryFailure{q.errorCode(), q.errorText()};
    }

    store::SqlConnection& m_conn;
    // Shared by all root folders of one Reader, so a folder enters a list only once.
    std::set<int> m_seen;
};

// A failure discards the partial list. The prefix brings the opening bracket, as in "Err (5:text)
// [GetAlbumPrintDataFolder]".
std::optional<PrintCandidates> result(const Reader& reader, PrintCandidates list, const QString& prefix,
                                      const QString& routine)
{
    if (!reader.failure)
        return list;
    showError(prefix + QString::number(reader.failure->code) + QLatin1Char(':') + reader.failure->text
              + QLatin1Char(')') + routine);
    return std::nullopt;
}

const QString kMdbError = QStringLiteral("MDBデータ取得エラー（");

} // namespace

std::optional<PrintCandidates> wholeAlbum(store::AlbumDatabase& db)
{
    Reader reader(db);
    PrintCandidates list;
    const QList<int> roots =
        reader.folderNumbers(QStringLiteral("SELECT FolderNo FROM FOLDERT WHERE ParentNo=-1 ORDER BY POrder, rowid"), {});
    for (int folderNo : roots)
        reader.addFolder(folderNo, list);
    return result(reader, std::move(list), kMdbError, QStringLiteral(" [GetAlbumPrintData]"));
}

std::optional<PrintCandidates> folder(store::AlbumDatabase& db, int folderNo)
{
    Reader reader(db);
    PrintCandidates list;
    reader.addFolder(folderNo, list);
    return result(reader, std::move(list), QStringLiteral("Err ("), QStringLiteral(" [GetAlbumPrintDataFolder]"));
}

std::optional<PrintCandidates> photos(store::AlbumDatabase& db, const QStringList& photoKeys)
{
    Reader reader(db);
    QList<int> numbers;
    for (const QString& key : photoKeys) {
        bool ok = false;
        // The first character of a key is skipped and the rest is the photo number: "x12" gives
        // 12. Keys without a number there are left out.
        const int n = key.mid(1).toInt(&ok);
        if (ok)
            numbers.append(n);
    }
    // Bound in groups: SQLite limits the number of parameters of a statement.
    constexpr int kGroup = 500;
    QList<Reader::Row> rows;
    // 1200 numbers run as groups of 500, 500 and 200. Without numbers no query runs and the result
    // is an empty list.
    for (int start = 0; start < numbers.size() && !reader.failure; start += kGroup) {
        const int count = std::min<int>(kGroup, int(numbers.size()) - start);
        QStringList marks;
        for (int i = 1; i <= count; ++i)
            marks << QStringLiteral("?%1").arg(i);
        SqlQuery q = reader.connection().query(
            QStringLiteral("SELECT %1 FROM PHOTOT WHERE PhotoNo IN (%2)").arg(kPhotoColumns, marks.join(QLatin1Char(','))));
        if (q.isValid())
            for (int i = 0; i < count; ++i)
                q.bind(i + 1, numbers.at(start + i));
        rows += reader.photoRows(std::move(q));
    }
    // The queries have no ORDER BY and each covers one group only, so the order is made here over
    // all rows: by list number, then by rowid.
    std::stable_sort(rows.begin(), rows.end(), [](const Reader::Row& a, const Reader::Row& b) {
        return a.listNo != b.listNo ? a.listNo < b.listNo : a.rowid < b.rowid;
    });
    PrintCandidates list;
    for (const Reader::Row& r : rows) {
        // Stops on a failure from the photo queries as well as from the drawings of the previous
        // photo.
        if (reader.failure)
            break;
        reader.appendWithDrawings(r.photo, list);
    }
    return result(reader, std::move(list), kMdbError, QStringLiteral(" [GetAlbumPrintDataKobetu]"));
}

bool setNewPage(store::AlbumDatabase& db, PrintCandidates& list, const QString& photoFileName, bool on)
{
    // The database is written first, so the list stays as it was when that fails.
    if (!db.setNewPageFlag(photoFileName, on)) {
        const store::DbError& e = db.lastError();
        showError(e.text + QStringLiteral("\r\n") + photoFileName, e.operation);
        return false;
    }
    // The photo and the drawings that follow it (they copy its flags).
    bool ofPhoto = false;
    // The match made at a photo holds until the next photo. In photo A, two drawings, photo B,
    // naming A changes the first three entries.
    for (PrintCandidate& c : list) {
        if (!c.IsDraft)
            ofPhoto = c.FileName == photoFileName;
        if (ofPhoto)
            c.NewPageFlg = on;
    }
    return true;
}

bool GetNewPageFlg(store::AlbumDatabase& db, const QString& photoFileName)
{
    SqlQuery q = db.connection().query(QStringLiteral("SELECT NewPageFlg FROM PHOTOT WHERE PhotoFileName=?1"));
    if (q.isValid()) {
        q.bind(1, photoFileName);
        // No row with this name gives false without a message; an error gives false with one.
        if (q.next())
            return !q.isNull(0) && q.integer(0) != 0;
        if (q.ok())
            return false;
        showError(q.errorText() + QStringLiteral("\r\n") + photoFileName, QStringLiteral("GetNewPageFlg"));
        return false;
    }
    // Here the query could not be prepared, so the text comes from the connection.
    showError(db.connection().errorText() + QStringLiteral("\r\n") + photoFileName, QStringLiteral("GetNewPageFlg"));
    return false;
}

} // namespace zv::printcandidates
