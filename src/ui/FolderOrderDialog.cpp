/*
 * Moves the folders of an album up and down among their siblings. fill() copies the folder list
 * into a tree once, and moveFolder() then works on that tree and passes each new order to
 * FolderOperations at once, so closing the window does not undo earlier moves. The album is told
 * to reload its folders only in done(), after at least one successful move. Until then the tree,
 * not the album's list, is what the methods read.
 */
#include "ui/FolderOrderDialog.h"

#include "editing/FolderOperations.h"
#include "model/Album.h"
#include "model/FolderList.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace zv::ui {

namespace {
// The full path identifies an item, since the shown key need not be unique across parents; the
// number is what is passed on when the order is written.
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kNumberRole = Qt::UserRole + 2;
}

FolderOrderDialog::FolderOrderDialog(Album& album, QWidget* parent) : QDialog(parent), m_album(album)
{
    setObjectName(QStringLiteral("FolderOrderDialog"));
    setWindowTitle(QStringLiteral("フォルダの並び替え"));
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    auto* up = new QPushButton(QStringLiteral("↑"), this);
    auto* down = new QPushButton(QStringLiteral("↓"), this);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    up->setObjectName(QStringLiteral("cmdUp"));
    down->setObjectName(QStringLiteral("cmdDown"));
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelected(+1); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(up);
    buttons->addWidget(down);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
    resize(420, 480);
    fill();
}

FolderOrderDialog::~FolderOrderDialog() = default;

void FolderOrderDialog::fill()
{
    m_tree->clear();
    // A std::function, because the lambda calls itself for the subfolders.
    std::function<void(QTreeWidgetItem*, const FolderList&)> add = [&](QTreeWidgetItem* parent,
                                                                       const FolderList& folder) {
        const QString path = folder.FullPath();
        // Returning here skips the folder with everything below it. Such folders cannot be moved,
        // and their numbers are missing from the list given to writeSiblingOrder().
        if (path == folderkeys::Unsorted || path.contains(QStringLiteral("管理情報")))
            return;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, folder.key());
        item->setData(0, kPathRole, path);
        item->setData(0, kNumberRole, folder.FolNumber());
        for (const FolderList& child : folder)
            add(item, child);
    };
    for (const FolderList& root : m_album.FolderList())
        add(nullptr, root);
}

QTreeWidgetItem* FolderOrderDialog::itemOf(const QString& fullPath) const
{
    // The wildcard with the recursive flag returns the items of all levels, which are then
    // compared by path.
    const auto found = m_tree->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
    for (QTreeWidgetItem* item : found)
        if (item->data(0, kPathRole).toString() == fullPath)
            return item;
    return nullptr;
}

void FolderOrderDialog::selectFolder(const QString& fullPath)
{
    if (QTreeWidgetItem* item = itemOf(fullPath))
        m_tree->setCurrentItem(item);
}

QStringList FolderOrderDialog::childPaths(const QString& parentPath) const
{
    QStringList paths;
    // An empty path stands for the top level; an unknown one gives an empty list. The order is
    // that of the tree, including moves already made.
    if (parentPath.isEmpty()) {
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
            paths << m_tree->topLevelItem(i)->data(0, kPathRole).toString();
    } else if (QTreeWidgetItem* parent = itemOf(parentPath)) {
        for (int i = 0; i < parent->childCount(); ++i)
            paths << parent->child(i)->data(0, kPathRole).toString();
    }
    return paths;
}

bool FolderOrderDialog::moveFolder(const QString& fullPath, int direction)
{
    QTreeWidgetItem* item = itemOf(fullPath);
    if (!item)
        return false;
    // A null parent means a top-level folder, which the tree widget handles through separate
    // calls; hence the two branches throughout.
    QTreeWidgetItem* parent = item->parent();
    const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
    const int from = parent ? parent->indexOfChild(item) : m_tree->indexOfTopLevelItem(item);
    const int to = from + direction;
    // The first folder cannot go up nor the last one down: with 3 siblings, 0 - 1 = -1 and 2 + 1 =
    // 3 are both refused.
    if (to < 0 || to >= count)
        return false;

    // An item loses its expanded state when it is taken out of the tree, so it is read before and
    // set again after the insertion.
    const bool wasExpanded = item->isExpanded();
    QTreeWidgetItem* taken = parent ? parent->takeChild(from) : m_tree->takeTopLevelItem(from);
    // The target index counts the siblings without the taken item: moving A down in A, B, C leaves
    // B, C, and inserting at 1 gives B, A, C.
    if (parent)
        parent->insertChild(to, taken);
    else
        m_tree->insertTopLevelItem(to, taken);
    taken->setExpanded(wasExpanded);
    m_tree->setCurrentItem(taken);

    // Collects the numbers of all siblings in their new order: if A, B, C carry 1, 2, 3 and C
    // moves up, the list is 1, 3, 2.
    QList<int> numbers;
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* sibling = parent ? parent->child(i) : m_tree->topLevelItem(i);
        numbers << sibling->data(0, kNumberRole).toInt();
    }
    FolderOperations ops(m_album);
    // The second argument tells whether the siblings are top-level folders.
    if (!ops.writeSiblingOrder(numbers, parent == nullptr)) {
        // The rows were rolled back: so is the view.
        taken = parent ? parent->takeChild(to) : m_tree->takeTopLevelItem(to);
        if (parent)
            parent->insertChild(from, taken);
        else
            m_tree->insertTopLevelItem(from, taken);
        m_tree->setCurrentItem(taken);
        return false;
    }
    // Set only after a successful write, so refused or failed moves cause no reload.
    m_changed = true;
    return true;
}

void FolderOrderDialog::moveSelected(int direction)
{
    if (QTreeWidgetItem* item = m_tree->currentItem())
        moveFolder(item->data(0, kPathRole).toString(), direction);
}

void FolderOrderDialog::done(int result)
{
    // Both accept() and reject() come through here, so the reload happens however the window is
    // closed, and before exec() returns to the caller.
    if (m_changed) {
        FolderOperations ops(m_album);
        ops.reloadFolders();
    }
    QDialog::done(result);
}

} // namespace zv::ui
