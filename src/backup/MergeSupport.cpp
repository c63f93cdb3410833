/*
 * Gives merges numbers, folders and files that can be undone together. KeyFloor finds the highest
 * photo and drawing number in use, and numberedKey() turns the next ones into keys. FolderPlanner
 * inserts missing folder rows at once but holds the tree nodes back until apply(), which belongs
 * after the commit; begin() has to come before ensure(). inOneTransaction() ties the database work
 * to the files recorded in MergedFiles, so both are kept or both are undone.
 */
#include "backup/MergeSupport.h"

#include "model/Album.h"
#include "model/FolderList.h"
#include "model/PhotoList.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "store/AlbumDatabase.h"
#include "store/DatabaseAlbumStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace zv::backup {

QString numberedKey(QChar header, int number)
{
    // Pads to seven digits: P and 42 give P0000042.
    return header + QStringLiteral("%1").arg(number, 7, 10, QLatin1Char('0'));
}

QString dotExtension(const QString& fileName)
{
    // The last dot counts and is included: a.b.jpg gives .jpg, a name without a dot an empty
    // string.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot);
}

QString repairedFolderName(const QString& name)
{
    QString repaired = name;
    for (QChar c : forbiddenFolderCharacters())
        repaired.replace(c, QLatin1Char('@'));
    return repaired;
}

// ------------------------------------------------------------------ keys

namespace {

// Greatest number of the names "<header>" + 7 digits (+ anything) in a folder.
int greatestInFolder(const QString& folder, QChar header)
{
    // P0000123.JPG counts as 123 and P123.JPG not at all, as seven digits are required. A folder
    // that does not exist lists nothing and gives 0.
    static const QRegularExpression pattern(QStringLiteral("^[PpDd](\\d{7})"));
    int greatest = 0;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name.isEmpty() || name.at(0).toUpper() != header.toUpper())
            continue;
        const QRegularExpressionMatch m = pattern.match(name);
        if (m.hasMatch())
            greatest = std::max(greatest, m.captured(1).toInt());
    }
    return greatest;
}

int serialOf(const QString& key)
{
    // P0000042 gives 42; a key whose digits do not parse gives 0, which raises no floor.
    return key.size() > 1 ? key.mid(1, 7).toInt() : 0;
}

} // namespace

// Takes the greatest of the database, the lists in memory and the file names on disk, so a new key
// does not meet a file whose row is gone. With 10 in the table and P0000012.JPG on disk the floor
// is 12 and the next number 13.
KeyFloor KeyFloor::of(Album& album, store::AlbumDatabase& db, const QString& filesFolder)
{
    KeyFloor floor;
    floor.photo = int(std::max<qint64>(0, db.greatest(QStringLiteral("PHOTOT"), QStringLiteral("PhotoNo"))));
    floor.draft = int(std::max<qint64>(0, db.greatest(QStringLiteral("DRAFTT"), QStringLiteral("DraftNo"))));
    PhotoList& photos = album.PhotoList();
    for (const Photo& p : photos)
        floor.photo = std::max(floor.photo, serialOf(p.key()));
    for (const Draft& d : photos.DraftList())
        floor.draft = std::max(floor.draft, serialOf(d.key()));
    const QDir files(filesFolder);
    for (const QString& sub : {QStringLiteral("Photo"), QStringLiteral("Stamp"), QStringLiteral("Board")})
        floor.photo = std::max(floor.photo, greatestInFolder(files::resolve(files.filePath(sub)), QLatin1Char('P')));
    floor.draft = std::max(floor.draft, greatestInFolder(files::resolve(files.filePath(QStringLiteral("Draft"))),
                                                         QLatin1Char('D')));
    return floor;
}

// ------------------------------------------------------------------ folders

FolderPlanner::FolderPlanner(FolderList& root, store::AlbumDatabase& db) : m_root(root), m_db(db)
{
}

bool FolderPlanner::begin()
{
    const qint64 greatest = m_db.greatest(QStringLiteral("FOLDERT"), QStringLiteral("FolderNo"));
    if (greatest < 0)
        return false;
    // The tree may hold folders whose rows are gone; their numbers stay taken.
    int inTree = 0;
    std::function<void(const FolderList&)> walk = [&](const FolderList& node) {
        for (const FolderList& child : node) {
            inTree = std::max(inTree, child.FolNumber());
            walk(child);
        }
    };
    walk(m_root);
    m_next = int(std::max<qint64>(greatest, inTree)) + 1;
    m_new.clear();
    m_newIndex.clear();
    return true;
}

QString FolderPlanner::joined(const QStringList& parts)
{
    return parts.join(QLatin1Char('\\'));
}

// Planned folders are looked up first because they are not in the tree before apply().
std::optional<int> FolderPlanner::numberOf(const QString& path) const
{
    if (const auto it = m_newIndex.constFind(path); it != m_newIndex.constEnd())
        return m_new.at(*it).number;
    if (const FolderList* node = m_root.SearchFolder(path))
        return node->FolNumber();
    return std::nullopt;
}

std::optional<int> FolderPlanner::find(const QStringList& parts) const
{
    if (parts.isEmpty())
        return std::nullopt;
    return numberOf(joined(parts));
}

bool FolderPlanner::isNew(const QStringList& parts) const
{
    return m_newIndex.contains(joined(parts));
}

// Walks down from the top and creates what is missing. If A is number 5, B and C are missing and
// the next number is 9, the path A, B, C gives B number 9 under 5, then C number 10 under 9, which
// is returned. An empty path gives no number.
std::optional<int> FolderPlanner::ensure(const QStringList& parts)
{
    std::optional<int> number;
    for (int level = 0; level < parts.size(); ++level) {
        const QString path = joined(parts.mid(0, level + 1));
        const std::optional<int> found = numberOf(path);
        if (found) {
            number = found;
            continue;
        }
        // The management folder (number 0) is stored as no parent, like the top level.
        const int parentNo = number && *number != 0 ? *number : -1;
        // Asked anew for each new folder; rows inserted earlier in this run count, so siblings get
        // increasing positions.
        const qint64 order = m_db.greatest(QStringLiteral("FOLDERT"), QStringLiteral("POrder"),
                                           QStringLiteral("ParentNo"), parentNo);
        if (order < 0)
            return std::nullopt;
        store::FolderRow row;
        row.folderNo = m_next;
        row.folderMei = parts.at(level);
        row.folderType = folderkeys::TypeUser;
        row.parentNo = parentNo;
        row.pOrder = int(order) + 1;
        if (!m_db.insertFolder(row))
            return std::nullopt;
        // Recorded after the insert succeeded, so a later call for this path reuses the number.
        m_newIndex.insert(path, int(m_new.size()));
        m_new.append({path, parts.at(level), m_next, level == 0 ? QString() : joined(parts.mid(0, level))});
        number = m_next++;
    }
    return number;
}

void FolderPlanner::apply()
{
    // m_new is in creation order, parents before children, so the search finds a parent that was
    // itself added by this loop.
    for (const NewFolder& f : m_new) {
        FolderList* parent = f.parentPath.isEmpty() ? nullptr : m_root.SearchFolder(f.parentPath);
        std::unique_ptr<FolderList> node = FolderList::newFolder(f.name, folderkeys::TypeUser);
        node->setFolNumber(f.number);
        m_root.Add(parent, std::move(node));
    }
    m_new.clear();
    m_newIndex.clear();
}

// ------------------------------------------------------------------ files

MergedFiles::~MergedFiles()
{
    removeAll();
}

bool MergedFiles::copy(const QString& source, const QString& target, QString* error)
{
    // An existing target is refused and not recorded; otherwise removeAll() would delete a file
    // that was there before the merge.
    if (QFileInfo::exists(target)) {
        *error = QStringLiteral("コピー先のファイルが既に存在します：%1").arg(target);
        return false;
    }
    const files::WriteResult r = files::copyAtomic(source, target, files::Flush::Later);
    if (!r.ok) {
        *error = r.error;
        return false;
    }
    m_paths << target;
    return true;
}

bool MergedFiles::flush(QString* error)
{
    if (m_paths.isEmpty())
        return true;
    // One flush of the file system rather than one per file.
    const files::WriteResult r = files::syncFileSystem(m_paths.constFirst());
    if (!r.ok)
        *error = r.error;
    return r.ok;
}

KeyCacheReset::~KeyCacheReset()
{
    m_list.resetKeyCache();
    m_list.DraftList().resetKeyCache();
}

// The flush comes before the commit, so that committed rows do not name copies still waiting to be
// flushed. A failed step is reported and falls through to the rollback and the removal of the
// files; work() returning false gets no message here and has to give its own.
bool inOneTransaction(DatabaseAlbumStore& store, MergedFiles& files, const std::function<bool()>& work)
{
    store::SqlTransaction tx(store.database().connection());
    if (!tx.begin()) {
        store.reportLastError();
        return false;
    }
    QString error;
    const bool done = work();
    if (done && !files.flush(&error))
        showMessage(QStringLiteral("FileCopy"), error, MessageIcon::Warning);
    else if (done && !tx.commit())
        showMessage(QStringLiteral("DBInsertData"), store.database().connection().errorText(), MessageIcon::Warning);
    else if (done) {
        files.keep();
        return true;
    }
    tx.rollback();
    files.removeAll();
    return false;
}

void MergedFiles::removeAll()
{
    for (const QString& path : m_paths)
        QFile::remove(path);
    m_paths.clear();
}

} // namespace zv::backup
