#pragma once

#include <QDialog>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

namespace zv {
class Album;
}

namespace zv::ui {

// "フォルダの並び替え": the album's folders (without the unsorted box and the
// management-information folders) as a tree whose nodes move up and down
// among their siblings. Every move rewrites the order of the siblings' rows
// at once; closing after a move reads the folder tree again.
class FolderOrderDialog : public QDialog {
    Q_OBJECT
public:
    explicit FolderOrderDialog(Album& album, QWidget* parent = nullptr);
    ~FolderOrderDialog() override;

    // Moves the node of that folder before its previous sibling (-1) or after
    // its next one (+1); false at the ends or when the rows cannot be written.
    bool moveFolder(const QString& fullPath, int direction);
    // Selects the node of that folder.
    void selectFolder(const QString& fullPath);
    // The folder full paths of the children of `parentPath` (empty: top level) as shown.
    QStringList childPaths(const QString& parentPath) const;
    // Whether an order was changed.
    bool changed() const { return m_changed; }
    QTreeWidget* tree() const { return m_tree; }

protected:
    void done(int result) override;

private:
    void fill();
    QTreeWidgetItem* itemOf(const QString& fullPath) const;
    void moveSelected(int direction);

    Album& m_album;
    QTreeWidget* m_tree = nullptr;
    bool m_changed = false;
};

} // namespace zv::ui
