#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zv {
class Album;
class DatabaseAlbumStore;
class FolderList;
class PhotoList;
namespace store {
class AlbumDatabase;
}
} // namespace zv

namespace zv::backup {

// The pieces every merge into the open album shares. A merge is one
// transaction over the open database: rows are written inside it, files are
// copied under new names before the commit (and removed again when it does
// not happen), and the in-memory tree and lists change only after it.

// The greatest photo and drawing numbers in use: in the rows, in the album's
// lists and in the names of the files of Photo, Stamp, Board ("P" + 7 digits)
// and Draft ("D" + 7 digits). New keys lie above them.
struct KeyFloor {
    int photo = 0;
    int draft = 0;
    static KeyFloor of(Album& album, store::AlbumDatabase& db, const QString& filesFolder);
};

// "P" or "D" + the number in 7 digits.
QString numberedKey(QChar header, int number);
// "." + the extension of a file name, empty when it has none.
QString dotExtension(const QString& fileName);
// A folder name with each forbidden character repaired to "@".
QString repairedFolderName(const QString& name);

// Folders of the open album that a merge finds or makes. Lookups see the
// album's tree and the folders this merge made; a new folder ("User",
// numbered after the greatest FolderNo of all rows, ordered after its
// siblings) is written as a row at once and joins the tree only in apply().
class FolderPlanner {
public:
    FolderPlanner(FolderList& root, store::AlbumDatabase& db);

    // Reads the next folder number; false on a database failure.
    bool begin();
    // The number of the folder of that path (names from the top); none when
    // it does not exist.
    std::optional<int> find(const QStringList& parts) const;
    // The folder of that path, made where missing; none on a database failure.
    std::optional<int> ensure(const QStringList& parts);
    // Whether the path is a folder this merge made.
    bool isNew(const QStringList& parts) const;
    // Adds the new folders to the tree; call after the commit.
    void apply();

private:
    struct NewFolder {
        QString path;       // names joined with "\"
        QString name;
        int number = 0;
        QString parentPath; // empty for a top-level folder
    };
    static QString joined(const QStringList& parts);
    std::optional<int> numberOf(const QString& path) const;

    FolderList& m_root;
    store::AlbumDatabase& m_db;
    int m_next = 0;
    QList<NewFolder> m_new;
    QHash<QString, int> m_newIndex; // path -> index in m_new
};

// The files a merge copied into the album: removed again unless kept.
class MergedFiles {
public:
    MergedFiles() = default;
    ~MergedFiles();
    MergedFiles(const MergedFiles&) = delete;
    MergedFiles& operator=(const MergedFiles&) = delete;

    // Copies `source` to `target` (which must not exist) byte for byte; false
    // with `error` when it cannot.
    bool copy(const QString& source, const QString& target, QString* error);
    // Records a file the merge wrote itself (a stamp it made).
    void add(const QString& path) { m_paths << path; }
    // Flushes the copies to disk before the commit.
    bool flush(QString* error);
    // The commit happened: the files stay.
    void keep() { m_paths.clear(); }
    // Removes every file copied so far.
    void removeAll();

private:
    QStringList m_paths;
};

// Sets the next-key caches of the photo and drawing lists back when it goes,
// so that the next new key is computed afresh whatever a merge gave.
class KeyCacheReset {
public:
    explicit KeyCacheReset(PhotoList& list) : m_list(list) {}
    ~KeyCacheReset();
    KeyCacheReset(const KeyCacheReset&) = delete;
    KeyCacheReset& operator=(const KeyCacheReset&) = delete;

private:
    PhotoList& m_list;
};

// Runs `work` (which writes rows and copies files into `files`) in one
// transaction of the album database. The copies are flushed before the
// commit; when `work` fails, the flush fails or the commit fails, the
// transaction is rolled back and the copies are removed. True when committed.
bool inOneTransaction(DatabaseAlbumStore& store, MergedFiles& files, const std::function<bool()>& work);

} // namespace zv::backup
