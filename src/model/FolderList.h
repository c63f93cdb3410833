#pragma once

#include "model/OwnedItemIterator.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace zv {

class AlbumStore;
struct FolderShape;

// Keys and types of the fixed top-level folders.
namespace folderkeys {
inline const QString Unsorted = QStringLiteral("未整理箱");
inline const QString ConstructionInfo = QStringLiteral("工事管理情報");
inline const QString DesignInfo = QStringLiteral("業務管理情報");
inline const QString TypeTemp = QStringLiteral("Temp");
inline const QString TypeIndexC = QStringLiteral("INDEX_C");
inline const QString TypeIndexD = QStringLiteral("INDEX_D");
inline const QString TypeUser = QStringLiteral("User");
inline const QString TypeMaster = QStringLiteral("Master");
}

// The management-information folder of a standard's kind: ("工事管理情報",
// "INDEX_C") for a kind beginning with "koji", ("業務管理情報", "INDEX_D") for
// "sekkei", empty texts otherwise.
struct ManagementFolder {
    QString key;
    QString type;
};
ManagementFolder managementFolderFor(const QString& standardKind);

// Characters that may not appear in a folder name (each is repaired to "@").
const QString& forbiddenFolderCharacters();
// The message shown when a stored folder name holds one of them (it is repaired).
QString forbiddenFolderNameMessage();
QString forbiddenFolderNameTitle();
// The reason given when a folder of that name is not made (nothing is repaired).
QString forbiddenFolderNameRefusal(const QString& name);

// Result of building the tree from the album database.
struct FolderLoadResult {
    bool ok = true;
    int errorNumber = 0;
    QString description;
};

struct FolderLoadOptions {
    bool showProgress = false;  // an album path is set
    ManagementFolder management; // fixed folder rows made sure of first
};

// One node of the classification tree. The album's root node has an empty key
// and the top-level folders as children. Structural changes made through Copy,
// MoveTree and searchRemove are written to the album database at once.
class FolderList {
    using Children = std::vector<std::unique_ptr<FolderList>>;

public:
    FolderList() = default;
    ~FolderList();
    FolderList(const FolderList&) = delete;
    FolderList& operator=(const FolderList&) = delete;

    static std::unique_ptr<FolderList> newFolder(const QString& key, const QString& folderType);

    const QString& key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    const QString& FolderType() const { return m_type; }
    void setFolderType(const QString& type) { m_type = type; }
    int FolNumber() const { return m_number; }
    void setFolNumber(int number) { m_number = number; }
    FolderList* Parent() const { return m_parent; }
    // The tree's root node (this node when it is the root or detached).
    FolderList* Root() const;
    QString FullPath() const;

    // The album database (set on the root node; not owned). Without one the
    // tree changes only in memory.
    void setStore(AlbumStore* store) { m_store = store; }
    AlbumStore* store() const;
    // While a folder-tree master is edited, Copy and MoveTree change only memory.
    void setSuspendDatabase(bool suspend) { m_suspendDb = suspend; }
    bool suspendDatabase() const;

    // Appends `node` (a new one when none) to the relative's children, or to this
    // node's children without a parent when no relative is given. Memory only.
    FolderList* Add(FolderList* relative = nullptr, std::unique_ptr<FolderList> node = nullptr);
    // Copies one node (not its children) under the relative (nullptr: the
    // top level); an empty type takes the source's. The row is written first,
    // as one transaction; when it cannot be written nothing is added and the
    // result is nullptr.
    FolderList* Copy(FolderList* relative, const FolderList* source, const QString& folderType);
    // Writes the row of a new folder under the row `parentNo` (-1: top
    // level), numbered after the highest and ordered after its siblings, as
    // one transaction. The new folder number; none when nothing was written.
    std::optional<int> insertFolderRow(int parentNo, const QString& name, const QString& folderType) const;
    // Copies the source with all its descendants under this node, as "User".
    FolderList* CopyTree(const FolderList* source);
    void CopyChildTree(FolderList* relative, const FolderList* source);
    // Moves the node with its subtree under this node (last among the
    // children). Refuses (nullptr) to move a node into itself or its subtree.
    // The rows move first, in one transaction with the renumbering of the old
    // siblings; when they cannot be written nothing moves (nullptr).
    FolderList* MoveTree(FolderList* node);
    // Removes the folder of that path with its subtree: the rows first, in one
    // transaction, then the nodes. False, with nothing removed, when the path
    // names no folder, names a fixed folder or the rows could not be deleted.
    bool searchRemove(const QString& fullPath);
    // Drops every child (memory only).
    void RemoveAll();

    FolderList* SearchFolder(const QString& fullPath) const;
    FolderList* SearchFolderchild(const QStringList& parts, int index, const FolderList* node) const;
    FolderList* Item(const QString& key) const;
    bool IsExists(const QString& key) const { return Item(key) != nullptr; }
    int ChildsCount() const { return int(m_children.size()); }
    FolderList* Child(int position) const; // 1-based
    int CountAll() const { return CountAllChildren(this); }
    int CountAllChildren(const FolderList* node) const;

    // The full path of the folder with that number (depth first, children in
    // order); empty text when none.
    QString FolderPathOf(int folderNumber) const;
    FolderList* FindByNumber(int folderNumber) const;

    // Makes the fixed top-level folders in memory when missing (the
    // management-information folder first, then "未整理箱").
    void ensureFixedFolders(const ManagementFolder& management);

    // Builds the tree under this (root) node from the folder table. Stored names
    // with forbidden characters and duplicate sibling names are repaired and
    // written back; a parent chain that loops makes the load fail.
    FolderLoadResult LoadFromStore(const FolderLoadOptions& options = {});

    using const_iterator = OwnedItemIterator<FolderList>;
    const_iterator begin() const { return const_iterator(m_children.begin()); }
    const_iterator end() const { return const_iterator(m_children.end()); }

private:
    FolderList* appendChild(std::unique_ptr<FolderList> node, FolderList* parent);
    void copyChildrenOf(FolderList* relative, const FolderShape& shape);
    std::unique_ptr<FolderList> takeChild(const FolderList* node);
    void adoptRoot(FolderList* root);
    bool isInSubtreeOf(const FolderList* node) const;
    int databaseNumber() const { return m_number == 0 ? -1 : m_number; }
    bool writesRows() const { return store() && !suspendDatabase(); }

    QString m_key;
    QString m_type;
    int m_number = 0;
    FolderList* m_parent = nullptr;
    FolderList* m_root = nullptr;
    Children m_children;
    AlbumStore* m_store = nullptr;
    bool m_suspendDb = false;
};

// The shape of a subtree, taken before copying it, so that copying a folder
// into its own subtree or beside itself copies what was there and ends.
struct FolderShape {
    const FolderList* node = nullptr;
    std::vector<FolderShape> children;

    static FolderShape of(const FolderList* node);
};

// The folder-name auto entry settings of an album.
class SetFolder {
public:
    SetFolder();
    ~SetFolder();
    bool SetFolderMoveEnabled() const { return m_moveEnabled; }
    void setSetFolderMoveEnabled(bool v) { m_moveEnabled = v; }
    // One entry per photo item that can receive a folder name; Value is the
    // folder level whose name is written into it ("0" = none).
    class PropertyList& PhotoPropertyList();
    void setPhotoPropertyList(std::unique_ptr<class PropertyList> list);
    // Fills the entries of a new album from its photo item definitions.
    void FillDefaults(const class PropertyList& photoDefinitions, bool generalAlbum);

private:
    bool m_moveEnabled = false;
    std::unique_ptr<class PropertyList> m_list;
};

} // namespace zv
