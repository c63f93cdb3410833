#pragma once

#include "model/PhotoList.h"
#include "ui/AlbumPane.h"
#include "ui/PaneCommands.h"
#include "ui/PaneHelpers.h"

#include <QFrame>
#include <QHash>
#include <QPoint>
#include <QStandardItemModel>
#include <QStringList>
#include <QTreeView>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMimeData;
class QToolBar;

namespace zv {
class FolderList;
class FolderOperations;
}

namespace zv::ui {

class SortPhotoFolderCtl;

// Roles of the tree's items.
namespace folderrole {
constexpr int Path = Qt::UserRole + 1;  // the node key: the folder's full path
constexpr int Count = Qt::UserRole + 2; // photos of the folder and below (0: none shown)
constexpr int Kind = Qt::UserRole + 3;  // the folder type
}

// The tree view of the pane: starts its own drags, hands drops, the Del key,
// node text edits and the pop-up menu to the pane.
class FolderTreeView : public QTreeView {
public:
    explicit FolderTreeView(SortPhotoFolderCtl& pane, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    SortPhotoFolderCtl& m_pane;
    bool m_pressed = false;
    QPoint m_pressPos;
    QString m_pressPath; // the node the button went down on: the one a drag takes
};

// The classification tree ("仕分け箱"): the album's folders as a tree with
// their photo counts. Folders are made, renamed, deleted, copied, moved and
// ordered here; photos and files dropped on a folder enter it.
class SortPhotoFolderCtl : public QFrame, public AlbumPane, public PhotoListObserver {
    Q_OBJECT
public:
    explicit SortPhotoFolderCtl(QWidget* parent = nullptr);
    ~SortPhotoFolderCtl() override;

    static QString caption();
    // The commands the pane reports.
    static const QStringList& paneCommands();

    // ---- AlbumPane ----
    PaneId paneId() const override { return PaneId::SortPhotoFolder; }
    QWidget* widget() override { return this; }
    void setEvents(PaneEvents* events) override;
    void doCommand(const QString& command) override;
    bool isCommandEnabled(const QString& command) const override { return m_commands.isEnabled(command); }
    void setPhotoListManager(PhotoListManager* manager) override { m_manager = manager; }
    void setActionMode(const QString& mode) override { m_mode = mode; }
    void setPaneEnabled(bool enabled) override;
    bool paneEnabled() const override { return m_paneEnabled; }
    void bind(const PaneBinding& binding) override;
    QString currentFolder() const override { return m_current; }
    QString currentPhoto() const override { return QString(); }
    QString statusText() const override { return m_status; }
    void changeCurrentFolder(const QString& folderKey) override;
    // Recounts and redraws.
    void refreshView(bool keepSort = false) override;
    bool getFileCount() const override { return m_countOn; }
    void setGetFileCount(bool on) override;
    void setSubject(const QString& subject) override { m_subject = subject; }
    bool startFolderNew(const QStringList& names) override;

    // ---- PhotoListObserver ----
    void folderKeyChanged(const QString& folderKey) override;
    void appendPhoto(const QString& photoKey, const QString& folderKey) override;
    void removePhoto(const QString& photoKey, const QString& folderKey) override;

    // ---- the tree ----
    FolderTreeView* view() const { return m_view; }
    QStandardItemModel* model() const { return m_model; }
    // Keys of the nodes shown, depth first (placeholders left out).
    QStringList nodeKeys() const;
    QStandardItem* nodeOf(const QString& fullPath) const;
    // The count text drawn after a node's text: " (n)" or empty.
    QString countText(const QString& fullPath) const;
    const QString& masterName() const { return m_masterName; }
    QString masterComboText() const;
    // The folder of a node key.
    FolderList* getFolderList(const QString& fullPath) const;
    // Rebuilds the tree from the album's folder list.
    void rebuild();
    // Expands a node lazily (its placeholder becomes its sub-folders).
    void expandLazily(QStandardItem* item);
    // A click on the node of that key (empty: empty space).
    void clickNode(const QString& fullPath);
    // Ends the edit of a node's text; false when refused (the edit reopens).
    bool commitRename(const QString& fullPath, const QString& newName);
    QMenu* popupMenu() const { return m_menu; }

    // ---- folder commands (also run by doCommand) ----
    // The top-level folders of a new album; the number made.
    int StartFolderNew(const QStringList& names);
    FolderList* Import_FolderNew(const QString& path);

    // ---- drag and drop ----
    // The drag data of a node: "@a," + its full path.
    QMimeData* dragMimeData(const QString& fullPath) const;
    // What a drag over the node (empty: empty space) may do.
    Qt::DropAction dropActionFor(const QMimeData* mime, const QString& targetPath) const;
    // Drops the data onto the node (empty: empty space); false when ignored.
    bool dropData(const QMimeData* mime, const QString& targetPath);

    // ---- collaborators ----
    // The folder browser of the directory import; empty text: cancelled.
    using DirectoryChooser = std::function<QString(QWidget* parent, const QString& title)>;
    void setDirectoryChooser(DirectoryChooser chooser) { m_chooseDirectory = std::move(chooser); }
    // The files of "EditPhotoInportFile" (none: cancelled).
    using FileChooser = std::function<QStringList(QWidget* parent, const QString& title, const QString& folder,
                                                  const QStringList& filters)>;
    void setFileChooser(FileChooser chooser) { m_chooseFiles = std::move(chooser); }
    // How a drag out of the tree runs (default: the system's drag and drop).
    void setDragRunner(DragRunner runner) { m_drag = std::move(runner); }
    // Runs a folder-level command of another feature (check, print, delivery
    // output, mail, search, blackboard sorting, breakdown reading) with the
    // current folder's path. A command without a handler stays unavailable.
    using FolderCommand = std::function<void(const QString& folderPath)>;
    void setCommandHandler(const QString& command, FolderCommand handler);
    // Opens the management information editor; none: the management folders
    // do nothing when clicked.
    void setManagementEditor(std::function<bool()> editor) { m_managementEditor = std::move(editor); }
    // The folder order dialog; by default FolderOrderDialog. Returns whether
    // an order changed.
    void setOrderDialog(std::function<bool(QWidget*)> dialog) { m_orderDialog = std::move(dialog); }

    // Recomputes availability and reports changes.
    void updateCommands(bool withCurrent = true);

    // Called by the view.
    void viewFocusChanged(bool in);
    void viewContextMenu(const QString& fullPath, const QPoint& globalPos);
    void viewStartDrag(const QString& fullPath);
    void viewDeleteKey();
    void setDropHighlight(const QString& fullPath);
    bool dropInProgress() const { return m_dropping; }

private:
    void buildWidgets();
    void buildMenu();
    void clearAlbum();
    PhotoList* photoList() const;
    FolderOperations& ops();
    bool generalAlbum() const;
    QStandardItem* appendNode(QStandardItem* parent, FolderList& folder, bool atTop, bool recurse);
    QStandardItem* findNode(QStandardItem* parent, const QString& fullPath) const;
    void setCurrentNode(const QString& fullPath, bool raise);
    // The tree was built anew from the album's folders: nobody may keep a node.
    void treeRebuilt();
    void reportStatus(const QString& text);
    void renameNodes(const QString& oldPath, const QString& newPath);
    void recount();
    void redraw();
    bool holdsPhotos(const QString& path) const;
    bool hasHandler(const QString& command) const { return m_handlers.contains(command); }

    void commandImportFiles();
    void commandImportDirectory();
    void commandPhotoPaste();
    void commandExpand();
    void commandFolderNew();
    void commandFolderCopy();
    void commandFolderPaste();
    void commandDelete();
    void commandRename();
    void commandFolderOrder();

    PaneEvents* m_events = nullptr;
    PhotoListManager* m_manager = nullptr;
    Album* m_album = nullptr;
    PhotoList* m_observed = nullptr;
    std::unique_ptr<FolderOperations> m_ops;
    QString m_mode;
    QString m_subject;
    QString m_masterFolder;
    QString m_masterName;
    QString m_status;
    QString m_current;
    QString m_lastClicked;
    QString m_highlight;
    bool m_paneEnabled = false;
    bool m_countOn = false;
    bool m_countSuspended = false;
    bool m_dropping = false;
    bool m_focusLost = false;
    PaneCommands m_commands;
    QHash<QString, FolderCommand> m_handlers;

    QLabel* m_caption = nullptr;
    QComboBox* m_masterCombo = nullptr;
    QToolBar* m_toolBar = nullptr;
    FolderTreeView* m_view = nullptr;
    QStandardItemModel* m_model = nullptr;
    QMenu* m_menu = nullptr;
    DirectoryChooser m_chooseDirectory;
    FileChooser m_chooseFiles;
    std::function<bool()> m_managementEditor;
    std::function<bool(QWidget*)> m_orderDialog;
    DragRunner m_drag;
};

} // namespace zv::ui
