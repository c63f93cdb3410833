/*
 * Shows an album's folders as a tree with photo counts and runs the folder and photo commands on
 * the current node. Nodes are found by the full path stored under folderrole::Path, and branches
 * of the special roots are filled when first needed. The view passes mouse, key, focus and drag
 * events to the pane, whose clickNode and setCurrentNode change m_current and tell the other panes
 * through PaneEvents. Menu and toolbar actions go through doCommand, and updateCommands computes
 * what is available. The pane observes the photo list, but long operations hold recounting back
 * and refresh once at the end.
 */
#include "ui/SortPhotoFolderCtl.h"

#include "editing/FolderOperations.h"
#include "import/ImportBusy.h"
#include "import/PhotoImportRules.h"
#include "import/PhotoListManager.h"
#include "model/Album.h"
#include "model/AlbumFiles.h"
#include "model/FolderList.h"
#include "model/FolderPath.h"
#include "model/Photo.h"
#include "platform/Interaction.h"
#include "editing/PhotoClipboard.h"
#include "editing/PhotoDragData.h"
#include "editing/PhotoDrop.h"
#include "editing/PhotoTransfer.h"
#include "app/AppState.h"
#include "import/PhotoImportRules.h"
#include "ui/FolderOrderDialog.h"
#include "ui/PaneHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>

namespace zv::ui {

namespace {

// These strings are the keys under which actions, availability and handlers are stored, and
// doCommand compares against them. One constant therefore has to be used for a command in the
// menu, the toolbar and updateCommands alike.
const QString kImportFile = QStringLiteral("EditPhotoInportFile");
const QString kImportDirectory = QStringLiteral("EditFolderInportFile");
const QString kBoardImport = QStringLiteral("JpegXMP_InportFile");
const QString kPhotoPaste = QStringLiteral("EditPhotoPaste");
const QString kExpand = QStringLiteral("ExPand");
const QString kSearch = QStringLiteral("EditFolderSearch");
const QString kFolderNew = QStringLiteral("EditFolderNew");
const QString kFolderCopy = QStringLiteral("EditFolderCopy");
const QString kFolderPaste = QStringLiteral("EditFolderPaste");
const QString kDelete = QStringLiteral("EditDelete");
const QString kRename = QStringLiteral("EditRename");
const QString kCheck = QStringLiteral("Check");
const QString kPrint = QStringLiteral("PopupPrint");
const QString kExportXml = QStringLiteral("PopupExportXML");
const QString kSendMail = QStringLiteral("ToolSendMail");
const QString kMasterFolder = QStringLiteral("MasterFolder");
const QString kFolderOrder = QStringLiteral("EditFolderOrder");
const QString kReadGI = QStringLiteral("ReadGI");
const QString kStartFolderNew = QStringLiteral("StartFolderNew");
const QString kJoin = QStringLiteral("EditPhotoJoinPhoto");

// Text of the dummy child that gives an unfilled node its expand mark. expandLazily recognises it
// by this text together with a missing path.
const QString kPlaceholder = QStringLiteral("NotExpanded");
const QString kNoMaster = QStringLiteral("(マスタなし)");
// A node is taken for the management information when its text contains this string. Such a node
// cannot be dragged or dropped on, and a click on it does not make it current.
const QString kManagement = QStringLiteral("管理情報");

bool isType(const FolderList& f, const QString& type)
{
    return f.FolderType().compare(type, Qt::CaseInsensitive) == 0;
}

// Draws the photo count after a node's text in blue and makes the lines a
// little taller; a node text edit goes through the pane's rename rules.
class FolderItemDelegate : public QStyledItemDelegate {
public:
    FolderItemDelegate(SortPhotoFolderCtl& pane, QObject* parent) : QStyledItemDelegate(parent), m_pane(pane) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(size.height() + 4);
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const int count = index.data(folderrole::Count).toInt();
        // A node without a stored count reads as 0 here, because an invalid QVariant converts to
        // 0, and so gets no number.
        if (count <= 0)
            return;
        QStyleOptionViewItem opt = option;
        // The option passed in does not yet hold the node's text and icon; initStyleOption fills
        // them in, and the position below is measured from them.
        initStyleOption(&opt, index);
        const QString text = QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
        const int textWidth = opt.fontMetrics.horizontalAdvance(opt.text);
        // With the row starting at 40, a text 60 wide and an icon 16 wide, the count begins at 40
        // + 60 + 4 + 16 + 4 = 124.
        int x = opt.rect.left() + textWidth + 4;
        if (!opt.icon.isNull())
            x += opt.decorationSize.width() + 4;
        painter->save();
        painter->setPen(QColor(0, 0, 255));
        painter->drawText(QRect(x, opt.rect.top(), opt.rect.right() - x, opt.rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->restore();
    }

    // Writes nothing to the model: the typed text goes to commitRename, which sets the node's text
    // itself. The path is captured instead of the index because the tree may have changed by the
    // time the timer fires. With the pane as the timer's context, the call is dropped if the pane
    // has been destroyed.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            return;
        const QString path = index.data(folderrole::Path).toString();
        const QString text = line->text();
        // After the editor has gone: a refusal reopens the edit.
        QTimer::singleShot(0, &m_pane, [pane = &m_pane, path, text] { pane->commitRename(path, text); });
    }

private:
    SortPhotoFolderCtl& m_pane;
};

} // namespace

// ---------------------------------------------------------------- view

FolderTreeView::FolderTreeView(SortPhotoFolderCtl& pane, QWidget* parent) : QTreeView(parent), m_pane(pane)
{
    setHeaderHidden(true);
    setAcceptDrops(true);
    // Qt's own drag start is off; mouseMoveEvent begins drags itself, so that the right button can
    // drag too.
    setDragEnabled(false);
    setDropIndicatorShown(false);
    // No click or key opens the text editor by itself. The pane calls edit() when a rename is due.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The menu is opened by mouseReleaseEvent, after a right press has had the chance to become a
    // drag.
    setContextMenuPolicy(Qt::NoContextMenu);
}

// A press beside the nodes clears the selection and reports an empty path, which leaves the pane
// without a current node. On a node, the data needed for a later drag is recorded before clickNode
// runs, since its listeners may change the tree.
void FolderTreeView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        m_pressed = false;
        m_pressPath.clear();
        clearSelection();
        m_pane.clickNode(QString());
        return;
    }
    QTreeView::mousePressEvent(event);
    m_pressPath = index.data(folderrole::Path).toString();
    m_pressed = !index.data(Qt::DisplayRole).toString().contains(kManagement);
    m_pressPos = event->position().toPoint();
    // A right press leaves the current node alone; the right button's click is handled on release.
    if (event->button() == Qt::LeftButton)
        m_pane.clickNode(m_pressPath);
}

void FolderTreeView::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the sum of both directions: with a limit of 10, a move of 6 across and 5
    // down gives 11 and starts the drag.
    if (m_pressed && (event->buttons() & (Qt::LeftButton | Qt::RightButton))
        && (event->position().toPoint() - m_pressPos).manhattanLength() > QApplication::startDragDistance()
        && state() != QAbstractItemView::EditingState) {
        // Cleared before the drag starts, so one press starts at most one drag.
        m_pressed = false;
        // The node under the pointer when the button went down, whichever
        // button it was (a right press does not make the node current).
        const QString path = m_pressPath;
        // The unsorted box can be pressed but not dragged, and no drag begins while a drop is
        // still being worked on.
        if (!path.isEmpty() && path != folderkeys::Unsorted && !m_pane.dropInProgress())
            m_pane.viewStartDrag(path);
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void FolderTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    QTreeView::mouseReleaseEvent(event);
    // Makes the node under the pointer current first, because the menu's commands work on
    // m_current and not on a path handed to them.
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()) {
            setCurrentIndex(index);
            m_pane.clickNode(index.data(folderrole::Path).toString());
            m_pane.viewContextMenu(index.data(folderrole::Path).toString(), event->globalPosition().toPoint());
        }
    }
}

void FolderTreeView::keyPressEvent(QKeyEvent* event)
{
    // While a name is being edited, Delete belongs to the editor and must not remove the folder.
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        m_pane.viewDeleteKey();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void FolderTreeView::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    m_pane.viewFocusChanged(true);
}

void FolderTreeView::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    m_pane.viewFocusChanged(false);
}

void FolderTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const Qt::DropAction action = m_pane.dropActionFor(event->mimeData(), index.data(folderrole::Path).toString());
    // A file list is let in even where the node under the pointer cannot take it. Qt sends no move
    // events after an ignored enter, so a refusal here would also shut out the suitable nodes
    // further on.
    if (action == Qt::IgnoreAction && !PhotoDragData::hasFileList(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void FolderTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const QString path = index.data(folderrole::Path).toString();
    // The highlight follows the pointer even over nodes that will refuse the drop; the answer to
    // the drag is worked out separately for each node.
    m_pane.setDropHighlight(path);
    answerDrag(event, m_pane.dropActionFor(event->mimeData(), path));
}

void FolderTreeView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_pane.setDropHighlight(QString());
    QTreeView::dragLeaveEvent(event);
}

void FolderTreeView::dropEvent(QDropEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const QString path = index.data(folderrole::Path).toString();
    // Ends the highlight before the drop is carried out, while the nodes it refers to still exist,
    // because dropData may rebuild the tree.
    m_pane.setDropHighlight(QString());
    if (m_pane.dropData(event->mimeData(), path))
        event->acceptProposedAction();
    else
        event->ignore();
}

// ---------------------------------------------------------------- pane

QString SortPhotoFolderCtl::caption()
{
    return QStringLiteral("仕分け箱");
}

const QStringList& SortPhotoFolderCtl::paneCommands()
{
    // Each command listed here gets its state in updateCommands. StartFolderNew is left out
    // because doCommand runs it without looking at a state.
    static const QStringList commands = {kImportFile, kImportDirectory, kBoardImport, kPhotoPaste, kExpand,
                                         kSearch, kFolderNew, kFolderCopy, kFolderPaste, kDelete, kRename,
                                         kCheck, kPrint, kExportXml, kSendMail, kMasterFolder, kFolderOrder,
                                         kReadGI, kJoin};
    return commands;
}

// The file choosers, the drag and the order dialog are stored as function objects, so they can be
// exchanged without touching the commands that call them. The widgets and the menu must exist
// before the final setPaneEnabled, which uses the view, the toolbar and the actions.
SortPhotoFolderCtl::SortPhotoFolderCtl(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("SortPhotoFolder"));
    m_chooseDirectory = [](QWidget* p, const QString& title) {
        return QFileDialog::getExistingDirectory(p, title);
    };
    m_chooseFiles = [](QWidget* p, const QString& title, const QString& folder, const QStringList& filters) {
        // QFileDialog expects several name filters as one string separated by ";;".
        return QFileDialog::getOpenFileNames(p, title, folder, filters.join(QStringLiteral(";;")));
    };
    m_drag = systemDrag();
    m_orderDialog = [this](QWidget* p) {
        // Without an album this reports "nothing changed", and commandFolderOrder then leaves the
        // tree as it is.
        if (!m_album)
            return false;
        FolderOrderDialog dialog(*m_album, p);
        dialog.exec();
        return dialog.changed();
    };
    buildWidgets();
    buildMenu();
    // Whether the two paste commands are available depends on these clipboards, which can change
    // without any event in this pane.
    connect(&PhotoClipboard::instance(), &PhotoClipboard::changed, this, [this] { updateCommands(); });
    connect(&FolderClipboard::instance(), &FolderClipboard::changed, this, [this] { updateCommands(); });
    setPaneEnabled(false);
}

SortPhotoFolderCtl::~SortPhotoFolderCtl()
{
    // Ends the observing that bind began, so the photo list does not keep a pointer to a destroyed
    // pane.
    clearAlbum();
}

void SortPhotoFolderCtl::buildWidgets()
{
    QWidget* header = nullptr;
    QHBoxLayout* headerLayout = paneHeading(this, caption(), &header, &m_caption);
    headerLayout->addWidget(new QLabel(QStringLiteral("マスタ"), header));
    m_masterCombo = new QComboBox(header);
    m_masterCombo->setEditable(false);
    m_masterCombo->addItem(kNoMaster);
    headerLayout->addWidget(m_masterCombo, 1);

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const struct {
        const QString* command;
        const char* text;
        const char* tip;
    } tools[] = {
        {&kFolderNew, "作成", "新しいフォルダを作成します"},
        {&kRename, "名前", "フォルダ名を変更します"},
        {&kDelete, "削除", "フォルダを削除します"},
        {&kSearch, "検索", "写真を検索します"},
        {&kFolderOrder, "並び順", "フォルダの並び順を変更します"},
        {&kMasterFolder, "マスタ", "既存マスタフォルダ画面を表示します"},
    };
    for (const auto& t : tools) {
        QAction* a = m_toolBar->addAction(QString::fromUtf8(t.text));
        a->setObjectName(*t.command);
        a->setToolTip(QString::fromUtf8(t.tip));
        // The table is local to this function, so the handler needs its own copy of the command
        // string.
        const QString command = *t.command;
        connect(a, &QAction::triggered, this, [this, command] { doCommand(command); });
        // Registered under the same key as the menu entry, so one set() in updateCommands covers
        // both actions.
        m_commands.addAction(command, a);
    }

    m_model = new QStandardItemModel(this);
    m_view = new FolderTreeView(*this, this);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new FolderItemDelegate(*this, m_view));
    // Fills the branch at the moment it opens, which replaces the placeholder by the real
    // children. The open and closed icons are switched just for user folders; the other kinds keep
    // the icon from appendNode.
    connect(m_view, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        expandLazily(m_model->itemFromIndex(index));
        if (QStandardItem* item = m_model->itemFromIndex(index); item && item->data(folderrole::Kind).toString() == folderkeys::TypeUser)
            item->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    });
    connect(m_view, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (QStandardItem* item = m_model->itemFromIndex(index); item && item->data(folderrole::Kind).toString() == folderkeys::TypeUser)
            item->setIcon(style()->standardIcon(QStyle::SP_DirClosedIcon));
    });

    QBoxLayout* layout = paneColumn(this);
    layout->addWidget(header);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_view, 1);
    setFocusProxy(m_view);
}

void SortPhotoFolderCtl::buildMenu()
{
    m_menu = new QMenu(QStringLiteral("編集(&E)"), this);
    // Each entry is stored in m_commands under its key and leads to doCommand, so neither the menu
    // nor the toolbar holds any command logic.
    auto add = [this](QMenu* menu, const QString& command, const QString& text) {
        QAction* a = addPaneCommand(menu, m_commands, command, text);
        connect(a, &QAction::triggered, this, [this, command] { doCommand(command); });
        return a;
    };
    QMenu* import = m_menu->addMenu(QStringLiteral("写真の取込み(&I)"));
    add(import, kImportFile, QStringLiteral("ファイルから(&F)..."));
    add(m_menu, kImportDirectory, QStringLiteral("選択フォルダごと取込み(&A)..."));
    add(m_menu, kBoardImport, QStringLiteral("小黒板情報連携機能 取込み"));
    add(m_menu, kPhotoPaste, QStringLiteral("写真の貼り付け"));
    m_menu->addSeparator();
    add(m_menu, kExpand, QStringLiteral("全て展開"));
    add(m_menu, kSearch, QStringLiteral("検索(&F)..."));
    add(m_menu, kFolderNew, QStringLiteral("フォルダの作成(&F)"));
    add(m_menu, kFolderCopy, QStringLiteral("コピー"));
    add(m_menu, kFolderPaste, QStringLiteral("貼り付け"));
    add(m_menu, kDelete, QStringLiteral("削除(&D)"));
    add(m_menu, kRename, QStringLiteral("名前の変更(&R)"));
    m_menu->addSeparator();
    add(m_menu, kCheck, QStringLiteral("チェック(&C)"));
    add(m_menu, kPrint, QStringLiteral("印刷(&P)"));
    add(m_menu, kExportXml, QStringLiteral("電子納品出力(&O)"));
}

// ---------------------------------------------------------------- binding

PhotoList* SortPhotoFolderCtl::photoList() const
{
    return m_album ? &m_album->PhotoList() : nullptr;
}

bool SortPhotoFolderCtl::generalAlbum() const
{
    // Either sign is enough: the flag in the album's context or a path that isGeneralAlbumPath
    // recognises. Without an album the answer is false.
    return m_album && (m_album->context().generalAlbum || albumfiles::isGeneralAlbumPath(m_album->albumPath()));
}

// Callers have to make sure that an album is bound, since m_ops is null otherwise. The mode is
// handed over on each use, so a change of m_mode takes effect with the next operation.
FolderOperations& SortPhotoFolderCtl::ops()
{
    // Bound only while an album is.
    m_ops->setActionMode(m_mode);
    return *m_ops;
}

void SortPhotoFolderCtl::setEvents(PaneEvents* events)
{
    m_events = events;
    m_commands.setEvents(events);
}

// Drops what refers to the old album, but leaves its nodes in the model; bind calls rebuild right
// afterwards to replace them. The photo list is released first, while m_album is still set.
void SortPhotoFolderCtl::clearAlbum()
{
    forgetPhotoList(m_album, m_observed, this);
    m_album = nullptr;
    m_ops.reset();
}

// Switches the pane to another album, or to none when the binding has no album. The current path
// and the last click are cleared before rebuild, which would otherwise select the same path in the
// new album if it had one.
void SortPhotoFolderCtl::bind(const PaneBinding& binding)
{
    clearAlbum();
    m_album = binding.album;
    m_masterFolder = binding.masterFolder;
    m_current.clear();
    m_lastClicked.clear();
    if (m_album) {
        m_observed = &m_album->PhotoList();
        m_observed->addObserver(this);
        m_ops = std::make_unique<FolderOperations>(*m_album);
        // Both callbacks look at m_manager when they run, not when they are set, so the manager
        // may be exchanged while the album stays bound. Without a manager they return null and no
        // photo is made.
        m_ops->setPhotoMaker([this](const QString& path) -> Photo* {
            return m_manager ? m_manager->AddPhotoFromFile(path) : nullptr;
        });
        m_ops->setFileImporter([this](const QString& path, FolderList& folder) -> Photo* {
            return m_manager ? m_manager->ImportFile(path, ImportTarget::folder(folder)) : nullptr;
        });
    }
    rebuild();
    updateCommands();
}

void SortPhotoFolderCtl::setPaneEnabled(bool enabled)
{
    m_paneEnabled = enabled;
    m_view->setEnabled(enabled);
    m_toolBar->setEnabled(enabled);
    updateCommands();
}

FolderList* SortPhotoFolderCtl::getFolderList(const QString& fullPath) const
{
    return m_album ? m_album->FolderList().SearchFolder(fullPath) : nullptr;
}

// ---------------------------------------------------------------- tree

QStandardItem* SortPhotoFolderCtl::appendNode(QStandardItem* parent, FolderList& folder, bool atTop, bool recurse)
{
    // With recurse the whole subtree is built at once. Without it a folder that has children gets
    // a single placeholder row, which makes the view show the expand mark until expandLazily fills
    // the branch.
    auto* item = new QStandardItem(folder.key());
    item->setData(folder.FullPath(), folderrole::Path);
    item->setData(folder.FolderType(), folderrole::Kind);
    // Matches commitRename, which refuses folders that are not user folders.
    item->setEditable(isType(folder, folderkeys::TypeUser));
    item->setDropEnabled(true);
    if (isType(folder, folderkeys::TypeTemp))
        item->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    else if (isType(folder, folderkeys::TypeIndexC) || isType(folder, folderkeys::TypeIndexD))
        item->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    else if (isType(folder, folderkeys::TypeMaster))
        item->setIcon(style()->standardIcon(QStyle::SP_DriveHDIcon));
    else
        item->setIcon(style()->standardIcon(QStyle::SP_DirClosedIcon));
    // A null parent means a top-level node; in QStandardItemModel these hang under the invisible
    // root.
    QStandardItem* holder = parent ? parent : m_model->invisibleRootItem();
    if (atTop)
        holder->insertRow(0, item);
    else
        holder->appendRow(item);
    if (recurse) {
        for (FolderList& child : folder)
            appendNode(item, child, false, true);
    } else if (folder.ChildsCount() > 0) {
        auto* placeholder = new QStandardItem(kPlaceholder);
        placeholder->setEditable(false);
        item->appendRow(placeholder);
    }
    return item;
}

// Replaces all nodes, so no QStandardItem pointer or index may be kept across this call; callers
// look nodes up again by path. m_current survives if its node still exists and is emptied
// otherwise. Other panes are not told, and m_lastClicked is left to the caller.
void SortPhotoFolderCtl::rebuild()
{
    m_view->collapseAll();
    m_model->clear();
    m_masterName.clear();
    m_masterCombo->clear();
    m_masterCombo->addItem(kNoMaster);
    if (!m_album)
        return;
    for (FolderList& root : m_album->FolderList()) {
        if (isType(root, folderkeys::TypeTemp) || isType(root, folderkeys::TypeIndexC)
            || isType(root, folderkeys::TypeIndexD)) {
            // Each special root goes in at row 0 and pushes the earlier ones down, so they end up
            // in reverse order: album roots Temp, Master, A, B appear as Master, Temp, A, B.
            appendNode(nullptr, root, true, false);
        } else if (isType(root, folderkeys::TypeMaster)) {
            m_masterName = root.key();
            m_masterCombo->clear();
            m_masterCombo->addItem(m_masterName);
            appendNode(nullptr, root, true, false);
        } else {
            // The remaining roots are built in full, so their branches hold no placeholders after
            // a rebuild.
            appendNode(nullptr, root, false, true);
        }
    }
    recount();
    if (!m_current.isEmpty() && !nodeOf(m_current))
        m_current.clear();
    if (!m_current.isEmpty())
        m_view->setCurrentIndex(nodeOf(m_current)->index());
}

QString SortPhotoFolderCtl::masterComboText() const
{
    return m_masterCombo->currentText();
}

// Fills one level, once. The single child must have the placeholder text and no path, so a real
// folder that happens to be called "NotExpanded" is not taken for it. Calling this on a filled
// node does nothing, which lets the other methods call it freely. Children with subfolders get a
// placeholder of their own.
void SortPhotoFolderCtl::expandLazily(QStandardItem* item)
{
    if (!item || item->rowCount() != 1 || item->child(0)->text() != kPlaceholder
        || !item->child(0)->data(folderrole::Path).isNull())
        return;
    FolderList* folder = getFolderList(item->data(folderrole::Path).toString());
    // The placeholder goes even if the folder is no longer in the album; the node then simply has
    // no children.
    item->removeRow(0);
    if (!folder)
        return;
    for (FolderList& child : *folder)
        appendNode(item, child, false, false);
}

// Walks down the one branch whose path contains the wanted one and does not try its siblings
// afterwards. Placeholders have no path and are passed over.
QStandardItem* SortPhotoFolderCtl::findNode(QStandardItem* parent, const QString& fullPath) const
{
    for (int r = 0; r < parent->rowCount(); ++r) {
        QStandardItem* child = parent->child(r);
        const QString key = child->data(folderrole::Path).toString();
        if (key == fullPath)
            return child;
        if (PhotoList::isInFolder(fullPath, key) && !key.isEmpty()) {
            // A lookup may add rows: the branch is filled on the way down, so folders that were
            // never opened are found too. This is why a const method needs the cast.
            const_cast<SortPhotoFolderCtl*>(this)->expandLazily(child);
            return findNode(child, fullPath);
        }
    }
    return nullptr;
}

QStandardItem* SortPhotoFolderCtl::nodeOf(const QString& fullPath) const
{
    if (fullPath.isEmpty())
        return nullptr;
    return findNode(m_model->invisibleRootItem(), fullPath);
}

// Lists what the tree holds at present. Nothing is filled here, so folders below an unopened
// special root are missing from the result.
QStringList SortPhotoFolderCtl::nodeKeys() const
{
    QStringList keys;
    std::function<void(QStandardItem*)> walk = [&](QStandardItem* parent) {
        for (int r = 0; r < parent->rowCount(); ++r) {
            QStandardItem* child = parent->child(r);
            const QString key = child->data(folderrole::Path).toString();
            if (key.isEmpty())
                continue;
            keys << key;
            walk(child);
        }
    };
    walk(m_model->invisibleRootItem());
    return keys;
}

QString SortPhotoFolderCtl::countText(const QString& fullPath) const
{
    QStandardItem* item = nodeOf(fullPath);
    const int count = item ? item->data(folderrole::Count).toInt() : 0;
    // The same form that FolderItemDelegate paints, so a change to one belongs in the other as
    // well.
    return count > 0 ? QStringLiteral(" (") + QString::number(count) + QLatin1Char(')') : QString();
}

// Counts from scratch each time: old numbers are removed, the photos are counted per folder key,
// and each sum is added along the path to the root. With 3 photos in A and 2 in its child B, B
// shows 2 and A shows 5. While m_countSuspended is set the old numbers stay, so whoever sets it
// must clear it and refresh afterwards.
void SortPhotoFolderCtl::recount()
{
    if (m_countSuspended)
        return;
    std::function<void(QStandardItem*)> clear = [&](QStandardItem* parent) {
        for (int r = 0; r < parent->rowCount(); ++r) {
            QStandardItem* child = parent->child(r);
            // Nodes without a number are skipped, which spares the view a change signal for each
            // of them.
            if (child->data(folderrole::Count).toInt() != 0)
                child->setData(QVariant(), folderrole::Count);
            clear(child);
        }
    };
    clear(m_model->invisibleRootItem());
    PhotoList* list = photoList();
    // Comes after the clearing, so switching the counts off or losing the album also removes the
    // numbers already shown.
    if (!m_countOn || !list)
        return;
    QHash<QString, int> perFolder;
    for (const Photo& p : *list)
        ++perFolder[p.FolderKey()];
    for (auto it = perFolder.constBegin(); it != perFolder.constEnd(); ++it) {
        // The node of the folder and each of its ancestors get the photos.
        QStandardItem* item = nodeOf(it.key());
        // parent() is null for a top-level item, which ends the walk. Photos whose folder has no
        // node are not counted anywhere.
        for (; item; item = item->parent())
            item->setData(item->data(folderrole::Count).toInt() + it.value(), folderrole::Count);
    }
}

void SortPhotoFolderCtl::refreshView(bool)
{
    recount();
    redraw();
}

void SortPhotoFolderCtl::redraw()
{
    m_view->viewport()->update();
}

void SortPhotoFolderCtl::setGetFileCount(bool on)
{
    // Both directions need the refresh: recount clears the numbers when the flag is off and works
    // them out anew when it is on.
    m_countOn = on;
    refreshView();
}

void SortPhotoFolderCtl::folderKeyChanged(const QString&)
{
    // During a drop each moved photo would cause a full recount; dropData refreshes once at its
    // end instead.
    if (m_paneEnabled && !m_dropping)
        refreshView();
}

void SortPhotoFolderCtl::appendPhoto(const QString&, const QString&)
{
    // Adding or removing a photo changes nothing but the numbers in this tree, so there is nothing
    // to do while counting is off.
    if (m_paneEnabled && !m_dropping && m_countOn)
        refreshView();
}

void SortPhotoFolderCtl::removePhoto(const QString&, const QString&)
{
    if (m_paneEnabled && !m_dropping && m_countOn)
        refreshView();
}

// ---------------------------------------------------------------- current node

void SortPhotoFolderCtl::reportStatus(const QString& text)
{
    m_status = text;
    if (m_events)
        m_events->changeStatusBar(text);
}

void SortPhotoFolderCtl::setCurrentNode(const QString& fullPath, bool raise)
{
    // Stored even if the path has no node; the view then shows no current node. m_lastClicked is
    // not touched, so callers that want a following click on the same node to stay silent set it
    // themselves.
    m_current = fullPath;
    QStandardItem* item = nodeOf(fullPath);
    if (item)
        m_view->setCurrentIndex(item->index());
    else
        m_view->selectionModel()->clearCurrentIndex();
    updateCommands();
    if (raise && m_events)
        m_events->changeCurrentNode(PaneId::SortPhotoFolder, fullPath);
}

// An empty path leaves the pane without a current node and does not tell the other panes. For a
// real node the change is raised when the path differs from m_lastClicked; a repeated click just
// brings the commands up to date. Unknown paths are ignored.
void SortPhotoFolderCtl::clickNode(const QString& fullPath)
{
    if (fullPath.isEmpty()) {
        m_current.clear();
        m_lastClicked.clear();
        updateCommands();
        return;
    }
    QStandardItem* item = nodeOf(fullPath);
    if (!item)
        return;
    // Position among the siblings, counted from 1: a node in row 2 named "Site" is reported as
    // "3:Site".
    reportStatus(QString::number(item->row() + 1) + QLatin1Char(':') + item->text());
    if (item->text().contains(kManagement)) {
        // The management information editor; until it exists the node does nothing.
        if (m_managementEditor) {
            m_managementEditor();
            // The management node never becomes current; after its editor has run, the unsorted
            // box does.
            setCurrentNode(folderkeys::Unsorted, true);
        }
        return;
    }
    expandLazily(item);
    if (fullPath != m_lastClicked) {
        m_lastClicked = fullPath;
        m_highlight.clear();
        setCurrentNode(fullPath, true);
    } else {
        updateCommands();
    }
}

void SortPhotoFolderCtl::changeCurrentFolder(const QString& folderKey)
{
    // Forgetting the last click makes clickNode raise the change even if this folder was the last
    // one clicked.
    m_lastClicked.clear();
    clickNode(folderKey);
}

// ---------------------------------------------------------------- availability

bool SortPhotoFolderCtl::holdsPhotos(const QString& path) const
{
    PhotoList* list = photoList();
    return list && !path.isEmpty() && list->count(path, true) > 0;
}

// Works out each command's state anew from the pane, the album, the current folder, the clipboards
// and the registered handlers. When withCurrent is false or the focus is lost, the current node
// counts as absent, which switches off the commands that need one. m_current itself is not
// changed.
void SortPhotoFolderCtl::updateCommands(bool withCurrent)
{
    const bool on = m_paneEnabled && m_album != nullptr;
    const QString current = on && withCurrent && !m_focusLost ? m_current : QString();
    const bool node = !current.isEmpty();
    const FolderList* folder = node ? getFolderList(current) : nullptr;
    const bool user = isUserFolder(folder);
    const bool unsorted = current == folderkeys::Unsorted;
    const bool photos = node && holdsPhotos(current);
    // Below a node a new folder needs a user folder as its parent. With no node it becomes a
    // top-level folder, which needs just an enabled pane and an album.
    const bool newFolder = on && (node ? user : true);

    m_commands.set(kImportFile, on && node && m_manager && m_chooseFiles);
    m_commands.set(kImportDirectory, on && node && (user || unsorted) && m_chooseDirectory);
    m_commands.set(kBoardImport, on && node && hasHandler(kBoardImport));
    m_commands.set(kPhotoPaste, on && node && m_manager && !PhotoClipboard::instance().isEmpty());
    m_commands.set(kExpand, on && node);
    m_commands.set(kSearch, on && hasHandler(kSearch));
    m_commands.set(kFolderNew, newFolder);
    m_commands.set(kFolderCopy, on && user);
    m_commands.set(kFolderPaste, newFolder && !FolderClipboard::instance().isEmpty());
    m_commands.set(kDelete, on && user);
    m_commands.set(kRename, on && user);
    m_commands.set(kCheck, on && node && hasHandler(kCheck));
    m_commands.set(kPrint, on && photos && hasHandler(kPrint));
    // The unsorted box and general albums cannot be exported; for general albums the entry is also
    // hidden below.
    m_commands.set(kExportXml, on && photos && !unsorted && !generalAlbum() && hasHandler(kExportXml));
    m_commands.set(kSendMail, on && photos && hasHandler(kSendMail));
    m_commands.set(kMasterFolder, on && m_events && m_events->folderEditTreeAvailable());
    m_commands.set(kFolderOrder, on && m_orderDialog);
    m_commands.set(kReadGI, on && hasHandler(kReadGI));
    m_commands.set(kJoin, false);
    for (QAction* a : m_commands.actions(kExportXml))
        a->setVisible(!generalAlbum());
}

// Commands that have no code in this pane become available through a handler, and an empty handler
// takes it away again. doCommand tests its own commands first, so a handler registered for one of
// those, such as EditDelete, is not called.
void SortPhotoFolderCtl::setCommandHandler(const QString& command, FolderCommand handler)
{
    if (handler)
        m_handlers.insert(command, std::move(handler));
    else
        m_handlers.remove(command);
    updateCommands();
}

void SortPhotoFolderCtl::viewFocusChanged(bool in)
{
    // Remembered, because clipboard changes and other events call updateCommands later without
    // knowing about the focus and must not switch the node commands back on.
    m_focusLost = !in;
    updateCommands(in);
    if (in && m_events)
        m_events->paneFocused(PaneId::SortPhotoFolder);
}

void SortPhotoFolderCtl::viewContextMenu(const QString&, const QPoint& globalPos)
{
    if (!m_paneEnabled)
        return;
    // The path argument is not used: mouseReleaseEvent has passed the node through clickNode
    // before, and the menu's states are worked out from that.
    updateCommands();
    // The chosen item runs its command once the menu has closed.
    m_menu->exec(globalPos);
}

void SortPhotoFolderCtl::viewDeleteKey()
{
    // The key is ignored on nodes that are not user folders, so the special roots cannot be
    // deleted this way.
    if (isUserFolder(getFolderList(m_current)))
        doCommand(kDelete);
}

// ---------------------------------------------------------------- commands

void SortPhotoFolderCtl::doCommand(const QString& command)
{
    if (!m_album)
        return;
    // Runs before the availability check, because this command is not among those updateCommands
    // looks after.
    if (command == kStartFolderNew) {
        StartFolderNew(appState().treeMasterFolderNames);
        return;
    }
    if (command == kJoin)
        return;
    // The state is checked again because commands can also arrive from outside the actions. Copy
    // passes even when disabled: commandFolderCopy then stores an empty list, which empties the
    // folder clipboard.
    if (!isCommandEnabled(command) && command != kFolderCopy) {
        updateCommands();
        return;
    }
    if (command == kImportFile)
        commandImportFiles();
    else if (command == kImportDirectory)
        commandImportDirectory();
    else if (command == kPhotoPaste)
        commandPhotoPaste();
    else if (command == kExpand)
        commandExpand();
    else if (command == kFolderNew)
        commandFolderNew();
    else if (command == kFolderCopy)
        commandFolderCopy();
    else if (command == kFolderPaste)
        commandFolderPaste();
    else if (command == kDelete)
        commandDelete();
    else if (command == kRename)
        commandRename();
    else if (command == kFolderOrder)
        commandFolderOrder();
    else if (command == kMasterFolder) {
        if (m_events)
            m_events->showFolderEditTree();
    } else if (FolderCommand handler = m_handlers.value(command)) {
        // For the XML export, CheckSelectPhoto gets the current folder before the handler runs.
        // The handler is a copy taken from m_handlers, so it may register or remove handlers while
        // it runs.
        if (command == kExportXml)
            photoList()->CheckSelectPhoto(m_current);
        handler(m_current);
    }
    updateCommands();
}

void SortPhotoFolderCtl::commandImportFiles()
{
    FolderList* folder = getFolderList(m_current);
    if (!folder || !m_manager)
        return;
    const QStringList paths = m_chooseFiles(this, QStringLiteral("写真の取込み"), m_manager->ReadPath(),
                                            photoimport::importDialogFilters(photoimport::ImportDialog::Tree,
                                                                             generalAlbum()));
    if (paths.isEmpty())
        return;
    // The unsorted box has a target of its own; any other folder is passed on as the destination.
    const ImportTarget target = folder->FolderType() == folderkeys::TypeTemp ? ImportTarget::unsortedBox()
                                                                             : ImportTarget::folder(*folder);
    m_manager->ImportFiles(paths, target);
    refreshView();
}

// The folder is asked for before the busy mark is taken, so a cancelled choice does not hold it.
// If the mark cannot be had, nothing is imported.
void SortPhotoFolderCtl::commandImportDirectory()
{
    const QString directory = m_chooseDirectory(this, QStringLiteral("写真を保存するフォルダを選んでください"));
    if (directory.isEmpty())
        return;
    ImportBusyScope busy;
    if (!busy.acquired())
        return;
    FolderList* top = nullptr;
    // importDirectory can add many photos, and each one reported to the pane would otherwise start
    // a full recount.
    m_countSuspended = true;
    const bool done = ops().importDirectory(directory, getFolderList(m_current), &top);
    m_countSuspended = false;
    // The tree follows the folder that was made, not the success flag: even an import that did not
    // finish has to be shown once its top folder exists.
    if (top) {
        rebuild();
        setCurrentNode(top->FullPath(), true);
        m_lastClicked = top->FullPath();
    }
    (void)done;
    refreshView();
}

// Events of the photo list are off while the photos are pasted. Afterwards the target folder is
// announced once, so observers do not have to follow each photo.
void SortPhotoFolderCtl::commandPhotoPaste()
{
    FolderList* folder = getFolderList(m_current);
    if (!folder || !m_manager)
        return;
    PhotoTransfer transfer(*m_album);
    PhotoList& list = m_album->PhotoList();
    preparePaste(transfer, *m_manager, list, m_mode);
    list.setEnableEvent(false);
    const PhotoTransfer::PasteResult pasted = transfer.paste(PhotoClipboard::instance().keys(), folder);
    list.setEnableEvent(true);
    if (pasted.failed)
        list.changeFolderKey(folderkeys::Unsorted); // a photo made before its placement failed
    list.changeFolderKey(m_current);
    // ReadPath is where the next import dialog starts, so it opens in the folder the pasted photos
    // came from.
    if (!pasted.lastSourceFolder.isEmpty())
        m_manager->setReadPath(pasted.lastSourceFolder);
    refreshView();
}

void SortPhotoFolderCtl::commandExpand()
{
    QStandardItem* item = nodeOf(m_current);
    if (!item)
        return;
    std::function<void(QStandardItem*)> expandAll = [&](QStandardItem* node) {
        // Fills the node before its rows are counted; otherwise the loop would meet the
        // placeholder and stop one level down.
        expandLazily(node);
        m_view->expand(node->index());
        for (int r = 0; r < node->rowCount(); ++r)
            expandAll(node->child(r));
    };
    expandAll(item);
}

void SortPhotoFolderCtl::commandFolderNew()
{
    FolderList* parent = m_current.isEmpty() ? nullptr : getFolderList(m_current);
    // A current path without a folder stops the command. Going on with a null parent would create
    // a top-level folder instead.
    if (!m_current.isEmpty() && !parent)
        return;
    FolderList* made = ops().newFolder(parent);
    if (!made)
        return;
    QStandardItem* holder = parent ? nodeOf(parent->FullPath()) : nullptr;
    if (holder) {
        // The album already holds the new folder at this point, so filling a placeholder can bring
        // its node in. The search that follows prevents a second node for the same folder.
        expandLazily(holder);
        if (!findNode(holder, made->FullPath()))
            appendNode(holder, *made, false, true);
        m_view->expand(holder->index());
    } else {
        appendNode(nullptr, *made, false, true);
    }
    // Set before the change is raised, so a click on the new node does not raise it again.
    m_lastClicked = made->FullPath();
    setCurrentNode(made->FullPath(), true);
    // Looked up again, because listeners of the change may have rebuilt the tree. The name typed
    // here comes back through the delegate to commitRename, like any other rename.
    if (QStandardItem* item = nodeOf(made->FullPath()); item && m_view->isVisible())
        m_view->edit(item->index());
}

void SortPhotoFolderCtl::commandFolderCopy()
{
    QStringList paths;
    const FolderList* folder = getFolderList(m_current);
    if (m_paneEnabled && isUserFolder(folder))
        paths << m_current;
    // Stores the path and not the contents. If the node is not a user folder the list is empty,
    // and the previous copy is discarded.
    FolderClipboard::instance().setPaths(paths);
}

void SortPhotoFolderCtl::commandFolderPaste()
{
    // Without a current node the target is null, which stands for the top level.
    FolderList* target = m_current.isEmpty() ? nullptr : getFolderList(m_current);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_countSuspended = true;
    const FolderOperations::PasteResult result = ops().pasteFolders(FolderClipboard::instance().paths(), target);
    m_countSuspended = false;
    QApplication::restoreOverrideCursor();
    if (result.made.isEmpty())
        return;
    rebuild();
    // The last folder made becomes current. Its path is taken from the folder itself, as the
    // pasted name may differ from the copied one.
    const QString path = result.made.last()->FullPath();
    m_lastClicked = path;
    setCurrentNode(path, true);
    refreshView();
}

void SortPhotoFolderCtl::commandDelete()
{
    FolderList* folder = getFolderList(m_current);
    // Deleting is refused during an import; the scope below then holds the same mark, so that no
    // import starts while the folder is being removed.
    if (!folder || importbusy::isSet())
        return;
    ImportBusyScope busy;
    m_countSuspended = true;
    const auto outcome = ops().deleteFolder(*folder);
    m_countSuspended = false;
    if (outcome != FolderOperations::DeleteOutcome::Deleted) {
        // Counting was suspended during the attempt, so the numbers are worked out again even if
        // the folder stayed.
        refreshView();
        return;
    }
    const QString path = m_current;
    if (QStandardItem* item = nodeOf(path)) {
        // Takes out just this row instead of rebuilding, which leaves the rest of the tree open as
        // the user had it. parent() is null for top-level items, hence the invisible root.
        QStandardItem* holder = item->parent() ? item->parent() : m_model->invisibleRootItem();
        holder->removeRow(item->row());
    }
    m_current.clear();
    m_lastClicked.clear();
    // When the current row is removed, Qt may move the current index to a neighbour. The pane has
    // no current folder now, and the view must agree with that.
    m_view->selectionModel()->clearCurrentIndex();
    refreshView();
    updateCommands();
    if (m_events)
        m_events->changeCurrentNode(PaneId::SortPhotoFolder, QString());
}

void SortPhotoFolderCtl::commandRename()
{
    if (QStandardItem* item = nodeOf(m_current))
        m_view->edit(item->index());
}

// Swaps the leading part of the stored paths after a rename: with oldPath "abc" and newPath "xy",
// "abc" + rest becomes "xy" + rest. Unopened branches need no work, since expandLazily asks the
// album for their folders through the parent's updated path.
void SortPhotoFolderCtl::renameNodes(const QString& oldPath, const QString& newPath)
{
    std::function<void(QStandardItem*)> walk = [&](QStandardItem* parent) {
        for (int r = 0; r < parent->rowCount(); ++r) {
            QStandardItem* child = parent->child(r);
            const QString key = child->data(folderrole::Path).toString();
            if (!key.isEmpty() && PhotoList::isInFolder(key, oldPath))
                child->setData(newPath + key.mid(oldPath.size()), folderrole::Path);
            walk(child);
        }
    };
    walk(m_model->invisibleRootItem());
}

bool SortPhotoFolderCtl::commitRename(const QString& fullPath, const QString& newName)
{
    FolderList* folder = getFolderList(fullPath);
    QStandardItem* item = nodeOf(fullPath);
    if (!folder || !item || !isUserFolder(folder))
        return false;
    // A refused name puts the old text back and, while the view is visible, opens the editor
    // again. Running this from the delegate's timer matters here, because the first editor has to
    // be closed by then.
    if (!ops().rename(*folder, newName)) {
        item->setText(folder->key());
        if (m_view->isVisible())
            m_view->edit(item->index());
        return false;
    }
    // Read from the folder after the rename, while fullPath still holds the old path. Both are
    // needed to correct the nodes, m_current and m_lastClicked, which hold paths and would
    // otherwise find nothing.
    const QString newPath = folder->FullPath();
    item->setText(folder->key());
    renameNodes(fullPath, newPath);
    if (m_current == fullPath || PhotoList::isInFolder(m_current, fullPath))
        m_current = newPath + m_current.mid(fullPath.size());
    if (m_lastClicked == fullPath)
        m_lastClicked = newPath;
    redraw();
    if (m_events)
        m_events->listPhotoFolderRefreshView();
    return true;
}

void SortPhotoFolderCtl::commandFolderOrder()
{
    // Copied because treeRebuilt may empty m_current. The click at the end raises the change
    // again, since treeRebuilt has also cleared m_lastClicked.
    const QString previous = m_current;
    if (!m_orderDialog || !m_orderDialog(this))
        return;
    // The album's folders were read again: every node of the old tree is gone.
    treeRebuilt();
    if (!previous.isEmpty() && nodeOf(previous))
        clickNode(previous);
}

void SortPhotoFolderCtl::treeRebuilt()
{
    rebuild();
    // The next click has to raise the change even on the node clicked last, because the other
    // panes are told that the whole tree is new.
    m_lastClicked.clear();
    if (m_events)
        m_events->folderTreeRebuilt();
}

// Adds the folders that were made as top-level nodes and makes each one current in turn, telling
// the other panes every time. It ends on the unsorted box. The result is the number of folders
// made, which can be smaller than the number of names.
int SortPhotoFolderCtl::StartFolderNew(const QStringList& names)
{
    if (!m_album)
        return 0;
    const QList<FolderList*> made = ops().startFolderNew(names);
    for (FolderList* folder : made) {
        appendNode(nullptr, *folder, false, true);
        m_lastClicked = folder->FullPath();
        setCurrentNode(folder->FullPath(), true);
    }
    m_lastClicked = folderkeys::Unsorted;
    setCurrentNode(folderkeys::Unsorted, true);
    return int(made.size());
}

bool SortPhotoFolderCtl::startFolderNew(const QStringList& names)
{
    // True just when each name led to a folder: 3 names and 2 folders give false, and so does an
    // empty list.
    return !names.isEmpty() && StartFolderNew(names) == names.size();
}

FolderList* SortPhotoFolderCtl::Import_FolderNew(const QString& path)
{
    if (!m_album)
        return nullptr;
    FolderList* made = ops().Import_FolderNew(path);
    if (made) {
        // rebuild may empty m_current, so it is put back afterwards. The other panes are not told,
        // as the current folder is meant to stay the same.
        const QString keep = m_current;
        rebuild();
        m_current = keep;
    }
    return made;
}

// ---------------------------------------------------------------- drag and drop

QMimeData* SortPhotoFolderCtl::dragMimeData(const QString& fullPath) const
{
    // The album's identity travels with the folder item; dropActionFor and dropData compare it and
    // refuse data from another album.
    return PhotoDragData(m_album ? albumIdentity(*m_album) : QString(), {dragitems::folderItem(fullPath)})
        .toMimeData();
}

void SortPhotoFolderCtl::viewStartDrag(const QString& fullPath)
{
    if (!m_paneEnabled || fullPath.isEmpty() || fullPath == folderkeys::Unsorted || !m_drag)
        return;
    m_drag(m_view, dragMimeData(fullPath), Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    updateCommands();
}

// Changes the selection but neither the current index nor m_current, so a drag that leaves without
// a drop has no lasting effect. An empty path puts the selection back on the current node. The
// comparison at the start spares a node lookup for each move event over the same node.
void SortPhotoFolderCtl::setDropHighlight(const QString& fullPath)
{
    if (m_highlight == fullPath)
        return;
    m_highlight = fullPath;
    if (QStandardItem* item = nodeOf(fullPath))
        m_view->selectionModel()->select(item->index(), QItemSelectionModel::ClearAndSelect);
    else if (QStandardItem* current = nodeOf(m_current))
        m_view->selectionModel()->select(current->index(), QItemSelectionModel::ClearAndSelect);
}

// Answers what a drop here would do without changing the album. The first item decides for the
// whole list, except for files, where one supported extension anywhere is enough.
Qt::DropAction SortPhotoFolderCtl::dropActionFor(const QMimeData* mime, const QString& targetPath) const
{
    if (!m_paneEnabled || !m_album || !PhotoDragData::hasFileList(mime))
        return Qt::IgnoreAction;
    PhotoDragData data;
    if (!PhotoDragData::readFrom(mime, &data) || !data.belongsTo(albumIdentity(*m_album)))
        return Qt::IgnoreAction;
    const QList<DragItem> items = data.parsedItems();
    if (items.isEmpty())
        return Qt::IgnoreAction;
    const DragItem& first = items.first();
    switch (first.kind) {
    // Folders are accepted over the empty area too; the kinds further down need a node.
    case DragItemKind::Folder:
    case DragItemKind::MasterBranch:
    case DragItemKind::CsvFolder:
        return Qt::CopyAction;
    case DragItemKind::MasterEditBranch:
        return Qt::IgnoreAction;
    default:
        break;
    }
    if (targetPath.isEmpty())
        return Qt::IgnoreAction;
    if (first.kind == DragItemKind::MailPhoto)
        return Qt::MoveAction;
    if (first.kind == DragItemKind::Photo) {
        const Photo* photo = m_album->PhotoList().Item(first.value);
        // A photo over its own folder is refused, as is a key the album does not know. Just the
        // first photo of the list is compared.
        return photo && photo->FolderKey() != targetPath ? Qt::MoveAction : Qt::IgnoreAction;
    }
    for (const DragItem& item : items)
        if (item.isFile() && PhotoListManager::IsSupportedExtention(QFileInfo(item.value).suffix()))
            return Qt::CopyAction;
    return Qt::IgnoreAction;
}

// Refuses while another drop or an import is running, and on a management node. The result tells
// dropEvent whether anything was done, and just then is the event accepted.
bool SortPhotoFolderCtl::dropData(const QMimeData* mime, const QString& targetPath)
{
    if (m_dropping || importbusy::isSet() || !m_album || !m_paneEnabled)
        return false;
    QStandardItem* targetItem = nodeOf(targetPath);
    if (targetItem && targetItem->text().contains(kManagement))
        return false;
    PhotoDragData data;
    if (!PhotoDragData::readFrom(mime, &data) || !data.belongsTo(albumIdentity(*m_album)))
        return false;
    m_highlight.clear();

    // While this is set, the photo list's notifications cause no refresh and the view starts no
    // new drag.
    m_dropping = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FolderList* target = targetPath.isEmpty() ? nullptr : getFolderList(targetPath);
    const PhotoDrop::Outcome outcome =
        PhotoDrop(*m_album, m_manager, PhotoDrop::Receiver::Tree).drop(data.items(), target);
    m_dropping = false;
    QApplication::restoreOverrideCursor();

    if (!outcome.movedFolder.isEmpty()) {
        const QString moved = outcome.movedFolder;
        // A moved folder changes the paths of its whole branch, so the tree is built anew.
        // m_lastClicked is cleared so that the click raises the change for the new place, and the
        // branch is then opened in full.
        rebuild();
        m_lastClicked.clear();
        clickNode(moved);
        if (QStandardItem* item = nodeOf(moved)) {
            m_current = moved;
            m_view->setCurrentIndex(item->index());
            std::function<void(QStandardItem*)> expandAll = [&](QStandardItem* node) {
                expandLazily(node);
                m_view->expand(node->index());
                for (int r = 0; r < node->rowCount(); ++r)
                    expandAll(node->child(r));
            };
            expandAll(item);
        }
    }
    // Makes up for the recounts held back during the drop, including one that moved just photos.
    refreshView();
    return outcome.done > 0;
}

} // namespace zv::ui
