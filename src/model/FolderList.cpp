/*
 * Keeps the folder tree of an album in memory and in step with the rows of the album database.
 * Every node is a FolderList that owns its children; the store pointer and the switch that
 * suspends database work are read from the root, so all nodes share them. Copy, MoveTree and
 * searchRemove change the rows first and the nodes afterwards, so a refused database operation
 * leaves the tree as it was. LoadFromStore builds the tree from the rows through TreeLoader,
 * repairing names on the way. SetFolder, at the end, derives a list of levels from the photo
 * property definitions.
 */
#include "model/FolderList.h"

#include "model/AlbumStore.h"
#include "model/PropertyList.h"
#include "platform/Interaction.h"

#include <QSet>

#include <algorithm>
#include <functional>

namespace zv {

// Only the beginning of the kind is compared. Any other kind gives an empty key, which makes
// ensureFixedFolders leave the management folder out.
ManagementFolder managementFolderFor(const QString& standardKind)
{
    if (standardKind.startsWith(QLatin1String("koji")))
        return {folderkeys::ConstructionInfo, folderkeys::TypeIndexC};
    if (standardKind.startsWith(QLatin1String("sekkei")))
        return {folderkeys::DesignInfo, folderkeys::TypeIndexD};
    return {};
}

const QString& forbiddenFolderCharacters()
{
    static const QString chars = QStringLiteral("\\/:,;*?\"<>|");
    return chars;
}

namespace {

// "フォルダ名に使用禁止の文字(\ / : ...)が"
QString forbiddenCharactersLead()
{
    QStringList listed;
    for (QChar c : forbiddenFolderCharacters())
        listed << QString(c);
    return QStringLiteral("フォルダ名に使用禁止の文字(") + listed.join(QLatin1Char(' ')) + QStringLiteral(")が");
}

} // namespace

QString forbiddenFolderNameMessage()
{
    return forbiddenCharactersLead() + QLatin1Char('\r') + QStringLiteral("使用されていた為、'@' に変換して続けます。");
}

QString forbiddenFolderNameRefusal(const QString& name)
{
    return forbiddenCharactersLead() + QLatin1Char('\r') + QStringLiteral("使用されているため、フォルダを作成できません：")
        + name;
}

QString forbiddenFolderNameTitle()
{
    return QStringLiteral("フォルダ名の変更のエラー");
}

FolderList::~FolderList() = default;

// The node is detached: it has no parent and no root until Add or appendChild puts it into a tree.
std::unique_ptr<FolderList> FolderList::newFolder(const QString& key, const QString& folderType)
{
    auto node = std::make_unique<FolderList>();
    node->m_key = key;
    node->m_type = folderType;
    return node;
}

FolderList* FolderList::Root() const
{
    // A null m_root marks the root itself, so a node not yet attached is its own root.
    return m_root ? m_root : const_cast<FolderList*>(this);
}

AlbumStore* FolderList::store() const
{
    return Root()->m_store;
}

bool FolderList::suspendDatabase() const
{
    return Root()->m_suspendDb;
}

// The path ends below the root. Top-level folders have a null parent after Add, or the root as
// parent after MoveTree; an empty root key makes both give the same path. A folder "B" under
// top-level "A" gives "A\B".
QString FolderList::FullPath() const
{
    if (!m_parent || m_parent->m_key.isEmpty())
        return m_key;
    return m_parent->FullPath() + QLatin1Char('\\') + m_key;
}

// The whole subtree must follow, or descendants would go on asking the former root for the store.
// The root never points to itself, since null is its mark.
void FolderList::adoptRoot(FolderList* root)
{
    if (this == root)
        return;
    m_root = root;
    for (auto& c : m_children)
        c->adoptRoot(root);
}

FolderList* FolderList::appendChild(std::unique_ptr<FolderList> node, FolderList* parent)
{
    // The raw pointer stays valid after the move because only ownership changes hands, not the
    // node's address. Without a parent the node goes among this object's own children.
    FolderList* raw = node.get();
    raw->m_parent = parent;
    raw->adoptRoot(Root());
    (parent ? parent : this)->m_children.push_back(std::move(node));
    return raw;
}

// Ownership passes to the caller; dropping the result destroys the node and its whole subtree.
std::unique_ptr<FolderList> FolderList::takeChild(const FolderList* node)
{
    auto pos = std::find_if(m_children.begin(), m_children.end(),
                            [&](const auto& c) { return c.get() == node; });
    if (pos == m_children.end())
        return nullptr;
    std::unique_ptr<FolderList> taken = std::move(*pos);
    m_children.erase(pos);
    return taken;
}

// Changes the tree only and writes no row. Without a relative the node becomes a child of the
// object the call is made on, which is why Copy goes through Root().
FolderList* FolderList::Add(FolderList* relative, std::unique_ptr<FolderList> node)
{
    if (!node)
        node = std::make_unique<FolderList>();
    if (!relative) {
        FolderList* raw = appendChild(std::move(node), nullptr);
        raw->m_parent = nullptr;
        return raw;
    }
    return relative->appendChild(std::move(node), relative);
}

// Copies one folder without its children; an empty folderType keeps the type of the source. The
// row is inserted first, because it supplies the number and a failure must not leave a node
// without a row.
FolderList* FolderList::Copy(FolderList* relative, const FolderList* source, const QString& folderType)
{
    if (!source)
        return nullptr;
    auto made = newFolder(source->m_key, folderType.isEmpty() ? source->m_type : folderType);
    if (writesRows()) {
        const auto number = insertFolderRow(relative ? relative->databaseNumber() : -1, made->m_key, made->m_type);
        if (!number)
            return nullptr;
        made->m_number = *number;
    }
    if (!relative)
        return Root()->Add(nullptr, std::move(made));
    return relative->appendChild(std::move(made), relative);
}

std::optional<int> FolderList::insertFolderRow(int parentNo, const QString& name, const QString& folderType) const
{
    AlbumStore* db = store();
    if (!db)
        return std::nullopt;
    return db->AddFolderRow(parentNo, name, folderType);
}

// Records the structure of a subtree before copying starts. It stores pointers to the source
// nodes, so these must outlive the copying.
FolderShape FolderShape::of(const FolderList* node)
{
    FolderShape s{node, {}};
    for (const FolderList& c : *node)
        s.children.push_back(of(&c));
    return s;
}

// If a folder cannot be copied, its descendants are skipped too, but its siblings are still tried.
void FolderList::copyChildrenOf(FolderList* relative, const FolderShape& shape)
{
    for (const FolderShape& child : shape.children) {
        interaction().processEvents();
        if (FolderList* made = Copy(relative, child.node, folderkeys::TypeUser))
            copyChildrenOf(made, child);
    }
}

FolderList* FolderList::CopyTree(const FolderList* source)
{
    if (!source)
        return nullptr;
    // Taken before the first Copy because the source may be this folder or one of its ancestors.
    // Copying "A" with child "B" into itself gives "A\A\B" and ends there; walking the live tree
    // would meet the new copies again.
    const FolderShape shape = FolderShape::of(source);
    FolderList* copy = Copy(this, source, folderkeys::TypeUser);
    if (!copy)
        return nullptr;
    // The result of the descendants is not reported: a non-null return only means that the top
    // folder was copied.
    copyChildrenOf(copy, shape);
    return copy;
}

void FolderList::CopyChildTree(FolderList* relative, const FolderList* source)
{
    if (!relative || !source)
        return;
    copyChildrenOf(relative, FolderShape::of(source));
}

// A node counts as being in its own subtree.
bool FolderList::isInSubtreeOf(const FolderList* node) const
{
    for (const FolderList* n = this; n; n = n->m_parent)
        if (n == node)
            return true;
    return false;
}

FolderList* FolderList::MoveTree(FolderList* node)
{
    // Moving a folder into itself or below itself would cut the branch off from the root.
    if (!node || isInSubtreeOf(node))
        return nullptr;
    // Top-level folders added without a relative have no parent pointer; the root holds them.
    FolderList* oldParent = node->m_parent ? node->m_parent : Root();
    // Confirmed before any row is changed, so that taking the node out below cannot come back
    // empty.
    const bool isChild = std::any_of(oldParent->m_children.begin(), oldParent->m_children.end(),
                                     [&](const auto& c) { return c.get() == node; });
    if (!isChild)
        return nullptr;

    if (writesRows()) {
        AlbumStore* db = store();
        const auto rows = db->FolderRowsOf(oldParent->databaseNumber());
        if (!rows)
            return nullptr;
        // Closes the gap left among the old siblings: fixed folders get 0 and 1, user folders
        // count up from 2, and other types keep their order. Only changed rows are collected. If
        // user folders have 2, 3 and 4 and the one with 3 moves away, just the last is rewritten,
        // from 4 to 3.
        QList<QPair<int, int>> orders;
        int user = 2;
        for (const FolderRow& row : *rows) {
            if (row.FolderNo == node->m_number)
                continue;
            int order = row.POrder;
            if (row.FolderType == folderkeys::TypeUser)
                order = user++;
            else if (row.FolderType == folderkeys::TypeIndexC || row.FolderType == folderkeys::TypeIndexD)
                order = 0;
            else if (row.FolderType == folderkeys::TypeTemp)
                order = 1;
            if (order != row.POrder)
                orders.append({row.FolderNo, order});
        }
        // Last among the new siblings.
        const int newOrder = ChildsCount() + (oldParent == this ? 0 : 1);
        // Parent, order and sibling orders go to the store in one call, so they succeed or fail
        // together; on failure the nodes have not been touched.
        if (!db->MoveFolderRow(node->m_number, databaseNumber(), newOrder, orders))
            return nullptr;
    }

    std::unique_ptr<FolderList> taken = oldParent->takeChild(node);
    m_children.push_back(std::move(taken));
    node->m_parent = this;
    // Needed for the whole moved branch, since the receiving folder decides which root it belongs
    // to.
    node->adoptRoot(Root());
    return node;
}

// The path is looked up from this folder. Pointers to the removed node and its descendants are
// invalid after success.
bool FolderList::searchRemove(const QString& fullPath)
{
    FolderList* node = SearchFolder(fullPath);
    if (!node)
        return false;
    if (writesRows()) {
        // Folder numbers 0 and 1 are the fixed folders' rows.
        if (node->m_number <= 1 || !store()->RemoveFolderTree(node->m_number))
            return false;
    }
    FolderList* holder = node->m_parent ? node->m_parent : Root();
    return holder->takeChild(node) != nullptr;
}

// Empties the tree only; the rows in the database stay.
void FolderList::RemoveAll()
{
    m_children.clear();
}

FolderList* FolderList::SearchFolder(const QString& fullPath) const
{
    if (fullPath.trimmed().isEmpty())
        return nullptr;
    // Each part must match a key exactly, one level per part. This relies on keys without a
    // backslash, which loading ensures by replacing that character.
    return SearchFolderchild(fullPath.split(QLatin1Char('\\')), 0, this);
}

FolderList* FolderList::SearchFolderchild(const QStringList& parts, int index, const FolderList* node) const
{
    if (!node || index >= parts.size())
        return nullptr;
    FolderList* child = node->Item(parts.at(index));
    if (!child || index + 1 == parts.size())
        return child;
    return SearchFolderchild(parts, index + 1, child);
}

// Looks at direct children only and returns the first match, so a second child with the same key
// could not be reached by key or path.
FolderList* FolderList::Item(const QString& key) const
{
    for (const auto& c : m_children)
        if (c->m_key == key)
            return c.get();
    return nullptr;
}

FolderList* FolderList::Child(int position) const
{
    if (position < 1 || position > ChildsCount())
        return nullptr;
    return m_children[position - 1].get();
}

// The node itself is not counted: a folder with two children, one of which has a child, gives 3.
int FolderList::CountAllChildren(const FolderList* node) const
{
    if (!node)
        return 0;
    int n = 0;
    for (const auto& c : node->m_children) {
        interaction().processEvents();
        n += 1 + CountAllChildren(c.get());
    }
    return n;
}

// Searches depth first, each child before its own descendants, and does not test this node itself.
FolderList* FolderList::FindByNumber(int folderNumber) const
{
    for (const auto& c : m_children) {
        if (c->m_number == folderNumber)
            return c.get();
        if (FolderList* found = c->FindByNumber(folderNumber))
            return found;
    }
    return nullptr;
}

QString FolderList::FolderPathOf(int folderNumber) const
{
    const FolderList* node = FindByNumber(folderNumber);
    return node ? node->FullPath() : QString();
}

// Adds the missing fixed folders to the tree without writing rows; MiseiriFolAddDB does the same
// for the database.
void FolderList::ensureFixedFolders(const ManagementFolder& management)
{
    if (!management.key.isEmpty() && !IsExists(management.key)) {
        auto node = newFolder(management.key, management.type);
        FolderList* raw = Add(nullptr, std::move(node));
        // The management-information folder comes first.
        auto it = std::find_if(m_children.begin(), m_children.end(),
                               [&](const auto& c) { return c.get() == raw; });
        // Moves the newly appended last node to the front and keeps the order of the others: A, B,
        // M becomes M, A, B.
        std::rotate(m_children.begin(), it, it + 1);
    }
    if (!IsExists(folderkeys::Unsorted)) {
        FolderList* raw = Add(nullptr, newFolder(folderkeys::Unsorted, folderkeys::TypeTemp));
        // The number of the fixed row in the database, which also makes searchRemove refuse this
        // folder while rows are written.
        raw->m_number = 1;
    }
}

namespace {

// Reads the rows level by level into the tree. loadChildren and loadNode call each other down each
// branch; the first failure ends the whole load and is kept in result, while nodes added until
// then remain.
class TreeLoader {
public:
    // The total is raised to at least 1 because the progress calculation divides by it.
    TreeLoader(FolderList& root, AlbumStore& db, bool progress, int total)
        : m_root(root), m_db(db), m_progress(progress), m_total(std::max(total, 1)) {}

    bool loadChildren(FolderList* parentNode, int parentNo)
    {
        const auto rows = m_db.FolderRowsOf(parentNo);
        if (!rows)
            return fail(0, QStringLiteral("フォルダ情報を読み込めませんでした"));
        for (const FolderRow& row : *rows) {
            // The chain holds only the ancestors of the rows being read, so a number is refused
            // only when it appears below itself, where the recursion would never end.
            if (m_chain.contains(row.FolderNo))
                return fail(5, QStringLiteral("フォルダの親子関係が循環しています（FolderNo=%1）")
                                   .arg(row.FolderNo));
            if (!loadNode(parentNode, row))
                return false;
        }
        return true;
    }

    FolderLoadResult result;

private:
    // Returns false so that callers can record the error and leave in one statement.
    bool fail(int number, const QString& description)
    {
        result.ok = false;
        result.errorNumber = number;
        result.description = description;
        return false;
    }

    bool loadNode(FolderList* parentNode, const FolderRow& row)
    {
        auto node = FolderList::newFolder(row.FolderMei, row.FolderType);
        node->setFolNumber(row.FolderNo);
        ++m_count;
        // Reading fills the first half of a bar of 100: folder 10 of 40 gives 12, the fraction
        // being cut off.
        if (m_progress)
            interaction().progressUpdate(int(double(m_count) / m_total * 50));
        interaction().processEvents();

        QString name = row.FolderMei;
        bool repaired = false;
        // All forbidden characters are replaced before the user is told, so a folder gives one
        // message at most: "A/B:C" becomes "A@B@C".
        for (QChar c : forbiddenFolderCharacters()) {
            if (name.contains(c)) {
                name.replace(c, QLatin1Char('@'));
                repaired = true;
            }
        }
        if (repaired) {
            interaction().message(forbiddenFolderNameTitle(), forbiddenFolderNameMessage(),
                                  MessageIcon::Error);
            node->setKey(name);
            // The row gets the repaired name too, otherwise the same message would return at the
            // next load.
            m_db.FolHenkanDB(row.FolderNo, name);
        }

        FolderList* holder = parentNode ? parentNode : &m_root;
        // The folder loaded earlier is renamed and the new one keeps its name. Three rows named
        // "A" end as "A@1", "A@2" and "A". This must precede Add, while the lookup can find only
        // the earlier folder.
        if (FolderList* sibling = holder->Item(name)) {
            QString renamed;
            for (int n = 1;; ++n) {
                renamed = name + QStringLiteral("@%1").arg(n);
                if (!holder->IsExists(renamed))
                    break;
            }
            sibling->setKey(renamed);
            m_db.FolHenkanDB(sibling->FolNumber(), renamed);
        }

        FolderList* added = m_root.Add(parentNode, std::move(node));
        m_chain.insert(row.FolderNo);
        const bool ok = loadChildren(added, row.FolderNo);
        // Taken out again once the branch is done, so that the chain describes only the current
        // way down.
        m_chain.remove(row.FolderNo);
        return ok;
    }

    FolderList& m_root;
    AlbumStore& m_db;
    bool m_progress;
    int m_total;
    int m_count = 0;
    QSet<int> m_chain; // folder numbers on the way from the top to the node being read
};

} // namespace

// Appends to what the tree already holds and clears nothing; folders still present would be
// treated as siblings of the same name and renamed. A reload therefore needs RemoveAll first.
FolderLoadResult FolderList::LoadFromStore(const FolderLoadOptions& options)
{
    AlbumStore* db = store();
    if (!db)
        return {false, 0, QStringLiteral("アルバムデータベースが開かれていません")};
    if (options.showProgress)
        interaction().progressBegin(QString(), QStringLiteral("フォルダー情報を取得中です"), 100);
    // Runs before the rows are read, so that newly created fixed rows are loaded with the others.
    db->MiseiriFolAddDB(options.management.key, options.management.type);
    const int total = db->FolderRowCount().value_or(0) + 1;

    TreeLoader loader(*this, *db, options.showProgress, total);
    loader.loadChildren(nullptr, -1);

    // A failed load also gets here, since the loader reports through its result; the progress
    // display is closed in both cases.
    if (options.showProgress) {
        interaction().progressUpdate(50);
        interaction().progressEnd();
    }
    return loader.result;
}

SetFolder::SetFolder() = default;
SetFolder::~SetFolder() = default;

// Creates an empty list on first use, so the reference is always valid when returned.
// setPhotoPropertyList and FillDefaults replace the list and end the life of earlier references.
PropertyList& SetFolder::PhotoPropertyList()
{
    if (!m_list)
        m_list = std::make_unique<PropertyList>();
    return *m_list;
}

void SetFolder::setPhotoPropertyList(std::unique_ptr<PropertyList> list)
{
    m_list = std::move(list);
}

// Builds one entry per visible photo definition, with the key and caption copied and the level as
// value. For a standard album "工種" gets "2" and a key outside the table gets "0"; in a general
// album every entry gets "0".
void SetFolder::FillDefaults(const PropertyList& photoDefinitions, bool generalAlbum)
{
    auto list = std::make_unique<PropertyList>();
    // The photo title is left out for general albums only; otherwise it stays in and receives
    // level 5.
    const QStringList skipped = generalAlbum
        ? QStringList{QStringLiteral("印刷対象"), QStringLiteral("写真ファイル名"),
                      QStringLiteral("写真タイトル")}
        : QStringList{QStringLiteral("印刷対象"), QStringLiteral("電子納品対象"),
                      QStringLiteral("写真ファイル名"), QStringLiteral("写真ファイル日本語名")};
    static const QList<QPair<QString, QString>> levels = {
        {QStringLiteral("写真区分"), QStringLiteral("1")}, {QStringLiteral("工種"), QStringLiteral("2")},
        {QStringLiteral("種別"), QStringLiteral("3")}, {QStringLiteral("細別"), QStringLiteral("4")},
        {QStringLiteral("写真タイトル"), QStringLiteral("5")},
    };
    for (const Property& def : photoDefinitions) {
        if (!def.Visible() || skipped.contains(def.Key()))
            continue;
        QString level = QStringLiteral("0");
        if (!generalAlbum) {
            for (const auto& l : levels)
                if (l.first == def.Key())
                    level = l.second;
        }
        auto entry = std::make_unique<Property>();
        entry->setKey(def.Key());
        entry->setCaption(def.Caption());
        entry->setValue(level);
        list->Add(std::move(entry));
    }
    // The old list is replaced only now, so photoDefinitions may even be that list.
    m_list = std::move(list);
}

} // namespace zv
