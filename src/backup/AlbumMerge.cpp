// Merging another album into the open album.

#include "backup/AlbumMerge.h"

#include "app/Version.h"
#include "backup/AlbumLayout.h"
#include "backup/BackupRun.h"
#include "backup/BackupSource.h"
#include "backup/MergeSupport.h"
#include "backup/MergeTexts.h"
#include "model/Album.h"
#include "model/AlbumFiles.h"
#include "model/PhotoColumns.h"
#include "model/PhotoList.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/StdoLog.h"
#include "store/AlbumPersisterCsa.h"
#include "store/DatabaseCopy.h"
#include "store/DatabaseAlbumStore.h"
#include "xml/XmlHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace zv::backup {

namespace texts = mergetexts;
using store::SqlConnection;
using store::SqlQuery;

namespace {

// The schema name under which the other album's database is attached. Queries on that album put it
// before the table name, so one connection reads the other album and writes the open one.
const QString kOther = QStringLiteral("zvother");

// The keys the other album's PCol columns hold, in column order: its
// document's PhotoFieldName, else its template's photo items.
QStringList otherPcolKeys(const QString& otherFile, const Album& album)
{
    QStringList keys;
    const XmlDocument doc = loadXmlQuietly(otherFile);
    if (xmlNodePtr names = doc ? firstChildElement(doc.root(), QStringLiteral("PhotoFieldName")) : nullptr) {
        for (xmlNodePtr p : childElements(names, QStringLiteral("Property")))
            keys << GetAttribute(p, QStringLiteral("Key"));
    } else {
        QString error;
        const bool general = albumfiles::isGeneralAlbumPath(otherFile);
        // If the template's items cannot be read, the open album's own items are taken as the
        // column order.
        if (!AlbumPersisterCsa::photoItemKeys(otherFile, album.TemplateFolder(), general, &keys, &error))
            keys = photocolumns::keys(album.PhotoList().PhotoPropertyList());
    }
    // Positions count here: the nth key left in the list belongs to the column numbered n. An item
    // that is not stored in such a column has to go, or it would shift the keys after it.
    QStringList stored;
    for (const QString& key : keys)
        if (photocolumns::isStoredInPCol(key))
            stored << key;
    return stored;
}

// Major version: the text before the first "." as a number; -1 when there is none.
int majorOf(const QString& version)
{
    bool ok = false;
    const int major = version.section(QLatin1Char('.'), 0, 0).trimmed().toInt(&ok);
    return ok ? major : -1;
}

bool versionAccepted(const AlbumInfo& info)
{
    if (info.version.isEmpty())
        return false; // the first format: refused without a message
    const int major = majorOf(info.version);
    const int program = version::kMajor;
    // The program's own major and the two before it are accepted: with 18 these are 18, 17 and 16.
    // A 15, a newer 19 and the -1 of an unreadable text all reach the message.
    if (major == program || program == major + 1 || program == major + 2)
        return true;
    showMessage(texts::ImportErrorTitle, texts::OldVersion, MessageIcon::Warning);
    return false;
}

// "CheckImportTemplateIFile": the general album's template copy against the open album's template.
bool sameTemplateFile(const QString& otherCopy, const QString& own)
{
    bool okOther = false, okOwn = false;
    const QByteArray a = files::readAll(otherCopy, &okOther);
    const QByteArray b = files::readAll(own, &okOwn);
    if (!okOther || !okOwn) {
        showMessage(QStringLiteral("CheckImportTemplateIFile"),
                    QStringLiteral("ファイルが見つかりません。:53"), MessageIcon::Error);
        return false;
    }
    // The file names must agree too, with regard to case, so the same bytes under another name do
    // not match.
    return QFileInfo(otherCopy).fileName() == QFileInfo(own).fileName() && a.size() == b.size() && a == b;
}

bool standardAccepted(const Album& album, const AlbumInfo& info, const AlbumLayout& other)
{
    // General albums are compared by the content of their template files, all others by the
    // template name alone.
    if (album.context().generalAlbum) {
        const QString copy = files::resolve(QDir(other.filesFolder()).filePath(info.templateName));
        // The name comes from the other album's document and is checked before a file is read
        // under it; with a folder part it could lead out of the files folder.
        if (!files::isPlainName(info.templateName)) {
            showMessage(texts::ImportErrorTitle, texts::OtherTemplate, MessageIcon::Warning);
            return false;
        }
        if (!sameTemplateFile(copy, files::resolve(album.templatePath()))) {
            showMessage(texts::ImportErrorTitle, texts::OtherTemplate, MessageIcon::Warning);
            return false;
        }
        return true;
    }
    if (AlbumPersisterCsa::currentTemplateName(info.templateName) != album.TemplateName()) {
        showMessage(texts::ImportErrorTitle, texts::OtherStandard, MessageIcon::Warning);
        return false;
    }
    return true;
}

// The other album's folder rows.
struct OtherFolder {
    int number;
    QString name;
    int parent;
};

// Every file name of the other album's rows must be one plain component.
bool namesArePlain(SqlConnection& db)
{
    // These names are joined to sub-folder paths when the files are copied, and one with a path
    // part would reach other folders. Checking all rows here, before the transaction starts, means
    // a bad name is found before anything is written.
    for (const auto& [table, column] : {std::pair{QStringLiteral("PHOTOT"), QStringLiteral("PhotoFileName")},
                                        std::pair{QStringLiteral("DRAFTT"), QStringLiteral("DraftFileName")}}) {
        SqlQuery q = db.query(QStringLiteral("SELECT %1 FROM %2.%3").arg(column, kOther, table));
        while (q.next()) {
            const QString name = q.text(0);
            if (!files::isPlainName(name)) {
                showMessage(texts::ImportErrorTitle, texts::unsafeName(table + QLatin1Char('.') + column, name),
                            MessageIcon::Warning);
                return false;
            }
        }
        if (!q.ok())
            return false;
    }
    return true;
}

// Carries out one merge in two phases. run() writes rows and copies files inside the transaction
// and collects what it wrote in m_added and the planner; apply() then brings the open album's tree
// and lists up to date. A failed or cancelled run therefore leaves no photos in the list to take
// out again. An object serves one merge, since its tables are filled but not cleared.
class AlbumMerger {
public:
    AlbumMerger(Album& album, store::AlbumDatabase& db, const AlbumLayout& other, const MergeOptions& options,
                BackupRun& run)
        : m_album(album), m_db(db), m_conn(db.connection()), m_other(other), m_options(options), m_run(run),
          m_planner(album.FolderList(), db)
    {
    }

    // Runs inside the transaction; false on a failure (reported) or cancel.
    bool run(const QString& otherFile)
    {
        // The steps build on each other. The key floor needs the own files folder, the folders
        // must be planned before targetFolder() looks them up, and the key lists and drawings must
        // be loaded before mergePhotos() uses them.
        m_own = layoutOf(m_album);
        m_floor = KeyFloor::of(m_album, m_db, m_own.filesFolder());
        if (!m_planner.begin() || !readFolders())
            return dbFailed();
        m_run.show(texts::StepFolders);
        if (!mergeFolders(-1, {}))
            return false;
        m_otherKeys = otherPcolKeys(otherFile, m_album);
        m_ownKeys = photocolumns::keys(m_album.PhotoList().PhotoPropertyList());
        if (!readDrafts())
            return dbFailed();
        return mergePhotos();
    }

    // After the commit: the tree and the lists take what was written.
    void apply()
    {
        // The photos added below carry folder keys that may belong to new folders, so the folders
        // come first.
        m_planner.apply();
        PhotoList& list = m_album.PhotoList();
        const bool events = list.EnableEvent();
        // Events stay off while the photos are added. Afterwards the earlier state is put back
        // instead of plain true, because the caller may have had them off already.
        list.setEnableEvent(false);
        for (const Added& a : m_added)
            list.Add(AlbumPersisterCsa::photoFromRow(list, m_ownKeys, a.row, a.drafts, a.folderKey));
        list.setEnableEvent(events);
        // Drawings are also kept in a list of their own, so each one is entered there besides
        // being handed to photoFromRow().
        for (const Added& a : m_added) {
            for (const store::DraftRow& d : a.drafts) {
                Draft* draft = list.DraftList().Add();
                draft->setKey(numberedKey(QLatin1Char('D'), d.draftNo));
                draft->setDraftFileName(d.draftFileName);
            }
        }
    }

    MergedFiles& files() { return m_files; }
    int photoCount() const { return int(m_added.size()); }
    int drawingCount() const { return m_drawings; }
    int folderCount() const { return m_folders; }

private:
    // What one merged photo leaves for apply(): its rows as written, under the new numbers, and
    // the key of its folder in the open album.
    struct Added {
        store::PhotoRow row;
        store::DraftRows drafts;
        QString folderKey;
    };

    static AlbumLayout layoutOf(const Album& album)
    {
        return AlbumLayout::of(album.albumPath(), album.context().torimaMode);
    }

    bool dbFailed()
    {
        // Queries made directly on the connection can fail without an error in m_db, so in that
        // case one is built from the connection's text and code. The result is false throughout,
        // which lets callers report and return in one statement.
        store::reportDbError(m_db.lastError().isError() ? m_db.lastError()
                                                        : store::DbError{store::DbErrorKind::Failed,
                                                                         QStringLiteral("DBInsertData"),
                                                                         m_conn.errorText(), m_conn.errorCode()},
                             m_album.albumPath());
        return false;
    }

    bool readFolders()
    {
        SqlQuery q = m_conn.query(QStringLiteral("SELECT FolderNo, FolderMei, ParentNo FROM %1.FOLDERT "
                                                 "ORDER BY POrder, rowid")
                                      .arg(kOther));
        while (q.next()) {
            // A null parent becomes -1, the number mergeFolders() starts from. The rows arrive in
            // POrder order, so each list of children keeps that order as well.
            const OtherFolder f{int(q.integer(0)), repairedFolderName(q.text(1)), q.isNull(2) ? -1 : int(q.integer(2))};
            m_folderRows.insert(f.number, f);
            m_children[f.parent].append(f.number);
        }
        return q.ok();
    }

    // The path of an other folder, names from the top; empty when the number
    // has no row (or its parent chain loops).
    QStringList otherPath(int number) const
    {
        QStringList parts;
        QSet<int> seen;
        // Climbs from the folder to the top, putting each name in front: with folder 5 "Pier"
        // under folder 2 "Bridge", number 5 gives Bridge, Pier. The numbers already seen end a
        // chain that leads back into itself, which would otherwise never stop.
        for (auto it = m_folderRows.constFind(number); it != m_folderRows.constEnd();
             it = m_folderRows.constFind(it->parent)) {
            if (seen.contains(it->number))
                return {};
            seen.insert(it->number);
            parts.prepend(it->name);
            if (it->parent == -1)
                break;
        }
        return parts;
    }

    // The folder merge of the rows under `parentNo` (-1: the top level).
    bool mergeFolders(int parentNo, const QStringList& parentPath)
    {
        for (int number : m_children.value(parentNo)) {
            const OtherFolder& f = m_folderRows[number];
            // Skipping the unsorted box also leaves out the folders below it, as the recursion
            // does not reach them. The test for visited numbers keeps a folder from being merged
            // twice.
            if (f.name == folderkeys::Unsorted || m_visited.contains(number))
                continue;
            m_visited.insert(number);
            const QStringList path = parentPath + QStringList{f.name};
            // Asked before ensure(), since afterwards the folder would be found either way and
            // could not be counted as new.
            const bool existed = m_planner.find(path).has_value();
            if (!m_planner.ensure(path))
                return dbFailed();
            if (!existed)
                ++m_folders;
            if (!mergeFolders(number, path))
                return false;
        }
        return true;
    }

    bool readDrafts()
    {
        SqlQuery q = m_conn.query(
            QStringLiteral("SELECT DraftNo, PhotoNo, DraftFileName, DCol1, DCol2, DCol3, DCol4, DCol5 "
                           "FROM %1.DRAFTT ORDER BY rowid")
                .arg(kOther));
        while (q.next()) {
            store::DraftRow d;
            d.draftNo = int(q.integer(0));
            d.photoNo = int(q.integer(1));
            d.draftFileName = q.text(2);
            for (int i = 0; i < 5; ++i)
                d.dcol[i] = q.text(3 + i);
            // Grouping by the old photo number spares mergePhoto() a query for each photo.
            m_drafts[d.photoNo].append(d);
        }
        return q.ok();
    }

    // The folder of an other photo in the open album: the folder of the same
    // path, the unsorted box when there is none (or it is the management folder).
    int targetFolder(int otherFolderNo, QString* folderKey) const
    {
        const QStringList path = otherPath(otherFolderNo);
        const std::optional<int> number = m_planner.find(path);
        // The unsorted box has a fixed key; for other folders the key is the path joined with
        // backslashes, as in Bridge\Pier.
        if (!number || *number == 0 || *number == store::schema::kUnsortedFolderNo) {
            *folderKey = folderkeys::Unsorted;
            return store::schema::kUnsortedFolderNo;
        }
        *folderKey = path.join(QLatin1Char('\\'));
        return *number;
    }

    bool mergePhotos()
    {
        // The count serves the progress text alone; the loop ends with the rows themselves.
        const int count = int(m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1.PHOTOT").arg(kOther), {}, 0).toInt());
        // The columns are taken from the other database, whose table may lack some or hold them in
        // another order. mergePhoto() finds each field by its position in this list, so the query
        // must select exactly these columns in this order.
        const QStringList columns = m_conn.columns(QStringLiteral("PHOTOT"), kOther);
        QStringList quoted;
        for (const QString& c : columns)
            quoted << SqlConnection::quoteIdentifier(c);
        // A folder's photos keep their order: they go folder by folder in PListNo order.
        SqlQuery q = m_conn.query(QStringLiteral("SELECT %1 FROM %2.PHOTOT ORDER BY FolderNo, PListNo, rowid")
                                      .arg(quoted.join(QLatin1Char(',')), kOther));
        int a = 0;
        while (q.next()) {
            ++a;
            m_run.show(texts::photoStep(count, a));
            // A cancel returns false without a report; mergeAlbum() tells it from a failure by
            // run.cancelled().
            if (!m_run.keepGoing())
                return false;
            if (!mergePhoto(q, columns))
                return false;
        }
        if (!q.ok())
            return dbFailed();
        return true;
    }

    static int column(const QStringList& columns, const char* name)
    {
        // Gives -1 for a column the other table lacks. The flags and FolderNo test for that and
        // fall back to a default.
        return int(columns.indexOf(QString::fromLatin1(name), 0));
    }

    // Writes one photo completely before the next begins: its row, its drawings with their files,
    // its digest rows if wanted, then its picture files. A false at any step ends the whole merge,
    // so no photo is skipped on its own.
    bool mergePhoto(SqlQuery& q, const QStringList& columns)
    {
        const int oldNo = int(q.integer(column(columns, "PhotoNo")));
        const QString oldName = q.text(column(columns, "PhotoFileName"));
        // Numbers count up from the floor: after 120 the photo becomes 121, and its file is named
        // by the key of 121 with the old extension. The new name does not depend on the old base
        // name, so equal file names in both albums do not collide.
        const int newNo = ++m_floor.photo;
        const QString key = numberedKey(QLatin1Char('P'), newNo);
        const QString newName = key + dotExtension(oldName);

        Added added;
        store::PhotoRow& row = added.row;
        row.photoNo = newNo;
        row.photoFileName = newName;
        const int folderColumn = column(columns, "FolderNo");
        row.folderNo = targetFolder(folderColumn < 0 ? 1 : int(q.integer(folderColumn)), &added.folderKey);
        // An absent column or a null takes the fallback; any other number than 0 counts as set, -1
        // included.
        auto flag = [&](const char* name, bool fallback) {
            const int c = column(columns, name);
            return c < 0 || q.isNull(c) ? fallback : q.integer(c) != 0;
        };
        row.printFlg = flag("PrintFlg", true);
        row.nohinFlg = flag("NohinFlg", true);
        row.daihyoFlg = flag("DaihyoFlg", false);
        const int newPage = column(columns, "NewPageFlg");
        // Only -1 sets this flag, so a 1 leaves it off, unlike the flags above.
        row.newPageFlg = newPage >= 0 && q.integer(newPage) == -1;
        row.digestFlg = m_options.keepOrderAndDigest && flag("DigestFlg", false);
        // Without keepOrderAndDigest the photo gets list number 0 and, above, no digest flag,
        // whatever the other album holds.
        row.pListNo = m_options.keepOrderAndDigest ? int(q.integer(column(columns, "PListNo"))) : 0;

        // Each of the open album's items starts as an empty but non-null string, so an item the
        // other album lacks does not reach insertPhoto() as a null string.
        row.pcols = QStringList(m_ownKeys.size(), QString(QLatin1String("")));
        for (int c = 0; c < columns.size(); ++c) {
            const int n = photocolumns::columnNumber(columns.at(c));
            if (n <= 0)
                continue;
            // Values move by item key and not by column number, because the two albums may order
            // their items differently. Column number 3 takes the key at index 2 of m_otherKeys; if
            // m_ownKeys holds that key at index 6, the value goes to pcols[6].
            const QString itemKey = m_otherKeys.value(n - 1);
            const int target = int(m_ownKeys.indexOf(itemKey));
            QString value = q.text(c);
            if (target < 0) {
                // A value whose item the open album lacks is left out. The log names each such
                // item once, and only when a value was really there.
                if (!itemKey.isEmpty() && !value.isEmpty() && !m_loggedKeys.contains(itemKey)) {
                    m_loggedKeys.insert(itemKey);
                    StdoLog::append(texts::missingItemLog(itemKey, m_other.albumFile()));
                }
                continue;
            }
            // The file name can also stand in other items, so any value equal to the old name
            // follows the renaming too.
            if (itemKey == photokeys::PhotoFileName || value == oldName)
                value = newName;
            row.pcols[target] = value;
        }
        // The row is inserted before its drawings and digest rows, which refer to the new photo
        // number.
        if (!m_db.insertPhoto(row))
            return dbFailed();

        // The photo's drawings under new numbers.
        for (const store::DraftRow& d : m_drafts.value(oldNo)) {
            // Works on a copy, since the old number and file name are still needed to find the
            // file and to recognise the names in the columns below.
            store::DraftRow n = d;
            n.draftNo = ++m_floor.draft;
            n.photoNo = newNo;
            n.draftFileName = numberedKey(QLatin1Char('D'), n.draftNo) + dotExtension(d.draftFileName);
            const QString oldNumbered = numberedKey(QLatin1Char('D'), d.draftNo);
            // A column that holds the drawing's file name follows the renaming. So does one
            // holding the old number's key with another extension: when drawing 7 becomes 31, the
            // key of 7 with .bmp turns into the key of 31 with .bmp.
            for (QString& v : n.dcol) {
                if (v == d.draftFileName)
                    v = n.draftFileName;
                else if (!v.isEmpty() && v == oldNumbered + dotExtension(v))
                    v = numberedKey(QLatin1Char('D'), n.draftNo) + dotExtension(v);
            }
            if (!m_db.insertDrafts({n}))
                return dbFailed();
            if (!copyIfPresent(QStringLiteral("Draft"), d.draftFileName, n.draftFileName))
                return false;
            added.drafts.append(n);
            ++m_drawings;
        }
        if (m_options.keepOrderAndDigest && !copyDigestRows(oldNo, newNo))
            return dbFailed();

        // Stamp and Board pictures share the photo's base name but end in .BMP. completeBaseName()
        // drops just the last extension, so "x.1.jpg" looks for "x.1.BMP".
        const QString oldBase = QFileInfo(oldName).completeBaseName();
        if (!copyIfPresent(QStringLiteral("Photo"), oldName, newName)
            || !copyIfPresent(QStringLiteral("Stamp"), oldBase + QStringLiteral(".BMP"), key + QStringLiteral(".BMP"))
            || !copyIfPresent(QStringLiteral("Board"), oldBase + QStringLiteral(".BMP"), key + QStringLiteral(".BMP")))
            return false;
        // Reached once all rows and files of the photo are written, so apply() and photoCount()
        // see no half-merged photo.
        m_added.append(added);
        return true;
    }

    bool copyDigestRows(int oldNo, int newNo)
    {
        // An album without this table has no digest rows to copy, which counts as success.
        if (!m_conn.hasTable(QStringLiteral("DIGESTT"), kOther))
            return true;
        // The new number, ?1, takes the place of the PhotoNo column, while ?2 in the condition
        // selects the rows of the old one. The bound values have to keep that order.
        return m_conn.exec(store::copyRowsStatement(m_conn, kOther, QStringLiteral("main"), QStringLiteral("DIGESTT"),
                                                    QStringLiteral("WHERE PhotoNo=?2 ORDER BY rowid"),
                                                    [](const QString& c) {
                                                        return c.compare(QLatin1String("PhotoNo"), Qt::CaseInsensitive) == 0
                                                                   ? QStringLiteral("?1")
                                                                   : QString();
                                                    }),
                           {newNo, oldNo});
    }

    // Copies a file of the other album's sub-folder under its new name, when it exists.
    bool copyIfPresent(const QString& sub, const QString& oldName, const QString& newName)
    {
        const QString source = files::resolve(QDir(m_other.subFolder(sub)).filePath(oldName));
        // Not every photo has a stamp or board picture, so a missing file is no failure.
        if (!QFileInfo(source).isFile())
            return true;
        const QString targetFolder = m_own.subFolder(sub);
        QDir().mkpath(targetFolder);
        QString error;
        // The copy goes through m_files, which mergeAlbum() also hands to inOneTransaction(), so
        // the files copied so far are known there if the run fails.
        if (!m_files.copy(source, QDir(targetFolder).filePath(newName), &error)) {
            showMessage(QStringLiteral("FileCopy"), error, MessageIcon::Warning);
            return false;
        }
        return true;
    }

    Album& m_album;
    store::AlbumDatabase& m_db;
    SqlConnection& m_conn;
    AlbumLayout m_other;
    // Set at the start of run(), since only the other album's layout is passed in.
    AlbumLayout m_own;
    MergeOptions m_options;
    BackupRun& m_run;
    FolderPlanner m_planner;
    // The last photo and drawing numbers given out; each is raised by one before use.
    KeyFloor m_floor;
    MergedFiles m_files;
    QHash<int, OtherFolder> m_folderRows;
    QHash<int, QList<int>> m_children; // ParentNo -> FolderNo in POrder order
    QSet<int> m_visited;
    QHash<int, store::DraftRows> m_drafts; // old PhotoNo -> its drawing rows
    QStringList m_otherKeys, m_ownKeys;
    QSet<QString> m_loggedKeys;
    QList<Added> m_added;
    int m_drawings = 0;
    // Counts the folders the merge added; those found already in the open album are left out.
    int m_folders = 0;
};

} // namespace

AlbumInfo AlbumInfo::read(const QString& albumFile)
{
    AlbumInfo info;
    const XmlDocument doc = loadXmlQuietly(albumFile);
    // An unreadable document leaves the version empty, and versionAccepted() then refuses the
    // album.
    if (!doc || !doc.root())
        return info;
    info.version = GetAttribute(doc.root(), QStringLiteral("Version"));
    info.templateName = GetAttribute(doc.root(), QStringLiteral("TemplateName"));
    info.albumName = GetChildAttribute(firstChildElement(doc.root(), QStringLiteral("AlbumPropertyList")),
                                       QStringLiteral("Key"), QStringLiteral("Value"), albumkeys::AlbumName);
    return info;
}

// Compares the albums by their files first, then attaches the other database read-only, writes in
// one transaction and updates the open album in memory last. The result is reset at the start, so
// after a failure its counts are those of a fresh MergeResult and just the cancelled flag may tell
// more.
bool mergeAlbum(Album& album, const QString& otherFile, BackupRun& run, const MergeOptions& options,
                MergeResult* result)
{
    MergeResult local;
    MergeResult& r = result ? *result : local;
    r = MergeResult{};
    // The merge works directly on the database, so an album with another kind of store, or one not
    // connected, cannot take part.
    auto* store = dynamic_cast<DatabaseAlbumStore*>(album.store());
    if (!store || !store->IsConnected())
        return false;
    store::AlbumDatabase& db = store->database();
    // Held in a variable so that it lives until the function returns, on whichever path.
    const KeyCacheReset resetKeys(album.PhotoList());

    const AlbumLayout other = AlbumLayout::of(otherFile, false);
    // Two album files that share one files folder count as the same album, even if their own names
    // differ.
    if (samePath(otherFile, album.albumPath()) || samePath(other.filesFolder(), albumfiles::filesFolder(album.albumPath()))) {
        showMessage(texts::ImportErrorTitle, texts::SameAlbum, MessageIcon::Warning);
        return false;
    }
    const AlbumInfo info = AlbumInfo::read(otherFile);
    if (!versionAccepted(info) || !standardAccepted(album, info, other))
        return false;

    const QString database = other.databaseFile();
    if (!QFileInfo::exists(database)) {
        showMissingDatabase(database);
        return false;
    }
    db.detach(kOther); // a leftover of an earlier run; nothing when none
    if (!db.attachReadOnly(database, kOther)) {
        store::reportDbError(db.lastError(), otherFile);
        return false;
    }
    // Detaches the other database on every return from here on. It is declared before the merger
    // and so destroyed after it, when the merger no longer exists to use the attached tables.
    struct Detach {
        store::AlbumDatabase& db;
        ~Detach() { db.detach(kOther); }
    } detach{db};
    if (!namesArePlain(db.connection()))
        return false;

    AlbumMerger merger(album, db, other, options, run);
    if (!inOneTransaction(*store, merger.files(), [&] { return merger.run(otherFile); })) {
        // Tells the caller whether the user stopped the run or something failed.
        r.cancelled = run.cancelled();
        return false;
    }
    // The transaction has succeeded at this point, so the lists in memory take over rows that are
    // really in the database.
    merger.apply();
    r.photos = merger.photoCount();
    r.drawings = merger.drawingCount();
    r.folders = merger.folderCount();
    return true;
}

} // namespace zv::backup
