#pragma once

#include "import/FolderAssignment.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace zv {

class Album;
class FolderList;
class Photo;

// The application-wide folder clipboard of the classification tree: an
// ordered list of folder full paths, filled by "EditFolderCopy".
class FolderClipboard : public QObject {
    Q_OBJECT
public:
    static FolderClipboard& instance();
    const QStringList& paths() const { return m_paths; }
    bool isEmpty() const { return m_paths.isEmpty(); }
    void setPaths(const QStringList& paths);
    void clear() { setPaths({}); }

signals:
    void changed();

private:
    FolderClipboard() = default;
    QStringList m_paths;
};

// The folder operations of the classification tree over the album's folder
// tree, photo list and database: creating, renaming, deleting, copying,
// moving folders, placing photos into folders and importing directories.
// Refusals and questions go through zv::interaction() with their exact texts.
class FolderOperations {
public:
    explicit FolderOperations(Album& album);

    // Makes a new photo from a file (a copy into the unsorted box), used when
    // pasting folders with their photos. None: photos are not copied.
    using PhotoMaker = std::function<Photo*(const QString& sourcePath)>;
    void setPhotoMaker(PhotoMaker maker) { m_maker = std::move(maker); }
    // Imports one file into a folder with the per-file import steps; returns
    // the photo or none (the importer reports its own refusals).
    using FileImporter = std::function<Photo*(const QString& path, FolderList& folder)>;
    void setFileImporter(FileImporter importer) { m_importer = std::move(importer); }
    // The Torima combination table of the folder assignment (default: the
    // one read at start-up).
    void setTorimaCombinations(const QList<TorimaGroup>* table) { m_torima = table; }
    // The album mode text handed to photo pastes.
    void setActionMode(const QString& mode) { m_mode = mode; }

    // ---- names ----
    // A name taken from outside data (directory names, blackboard values):
    // repaired, and with "@" appended when it reads as a number.
    static QString folderNameFrom(const QString& outsideName);
    // `base`, or else base + "(" + n + ")" for the smallest n from 1 that no
    // child of `holder` (the tree root for top level) carries.
    static QString uniqueChildName(const FolderList& holder, const QString& base);
    static QString newFolderBaseName();

    // ---- folders ----
    FolderList& root() const;
    // The folder of that path; nullptr when none.
    FolderList* folder(const QString& fullPath) const;
    // Creates a folder under `parent` (nullptr: top level): its row first
    // (FolderNo = greatest + 1, POrder = greatest among the siblings + 1),
    // then the node. A failure leaves no folder.
    FolderList* createFolder(FolderList* parent, const QString& name,
                             const QString& folderType = QStringLiteral("User"));
    // "EditFolderNew": "新しいフォルダ" or "新しいフォルダ(n)" under the
    // folder (nullptr: top level).
    FolderList* newFolder(FolderList* parent);

    // ---- rename ----
    enum class RenameRefusal { None, Numeric, ForbiddenCharacter, Exists, Empty };
    RenameRefusal checkRename(const FolderList& folder, const QString& newName) const;
    static QString renameMessage(RenameRefusal refusal);
    static QString renameTitle();
    // Renames the folder and carries its photos (and those below it) to the
    // new path with the folder assignment. A refusal is shown (error icon)
    // and nothing changes. Keeping the same name is accepted as it is.
    bool rename(FolderList& folder, const QString& newName);

    // ---- delete ----
    static QString deleteQuestion(const QString& name, bool withPhotos);
    enum class DeleteOutcome { Declined, Cancelled, Deleted, Failed };
    // "EditDelete": asks, moves the photos of the folder and below it to the
    // unsorted box, removes the folder with its sub-folders. A cancel in the
    // progress puts back the photos moved so far and keeps the folder.
    DeleteOutcome deleteFolder(FolderList& folder);

    // ---- copy and paste ----
    struct PasteResult {
        QList<FolderList*> made; // the top folder of each pasted path
        QList<Photo*> photos;    // the photos made
    };
    // Pastes each path (in order) into `target` (nullptr: top level) with
    // its photos and sub-folders.
    PasteResult pasteFolders(const QStringList& paths, FolderList* target);

    // ---- move (a dropped folder) ----
    enum class MoveOutcome { Moved, OntoUnsortedBox, NameTaken, IntoItself, Failed };
    static QString moveMessage(MoveOutcome outcome);
    // Moves the folder of that path under `target` (nullptr: top level). The
    // photos below it take the new paths through the folder assignment;
    // their folder numbers and their order inside each folder are kept.
    // Refusals are shown. `moved` receives the folder in its new place.
    MoveOutcome moveFolder(const QString& path, FolderList* target, FolderList** moved = nullptr);

    // ---- photos ----
    // The folder assignment context of this album.
    TreeLevelCtl::Context assignmentContext() const;

    // ---- directory import ----
    // One entry of a directory listing: a file relative to the parent of the
    // chosen directory ("Site\\Day1\\a.jpg"), or a directory only
    // ("Site\\Empty"). Separators are "\".
    struct DirectoryEntry {
        QString relativeDirectory;
        QString fileName; // empty for a directory-only entry
        QString absolutePath;
    };
    // Each directory: its files (by name), then its sub-directories.
    // Files whose lower-case extension is an image extension are listed,
    // others and empty directories as their directory only.
    static QList<DirectoryEntry> listDirectory(const QString& directory);
    static QString directoryImportQuestion(const QString& directory);
    // Makes the top folder under `current` (nullptr or the unsorted box:
    // top level), then the folders of the listing, and imports each file.
    // Asks first; false when declined or refused.
    bool importDirectory(const QString& directory, FolderList* current, FolderList** top = nullptr);

    // ---- new album and missing paths ----
    // "StartFolderNew": a top-level "User" folder for each name, in order.
    QList<FolderList*> startFolderNew(const QStringList& names);
    // The `Name` attribute of every child of the document element of a
    // tree master file (empty when it cannot be read).
    static QStringList treeMasterNames(const QString& treeMasterFile);
    // Makes the folders of a folder master file (its nested "f" elements,
    // in order) below `folder` as "User" folders. False when the file cannot
    // be read or a folder cannot be made (the folders made stay).
    bool fillFromMaster(FolderList& folder, const QString& masterFile);
    // The folder of that path, made when missing: the folders below the
    // existing part are created as "User" folders, each name repaired and
    // numeric names with "@" appended. None (and `error` set) when a part is
    // empty or the path would go below a folder that cannot hold folders.
    FolderList* Import_FolderNew(const QString& path, QString* error = nullptr);


    // ---- folder order ----
    // Writes POrder 1, 2, 3, ... (top level: 2, 3, 4, ...) to the sibling
    // rows in the given order, in one transaction. A failure is shown as the
    // error text, a blank, the number and " (cmdMove_Click)".
    bool writeSiblingOrder(const QList<int>& folderNosInOrder, bool topLevel);
    // Reads the album's folder tree again from the database.
    bool reloadFolders();

private:
    bool construction() const;
    bool writeItems(Photo& photo);
    bool pasteInto(const FolderList& source, FolderList* target, PasteResult& result);
    void copyPhotos(const FolderList& source, FolderList& made, PasteResult& result);

    Album& m_album;
    PhotoMaker m_maker;
    FileImporter m_importer;
    const QList<TorimaGroup>* m_torima = nullptr;
    QString m_mode;
};

} // namespace zv
