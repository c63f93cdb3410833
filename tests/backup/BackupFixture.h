#pragma once

// Albums on disk for the backup and merge tests: photos with files of given
// sizes, drawings, blackboard images, digest entries and nested folders, and
// dumps of what must survive a copy (tables, files, the album as opened).

#include "store/AlbumPersisterTestSupport.h"

#include "model/FolderList.h"
#include "model/PhotoList.h"
#include "platform/Files.h"
#include "platform/ScriptedInteraction.h"
#include "store/DatabaseCopy.h"
#include "store/SqlConnection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QMap>

#include <ostream>

// Texts in failure messages as text, not as code units.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << text.toStdString();
}

namespace zvtest {

namespace files = zv::files;

// `size` bytes that differ from file to file (made from `seed`).
inline QByteArray patternBytes(qint64 size, const QString& seed)
{
    const QByteArray block = QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Sha256);
    QByteArray bytes;
    bytes.reserve(size);
    while (bytes.size() < size)
        bytes += block;
    bytes.truncate(size);
    return bytes;
}

// An album made through the album files persister, kept open, with helpers
// to fill it.
class BackupAlbum : public AlbumHandle {
public:
    explicit BackupAlbum(const QString& path) : AlbumHandle(path, false), m_file(path) {}

    const QString& path() const { return m_file; }
    QString filesFolder() const { return zv::albumfiles::filesFolder(m_file); }

    // The folder of a path ("A\B\C"), made (row and node) where missing.
    zv::FolderList* folder(const QString& path)
    {
        zv::FolderList* parent = &album.FolderList();
        for (const QString& name : path.split(QLatin1Char('\\'))) {
            zv::FolderList* child = parent->Item(name);
            if (!child) {
                auto node = zv::FolderList::newFolder(name, zv::folderkeys::TypeUser);
                child = album.FolderList().Copy(parent, node.get(), zv::folderkeys::TypeUser);
            }
            parent = child;
        }
        return parent;
    }

    // A photo whose image has `bytes` bytes, with `drawings` drawings, in the
    // folder of `path` (made when missing; empty: the unsorted box), chosen for
    // the digest when `digest`, with a blackboard image when `board`.
    zv::Photo* photo(const QString& title, qint64 bytes, int drawings = 0, const QString& path = QString(),
                     bool digest = false, bool board = false)
    {
        if (!path.isEmpty())
            folder(path);
        zv::Photo* p = addPhoto(title, drawings, path);
        if (!p)
            return nullptr;
        writeFile(p->PhotoFullPath(), patternBytes(bytes, p->key() + title));
        if (board)
            writeFile(QDir(filesFolder()).filePath(QStringLiteral("Board/") + p->key() + QStringLiteral(".BMP")),
                      patternBytes(500, QStringLiteral("board ") + title));
        p->propertyList().setValue(QStringLiteral("撮影箇所"), QStringLiteral("No.%1 ①'\"").arg(title));
        if (digest)
            p->propertyList().setValue(QStringLiteral("ダイジェスト対象"), QStringLiteral("する"));
        store->UpdatePhotoData(*p, album.PhotoList().PhotoPropertyList(), {}, true);
        return p;
    }

    zv::store::SqlConnection& connection() { return store->database().connection(); }

    // Writes the album document in its full form (photos and drawings listed).
    bool saveAll()
    {
        zv::AlbumPersisterCsa p = persister();
        return album.saveAlbum(p);
    }

private:
    QString m_file;
};

// Every row of the album tables, in row order, one line each.
inline QString tableDump(zv::store::SqlConnection& db)
{
    QString out;
    for (const QString& table : {QStringLiteral("FOLDERT"), QStringLiteral("PHOTOT"), QStringLiteral("DRAFTT"),
                                 QStringLiteral("DIGESTT"), QStringLiteral("Data")}) {
        zv::store::SqlQuery q = db.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        while (q.next()) {
            QStringList values;
            for (int c = 0; c < q.columnCount(); ++c)
                values << (q.isNull(c) ? QStringLiteral("<null>") : q.text(c));
            out += table + QLatin1Char('\t') + values.join(QLatin1Char('\t')) + QLatin1Char('\n');
        }
    }
    return out;
}

// The tables of a closed database file.
inline QString tableDump(const QString& databaseFile)
{
    zv::store::SqlConnection db;
    if (!db.open(databaseFile, false))
        return QStringLiteral("<cannot open %1>").arg(databaseFile);
    return tableDump(db);
}

inline bool integrityOk(const QString& databaseFile)
{
    zv::store::SqlConnection db;
    return db.open(databaseFile, false) && zv::store::integrityOk(db);
}

// Relative path -> bytes of every file below a folder (hidden ones too).
inline QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.insert(QDir(folder).relativeFilePath(it.filePath()), readFile(it.filePath()));
    }
    return files;
}

// The files of the sub-folders Photo, Stamp, Draft and Board of a files folder.
inline QMap<QString, QByteArray> albumFiles(const QString& filesFolder)
{
    QMap<QString, QByteArray> files;
    for (const char* sub : {"Photo", "Stamp", "Draft", "Board"}) {
        const QMap<QString, QByteArray> below = filesBelow(QDir(filesFolder).filePath(QString::fromLatin1(sub)));
        for (auto it = below.begin(); it != below.end(); ++it)
            files.insert(QString::fromLatin1(sub) + QLatin1Char('/') + it.key(), it.value());
    }
    return files;
}

// What a restore of a split backup must give back, whatever the numbers: per
// folder path the photos in order with their flags and item values (a value
// naming the photo's own file shown as "<file>"), their drawings (file
// contents, titles) and blackboard, image and stamp bytes, and the digest in
// its order. `filesFolder` holds Photo, Stamp, Draft and Board.
inline QString semanticDump(zv::store::SqlConnection& db, const QString& filesFolder)
{
    QHash<int, QPair<QString, int>> folders; // number -> (name, parent)
    {
        zv::store::SqlQuery q = db.query(QStringLiteral("SELECT FolderNo, FolderMei, ParentNo FROM FOLDERT"));
        while (q.next())
            folders.insert(int(q.integer(0)), {q.text(1), int(q.integer(2))});
    }
    auto pathOf = [&](int number) {
        QStringList parts;
        for (int n = number, guard = 0; folders.contains(n) && guard < 100; n = folders.value(n).second, ++guard) {
            parts.prepend(folders.value(n).first);
            if (folders.value(n).second == -1)
                break;
        }
        return parts.join(QLatin1Char('\\'));
    };
    const QDir files(filesFolder);
    auto bytesOf = [&](const QString& relative) {
        const QString path = files.filePath(relative);
        return QFileInfo::exists(files::resolve(path)) ? QString::fromLatin1(
                   QCryptographicHash::hash(readFile(files::resolve(path)), QCryptographicHash::Md5).toHex())
                                        : QStringLiteral("<none>");
    };
    QHash<int, QString> titleOf;
    QHash<QString, int> positions; // folder path -> photos so far
    QStringList lines;
    zv::store::SqlQuery q = db.query(QStringLiteral("SELECT * FROM PHOTOT ORDER BY FolderNo, PListNo"));
    while (q.next()) {
        QString no, name, folder, list;
        QStringList values;
        for (int c = 0; c < q.columnCount(); ++c) {
            const QString column = q.columnName(c);
            if (column == QLatin1String("PhotoNo"))
                no = q.text(c);
            else if (column == QLatin1String("PhotoFileName"))
                name = q.text(c);
            else if (column == QLatin1String("FolderNo"))
                folder = pathOf(int(q.integer(c)));
            else if (column != QLatin1String("PListNo") && !q.text(c).isEmpty())
                values << column + QLatin1Char('=') + q.text(c);
        }
        for (QString& v : values)
            if (v.endsWith(QLatin1Char('=') + name))
                v = v.section(QLatin1Char('='), 0, 0) + QStringLiteral("=<file>");
        const QString key = QFileInfo(name).completeBaseName();
        titleOf.insert(no.toInt(), values.filter(QStringLiteral("PCol5=")).value(0));
        QStringList drawings;
        zv::store::SqlQuery d = db.query(
            QStringLiteral("SELECT DraftFileName, DCol1, DCol3, DCol4, DCol5 FROM DRAFTT WHERE PhotoNo=?1 ORDER BY rowid"));
        d.bind(1, no.toInt());
        while (d.next())
            drawings << QStringLiteral("[%1 %2 %3 %4 %5]").arg(bytesOf(QStringLiteral("Draft/") + d.text(0)),
                                                              d.text(1), d.text(2), d.text(3), d.text(4));
        const int position = ++positions[folder];
        lines << QStringLiteral("%1\t#%7\t%2\timage %3 stamp %4 board %5\t%6")
                     .arg(folder, values.join(QLatin1Char(' ')), bytesOf(QStringLiteral("Photo/") + name),
                          bytesOf(QStringLiteral("Stamp/") + key + QStringLiteral(".BMP")),
                          bytesOf(QStringLiteral("Board/") + key + QStringLiteral(".BMP")), drawings.join(QString()))
                     .arg(position, 3, 10, QLatin1Char('0'));
    }
    lines.sort();
    zv::store::SqlQuery g = db.query(QStringLiteral("SELECT PhotoNo, POrder, NewPageFlg, Mokuji FROM DIGESTT ORDER BY POrder"));
    while (g.next())
        lines << QStringLiteral("digest\t%1\t%2\t%3\t%4").arg(titleOf.value(int(g.integer(0))), g.text(1), g.text(2), g.text(3));
    return lines.join(QLatin1Char('\n'));
}

// The album as opened from disk (tree, photos with items, drawings, album items).
inline QString openedDump(const QString& albumPath)
{
    AlbumHandle h(albumPath, false);
    if (!h.open())
        return QStringLiteral("<cannot open %1>").arg(albumPath);
    return dumpAlbum(h.album);
}

} // namespace zvtest
