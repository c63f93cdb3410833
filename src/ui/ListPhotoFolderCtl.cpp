/*
 * Shows the photos of a folder as a table or as thumbnails and carries out the commands on them.
 * m_grid holds the rows, columns and cell texts; m_model and m_thumbModel present it to the two
 * views, which pass mouse, key and drag events back to the pane's view... methods. Tool bar
 * actions run doCommand(), menu actions runPopupCommand(), and updateCommands() decides what is
 * enabled. A new album enters through bind() and a new folder through setCurrentNode(); both end
 * in refreshView(), which rebuilds the rows. Outside services may be unset, so they are tested
 * before use.
 */
#include "ui/ListPhotoFolderCtl.h"

#include "app/AppState.h"
#include "app/UserSettings.h"
#include "import/ImportBusy.h"
#include "model/Album.h"
#include "model/FolderList.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"
#include "editing/PhotoClipboard.h"
#include "editing/PhotoDragData.h"
#include "ui/PhotoGridDelegate.h"
#include "ui/PhotoPopupWindow.h"
#include "ui/PhotoGridThumbModel.h"
#include "ui/PhotoGridWidths.h"
#include "ui/PaneHelpers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace zv::ui {

namespace {

// Shared by all panes of the process. In the pop-up menu 1 allows pasting photos and 2 inserting
// cut ones; with 0, set by a key press or a change of folder, both are off.
int g_popupMode = 0;

// Each string serves both as the key that doCommand() compares and as the object name under which
// an action is looked up, so a name has to be the same in both uses.
const QString kEditCopy = QStringLiteral("EditCopy");
const QString kEditPaste = QStringLiteral("EditPaste");
const QString kImport = QStringLiteral("EditPhotoInportFile");
const QString kPhotoCopy = QStringLiteral("EditPhotoCopy");
const QString kPhotoCut = QStringLiteral("EditPhotoCut");
const QString kPhotoPaste = QStringLiteral("EditPhotoPaste");
const QString kCutIns = QStringLiteral("EditPhotoCutIns");
const QString kExif = QStringLiteral("mnuPhotoExifget");
const QString kExportClipboard = QStringLiteral("EditPhotoExportClipboard");
const QString kExportDisk = QStringLiteral("EditPhotoExportDisk");
const QString kDelete = QStringLiteral("EditDelete");
const QString kImage = QStringLiteral("EditPhotoImage");
const QString kProperty = QStringLiteral("EditPhotoProperty");
const QString kPrint = QStringLiteral("PopupPrint");
const QString kExportXml = QStringLiteral("PopupExportXML");
const QString kMail = QStringLiteral("ToolSendMail");
const QString kDigest = QStringLiteral("ToolPrintDigest");
const QString kFileProperty = QStringLiteral("mnuProperty");
const QString kSelCheck = QStringLiteral("SelCheck");
const QString kMoveUp = QStringLiteral("MoveUp");
const QString kMoveDown = QStringLiteral("MoveDown");
const QString kStampView = QStringLiteral("StampView");
const QString kReportView = QStringLiteral("ReportView");
const QString kSmallIcon = QStringLiteral("ViewSmallIcon");
const QString kThumb = QStringLiteral("ViewThumb");
const QString kBoard = QStringLiteral("ViewBoard");
const QString kPhotoWindow = QStringLiteral("PhotoWindow");
const QString kSortAsc = QStringLiteral("mnuSortASC");
const QString kSortDesc = QStringLiteral("mnuSortDESC");
const QString kInputEditor = QStringLiteral("mnuInputEditor");
const QString kAddDigest = QStringLiteral("mnuAddDigest");
const QString kJoin = QStringLiteral("EditPhotoJoinPhoto");

constexpr int kFillHandle = 6; // pixels of the fill handle at the active cell's corner

} // namespace

// ====================================================================== views

PhotoGridView::PhotoGridView(ListPhotoFolderCtl& pane, QWidget* parent) : QTableView(parent), m_pane(pane)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDragEnabled(false); // the pane starts its own drags
    // Without tracking, moves with no button down would not arrive and the cursor could not change
    // over the fill handle.
    setMouseTracking(true);
}

// The handle is the bottom right corner of the current cell, reaching one pixel past it. With
// right() 200 and bottom() 50 it covers x 194 to 201 and y 44 to 51. Column 0 has none.
bool PhotoGridView::onFillHandle(const QPoint& pos) const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || current.column() == 0)
        return false;
    const QRect r = visualRect(current);
    return pos.x() >= r.right() - kFillHandle && pos.x() <= r.right() + 1 && pos.y() >= r.bottom() - kFillHandle
        && pos.y() <= r.bottom() + 1;
}

void PhotoGridView::commitEdit()
{
    if (!isEditing())
        return;
    // The focus may sit in a part inside the editor, so the loop climbs to the widget lying
    // directly on the viewport, which is the one the view knows as its editor. If the focus is
    // elsewhere, the edit is left open.
    QWidget* editor = QApplication::focusWidget();
    while (editor && editor->parentWidget() != viewport())
        editor = editor->parentWidget();
    if (!editor)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void PhotoGridView::keyPressEvent(QKeyEvent* event)
{
    // Shift by itself skips viewKeyPressed(), so pressing it does not reset the pop-up clipboard
    // mode as other keys do.
    if (event->key() == Qt::Key_Shift) {
        QTableView::keyPressEvent(event);
        return;
    }
    m_pane.viewKeyPressed();
    // While a cell is being edited these keys are not taken as cell commands and go on to the
    // table.
    if (state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_Delete) {
            m_pane.clearSelectedCells();
            return;
        }
        if (event->matches(QKeySequence::Copy)) {
            m_pane.copyCells();
            return;
        }
        if (event->matches(QKeySequence::Cut)) {
            const QModelIndex current = currentIndex();
            // The refusal needs both a locked cell and a photo row; a locked cell in a folder row
            // is still copied.
            if (current.isValid() && m_pane.grid().isLocked(current.row(), current.column())
                && m_pane.grid().isPhotoRow(current.row())) {
                showMessage(QString(), QStringLiteral("切り取りが出来ない項目です。"), MessageIcon::Warning);
                return;
            }
            m_pane.copyCells();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            // The key is used up even in column 0 or without a current cell, where the column is
            // -1; nothing is pasted there.
            if (currentIndex().column() > 0)
                m_pane.pasteCells();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void PhotoGridView::mousePressEvent(QMouseEvent* event)
{
    m_pressPos = event->pos();
    m_dragArmed = false;
    if (event->button() == Qt::LeftButton) {
        if (onFillHandle(event->pos())) {
            // The press is not passed to the table, so the current cell stays put as the starting
            // point of the fill.
            m_filling = true;
            return;
        }
        const QModelIndex index = indexAt(event->pos());
        // A press on a selected photo cell, or on column 0 of the current row, may begin a drag.
        // It is kept from the table, which would otherwise reduce a multiple selection to one cell
        // before the drag starts. If no drag follows, mouseReleaseEvent() does the selecting.
        if (index.isValid() && m_pane.grid().isPhotoRow(index.row()) && !(event->modifiers() & Qt::ControlModifier)
            && (selectionModel()->isSelected(index) || (index.column() == 0 && index.row() == currentIndex().row()))) {
            m_dragArmed = true;
            return;
        }
        if (index.isValid() && (event->modifiers() & Qt::ControlModifier)) {
            // Ctrl adds whole rows to a selection of rows.
            selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            // NoUpdate moves the current cell without touching the rows just added to the
            // selection.
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void PhotoGridView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        viewport()->setCursor(onFillHandle(event->pos()) ? Qt::CrossCursor : Qt::ArrowCursor);
        const QModelIndex index = indexAt(event->pos());
        Q_UNUSED(index);
        QTableView::mouseMoveEvent(event);
        return;
    }
    // The fill takes its target from the place of the release, so the moves before it are ignored.
    if (m_filling)
        return;
    // The distance adds the horizontal and vertical way: with a start distance of 10, a move of 6
    // across and 4 down starts the drag. Disarming first lets one press start one drag.
    if (m_dragArmed && (event->pos() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragArmed = false;
        m_pane.viewStartDrag();
        return;
    }
    // An armed press hides its moves from the table, which would otherwise change the selection
    // during the wait for a drag.
    if (!m_dragArmed)
        QTableView::mouseMoveEvent(event);
}

void PhotoGridView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_filling) {
        m_filling = false;
        const QModelIndex target = indexAt(event->pos());
        const QModelIndex current = currentIndex();
        // A fill goes downwards from the current cell; a release above it is ignored, and one to
        // its left is widened back to the current column. Ctrl held at the release asks for an
        // increment.
        if (target.isValid() && current.isValid() && target.row() >= current.row())
            m_pane.autoFillTo(target.row(), std::max(target.column(), current.column()),
                              event->modifiers() & Qt::ControlModifier);
        return;
    }
    if (m_dragArmed) {
        // A click on a selected cell without a drag selects it as usual.
        m_dragArmed = false;
        const QModelIndex index = indexAt(event->pos());
        if (index.isValid())
            setCurrentIndex(index);
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void PhotoGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    // Column 0 and folder rows are left to the pane, which opens the photo or the folder. Other
    // cells go on to the table, where a double click starts an edit.
    if (index.isValid() && (index.column() == 0 || m_pane.grid().rowKind(index.row()) == GridRowKind::Folder)) {
        m_pane.viewDoubleClicked(index.row(), index.column());
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void PhotoGridView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    // Row and column -1 tell the pane that the click was outside the cells.
    m_pane.viewContextMenu(event->globalPos(), index.isValid() ? index.row() : -1,
                           index.isValid() ? index.column() : -1);
}

void PhotoGridView::dragEnterEvent(QDragEnterEvent* event)
{
    m_pane.viewDragEnter(event);
}

void PhotoGridView::dragMoveEvent(QDragMoveEvent* event)
{
    m_pane.viewDragMove(*this, event);
}

void PhotoGridView::dropEvent(QDropEvent* event)
{
    m_pane.viewDrop(*this, event);
}

void PhotoGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The base class goes first so that the view has finished its own change before the pane
    // reacts.
    QTableView::currentChanged(current, previous);
    m_pane.viewActivated(current.isValid() ? current.row() : -1, current.isValid() ? current.column() : -1);
}

void PhotoGridView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    m_pane.viewFocused();
}

PhotoThumbView::PhotoThumbView(ListPhotoFolderCtl& pane, QWidget* parent) : QListView(parent), m_pane(pane)
{
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setUniformItemSizes(true);
    setWordWrap(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
}

void PhotoThumbView::mousePressEvent(QMouseEvent* event)
{
    m_pressPos = event->pos();
    // The press still goes to the list, unlike in the table, so the item under the pointer is
    // already selected when a drag starts.
    m_dragArmed = indexAt(event->pos()).isValid();
    QListView::mousePressEvent(event);
}

void PhotoThumbView::mouseMoveEvent(QMouseEvent* event)
{
    // A drag can start with the right button as well as the left.
    if (m_dragArmed && (event->buttons() & (Qt::LeftButton | Qt::RightButton))
        && (event->pos() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragArmed = false;
        m_pane.viewStartDrag();
        return;
    }
    QListView::mouseMoveEvent(event);
}

void PhotoThumbView::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragArmed = false;
    QListView::mouseReleaseEvent(event);
    // The menu waits for the release because a right press may still turn into a drag. The column
    // is -1, as thumbnails have no columns, and the row is -1 without a current item.
    if (event->button() == Qt::RightButton)
        m_pane.viewContextMenu(event->globalPosition().toPoint(), currentIndex().row(), -1);
}

void PhotoThumbView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid())
        m_pane.viewDoubleClicked(index.row(), -1);
}

void PhotoThumbView::dragEnterEvent(QDragEnterEvent* event)
{
    m_pane.viewDragEnter(event);
}

void PhotoThumbView::dragMoveEvent(QDragMoveEvent* event)
{
    m_pane.viewDragMove(*this, event);
}

void PhotoThumbView::dropEvent(QDropEvent* event)
{
    m_pane.viewDrop(*this, event);
}

// Drags that the list itself would begin are sent to the pane too, so both ways carry the same
// data.
void PhotoThumbView::startDrag(Qt::DropActions)
{
    m_pane.viewStartDrag();
}

void PhotoThumbView::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    m_pane.viewFocused();
}

// ====================================================================== pane

const QStringList& ListPhotoFolderCtl::paneCommands()
{
    // addTool() registers a tool bar action with m_commands if its key is in this list. View
    // switches such as "ViewThumb" are not in it, so updateCommands() leaves them alone.
    static const QStringList commands = {
        kImport,    kDelete,   kExportClipboard, kExportDisk, kProperty, kImage,     kPhotoCopy, kPhotoCut,
        kDigest,    kPrint,    kMail,            kEditCopy,   kEditPaste, kExportXml, kPhotoPaste, kCutIns,
        kJoin,      kExif,     kFileProperty,    kSortAsc,    kSortDesc,
    };
    return commands;
}

ListPhotoFolderCtl::ListPhotoFolderCtl(QWidget* parent) : QFrame(parent), m_drag(systemDrag())
{
    setObjectName(QStringLiteral("ListPhotoFolderCtl"));
    m_grid.setHistorySink([](const QString& text) { appState().inputHistory.choose(text); });
    buildWidgets();
    buildMenu();
    // The paste commands depend on whether the photo clipboard is empty, so a change made
    // elsewhere has to refresh them here.
    connect(&PhotoClipboard::instance(), &PhotoClipboard::changed, this, [this] { updateCommands(); });
    // The pane starts disabled. This call needs the widgets and actions built above and also
    // brings the commands to their first state.
    setPaneEnabled(false);
}

ListPhotoFolderCtl::~ListPhotoFolderCtl()
{
    // The order matters: widths are read while the table still has its columns, the pane stops
    // observing the photo list, and the thumbnail model goes before m_model, on which it was
    // built. The views let go of their models before m_model is deleted.
    saveWidths();
    forgetPhotoList(m_album, m_observed, this);
    delete m_thumbModel;
    m_thumbModel = nullptr;
    m_table->setModel(nullptr);
    m_thumbs->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
}

void ListPhotoFolderCtl::buildWidgets()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(2, 0, 2, 0);
    m_caption = new QLabel(caption(), header);
    headerLayout->addWidget(m_caption);
    m_toolBar = new QToolBar(header);
    m_toolBar->setIconSize(QSize(16, 16));
    headerLayout->addWidget(m_toolBar, 1);
    layout->addWidget(header);

    auto addTool = [this](const QString& key, const QString& text, bool checkable = false) {
        QAction* a = m_toolBar->addAction(text);
        a->setObjectName(key);
        a->setToolTip(text);
        a->setCheckable(checkable);
        connect(a, &QAction::triggered, this, [this, key] { doCommand(key); });
        if (paneCommands().contains(key))
            m_commands.addAction(key, a);
        return a;
    };
    addTool(kProperty, QStringLiteral("写真情報編集"));
    addTool(kImage, QStringLiteral("イメージ編集"));
    m_toolBar->addSeparator();
    addTool(kStampView, QStringLiteral("ｻﾑﾈｲﾙ表示"));
    addTool(kReportView, QStringLiteral("表形式表示"));
    addTool(kSmallIcon, QStringLiteral("縮小表示"));
    addTool(kThumb, QStringLiteral("拡大表示"));
    addTool(kBoard, QStringLiteral("黒板表示"));
    m_toolBar->addSeparator();
    addTool(kMoveUp, QStringLiteral("写真を上に移動"));
    addTool(kMoveDown, QStringLiteral("写真を下に移動"));
    m_toolBar->addWidget(new QLabel(QStringLiteral("移動量："), m_toolBar));
    m_moveAmount = new QLineEdit(QStringLiteral("1"), m_toolBar);
    m_moveAmount->setMaxLength(3);
    m_moveAmount->setAlignment(Qt::AlignCenter);
    m_moveAmount->setToolTip(QStringLiteral("写真の移動量を指定"));
    m_moveAmount->setFixedWidth(m_moveAmount->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
    m_toolBar->addWidget(m_moveAmount);

    m_grid.setAlbum(nullptr);
    // The models are stacked: m_model reads m_grid, and m_thumbModel reads m_model. The views
    // below need both.
    m_model = new PhotoGridItemModel(m_grid);
    m_thumbModel = new PhotoGridThumbModel(*m_model);

    m_stack = new QStackedWidget(this);
    m_tablePage = new QSplitter(Qt::Vertical, m_stack);
    m_table = new PhotoGridView(*this, m_tablePage);
    m_tablePage->addWidget(m_table);
    auto* strip = new QSplitter(Qt::Horizontal, m_tablePage);
    for (int i = 0; i < 3; ++i) {
        m_sample[i] = new QLabel(QStringLiteral(" "), strip);
        m_sample[i]->setWordWrap(true);
        m_sample[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        strip->addWidget(m_sample[i]);
    }
    m_tablePage->addWidget(strip);
    m_tablePage->setStretchFactor(0, 1);
    // The strip keeps room for a description, a type and a sample line.
    strip->setMinimumHeight(strip->fontMetrics().lineSpacing() * 3 + 6);
    m_tablePage->setCollapsible(1, false);
    // The model goes in once the sample strip exists: setting it reports a
    // current cell, which updates the strip.
    m_table->setModel(m_model);
    m_table->setItemDelegate(new PhotoGridDelegate(m_grid, m_table));
    m_table->verticalHeader()->setDefaultSectionSize(24);
    m_stack->addWidget(m_tablePage);

    m_thumbs = new PhotoThumbView(*this, m_stack);
    m_thumbs->setModel(m_thumbModel);
    m_thumbs->setIconSize(m_thumbModel->iconSize());
    m_stack->addWidget(m_thumbs);
    layout->addWidget(m_stack, 1);

    // setModel() gives a view a new selection model, so these connections must be made after it or
    // they would stay with the old one.
    connect(m_thumbs->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!appState().isTorima() || !m_grid.isPhotoRow(current.row()))
                    return;
                const Photo* photo = m_grid.photoAt(current.row());
                // Five values of at most five characters joined by blanks make a status text of no
                // more than 29 characters.
                QStringList parts;
                for (const char* key : {"鉄塔№（自）", "作業内容", "撮影箇所", "撮影位置", "撮影状態"})
                    parts << photo->propertyList().value(QString::fromUtf8(key)).left(5);
                m_status = parts.join(QLatin1Char(' '));
                if (m_events)
                    m_events->changeStatusBar(m_status);
            });
    connect(m_thumbs->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateCommands(); });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateCommands(); });
    // Starts on the table page and sets the tools that depend on it.
    showTable(true);
}

void ListPhotoFolderCtl::buildMenu()
{
    m_menu = new QMenu(QStringLiteral("編集(&E)"), this);
    // Menu actions run runPopupCommand() and not doCommand(), because some commands behave
    // differently when chosen from the menu.
    auto add = [this](QMenu* menu, const QString& key, const QString& text) {
        QAction* a = addPaneCommand(menu, m_commands, key, text);
        connect(a, &QAction::triggered, this, [this, key] { runPopupCommand(key); });
        return a;
    };
    add(m_menu, kEditCopy, QStringLiteral("コピー"));
    add(m_menu, kEditPaste, QStringLiteral("貼り付け"));
    m_menu->addSeparator();
    QMenu* import = m_menu->addMenu(QStringLiteral("写真の取込み(&I)"));
    add(import, kImport, QStringLiteral("ファイルから(&F)..."));
    add(m_menu, kPhotoCopy, QStringLiteral("写真のコピー"));
    add(m_menu, kPhotoCut, QStringLiteral("写真の切り取り"));
    add(m_menu, kPhotoPaste, QStringLiteral("写真の貼り付け"));
    add(m_menu, kCutIns, QStringLiteral("切り取った写真の挿入"));
    add(m_menu, kExif, QStringLiteral("写真撮影日の取得(Exif)"));
    add(m_menu, kInputEditor, QStringLiteral("入力エディタ"));
    add(m_menu, kSortAsc, QStringLiteral("並び替え－昇順"));
    add(m_menu, kSortDesc, QStringLiteral("並び替え－降順"));
    m_menu->addSeparator();
    add(m_menu, kExportClipboard, QStringLiteral("クリップボードへ出力(&C)..."));
    add(m_menu, kExportDisk, QStringLiteral("写真をディスクに書き出し(&P)..."));
    add(m_menu, kDelete, QStringLiteral("削除(&D)"));
    add(m_menu, kImage, QStringLiteral("イメージ編集(&E)..."));
    add(m_menu, kProperty, QStringLiteral("写真情報入力(&A)..."));
    m_menu->addSeparator();
    add(m_menu, kPrint, QStringLiteral("印刷(&P)..."));
    add(m_menu, kExportXml, QStringLiteral("電子納品出力(&O)..."));
    add(m_menu, kMail, QStringLiteral("メール送信(&S)..."));
    add(m_menu, kAddDigest, QStringLiteral("ダイジェスト版に追加"));
    add(m_menu, kFileProperty, QStringLiteral("プロパティ表示"));
    add(m_menu, kSelCheck, QStringLiteral("電子納品・印刷選択設定"));
}

// ---------------------------------------------------------------- binding

void ListPhotoFolderCtl::setEvents(PaneEvents* events)
{
    m_events = events;
    m_commands.setEvents(events);
}

void ListPhotoFolderCtl::bind(const PaneBinding& binding)
{
    closePhotoWindow();
    forgetPhotoList(m_album, m_observed, this);
    // The widths belong to the old album's columns, so they are saved before setAlbum() and
    // layoutColumns() replace them.
    saveWidths();
    m_album = binding.album;
    m_grid.setAlbum(m_album);
    if (m_album) {
        m_observed = &m_album->PhotoList();
        m_observed->addObserver(this);
    }
    // Cut and insertion rows belong to the old album's rows and would point at the wrong ones in
    // the new grid.
    m_cutRows.clear();
    m_insertionRow = -1;
    layoutColumns();
    refreshView(false);
    updateCommands();
}

void ListPhotoFolderCtl::setActionMode(const QString& mode)
{
    m_mode = mode;
    m_grid.setActionMode(mode);
}

void ListPhotoFolderCtl::setPaneEnabled(bool enabled)
{
    m_paneEnabled = enabled;
    m_table->setEnabled(enabled);
    m_thumbs->setEnabled(enabled);
    updateCommands();
}

// Null without an album, so callers test the result.
PhotoList* ListPhotoFolderCtl::photoList() const
{
    return m_album ? &m_album->PhotoList() : nullptr;
}

void ListPhotoFolderCtl::folderTreeRebuilt()
{
    // An open edit is committed first, while the rows still match the cell it was started in.
    if (m_table->isEditing())
        m_table->commitEdit();
    m_grid.folderTreeRebuilt();
    m_cutRows.clear();
    m_cutKeys.clear();
    refreshView(false);
}

void ListPhotoFolderCtl::popUpPhoto()
{
    // The preview belongs to the table view and is shown if the setting is "1". viewActivated()
    // calls this with each change of the current cell.
    if (appState().settings.value(UserSettings::PhotoZoom) != QLatin1String("1") || !m_tableShown)
        return;
    const Photo* photo = m_grid.photoAt(activeRow());
    const QString path = photo ? files::resolve(photo->PhotoFullPath()) : QString();
    // A folder row, or a photo whose file does not exist, hides the preview so that the previous
    // picture does not stay up.
    if (!photo || !QFileInfo::exists(path)) {
        closePhotoWindow();
        return;
    }
    // The window is made on first use, kept as a child of the pane and filled anew for later
    // photos.
    if (!m_popup)
        m_popup = new PhotoPopupWindow(this);
    m_popup->showPhoto(path, photo->propertyList().value(QStringLiteral("写真ファイル日本語名")),
                       photo->propertyList().value(photokeys::PhotoTitle));
}

void ListPhotoFolderCtl::closePhotoWindow()
{
    if (m_popup)
        m_popup->hide();
}

void ListPhotoFolderCtl::setListFont(const QFont& font)
{
    m_table->setFont(font);
    m_thumbs->setFont(font);
}

void ListPhotoFolderCtl::changeCurrentFolder(const QString& folderKey)
{
    // Without an album or a key the node stays null, which leaves the grid with no current folder.
    FolderList* node = nullptr;
    if (m_album && !folderKey.isEmpty())
        node = m_album->FolderList().SearchFolder(folderKey);
    setCurrentNode(node);
}

void ListPhotoFolderCtl::setCurrentNode(FolderList* node)
{
    // Must come before setCurrentFolder(): afterwards the edited row could belong to another
    // photo.
    if (m_table->isEditing())
        m_table->commitEdit();
    m_grid.setCurrentFolder(node);
    m_cutRows.clear();
    // The new folder opens on its first row, and the pop-up menu's photo paste and cut insert go
    // off until a mode is set again.
    m_rememberedRow = 0;
    setPopupClipboardMode(0);
    refreshView(false);
    updateCommands();
}

QString ListPhotoFolderCtl::currentPhoto() const
{
    // Both views use m_grid's row numbers, so the current row of the one on show is enough to find
    // the photo.
    if (m_tableShown)
        return m_grid.photoKeyAt(activeRow());
    return m_grid.photoKeyAt(m_thumbs->currentIndex().row());
}

// ---------------------------------------------------------------- columns and view

void ListPhotoFolderCtl::layoutColumns()
{
    m_grid.layoutColumns();
    applyWidths();
}

void ListPhotoFolderCtl::applyWidths()
{
    const bool picture = m_picture != GridPicture::Small;
    m_table->setColumnWidth(0, picture ? 100 : 30);
    m_table->setColumnWidth(1, 24);
    const int base = m_table->horizontalHeader()->defaultSectionSize();
    // Columns from 2 on are shown and given a starting width of 1.1 times the default, 110 for
    // 100, before the stored widths are loaded. They are hidden again after the load, since a
    // hidden section reports a width of 0.
    for (int c = 2; c < m_grid.columnCount(); ++c) {
        m_table->setColumnHidden(c, false);
        m_table->setColumnWidth(c, int(base * 1.1));
    }
    QString error;
    const QString path = m_widthsFile.isEmpty() ? PhotoGridWidths::defaultPath() : m_widthsFile;
    const int code = PhotoGridWidths::LoadWidth(*m_table, path, &error);
    // A code of -2 is passed over in silence like 0; other codes bring up the error text.
    if (code != 0 && code != -2)
        showError(error);
    for (int c = 2; c < m_grid.columnCount(); ++c)
        m_table->setColumnHidden(c, m_grid.column(c).hidden);
    // Rows are 100 pixels high to hold a picture, or one line of text plus 8 pixels in the small
    // view.
    m_table->verticalHeader()->setDefaultSectionSize(picture ? 100 : m_table->fontMetrics().height() + 8);
}

void ListPhotoFolderCtl::saveWidths()
{
    // Without an album or without columns past the title there are no widths worth keeping, and
    // the stored ones are left as they are.
    if (!m_album || m_grid.columnCount() <= PhotoGridModel::kTitleColumn)
        return;
    QString error;
    const QString path = m_widthsFile.isEmpty() ? PhotoGridWidths::defaultPath() : m_widthsFile;
    if (PhotoGridWidths::SaveWidth(*m_table, path, &error) != 0)
        showError(error);
}

void ListPhotoFolderCtl::refreshHeader()
{
    // layoutColumns() loads the widths from the same file, so widths the user has just dragged
    // would be lost if they were not saved first.
    saveWidths();
    layoutColumns();
    refreshView(false);
}

// Rebuilds the rows and puts the cursor back in both views. Despite its name, keepSize set to true
// fits the row heights to their contents; false leaves them alone.
void ListPhotoFolderCtl::refreshView(bool keepSize)
{
    // Read before the rebuild, which can change the list's current item. A view without a current
    // item gives -1, raised to 0.
    const int thumbIndex = std::max(0, m_thumbs->currentIndex().row());
    m_grid.rebuildRows();
    m_model->stamps().clear();
    if (keepSize)
        m_table->resizeRowsToContents();
    // The row remembered by Command_EditPhotoProperty() is used if it still exists, otherwise the
    // first row.
    int row = m_rememberedRow;
    if (row < 0 || row >= m_grid.rowCount())
        row = 0;
    if (m_grid.rowCount() > 0) {
        setActiveCell(row, 0);
        // The thumbnail position is held inside the new range: index 7 with five rows left becomes
        // 4.
        const QModelIndex t = m_thumbModel->index(std::min(thumbIndex, m_grid.rowCount() - 1));
        m_thumbs->setCurrentIndex(t);
        m_thumbs->scrollTo(t);
    }
    // Column -1 lies before the title column, so the sample strip is emptied.
    updateSample(-1);
    updateCommands();
}

void ListPhotoFolderCtl::showTable(bool table)
{
    m_tableShown = table;
    // Page 0 is the table and page 1 the thumbnails, in the order buildWidgets() added them. The
    // board picture and the move tools are enabled for the table alone.
    m_stack->setCurrentIndex(table ? 0 : 1);
    for (const QString& key : {kBoard, kMoveUp, kMoveDown})
        if (QAction* a = m_toolBar->findChild<QAction*>(key))
            a->setEnabled(table);
    m_moveAmount->setEnabled(table);
}

void ListPhotoFolderCtl::updateSample(int column)
{
    if (column < PhotoGridModel::kTitleColumn || column >= m_grid.columnCount()) {
        m_sample[0]->clear();
        m_sample[1]->clear();
        m_sample[2]->setText(QStringLiteral(" "));
        for (QLabel* l : m_sample)
            l->setToolTip(l->text());
        return;
    }
    const GridColumn& c = m_grid.column(column);
    // The text after the first semicolon of the data type is the part shown: "a;b" gives "形式：b".
    // Without a semicolon nothing follows the label.
    const int semi = int(c.dataType.indexOf(QLatin1Char(';')));
    QString form = QStringLiteral("形式：") + (semi >= 0 ? c.dataType.mid(semi + 1) : QString());
    if (c.length > 0)
        form += QStringLiteral("\n文字数：") + QString::number(c.length);
    m_sample[0]->setText(c.description);
    m_sample[1]->setText(form);
    m_sample[2]->setText(c.sample.trimmed().isEmpty() ? QString() : QStringLiteral("例：") + c.sample);
    for (QLabel* l : m_sample)
        l->setToolTip(l->text());
}

// ---------------------------------------------------------------- selection

QList<GridBlock> ListPhotoFolderCtl::selectedBlocks() const
{
    QList<GridBlock> blocks;
    const QItemSelection selection = m_table->selectionModel()->selection();
    for (const QItemSelectionRange& r : selection)
        blocks << GridBlock{r.top(), r.left(), r.bottom(), r.right()};
    // With nothing selected, the current cell stands in as a block of one cell, so cell commands
    // work without a selection.
    if (blocks.isEmpty() && m_table->currentIndex().isValid())
        blocks << GridBlock::cell(m_table->currentIndex().row(), m_table->currentIndex().column());
    return blocks;
}

QList<int> ListPhotoFolderCtl::selectedRows() const
{
    QList<int> rows;
    if (!m_tableShown) {
        for (const QModelIndex& i : m_thumbs->selectionModel()->selectedIndexes())
            rows << i.row();
    } else {
        for (const GridBlock& b : selectedBlocks())
            for (int r = b.top; r <= b.bottom; ++r)
                rows << r;
    }
    // Blocks can share rows, and std::unique drops equal neighbours alone, so sorting comes first.
    // Blocks over rows 3 to 5 and 4 to 6 give 3, 4, 5, 6.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QStringList ListPhotoFolderCtl::selectedPhotoKeys() const
{
    QStringList keys;
    for (int r : selectedRows())
        if (m_grid.isPhotoRow(r))
            keys << m_grid.photoKeyAt(r);
    return keys;
}

QList<Photo*> ListPhotoFolderCtl::selectedPhotos() const
{
    QList<Photo*> photos;
    for (int r : selectedRows())
        if (Photo* p = m_grid.photoAt(r))
            photos << p;
    return photos;
}

void ListPhotoFolderCtl::selectBlock(const GridBlock& block)
{
    if (block.isEmpty() || m_grid.rowCount() == 0)
        return;
    // The current cell is set without touching the selection; the next call then replaces the
    // selection with the block.
    m_table->selectionModel()->setCurrentIndex(m_model->index(block.top, block.left), QItemSelectionModel::NoUpdate);
    m_table->selectionModel()->select(QItemSelection(m_model->index(block.top, block.left),
                                                     m_model->index(block.bottom, block.right)),
                                      QItemSelectionModel::ClearAndSelect);
}

void ListPhotoFolderCtl::selectRows(const QList<int>& rows)
{
    if (!m_tableShown) {
        m_thumbs->selectionModel()->clearSelection();
        for (int r : rows)
            m_thumbs->selectionModel()->select(m_thumbModel->index(r), QItemSelectionModel::Select);
        if (!rows.isEmpty())
            m_thumbs->selectionModel()->setCurrentIndex(m_thumbModel->index(rows.first()), QItemSelectionModel::NoUpdate);
        return;
    }
    QItemSelection selection;
    // Rows outside the grid are skipped. The valid ones are selected across the full width, from
    // column 0 to the last.
    for (int r : rows)
        if (r >= 0 && r < m_grid.rowCount())
            selection.select(m_model->index(r, 0), m_model->index(r, m_grid.columnCount() - 1));
    // The cursor goes to the first row given but stays in its column, or in column 0 if there was
    // no current cell.
    if (!rows.isEmpty())
        m_table->selectionModel()->setCurrentIndex(m_model->index(rows.first(), std::max(0, activeColumn())),
                                                   QItemSelectionModel::NoUpdate);
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void ListPhotoFolderCtl::setActiveCell(int row, int column)
{
    // Positions outside the grid are ignored, so callers may pass a -1 without testing it.
    if (row < 0 || row >= m_grid.rowCount() || column < 0 || column >= m_grid.columnCount())
        return;
    m_table->selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::ClearAndSelect);
}

int ListPhotoFolderCtl::activeRow() const
{
    return m_table->currentIndex().isValid() ? m_table->currentIndex().row() : -1;
}

int ListPhotoFolderCtl::activeColumn() const
{
    return m_table->currentIndex().isValid() ? m_table->currentIndex().column() : -1;
}

bool ListPhotoFolderCtl::hasSelection() const
{
    if (!m_tableShown)
        return m_thumbs->selectionModel()->hasSelection();
    // In the table a current cell is enough, matching selectedBlocks(), which falls back to it.
    return m_table->currentIndex().isValid() || m_table->selectionModel()->hasSelection();
}

bool ListPhotoFolderCtl::selectionHasPhoto() const
{
    for (int r : selectedRows())
        if (m_grid.isPhotoRow(r))
            return true;
    return false;
}

int ListPhotoFolderCtl::popupClipboardMode()
{
    return g_popupMode;
}

void ListPhotoFolderCtl::setPopupClipboardMode(int mode)
{
    g_popupMode = mode;
}

// ---------------------------------------------------------------- commands

QAction* ListPhotoFolderCtl::popupAction(const QString& command) const
{
    // Searches the menu and its submenus but not the tool bar, where an action of the same name
    // may exist.
    return m_menu->findChild<QAction*>(command);
}

void ListPhotoFolderCtl::updateCommands()
{
    // Shorthands for the table below: e is a usable pane with an album, s a selection in a grid
    // with rows, p a photo among the selected rows, n a current folder, c photos on the photo
    // clipboard and t the table on show.
    const bool e = m_paneEnabled && m_album;
    const bool s = hasSelection() && m_grid.rowCount() > 0;
    const bool p = selectionHasPhoto();
    const bool n = m_grid.currentFolder() != nullptr;
    const bool c = !PhotoClipboard::instance().isEmpty();
    const bool t = m_tableShown;
    const bool photos = e && s && p;
    // A command whose window or outside service is not there stays off.
    m_commands.set(kImport, e && n && m_manager && m_chooseFiles);
    m_commands.set(kDelete, e && s);
    m_commands.set(kExportClipboard, photos && m_exportToClipboard);
    m_commands.set(kExportDisk, photos && m_chooseSave && m_chooseFolder);
    m_commands.set(kProperty, photos && m_photoWindow);
    m_commands.set(kImage, photos && m_imageEdit);
    m_commands.set(kPhotoCopy, photos);
    m_commands.set(kPhotoCut, photos);
    m_commands.set(kDigest, photos);
    m_commands.set(kPrint, photos && m_print);
    m_commands.set(kMail, photos && m_mail);
    m_commands.set(kEditCopy, photos && t);
    m_commands.set(kEditPaste, photos && t);
    // n is tested before currentFolder() is followed, as that pointer is null without a folder.
    // The folder of unsorted photos cannot be exported.
    m_commands.set(kExportXml,
                   photos && n && m_grid.currentFolder()->key() != folderkeys::Unsorted && m_exportXml);
    m_commands.set(kPhotoPaste, e && n && c && m_manager);
    m_commands.set(kCutIns, e && n && c && t && m_manager);
    // This command is held off in every state.
    m_commands.set(kJoin, false);
    m_commands.set(kExif, e);
    m_commands.set(kFileProperty, e);
    m_commands.set(kSortAsc, e && m_sort);
    m_commands.set(kSortDesc, e && m_sort);
    m_commands.set(kSelCheck, e && m_selCheck);
    m_commands.set(kInputEditor, e && t && activeRow() >= 0);
    m_commands.set(kAddDigest, photos && m_grid.digestColumn() >= 0);
}

void ListPhotoFolderCtl::runPopupCommand(const QString& command)
{
    // Copy and cut pass true here, unlike the same commands in doCommand(). What this method does
    // not treat itself falls through to doCommand() at the end.
    if (command == kPhotoCopy)
        commandPhotoCopy(true);
    else if (command == kPhotoCut)
        commandPhotoCut(true);
    else if (command == kSortAsc)
        sortByActiveColumn(true);
    else if (command == kSortDesc)
        sortByActiveColumn(false);
    else if (command == kAddDigest)
        commandAddDigest();
    else if (command == kInputEditor) {
        const int row = activeRow();
        const int column = activeColumn();
        const GridCellType type = m_grid.cellType(row, column);
        // The input editor takes text, date and folder name cells; other cell types get the
        // message and stay as they are.
        if (type != GridCellType::Text && type != GridCellType::Date && type != GridCellType::FolderName) {
            showMessage(QStringLiteral("確認"), QStringLiteral("この項目は入力エディタは利用できません。"));
            return;
        }
        openInputEditor(row, column);
    } else if (command == kProperty) {
        // From the menu the window opens on the photo of the active row, at the item of the active
        // column. If that row has no photo, null is passed and Command_EditPhotoProperty() looks
        // for one in the selection.
        Photo* photo = m_grid.photoAt(activeRow());
        Command_EditPhotoProperty(photo, photo ? m_grid.column(std::max(0, activeColumn())).key : QString());
    } else {
        doCommand(command);
    }
}

void ListPhotoFolderCtl::doCommand(const QString& command)
{
    if (command == kEditCopy)
        copyCells();
    else if (command == kEditPaste)
        pasteCells();
    else if (command == kImport)
        commandImport();
    else if (command == kPhotoCopy)
        commandPhotoCopy();
    else if (command == kPhotoCut)
        commandPhotoCut();
    else if (command == kPhotoPaste)
        commandPhotoPaste();
    else if (command == kCutIns)
        commandPhotoCutInsert();
    else if (command == kExif)
        commandExifDate();
    else if (command == kExportDisk)
        commandExportDisk();
    else if (command == kDelete)
        commandDelete();
    else if (command == kExportClipboard) {
        // Of several selected photos the first is exported.
        const QList<Photo*> photos = selectedPhotos();
        if (!photos.isEmpty() && m_exportToClipboard)
            m_exportToClipboard(photos.first()->PhotoFullPath(),
                                photos.first()->propertyList().value(photokeys::PhotoTitle));
    } else if (command == kProperty)
        Command_EditPhotoProperty(nullptr, QString());
    else if (command == kImage) {
        const QList<Photo*> photos = selectedPhotos();
        if (!photos.isEmpty() && m_imageEdit && m_imageEdit(*photos.first())) {
            // A successful edit may have changed the picture, so its cached stamp is dropped and
            // the folder is reported as changed before the rows are rebuilt.
            m_model->stamps().invalidate(photos.first()->key());
            if (photoList())
                photoList()->changeFolderKey(photos.first()->FolderKey());
            refreshView(false);
        }
    } else if (command == kPrint) {
        const QStringList keys = selectedPhotoKeys();
        if (!keys.isEmpty() && m_print)
            m_print(keys);
    } else if (command == kExportXml) {
        if (!photoList())
            return;
        const QStringList keys = selectedPhotoKeys();
        // The loop runs over the album's whole photo list, so marks left by an earlier export are
        // cleared as the new ones are set.
        for (Photo& p : *photoList())
            p.setIsSelected(keys.contains(p.key()));
        if (m_exportXml)
            m_exportXml(keys);
    } else if (command == kMail) {
        if (m_mail)
            m_mail(selectedPhotoKeys());
        if (m_events)
            m_events->setSubject(PaneId::ListPhotoFolder);
    } else if (command == kDigest || command == kAddDigest)
        commandAddDigest();
    else if (command == kFileProperty) {
        // Shows the first selected photo whose file exists; the loop then stops, so one text
        // appears even for a large selection.
        for (Photo* p : selectedPhotos()) {
            if (QFileInfo::exists(files::resolve(p->PhotoFullPath()))) {
                if (m_properties)
                    m_properties(filePropertiesText(*p));
                else
                    showMessage(QStringLiteral("ファイルのプロパティ"), filePropertiesText(*p));
                break;
            }
        }
    } else if (command == kSelCheck) {
        if (m_selCheck)
            m_selCheck();
    } else if (command == kMoveUp || command == kMoveDown)
        movePhotos(command == kMoveUp);
    else if (command == kPhotoWindow)
        popUpPhoto();
    else if (command == kStampView) {
        // popUpPhoto() returns early outside the table and would not hide the preview, so it is
        // closed before the switch.
        closePhotoWindow();
        showTable(false);
        refreshView(false);
    } else if (command == kReportView) {
        showTable(true);
        refreshView(true);
    } else if (command == kSmallIcon || command == kThumb || command == kBoard) {
        // The picture size also decides the width of column 0 and the height of the rows, so
        // applyWidths() follows and the view is then refreshed with fitted rows.
        m_picture = command == kSmallIcon ? GridPicture::Small : command == kThumb ? GridPicture::Stamp : GridPicture::Board;
        m_model->setPicture(m_picture);
        applyWidths();
        refreshView(true);
    } else if (command == kSortAsc || command == kSortDesc)
        sortByActiveColumn(command == kSortAsc);
    else
        return;
    // Reached after a command known here; an unknown one has returned above.
    updateCommands();
}

// ---------------------------------------------------------------- cells

void ListPhotoFolderCtl::openInputEditor(int row, int column)
{
    QString text = m_grid.cellText(row, column);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The text goes into the cell as one edit when the editor closes.
    const QString result = textWindow(this, QStringLiteral("入力エディタ"), text, false, 420, 240);
    if (result != m_grid.cellText(row, column))
        m_grid.commitCell(row, column, result);
}

void ListPhotoFolderCtl::copyCells()
{
    if (!m_tableShown || m_table->isEditing() || m_grid.rowCount() == 0)
        return;
    // Of a multiple selection the first block alone goes to the clipboard. An open edit has
    // returned above, so it does not overwrite the clipboard with cell texts.
    const QList<GridBlock> blocks = selectedBlocks();
    if (blocks.isEmpty())
        return;
    const QString text = m_grid.copyCells(blocks.first());
    QGuiApplication::clipboard()->setText(text);
}

void ListPhotoFolderCtl::pasteCells()
{
    if (!m_tableShown || m_grid.rowCount() == 0)
        return;
    const QList<GridBlock> blocks = selectedBlocks();
    if (blocks.isEmpty())
        return;
    m_grid.pasteCells(blocks.first(), QGuiApplication::clipboard()->text());
}

void ListPhotoFolderCtl::clearSelectedCells()
{
    const QList<GridBlock> blocks = selectedBlocks();
    // Whole rows: the photos are deleted.
    bool wholeRows = !blocks.isEmpty();
    // A block counts as whole rows if it runs from column 0 to the last, 0 to 11 with 12 columns.
    // One narrower block among them is enough to clear cells and not delete photos.
    for (const GridBlock& b : blocks)
        wholeRows = wholeRows && b.left == 0 && b.right == m_grid.columnCount() - 1;
    // selectedBlocks() also returns the current cell when nothing is selected, so a real selection
    // is required before photos are deleted.
    if (wholeRows && m_table->selectionModel()->hasSelection()) {
        commandDelete();
        return;
    }
    for (const GridBlock& b : blocks)
        m_grid.clearCells(b);
}

void ListPhotoFolderCtl::autoFillTo(int lastRow, int lastColumn, bool increment)
{
    const int row = activeRow();
    const int column = activeColumn();
    // Nothing is filled without a current cell, from column 0, or without a row below the current
    // one; a purely sideways fill is therefore ignored.
    if (row < 0 || column <= 0 || lastRow <= row)
        return;
    // The block includes the starting row: from row 2, column 3 down to row 5 it spans rows 2 to
    // 5. The filled block is then selected.
    m_grid.autoFill({row, column, lastRow, std::max(column, lastColumn)}, increment);
    selectBlock({row, column, lastRow, std::max(column, lastColumn)});
}

void ListPhotoFolderCtl::commandAddDigest()
{
    QList<int> rows;
    // Folder rows in the selection are left out, so the count in the question is that of photos.
    for (int r : selectedRows())
        if (m_grid.isPhotoRow(r))
            rows << r;
    if (rows.isEmpty())
        return;
    QString question;
    if (rows.size() == 1)
        question = QStringLiteral("【写真タイトル】") + m_grid.cellText(rows.first(), PhotoGridModel::kTitleColumn)
            + QStringLiteral(" をダイジェスト版作成に設定します、よろしいですか？");
    else
        question = QString::number(rows.size())
            + QStringLiteral(" 個の写真をダイジェスト版作成に設定します、よろしいですか？");
    // No is the default, and any answer other than Yes leaves the grid unchanged.
    if (interaction().question(QStringLiteral("ダイジェスト版作成設定確認"), question, Buttons::YesNo, Answer::No)
        != Answer::Yes)
        return;
    m_grid.addDigest(rows);
}

// ---------------------------------------------------------------- view events

void ListPhotoFolderCtl::viewActivated(int row, int column)
{
    // Runs at each change of the table's current cell, so the active row, the sample strip, the
    // commands and the preview follow the cursor. Row and column are -1 when there is no current
    // cell.
    m_model->setActiveRow(row);
    updateSample(column);
    updateCommands();
    popUpPhoto();
}

void ListPhotoFolderCtl::viewDoubleClicked(int row, int column)
{
    Q_UNUSED(column);
    if (row < 0 || row >= m_grid.rowCount())
        return;
    if (m_grid.rowKind(row) == GridRowKind::Folder) {
        // The pane does not change the folder itself but reports the wish; the receiver decides
        // what happens.
        if (m_events)
            m_events->changeCurrentNode(PaneId::ListPhotoFolder, m_grid.folderKeyAt(row));
        return;
    }
    Command_EditPhotoProperty(m_grid.photoAt(row), QString());
}

void ListPhotoFolderCtl::viewContextMenu(const QPoint& globalPos, int row, int column)
{
    if (!m_album)
        return;
    if (row >= 0 && m_tableShown) {
        // A click outside the selection moves it to the clicked cell, so the menu acts on what is
        // under the pointer. A click inside leaves a multiple selection whole.
        if (!m_table->selectionModel()->isSelected(m_model->index(row, std::max(0, column))))
            setActiveCell(row, std::max(0, column));
        m_insertionRow = row;
    } else if (row < 0) {
        // Outside the cells: the menu opens with nothing selected.
        m_table->clearSelection();
        m_thumbs->clearSelection();
    }
    // Must come before the refinements, which narrow the states it sets and would be overwritten
    // by it.
    updateCommands();
    // Refinements of the pop-up menu that last while it is open.
    const int mode = popupClipboardMode();
    if (QAction* a = popupAction(kPhotoPaste))
        a->setEnabled(isCommandEnabled(kPhotoPaste) && mode == 1);
    if (QAction* a = popupAction(kCutIns))
        a->setEnabled(isCommandEnabled(kCutIns) && mode == 2);
    // Thumbnails and clicks outside the cells pass column -1, so cell copy and paste are off for
    // them.
    const bool onColumn = column >= 0;
    if (QAction* a = popupAction(kEditCopy))
        a->setEnabled(isCommandEnabled(kEditCopy) && onColumn);
    if (QAction* a = popupAction(kEditPaste))
        a->setEnabled(isCommandEnabled(kEditPaste) && onColumn);
    // onColumn is tested before m_grid.column(column) is read, since -1 is not a valid column. The
    // date is fetched for the one column with this caption.
    if (QAction* a = popupAction(kExif))
        a->setEnabled(isCommandEnabled(kExif) && onColumn
                      && m_grid.column(column).caption == QStringLiteral("撮影年月日"));
    // exec() returns when the menu has closed, after a chosen action has run.
    m_menu->exec(globalPos);
}

void ListPhotoFolderCtl::viewKeyPressed()
{
    // Typing in the table ends an earlier photo copy or cut as far as the pop-up menu is
    // concerned.
    setPopupClipboardMode(0);
}

void ListPhotoFolderCtl::viewFocused()
{
    if (m_events)
        m_events->paneFocused(PaneId::ListPhotoFolder);
    updateCommands();
}

namespace {

int rowAt(const QAbstractItemView& view, const QPoint& pos)
{
    const QModelIndex index = view.indexAt(pos);
    return index.isValid() ? index.row() : -1;
}

} // namespace

void ListPhotoFolderCtl::viewDragEnter(QDragEnterEvent* event)
{
    if (PhotoDragData::hasFileList(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ListPhotoFolderCtl::viewDragMove(QAbstractItemView& view, QDragMoveEvent* event)
{
    // The answer is worked out anew for the row under the pointer, so it can change during the
    // drag; -1 stands for a place without a row.
    answerDrag(event, dropActionFor(event->mimeData(), rowAt(view, event->position().toPoint())));
}

void ListPhotoFolderCtl::viewDrop(QAbstractItemView& view, QDropEvent* event)
{
    // The drop is accepted if dropData() took it; otherwise the source is told that nothing was
    // done.
    if (dropData(event->mimeData(), rowAt(view, event->position().toPoint())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ListPhotoFolderCtl::viewStartDrag()
{
    QMimeData* mime = dragMimeData();
    if (!mime)
        return;
    // Without a drag service no one receives the data, so it is freed here.
    if (m_drag)
        m_drag(this, mime, Qt::MoveAction, Qt::MoveAction);
    else
        delete mime;
    updateCommands();
}

void ListPhotoFolderCtl::commitPendingEdit()
{
    m_table->commitEdit();
}

// ---------------------------------------------------------------- other panes

void ListPhotoFolderCtl::appendPhoto(const QString& photoKey, const QString& folderKey)
{
    Q_UNUSED(photoKey);
    // The rows are rebuilt when the photo went into the folder on show; other folders are read
    // when they are opened.
    if (m_grid.currentFolder() && folderKey == m_grid.currentFolderKey())
        m_grid.rebuildRows();
}

void ListPhotoFolderCtl::removePhoto(const QString& photoKey, const QString& folderKey)
{
    // The cached stamp is dropped whichever folder is on show; the rows are rebuilt for the
    // current folder alone.
    m_model->stamps().invalidate(photoKey);
    if (m_grid.currentFolder() && folderKey == m_grid.currentFolderKey())
        m_grid.rebuildRows();
}

void ListPhotoFolderCtl::changeCurrentPhoto(const QString& photoKey)
{
    // A negative row means the photo is not among the rows on show, and the cursor stays where it
    // is.
    const int row = m_grid.rowOfPhoto(photoKey);
    if (row < 0)
        return;
    if (!m_tableShown) {
        m_thumbs->clearSelection();
        m_thumbs->setFocus();
        m_thumbs->setCurrentIndex(m_thumbModel->index(row));
        return;
    }
    setActiveCell(row, PhotoGridModel::kTitleColumn);
}

void ListPhotoFolderCtl::activePhotoAttr(const QString& itemName, const QString& photoKey, bool openWindow)
{
    const int row = m_grid.rowOfPhoto(photoKey);
    const int column = m_grid.columnOfKey(itemName);
    // The highlight needs a row and a column in the table; the window below can open even if they
    // are missing.
    if (m_tableShown && row >= 0 && column >= 0) {
        setActiveCell(row, column);
        m_model->setHighlight(row, column);
        m_table->scrollTo(m_model->index(row, column));
    }
    if (openWindow)
        Command_EditPhotoProperty(m_album ? m_album->PhotoList().Item(photoKey) : nullptr, itemName);
}

QString ListPhotoFolderCtl::GetNextKey(const QString& photoKey, const QString& direction) const
{
    return m_grid.nextKey(photoKey, direction);
}

void ListPhotoFolderCtl::Command_EditPhotoProperty(Photo* photo, const QString& itemKey)
{
    // A null photo means the pane picks one: the current thumbnail, or the first photo among the
    // selected table rows. That row is remembered so that refreshView() can return to it.
    if (!photo) {
        if (!m_tableShown) {
            photo = m_grid.photoAt(m_thumbs->currentIndex().row());
        } else {
            for (int r : selectedRows()) {
                if (m_grid.isPhotoRow(r)) {
                    photo = m_grid.photoAt(r);
                    m_rememberedRow = r;
                    break;
                }
            }
        }
    }
    if (!photo || !m_photoWindow)
        return;
    // A missing image file is shown by the window with the program folder's
    // placeholder; nothing is ever put at the photo's path.
    const QString imagePath = files::resolve(photo->PhotoFullPath());
    // The window sets this if the template changed while it was open.
    bool dirtyTemplate = false;
    // The item key is passed on from the table alone; from the thumbnails it is empty. An empty
    // path stands for a missing image file.
    const bool ok = m_photoWindow(*photo, m_tableShown ? itemKey : QString(),
                                  QFileInfo::exists(imagePath) ? imagePath : QString(), &dirtyTemplate);
    if (!ok)
        return;
    // A changed template can bring other columns, so the header is laid out anew before the rows
    // are refreshed. A window that returned false has left above without any refresh.
    if (dirtyTemplate)
        refreshHeader();
    refreshView(false);
}

} // namespace zv::ui
