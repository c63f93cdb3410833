/*
 * Runs the pane of unsorted photos: an icon list over UnsortedPhotoModel, a tool bar, a context
 * menu, and drag and drop. PhotoIconView turns mouse, key, focus and drop events into calls on the
 * pane; menu, tool bar and Del key all meet in doCommand(), which runs the command and then
 * refreshes what is available. The pane observes the album's photo list, so changes made elsewhere
 * reach the model through folderKeyChanged(), appendPhoto() and removePhoto(). m_busy holds back
 * the full refresh while the pane itself drops or deletes photos, and importbusy keeps such work
 * from overlapping an import. bind() supplies the album and setPaneEnabled(true) opens the pane
 * for use.
 */
#include "ui/TempPhotoFolderCtl.h"

#include "import/ImportBusy.h"
#include "import/PhotoListManager.h"
#include "model/Album.h"
#include "model/AlbumFiles.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "editing/PhotoClipboard.h"
#include "editing/PhotoDragData.h"
#include "editing/PhotoDrop.h"
#include "editing/PhotoTransfer.h"
#include "import/PhotoImportRules.h"
#include "ui/UnsortedPhotoModel.h"
#include "ui/PaneHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>

namespace zv::ui {

namespace {

// These strings are the identity of the commands: doCommand() compares them and the actions are
// registered under them. PhotoIconView::keyReleaseEvent() spells "EditDelete" out itself, so a
// change to kDelete has to be made there as well.
const QString kImport = QStringLiteral("EditPhotoInportFile");
const QString kCopy = QStringLiteral("EditPhotoCopy");
const QString kPaste = QStringLiteral("EditPhotoPaste");
const QString kExportClipboard = QStringLiteral("EditPhotoExportClipboard");
const QString kDelete = QStringLiteral("EditDelete");
const QString kJoin = QStringLiteral("EditPhotoJoinPhoto");
const QString kFolderNew = QStringLiteral("EditFolderNew");
const QString kPrintDigest = QStringLiteral("ToolPrintDigest");

QStringList defaultChooser(QWidget* parent, const QString& title, const QString& folder, const QStringList& filters)
{
    // Qt expects the filters in one string: "A (*.a)" and "B (*.b)" become "A (*.a);;B (*.b)".
    // Cancelling gives an empty list.
    return QFileDialog::getOpenFileNames(parent, title, folder, filters.join(QStringLiteral(";;")));
}

// Every cell has the size of the grid: laying out the list never asks a row
// for its data, so stamps are read only when a row is painted.
class StampCellDelegate : public QStyledItemDelegate {
public:
    StampCellDelegate(const QSize& cell, QObject* parent) : QStyledItemDelegate(parent), m_cell(cell) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return m_cell; }

private:
    QSize m_cell;
};

} // namespace

// ================================================================ view

PhotoIconView::PhotoIconView(TempPhotoFolderCtl& pane, QWidget* parent) : QListView(parent), m_pane(pane)
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    // Equal cells: the view lays out without asking every row for its size,
    // so stamps are read for the visible rows only.
    setUniformItemSizes(true);
    // Rows are laid out 200 at a time with event handling in between, so 1000 photos take five
    // batches and the window keeps responding.
    setLayoutMode(QListView::Batched);
    setBatchSize(200);
    setIconSize(QSize(96, 96));
    setGridSize(QSize(124, 136));
    // Four pixels smaller than the grid each way, which leaves a gap between neighbouring cells.
    // Change icon, grid and cell size together: a 96 pixel icon in a 132 pixel cell leaves 36 in
    // height for text and margins.
    setItemDelegate(new StampCellDelegate(QSize(120, 132), this));
    setWordWrap(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::DropOnly);
    setAcceptDrops(true);
    // Has to stay below setViewMode() and setMovement(): both switch drag and drop on or off to
    // suit the movement, and Static would leave the viewport refusing drops.
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
}

// A press on an item arms a possible drag; a press beside the items disarms it and clears the
// selection. The base class goes first in both cases, so the pane works out its commands from the
// selection as the press has left it.
void PhotoIconView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        m_mark = DragMark::None;
        QListView::mousePressEvent(event);
        m_pane.viewPressedOnEmptySpace();
        return;
    }
    QListView::mousePressEvent(event);
    m_mark = DragMark::GetSet;
    m_pressPos = event->position().toPoint();
    m_pane.viewItemClicked();
}

void PhotoIconView::mouseMoveEvent(QMouseEvent* event)
{
    // A drag begins once the pointer has moved far enough from the press, counted as horizontal
    // plus vertical distance: with a start distance of 10, a move of 6 and 4 is enough. Left and
    // right button both count.
    if (m_mark == DragMark::GetSet && (event->buttons() & (Qt::LeftButton | Qt::RightButton))
        && (event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // Set before the pane is called, because dropActionFor() reads this mark to refuse the
        // pane's own photos while they are dragged over it.
        m_mark = DragMark::Started;
        m_pane.viewStartDrag();
        m_mark = DragMark::None;
        m_pane.viewDragEnded();
        return;
    }
    if (m_mark == DragMark::Started)
        return;
    QListView::mouseMoveEvent(event);
}

// The mark is reset before the menu opens, as the menu runs its own event loop and a move after it
// must not start a drag from the old press position.
void PhotoIconView::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    m_mark = DragMark::None;
    if (event->button() == Qt::RightButton)
        m_pane.viewContextMenu(event->globalPosition().toPoint());
}

void PhotoIconView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        m_pane.doCommand(QStringLiteral("EditDelete"));
        event->accept();
        return;
    }
    QListView::keyReleaseEvent(event);
}

void PhotoIconView::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    m_pane.viewFocusChanged(true);
}

void PhotoIconView::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    // A pop-up menu or another window taking over for a moment is no loss of focus.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        m_pane.viewFocusChanged(false);
}

void PhotoIconView::dragEnterEvent(QDragEnterEvent* event)
{
    answerDrag(event, m_pane.dropActionFor(event->mimeData(), event->source() == this));
}

void PhotoIconView::dragMoveEvent(QDragMoveEvent* event)
{
    answerDrag(event, m_pane.dropActionFor(event->mimeData(), event->source() == this));
}

// The drop is judged again by the same test as the moves before it, and the data is handed over
// only when the answer was positive.
void PhotoIconView::dropEvent(QDropEvent* event)
{
    if (answerDrag(event, m_pane.dropActionFor(event->mimeData(), event->source() == this)))
        m_pane.dropData(event->mimeData());
}

void PhotoIconView::startDrag(Qt::DropActions)
{
    // The pane starts its own drag from the mouse moves; the built-in one never runs.
}

void PhotoIconView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // The number of columns follows the width: a viewport of 500 pixels holds four columns of 124.
    scheduleDelayedItemsLayout();
}

// ================================================================ pane

const QStringList& TempPhotoFolderCtl::paneCommands()
{
    // Built on the first call from the strings above, so it must not be called while another
    // file's static objects are still being initialised. It also names commands that doCommand()
    // does not run: kJoin, kFolderNew and kPrintDigest.
    static const QStringList commands = {kImport, kCopy, kPaste, kExportClipboard,
                                         kDelete, kJoin, kFolderNew, kPrintDigest};
    return commands;
}

QString TempPhotoFolderCtl::caption()
{
    return folderkeys::Unsorted;
}

QString TempPhotoFolderCtl::listToolTip()
{
    return QStringLiteral("エクスプローラまたは写真一覧からファイルをドロップできます");
}

// File chooser, clipboard export and drag are held as callable members, so each can be empty and
// is tested before use. The widgets and the menu must exist before setPaneEnabled(), which reaches
// into them; the pane starts disabled.
TempPhotoFolderCtl::TempPhotoFolderCtl(QWidget* parent)
    : QFrame(parent), m_chooseFiles(defaultChooser), m_exportToClipboard(exportPhotoToClipboard), m_drag(systemDrag())
{
    setObjectName(QStringLiteral("TempPhotoFolder"));
    buildWidgets();
    buildMenu();
    // Whether paste is offered depends on a clipboard shared through instance(), so it can change
    // without any action in this pane.
    connect(&PhotoClipboard::instance(), &PhotoClipboard::changed, this, [this] { updateCommands(); });
    setPaneEnabled(false);
}

// bind() registers the pane with the photo list by plain pointer, so that tie has to be given up
// before the pane goes.
TempPhotoFolderCtl::~TempPhotoFolderCtl()
{
    clearAlbum();
}

void TempPhotoFolderCtl::buildWidgets()
{
    QWidget* header = nullptr;
    QHBoxLayout* headerLayout = paneHeading(this, caption(), &header, &m_caption);
    headerLayout->addStretch(1);
    m_toolBar = new QToolBar(header);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolAction = m_toolBar->addAction(QStringLiteral("取込"));
    m_toolAction->setObjectName(kImport);
    m_toolAction->setToolTip(QStringLiteral("ファイルから写真を取込みます"));
    // Registered by key, so that updateCommands() governs the button under the same name as the
    // menu entry.
    m_commands.addAction(kImport, m_toolAction);
    connect(m_toolAction, &QAction::triggered, this, [this] { doCommand(kImport); });
    headerLayout->addWidget(m_toolBar);

    m_model = new UnsortedPhotoModel(this);
    m_view = new PhotoIconView(*this, this);
    m_view->setModel(m_model);
    m_view->setToolTip(listToolTip());
    connect(m_view, &QAbstractItemView::clicked, this, [this] { viewItemClicked(); });

    QBoxLayout* layout = paneColumn(this);
    layout->addWidget(header);
    layout->addWidget(m_view, 1);
    setFocusProxy(m_view);
}

void TempPhotoFolderCtl::buildMenu()
{
    m_menu = new QMenu(QStringLiteral("編集(&E)"), this);
    auto add = [this](QMenu* menu, const QString& command, const QString& text) {
        QAction* a = addPaneCommand(menu, m_commands, command, text);
        // The command string is copied into the lambda: the parameter is a reference that ends
        // with this call, while the action lives on.
        connect(a, &QAction::triggered, this, [this, command] { doCommand(command); });
        return a;
    };
    QMenu* import = m_menu->addMenu(QStringLiteral("写真の取込み(&I)"));
    add(import, kImport, QStringLiteral("ファイルから(&F)..."));
    add(m_menu, kCopy, QStringLiteral("写真のコピー"));
    add(m_menu, kPaste, QStringLiteral("写真の貼り付け"));
    add(m_menu, kExportClipboard, QStringLiteral("クリップボードへ出力(&C)"));
    QAction* del = add(m_menu, kDelete, QStringLiteral("削除(&D)"));
    del->setShortcut(QKeySequence(Qt::Key_Delete));
    del->setShortcutContext(Qt::WidgetShortcut); // the list handles Del itself
    add(m_menu, kJoin, QStringLiteral("つなぎ写真の作成(&J)..."));
}

// ---------------------------------------------------------------- binding

void TempPhotoFolderCtl::setEvents(PaneEvents* events)
{
    m_events = events;
    m_commands.setEvents(events);
}

QAction* TempPhotoFolderCtl::commandAction(const QString& command) const
{
    // Searches by object name and through submenus too, which is how the import entry one level
    // down is found. The tool bar's action is not part of this menu.
    return m_menu->findChild<QAction*>(command);
}

PhotoList* TempPhotoFolderCtl::photoList() const
{
    return m_model->photoList();
}

bool TempPhotoFolderCtl::generalAlbum() const
{
    // Either sign is enough, the flag in the context or the form of the path; without an album the
    // answer is false.
    return m_album && (m_album->context().generalAlbum || albumfiles::isGeneralAlbumPath(m_album->albumPath()));
}

void TempPhotoFolderCtl::clearAlbum()
{
    forgetPhotoList(m_album, m_observed, this);
    m_album = nullptr;
}

void TempPhotoFolderCtl::bind(const PaneBinding& binding)
{
    // Must come first: it needs the old album and photo list to end the old observation. A null
    // album in the binding then leaves the pane without one.
    clearAlbum();
    m_album = binding.album;
    if (m_album) {
        m_observed = &m_album->PhotoList();
        m_observed->addObserver(this);
    }
    // The model needs the new album before refreshView() rebuilds its rows and before
    // updateCommands() asks photoList(), which goes through the model.
    m_model->setAlbum(m_album);
    refreshView();
    updateCommands();
}

void TempPhotoFolderCtl::setPaneEnabled(bool enabled)
{
    m_paneEnabled = enabled;
    m_view->setEnabled(enabled);
    m_toolBar->setEnabled(enabled);
    // A disabled pane shows an empty list; enabling it reads the rows anew, which also picks up
    // what changed meanwhile.
    if (!enabled)
        m_model->clear();
    else
        refreshView();
    updateCommands();
}

QString TempPhotoFolderCtl::currentFolder() const
{
    return photoList() ? folderkeys::Unsorted : QString();
}

QString TempPhotoFolderCtl::currentPhoto() const
{
    // Without a current item row() is -1, so keyAt() has to go on accepting that value.
    return m_model->keyAt(m_view->currentIndex().row());
}

// ---------------------------------------------------------------- view state

QStringList TempPhotoFolderCtl::shownKeys() const
{
    return m_model->keys();
}

QStringList TempPhotoFolderCtl::selectedKeys() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_view->selectionModel()->selectedIndexes())
        rows << index.row();
    // The selection model reports indexes in no useful order. Sorted, photos picked as rows 5, 2,
    // 9 are dragged, copied or deleted as 2, 5, 9.
    std::sort(rows.begin(), rows.end());
    QStringList keys;
    for (int row : rows)
        keys << m_model->keyAt(row);
    return keys;
}

void TempPhotoFolderCtl::selectKeys(const QStringList& keys)
{
    QItemSelectionModel* selection = m_view->selectionModel();
    selection->clear();
    bool first = true;
    for (const QString& key : keys) {
        // Keys that are not in the list are skipped. The first one found becomes the current item
        // and later ones are only added to the selection: for an unknown key followed by B and C,
        // B is current and both are selected.
        const int row = m_model->rowOf(key);
        if (row < 0)
            continue;
        const QModelIndex index = m_model->index(row);
        if (first)
            selection->setCurrentIndex(index, QItemSelectionModel::Select);
        else
            selection->select(index, QItemSelectionModel::Select);
        first = false;
    }
    updateCommands();
}

void TempPhotoFolderCtl::clearCurrent()
{
    m_view->selectionModel()->clear();
    updateCommands();
}

bool TempPhotoFolderCtl::hasCurrentItem() const
{
    const QModelIndex current = m_view->currentIndex();
    // Being current is not enough: a Ctrl+click can deselect an item and still leave it current.
    return current.isValid() && m_view->selectionModel()->isSelected(current);
}

void TempPhotoFolderCtl::refreshView(bool)
{
    // The remembered position (the first item when none is current) becomes
    // current again, or the last item when the box got shorter.
    const int remembered = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : 0;
    m_model->rebuild();
    const int count = m_model->rowCount();
    if (count == 0)
        return;
    // With row 7 remembered and 5 photos left, min(7, 4) picks row 4, the last. Any multiple
    // selection shrinks to this one item.
    const QModelIndex index = m_model->index(qMin(remembered, count - 1));
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_view->scrollTo(index);
}

// ---------------------------------------------------------------- notifications

void TempPhotoFolderCtl::folderKeyChanged(const QString& folderKey)
{
    // Skipped while m_busy is set, since dropData() and commandDelete() refresh once at their end
    // instead of once for each change.
    if (folderKey == folderkeys::Unsorted && m_paneEnabled && !m_busy)
        refreshView();
}

void TempPhotoFolderCtl::appendPhoto(const QString& photoKey, const QString& folderKey)
{
    // Unlike the full refresh this is not held back by m_busy. The test for an enabled pane keeps
    // the emptied list of a disabled one from filling up again.
    if (folderKey == folderkeys::Unsorted && m_paneEnabled)
        m_model->appendKey(photoKey);
}

void TempPhotoFolderCtl::removePhoto(const QString& photoKey, const QString& folderKey)
{
    if (folderKey == folderkeys::Unsorted)
        m_model->removeKey(photoKey);
}

// ---------------------------------------------------------------- availability

void TempPhotoFolderCtl::updateCommands(bool withCurrent)
{
    const bool on = m_paneEnabled && photoList() != nullptr;
    // Commands on the selected photo need all of these: an enabled pane with a photo list, a
    // caller that allows them, focus not lost, and a current item that is also selected. Import
    // and paste need no selected photo.
    const bool current = on && withCurrent && !m_focusLost && hasCurrentItem();
    m_commands.set(kImport, on && m_manager && m_chooseFiles);
    m_commands.set(kCopy, current);
    m_commands.set(kPaste, on && m_manager && !PhotoClipboard::instance().isEmpty());
    m_commands.set(kExportClipboard, current && m_exportToClipboard);
    m_commands.set(kDelete, current);
    // Photo joining is not offered yet.
    m_commands.set(kJoin, false);
    m_commands.set(kFolderNew, false);
    m_commands.set(kPrintDigest, current);
}

void TempPhotoFolderCtl::viewPressedOnEmptySpace()
{
    clearCurrent();
}

void TempPhotoFolderCtl::viewItemClicked()
{
    updateCommands();
}

void TempPhotoFolderCtl::viewFocusChanged(bool in)
{
    // Remembered in a member because later calls to updateCommands() come without an argument;
    // they would otherwise switch the commands back on after the focus has left.
    m_focusLost = !in;
    updateCommands(in);
    if (in && m_events)
        m_events->paneFocused(PaneId::TempPhotoFolder);
}

void TempPhotoFolderCtl::viewContextMenu(const QPoint& globalPos)
{
    if (!m_paneEnabled)
        return;
    // Brings the entries up to date before they are seen. After a right click on empty space the
    // press has already cleared the selection, so copy and delete are off while import and paste
    // may still be offered.
    updateCommands();
    // The chosen item runs its command once the menu has closed.
    m_menu->exec(globalPos);
}

// ---------------------------------------------------------------- drag and drop

QMimeData* TempPhotoFolderCtl::dragMimeData() const
{
    QStringList items;
    for (const QString& key : selectedKeys())
        items << dragitems::photoItem(key);
    // The album's identity travels with the keys, so that a receiver can tell whether they belong
    // to its own album.
    return PhotoDragData(m_album ? albumIdentity(*m_album) : QString(), items).toMimeData();
}

void TempPhotoFolderCtl::viewStartDrag()
{
    if (!m_paneEnabled || selectedKeys().isEmpty() || !m_drag)
        return;
    m_drag(m_view, dragMimeData(), Qt::MoveAction, Qt::MoveAction);
}

void TempPhotoFolderCtl::viewDragEnded()
{
    updateCommands();
}

// Answers what a drop would do, without changing anything. The items are taken in order and the
// first decisive one settles the answer: a photo from another folder means move, a supported file
// means copy. Photos already in this box, folders and unsupported files are passed over, so a box
// photo followed by one from elsewhere still gives move.
Qt::DropAction TempPhotoFolderCtl::dropActionFor(const QMimeData* mime, bool fromThisList) const
{
    if (fromThisList || m_view->dragMark() == PhotoIconView::DragMark::Started)
        return Qt::IgnoreAction;
    PhotoList* list = photoList();
    if (!m_paneEnabled || !list)
        return Qt::IgnoreAction;
    PhotoDragData data;
    if (!PhotoDragData::readFrom(mime, &data) || !data.belongsTo(albumIdentity(*m_album)))
        return Qt::IgnoreAction;
    for (const DragItem& item : data.parsedItems()) {
        if (item.isSkippedByPhotoReceivers())
            continue;
        if (item.isPhoto()) {
            const Photo* photo = list->Item(item.value);
            // A key the album does not know refuses the whole drag, unless an earlier item has
            // already decided it.
            if (!photo)
                return Qt::IgnoreAction;
            if (photo->FolderKey() != folderkeys::Unsorted)
                return Qt::MoveAction;
            continue;
        }
        if (item.isFile()) {
            const QFileInfo info(item.value);
            if (!info.isDir() && !info.suffix().isEmpty() && PhotoListManager::IsSupportedExtention(info.suffix()))
                return Qt::CopyAction;
        }
    }
    return Qt::IgnoreAction;
}

// Tests the data again for itself and gives way to a running import. The result tells whether the
// drop was carried out.
bool TempPhotoFolderCtl::dropData(const QMimeData* mime)
{
    PhotoList* list = photoList();
    if (!m_paneEnabled || !list || importbusy::isSet())
        return false;
    PhotoDragData data;
    if (!PhotoDragData::readFrom(mime, &data) || !data.belongsTo(albumIdentity(*m_album)))
        return false;
    // Needs its restoreOverrideCursor() below, as Qt stacks these cursors; a return added in
    // between would leave the wait cursor on and, before the reset, m_busy set.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_busy = true;
    const PhotoDrop::Outcome outcome =
        PhotoDrop(*m_album, m_manager, PhotoDrop::Receiver::UnsortedBox).drop(data.items(), nullptr);
    m_busy = false;
    if (outcome.ran)
        refreshView();
    updateCommands();
    QGuiApplication::restoreOverrideCursor();
    return outcome.ran;
}

// ---------------------------------------------------------------- commands

void TempPhotoFolderCtl::doCommand(const QString& command)
{
    if (command == kImport)
        commandImport();
    else if (command == kCopy)
        commandCopy();
    else if (command == kPaste)
        commandPaste();
    else if (command == kExportClipboard)
        commandExportClipboard();
    else if (command == kDelete)
        commandDelete();
    else
        return; // joining, folders and the rest are not this pane's
    // Reached only after a command of this pane has run, whether or not it changed something,
    // since it may have altered the list, the selection or the clipboard.
    updateCommands();
}

void TempPhotoFolderCtl::commandImport()
{
    if (!m_paneEnabled || !m_manager || !photoList() || importbusy::isSet())
        return;
    const QStringList paths =
        m_chooseFiles ? m_chooseFiles(this, QStringLiteral("写真の取込み"), m_manager->ReadPath(),
                                      photoimport::importDialogFilters(photoimport::ImportDialog::UnsortedBox,
                                                                       generalAlbum()))
                      : QStringList();
    // Covers both a cancelled dialog and an absent chooser.
    if (paths.isEmpty())
        return;
    m_manager->ImportFiles(paths, ImportTarget::unsortedBox());
}

void TempPhotoFolderCtl::commandCopy()
{
    QStringList keys;
    // With the command off, an empty list still goes to the clipboard and replaces the keys copied
    // before.
    if (isCommandEnabled(kCopy))
        keys = selectedKeys();
    PhotoClipboard::instance().setKeys(keys);
}

void TempPhotoFolderCtl::commandPaste()
{
    PhotoClipboard& clipboard = PhotoClipboard::instance();
    if (!m_paneEnabled || !photoList() || clipboard.isEmpty() || !m_manager)
        return;
    ImportBusyScope busy;
    if (!busy.acquired())
        return;
    PhotoTransfer transfer(*m_album);
    preparePaste(transfer, *m_manager, *photoList(), m_mode);
    const PhotoTransfer::PasteResult result = transfer.paste(clipboard.keys());
    // The folder the last pasted photo came from becomes the manager's read path; commandImport()
    // opens its dialog at ReadPath().
    if (!result.lastSourceFolder.isEmpty())
        m_manager->setReadPath(result.lastSourceFolder);
    // Given back before the refresh, so that the busy state covers the paste alone.
    busy.release();
    refreshView();
}

void TempPhotoFolderCtl::commandExportClipboard()
{
    // Works on the current photo alone, even when several are selected. It can be called with
    // nothing selected, in which case an error is shown.
    const Photo* photo = m_model->photoAt(m_view->currentIndex().row());
    if (!photo || !hasCurrentItem()) {
        showError(QStringLiteral("オブジェクトが選択されていない状態で呼ばれました"));
        return;
    }
    if (m_exportToClipboard)
        m_exportToClipboard(photo->PhotoFullPath(), photo->propertyList().value(photokeys::PhotoTitle));
}

void TempPhotoFolderCtl::commandDelete()
{
    if (!m_paneEnabled || !photoList() || importbusy::isSet())
        return;
    // Collected before anything is removed: each removePhoto() notification takes a row out of the
    // model and shifts the rows behind it.
    const QStringList keys = selectedKeys();
    if (keys.isEmpty())
        return;
    ImportBusyScope busy;
    if (!busy.acquired())
        return;
    m_busy = true;
    PhotoTransfer transfer(*m_album);
    const PhotoTransfer::RemoveResult result = transfer.removePhotos(keys, folderkeys::Unsorted);
    // Reset by hand and ahead of the test below. If it stayed set after an unconfirmed removal,
    // folderKeyChanged() would go on ignoring changes to this box.
    m_busy = false;
    busy.release();
    if (!result.confirmed)
        return;
    m_view->doItemsLayout();
    refreshView();
}

} // namespace zv::ui
