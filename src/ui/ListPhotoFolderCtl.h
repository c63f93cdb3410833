#pragma once

#include "model/PhotoList.h"
#include "editing/PhotoGridModel.h"
#include "ui/AlbumPane.h"
#include "ui/PaneCommands.h"
#include "ui/PaneHelpers.h"
#include "ui/PhotoGridItemModel.h"

#include <QFrame>
#include <QHash>
#include <QListView>
#include <QPoint>
#include <QStringList>
#include <QTableView>

#include <functional>

class QAbstractItemView;
class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFont;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QSplitter;
class QStackedWidget;
class QToolBar;

namespace zv {
class FolderList;
}

namespace zv::ui {

class ListPhotoFolderCtl;
class PhotoGridThumbModel;
class PhotoPopupWindow;

// The table view of the photo list: keys (Del, Ctrl+C/X/V, F2), the fill
// handle at the lower right corner of the active cell, photo drags out of
// the marker column or a selected cell, drops from the other panes and the
// file manager, double clicks and the pop-up menu go to the pane.
class PhotoGridView : public QTableView {
public:
    explicit PhotoGridView(ListPhotoFolderCtl& pane, QWidget* parent = nullptr);

    // True when the point lies on the fill handle of the active cell.
    bool onFillHandle(const QPoint& pos) const;
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // Ends a running cell edit, committing its text.
    void commitEdit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    ListPhotoFolderCtl& m_pane;
    bool m_filling = false;
    bool m_dragArmed = false;
    QPoint m_pressPos;
};

// The thumbnail view of the photo list.
class PhotoThumbView : public QListView {
public:
    explicit PhotoThumbView(ListPhotoFolderCtl& pane, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    ListPhotoFolderCtl& m_pane;
    bool m_dragArmed = false;
    QPoint m_pressPos;
};

// The photo list pane ("写真一覧"): the photos of the classification folder
// current in the tree, after its subfolders, as a table of items edited in
// place or as thumbnails; the place where photos are put in order, copied,
// cut and inserted, deleted, exported and dropped in.
class ListPhotoFolderCtl : public QFrame, public AlbumPane, public PhotoListObserver {
    Q_OBJECT
public:
    explicit ListPhotoFolderCtl(QWidget* parent = nullptr);
    ~ListPhotoFolderCtl() override;

    static QString caption() { return QStringLiteral("写真一覧"); }
    // The commands whose availability the pane reports.
    static const QStringList& paneCommands();

    // ---- AlbumPane ----
    PaneId paneId() const override { return PaneId::ListPhotoFolder; }
    QWidget* widget() override { return this; }
    void setEvents(PaneEvents* events) override;
    void doCommand(const QString& command) override;
    bool isCommandEnabled(const QString& command) const override { return m_commands.isEnabled(command); }
    void setPhotoListManager(PhotoListManager* manager) override { m_manager = manager; }
    void setActionMode(const QString& mode) override;
    void setPaneEnabled(bool enabled) override;
    bool paneEnabled() const override { return m_paneEnabled; }
    void bind(const PaneBinding& binding) override;
    QString currentFolder() const override { return m_grid.currentFolderKey(); }
    QString currentPhoto() const override;
    QString statusText() const override { return m_status; }
    void changeCurrentFolder(const QString& folderKey) override;
    void changeCurrentPhoto(const QString& photoKey) override;
    void refreshView(bool keepSize = false) override;
    void refreshHeader() override;
    void commitPendingEdit() override;
    bool selectedForSort() override;
    void resetSortColumn() override { m_grid.setSortColumn(0); }
    void activePhotoAttr(const QString& itemName, const QString& photoKey, bool openWindow) override;
    void setSubject(const QString& subject) override { m_subject = subject; }
    void folderTreeRebuilt() override;

    // ---- PhotoListObserver ----
    void appendPhoto(const QString& photoKey, const QString& folderKey) override;
    void removePhoto(const QString& photoKey, const QString& folderKey) override;

    // ---- state ----
    // The current node: the folder shown (nullptr: none).
    void setCurrentNode(FolderList* node);
    FolderList* currentNode() const { return m_grid.currentFolder(); }
    PhotoGridModel& grid() { return m_grid; }
    PhotoGridItemModel* itemModel() const { return m_model; }
    PhotoGridThumbModel* thumbModel() const { return m_thumbModel; }
    PhotoGridView* tableView() const { return m_table; }
    PhotoThumbView* thumbView() const { return m_thumbs; }
    bool isTableView() const { return m_tableShown; }
    QMenu* popupMenu() const { return m_menu; }
    QLineEdit* moveAmountBox() const { return m_moveAmount; }
    QLabel* sampleLabel(int i) const { return m_sample[i]; }

    // Selection of the table: blocks, rows (sorted, without repetition), the
    // photo keys of the selected rows (in row order).
    QList<GridBlock> selectedBlocks() const;
    QList<int> selectedRows() const;
    QStringList selectedPhotoKeys() const;
    void selectBlock(const GridBlock& block);
    void selectRows(const QList<int>& rows);
    // The active cell.
    void setActiveCell(int row, int column);
    int activeRow() const;
    int activeColumn() const;

    // Application-wide mode of the pop-up clipboard: 0 none, 1 after a copy,
    // 2 after a cut chosen in the pop-up menu.
    static int popupClipboardMode();
    static void setPopupClipboardMode(int mode);
    const QList<int>& cutRows() const { return m_cutRows; }
    int insertionRow() const { return m_insertionRow; }
    void setInsertionRow(int row) { m_insertionRow = row; }

    // ---- cell operations (table view) ----
    void copyCells();
    void pasteCells();
    void clearSelectedCells();
    // Auto fill from the active cell down to `lastRow`; `increment`: Ctrl held.
    void autoFillTo(int lastRow, int lastColumn, bool increment);
    void commandAddDigest();
    // The modal "入力エディタ" window on a cell; its text is committed when it closes.
    void openInputEditor(int row, int column);
    // Text of the file-properties window of a photo (one line per fact).
    static QString filePropertiesText(const Photo& photo);

    // ---- photo operations ----
    void movePhotos(bool up);
    void commandPhotoCopy(bool fromPopup = false);
    void commandPhotoCut(bool fromPopup = false);
    void commandPhotoPaste();
    void commandPhotoCutInsert();
    void commandDelete();
    void commandImport();
    void commandExifDate();
    void commandExportDisk();
    // The drag data of the selected photos ("@," + key each); nullptr when
    // no photo is selected.
    QMimeData* dragMimeData() const;
    // What a drag over that row may do: IgnoreAction, CopyAction or MoveAction.
    Qt::DropAction dropActionFor(const QMimeData* mime, int row) const;
    // Drops onto a row of the table (-1: outside the rows); false when nothing was done.
    bool dropData(const QMimeData* mime, int row);
    // The folder a drop onto that row goes to.
    FolderList* dropTarget(int row) const;

    // ---- collaborators (dialogs and the windows of other parts) ----
    using FileChooser = std::function<QStringList(QWidget* parent, const QString& title, const QString& folder,
                                                  const QStringList& filters)>;
    void setFileChooser(FileChooser chooser) { m_chooseFiles = std::move(chooser); }
    // Save dialog of one photo: the chosen path, empty when cancelled.
    using SaveChooser = std::function<QString(QWidget* parent, const QString& title, const QString& proposed,
                                              const QString& filter)>;
    void setSaveChooser(SaveChooser chooser) { m_chooseSave = std::move(chooser); }
    // Folder browser: the chosen folder, empty when cancelled.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& title)>;
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }
    // The photo information window on a photo and item; true when not cancelled
    // (then `dirtyTemplate` tells whether the item definitions changed).
    using PhotoWindow = std::function<bool(Photo& photo, const QString& itemKey, const QString& imagePath,
                                           bool* dirtyTemplate)>;
    void setPhotoWindow(PhotoWindow window) { m_photoWindow = std::move(window); }
    // Other windows reached from the pane: sort ("並び替え"), print, delivery
    // output and mail of the selected photos, the bulk selection, image editing.
    using SortRunner = std::function<void(Album& album, const FolderList& folder, const QString& itemKey, bool ascending)>;
    void setSortRunner(SortRunner runner) { m_sort = std::move(runner); }
    using PhotoKeysAction = std::function<void(const QStringList& photoKeys)>;
    void setPrintAction(PhotoKeysAction action) { m_print = std::move(action); }
    void setExportXmlAction(PhotoKeysAction action) { m_exportXml = std::move(action); }
    void setMailAction(PhotoKeysAction action) { m_mail = std::move(action); }
    void setSelCheckAction(std::function<void()> action) { m_selCheck = std::move(action); }
    void setImageEditAction(std::function<bool(Photo& photo)> action) { m_imageEdit = std::move(action); }
    void setClipboardExporter(std::function<bool(const QString& path, const QString& title)> exporter)
    {
        m_exportToClipboard = std::move(exporter);
    }
    // The file properties window (the text of filePropertiesText).
    void setPropertiesWindow(std::function<void(const QString& text)> window) { m_properties = std::move(window); }
    // How a drag out of the list runs (default: the system's drag and drop).
    void setDragRunner(DragRunner runner) { m_drag = std::move(runner); }
    // The font of the table and the thumbnail list ("文字設定").
    void setListFont(const QFont& font);

    // ---- floating photo window ----
    // While "PhotoZoom" is "1" and the table is shown, the photo of the
    // active row is shown in the floating photo window (closed on a row
    // without a photo).
    void popUpPhoto();
    void closePhotoWindow();
    PhotoPopupWindow* photoWindow() const { return m_popup; }

    // The column widths file (default: "CSprWth.ini" of the user data folder).
    void setWidthsFile(const QString& path) { m_widthsFile = path; }
    void saveWidths();

    // Recomputes the availability of the commands and reports the changes.
    void updateCommands();
    // Opens the photo information window for the photo (the selected one when none).
    void Command_EditPhotoProperty(Photo* photo, const QString& itemKey);
    // The application-wide sort selection: file names of the photos to sort.
    static QStringList& sortSelection();
    // Sorts by the active column after asking.
    void sortByActiveColumn(bool ascending);
    // The key of the photo after/before the given one in the view ("next"/"prev").
    QString GetNextKey(const QString& photoKey, const QString& direction) const;

    // ---- called by the views ----
    void viewActivated(int row, int column);
    void viewDoubleClicked(int row, int column);
    void viewContextMenu(const QPoint& globalPos, int row, int column);
    void viewKeyPressed();
    void viewFocused();
    void viewStartDrag();
    void viewDragEnter(QDragEnterEvent* event);
    void viewDragMove(QAbstractItemView& view, QDragMoveEvent* event);
    void viewDrop(QAbstractItemView& view, QDropEvent* event);

private:
    void buildWidgets();
    void buildMenu();
    void layoutColumns();
    void applyWidths();
    void showTable(bool table);
    void runPopupCommand(const QString& command);
    QAction* popupAction(const QString& command) const;
    void updateSample(int column);
    bool hasSelection() const;
    bool selectionHasPhoto() const;
    QList<Photo*> selectedPhotos() const;
    PhotoList* photoList() const;
    int moveAmount();
    void changed(const QString& folderKey);

    PaneEvents* m_events = nullptr;
    PhotoListManager* m_manager = nullptr;
    Album* m_album = nullptr;
    PhotoList* m_observed = nullptr;
    QString m_mode;
    QString m_subject;
    QString m_status;
    bool m_paneEnabled = false;
    bool m_tableShown = true;
    bool m_moving = false;
    int m_rememberedRow = 0;
    QList<int> m_cutRows;
    QStringList m_cutKeys;
    int m_insertionRow = -1;
    QString m_lastAmount = QStringLiteral("1");
    PaneCommands m_commands;
    QString m_widthsFile;

    PhotoGridModel m_grid;
    PhotoGridItemModel* m_model = nullptr;
    PhotoGridThumbModel* m_thumbModel = nullptr;
    QLabel* m_caption = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLineEdit* m_moveAmount = nullptr;
    QStackedWidget* m_stack = nullptr;
    QSplitter* m_tablePage = nullptr;
    PhotoGridView* m_table = nullptr;
    PhotoThumbView* m_thumbs = nullptr;
    QLabel* m_sample[3] = {nullptr, nullptr, nullptr};
    QMenu* m_menu = nullptr;
    PhotoPopupWindow* m_popup = nullptr;
    GridPicture m_picture = GridPicture::Stamp;

    FileChooser m_chooseFiles;
    SaveChooser m_chooseSave;
    FolderChooser m_chooseFolder;
    PhotoWindow m_photoWindow;
    SortRunner m_sort;
    PhotoKeysAction m_print;
    PhotoKeysAction m_exportXml;
    PhotoKeysAction m_mail;
    std::function<void()> m_selCheck;
    std::function<bool(Photo&)> m_imageEdit;
    std::function<bool(const QString&, const QString&)> m_exportToClipboard;
    std::function<void(const QString&)> m_properties;
    DragRunner m_drag;
};

} // namespace zv::ui
