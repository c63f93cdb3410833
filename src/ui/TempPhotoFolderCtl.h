#pragma once

#include "model/PhotoList.h"
#include "ui/AlbumPane.h"
#include "ui/PaneCommands.h"
#include "ui/PaneHelpers.h"

#include <QFrame>
#include <QHash>
#include <QListView>
#include <QPoint>
#include <QStringList>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QToolBar;

namespace zv::ui {

class TempPhotoFolderCtl;
class UnsortedPhotoModel;

// The icon list of the unsorted box. It starts its own drags (left or right
// button), so the list view's built-in drag never runs, and hands drops,
// the Del key and the pop-up menu to the pane.
class PhotoIconView : public QListView {
public:
    explicit PhotoIconView(TempPhotoFolderCtl& pane, QWidget* parent = nullptr);

    // The drag mark of the list: set when a button goes down on an item,
    // "started" while this list's own drag runs.
    enum class DragMark { None, GetSet, Started };
    DragMark dragMark() const { return m_mark; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TempPhotoFolderCtl& m_pane;
    DragMark m_mark = DragMark::None;
    QPoint m_pressPos;
};

// The unsorted box ("未整理箱"): the album's photos that are not yet
// classified, as stamps with their titles. Photos arrive by import, by drops
// of files and of photos from the other panes, and by paste; they leave by
// drag into the tree or the list, and by delete.
class TempPhotoFolderCtl : public QFrame, public AlbumPane, public PhotoListObserver {
    Q_OBJECT
public:
    explicit TempPhotoFolderCtl(QWidget* parent = nullptr);
    ~TempPhotoFolderCtl() override;

    // The commands the pane reports, in menu order.
    static const QStringList& paneCommands();
    // The caption of the header strip and the list's tool tip.
    static QString caption();
    static QString listToolTip();

    // ---- AlbumPane ----
    PaneId paneId() const override { return PaneId::TempPhotoFolder; }
    QWidget* widget() override { return this; }
    void setEvents(PaneEvents* events) override;
    void doCommand(const QString& command) override;
    bool isCommandEnabled(const QString& command) const override { return m_commands.isEnabled(command); }
    void setPhotoListManager(PhotoListManager* manager) override { m_manager = manager; }
    void setActionMode(const QString& mode) override { m_mode = mode; }
    void setPaneEnabled(bool enabled) override;
    bool paneEnabled() const override { return m_paneEnabled; }
    void bind(const PaneBinding& binding) override;
    QString currentFolder() const override;
    QString currentPhoto() const override;
    QString statusText() const override { return QString(); }
    void refreshView(bool keepSort = false) override;

    const QString& actionMode() const { return m_mode; }
    PhotoListManager* photoListManager() const { return m_manager; }

    // ---- PhotoListObserver ----
    void folderKeyChanged(const QString& folderKey) override;
    void appendPhoto(const QString& photoKey, const QString& folderKey) override;
    void removePhoto(const QString& photoKey, const QString& folderKey) override;

    // ---- view ----
    PhotoIconView* view() const { return m_view; }
    UnsortedPhotoModel* model() const { return m_model; }
    // Keys shown, in view order; keys of the selected items, in view order.
    QStringList shownKeys() const;
    QStringList selectedKeys() const;
    // Selects exactly those items; the first becomes current. Availability
    // follows, as after a click.
    void selectKeys(const QStringList& keys);
    // Deselects everything and leaves no item current (availability follows).
    void clearCurrent();
    QMenu* popupMenu() const { return m_menu; }
    QAction* commandAction(const QString& command) const;
    QAction* toolAction() const { return m_toolAction; }

    // ---- drag and drop ----
    // The data of a drag out of the box: "@," + key of every selected item.
    QMimeData* dragMimeData() const;
    // What a drag over the list may do: IgnoreAction (no effect),
    // MoveAction (photos of other folders) or CopyAction (image files).
    Qt::DropAction dropActionFor(const QMimeData* mime, bool fromThisList = false) const;
    // Drops the data into the box; false when nothing was done.
    bool dropData(const QMimeData* mime);

    // ---- collaborators ----
    // The file dialog of the import: returns the chosen files (none: cancelled).
    using FileChooser = std::function<QStringList(QWidget* parent, const QString& title, const QString& folder,
                                                  const QStringList& filters)>;
    void setFileChooser(FileChooser chooser) { m_chooseFiles = std::move(chooser); }
    // The export of one photo to the clipboard (path, title); by default the
    // image goes to the system clipboard as it is.
    using ClipboardExporter = std::function<bool(const QString& photoPath, const QString& title)>;
    void setClipboardExporter(ClipboardExporter exporter) { m_exportToClipboard = std::move(exporter); }

    // Recomputes the availability of the commands and reports every change.
    // `withCurrent` false: as without a current item (the pane lost the focus).
    void updateCommands(bool withCurrent = true);
    // How a drag out of the box runs (default: the system's drag and drop).
    void setDragRunner(DragRunner runner) { m_drag = std::move(runner); }

    // Called by the view.
    void viewPressedOnEmptySpace();
    void viewItemClicked();
    void viewStartDrag();
    void viewDragEnded();
    void viewContextMenu(const QPoint& globalPos);
    void viewFocusChanged(bool in);

private:
    void buildWidgets();
    void buildMenu();
    void clearAlbum();
    bool generalAlbum() const;
    PhotoList* photoList() const;
    bool hasCurrentItem() const;

    void commandImport();
    void commandCopy();
    void commandPaste();
    void commandExportClipboard();
    void commandDelete();

    PaneEvents* m_events = nullptr;
    PhotoListManager* m_manager = nullptr;
    Album* m_album = nullptr;
    PhotoList* m_observed = nullptr;
    QString m_mode;
    bool m_paneEnabled = false;
    bool m_busy = false; // the pane itself is changing photos
    bool m_focusLost = false;
    PaneCommands m_commands;

    QLabel* m_caption = nullptr;
    QToolBar* m_toolBar = nullptr;
    QAction* m_toolAction = nullptr;
    PhotoIconView* m_view = nullptr;
    UnsortedPhotoModel* m_model = nullptr;
    QMenu* m_menu = nullptr;
    FileChooser m_chooseFiles;
    ClipboardExporter m_exportToClipboard;
    DragRunner m_drag;
};

} // namespace zv::ui
