/*
 * Builds and runs the photo information dialog, with the image and its drawings on the left and
 * the item list, input samples and step buttons on the right. The data lives in m_state:
 * setPhoto() puts a photo there and fills the widgets from it, and edits in the drawing table go
 * back through it. Stepping and the close button save first, while reject() cancels. m_filling
 * marks table changes made by the code itself, and the enabled state of m_reregister also decides
 * whether drawings may be added or deleted.
 */
#include "ui/PhotoPropertyUI.h"

#include "board/BlackboardRetrieval.h"
#include "imaging/ImageLoader.h"
#include "import/PhotoImportRules.h"
#include "model/Album.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"
#include "ui/BoardSearchDialog.h"
#include "ui/ListPhotoFolderCtl.h"
#include "ui/PhotoImageView.h"
#include "ui/PropertyCtl.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv::ui {
namespace {

constexpr int kTwipsPerPixel = 15;
const QString kDraftTitle = QStringLiteral("参考図の取込み");

QString programFile(const QString& name)
{
    return files::resolve(files::join(paths::programDir(), name));
}

// Only URLs of local files count. Missing data or data without URLs gives an empty list, which the
// drag check takes as a refusal.
QStringList localFiles(const QMimeData* mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

} // namespace

PhotoPropertyUI::PhotoPropertyUI(Album& album, QWidget* parent) : QDialog(parent), m_state(album)
{
    setWindowTitle(QStringLiteral("写真情報"));
    setObjectName(QStringLiteral("PhotoPropertyUI"));
    build();
}

PhotoPropertyUI::~PhotoPropertyUI() = default;

void PhotoPropertyUI::build()
{
    // The whole-number division gives a minimum of 533 × 666 pixels.
    setMinimumSize(8000 / kTwipsPerPixel, 10000 / kTwipsPerPixel);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 0);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);

    // ---- left: image, "再登録", drawings
    auto* left = new QVBoxLayout;
    columns->addLayout(left, 3);
    auto* tools = new QHBoxLayout;
    // Creates a button, appends it to the tool row and returns it, so that each caller can connect
    // it to its own slot.
    auto tool = [&](const QString& name, const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(tip);
        tools->addWidget(b);
        return b;
    };
    connect(tool(QStringLiteral("ZoomIn"), QStringLiteral("拡大"), QStringLiteral("拡大")), &QToolButton::clicked,
            this, &PhotoPropertyUI::zoomIn);
    connect(tool(QStringLiteral("ZoomOut"), QStringLiteral("縮小"), QStringLiteral("縮小")), &QToolButton::clicked,
            this, &PhotoPropertyUI::zoomOut);
    connect(tool(QStringLiteral("ZoomOff"), QStringLiteral("元に戻す"), QStringLiteral("元に戻す")),
            &QToolButton::clicked, this, &PhotoPropertyUI::zoomOff);
    m_magButton = tool(QStringLiteral("MagGlass"), QStringLiteral("虫眼鏡"), QStringLiteral("虫眼鏡"));
    m_magButton->setCheckable(true);
    m_zoomLabel = new QLabel(this);
    tools->addWidget(m_zoomLabel);
    tools->addStretch(1);
    left->addLayout(tools);

    m_image = new PhotoImageView(this);
    left->addWidget(m_image, 1);
    connect(m_image, &PhotoImageView::zoomChanged, m_zoomLabel, &QLabel::setText);
    connect(m_magButton, &QToolButton::toggled, m_image, &PhotoImageView::setMagnifier);
    // The view can end the magnifier by itself, for example on losing the focus, and the button
    // has to come up with it.
    connect(m_image, &PhotoImageView::magnifierEnded, this, [this] { m_magButton->setChecked(false); });
    connect(m_image, &PhotoImageView::menuRequested, this, &PhotoPropertyUI::imageMenu);

    m_reregister = new QPushButton(QStringLiteral("再登録"), this);
    m_reregister->setObjectName(QStringLiteral("再登録"));
    m_reregister->setToolTip(QStringLiteral("写真ファイルを再登録します"));
    connect(m_reregister, &QPushButton::clicked, this, &PhotoPropertyUI::reregisterImage);
    left->addWidget(m_reregister, 0, Qt::AlignLeft);

    m_drawingArea = new QGroupBox(QStringLiteral("参考図一覧"), this);
    m_drawingArea->setToolTip(QStringLiteral("電子納品対象データです"));
    auto* drawings = new QHBoxLayout(m_drawingArea);
    m_table = new QTableWidget(0, 6, m_drawingArea);
    m_table->setHorizontalHeaderLabels({QStringLiteral("記録形式"), QStringLiteral("参考図ファイル名"),
                                        QStringLiteral("参考図ファイル日本語名"), QStringLiteral("参考図タイトル"),
                                        QStringLiteral("付加情報予備"), QStringLiteral("項目")});
    // These columns are hidden and not left out, so that table column c stays column c + 1 in the
    // calls to m_state.
    m_table->setColumnHidden(1, true);
    m_table->setColumnHidden(5, true);
    m_table->setAcceptDrops(true);
    m_table->viewport()->setAcceptDrops(true);
    // Key presses are handled on the table itself, while drags and drops may arrive at its
    // viewport, so the filter watches both.
    m_table->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    // This signal also comes when the code sets an item's text, which is why drawingCellEdited()
    // looks at m_filling.
    connect(m_table, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { drawingCellEdited(item->row(), item->column()); });
    // The row is -1 when the table loses its current cell, for instance when it is emptied.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (m_filling || row < 0)
            return;
        // Moving sideways within a row does not load the preview again.
        if (row != m_state.currentDrawing()) {
            m_state.setCurrentDrawing(row);
            showDrawing(row);
        }
        // The samples come from the definitions ending in 001, whatever row is current: column 0
        // shows the one for the file name, the other columns the one for the title.
        const QString base = column == 0 ? QStringLiteral("参考図ファイル名001") : QStringLiteral("参考図タイトル001");
        if (Property* def = m_state.album().PhotoList().PhotoPropertyList().Item(base))
            showSample(def);
    });
    drawings->addWidget(m_table, 3);
    auto* side = new QVBoxLayout;
    m_preview = new QLabel(m_drawingArea);
    m_preview->setObjectName(QStringLiteral("DraftPreview"));
    m_preview->setMinimumSize(120, 90);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::Box);
    m_preview->setAcceptDrops(true);
    m_preview->installEventFilter(this);
    m_preview->setContextMenuPolicy(Qt::CustomContextMenu);
    side->addWidget(m_preview, 1);
    auto* buttons = new QHBoxLayout;
    // The caption doubles as the object name, and button() finds push buttons by that name.
    // Changing a caption therefore changes the key for callers.
    auto button = [&](const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, m_drawingArea);
        b->setObjectName(text);
        b->setToolTip(tip);
        buttons->addWidget(b);
        return b;
    };
    m_add = button(QStringLiteral("登録"), QStringLiteral("参考図を登録します"));
    m_delete = button(QStringLiteral("削除"), QStringLiteral("参考図を削除します"));
    m_edit = button(QStringLiteral("編集"), QStringLiteral("参考図を編集します"));
    connect(m_add, &QPushButton::clicked, this, &PhotoPropertyUI::registerDrawing);
    connect(m_delete, &QPushButton::clicked, this, &PhotoPropertyUI::deleteDrawing);
    side->addLayout(buttons);
    drawings->addLayout(side, 2);
    left->addWidget(m_drawingArea);

    m_drawingMenu = new QMenu(QStringLiteral("参考図"), this);
    // Queued, so the slot runs from the event loop after the menu has finished handling the click,
    // and the file dialog does not open from inside it.
    connect(m_drawingMenu->addAction(QStringLiteral("参考図の登録")), &QAction::triggered, this,
            &PhotoPropertyUI::registerDrawing, Qt::QueuedConnection);
    QAction* del = m_drawingMenu->addAction(QStringLiteral("参考図の削除"));
    del->setObjectName(QStringLiteral("DeleteDraft"));
    connect(del, &QAction::triggered, this, &PhotoPropertyUI::deleteDrawing, Qt::QueuedConnection);
    QAction* edit = m_drawingMenu->addAction(QStringLiteral("参考図の編集"));
    edit->setObjectName(QStringLiteral("EditDraft"));
    edit->setEnabled(false); // the image editing window comes later
    // Returns a handler bound to one widget, because the position arrives in that widget's
    // coordinates. For the table these are the viewport's, hence the viewport is passed below.
    auto drawingPopup = [this](QWidget* w) {
        return [this, w](const QPoint& pos) {
            // Action 1 is the delete entry, so the order in which the actions were added matters
            // here. Its state is worked out each time the menu opens.
            m_drawingMenu->actions().at(1)->setEnabled(m_state.currentDrawing() >= 0 && m_reregister->isEnabled());
            m_drawingMenu->popup(w->mapToGlobal(pos));
        };
    };
    connect(m_table, &QWidget::customContextMenuRequested, this, drawingPopup(m_table->viewport()));
    connect(m_preview, &QWidget::customContextMenuRequested, this, drawingPopup(m_preview));

    m_zoomMenu = new QMenu(QStringLiteral("ズーム"), this);
    connect(m_zoomMenu->addAction(QStringLiteral("拡大")), &QAction::triggered, this, &PhotoPropertyUI::zoomIn);
    connect(m_zoomMenu->addAction(QStringLiteral("縮小")), &QAction::triggered, this, &PhotoPropertyUI::zoomOut);
    connect(m_zoomMenu->addAction(QStringLiteral("元に戻す")), &QAction::triggered, this, &PhotoPropertyUI::zoomOff);
    m_fullAction = m_zoomMenu->addAction(QStringLiteral("全画面表示"));
    m_fullAction->setCheckable(true);
    connect(m_fullAction, &QAction::toggled, this, &PhotoPropertyUI::setFullView);
    connect(m_zoomMenu->addAction(QStringLiteral("プロパティ表示")), &QAction::triggered, this,
            &PhotoPropertyUI::fileProperties);

    // ---- right: items, sample strip, buttons
    auto* right = new QVBoxLayout;
    columns->addLayout(right, 2);
    m_scroll = new QScrollArea(this);
    m_items = new PropertyListCtl;
    m_scroll->setWidget(m_items);
    // The scroll area leaves the list's size alone, so the list has to adjust itself whenever it
    // reports RESIZE.
    m_scroll->setWidgetResizable(false);
    right->addWidget(m_scroll, 1);
    connect(m_items, &PropertyListCtl::RESIZE, this, [this] { m_items->adjustSize(); });
    connect(m_items, &PropertyListCtl::ChangeCurrentProperty, this, &PhotoPropertyUI::showSample);
    auto* sample = new QGroupBox(QStringLiteral("入力例"), this);
    auto* sampleLayout = new QVBoxLayout(sample);
    // The loop variable is a reference to the pointer, so the new labels land in m_sample itself;
    // showSample() relies on all of them being there.
    for (QLabel*& l : m_sample) {
        l = new QLabel(sample);
        l->setWordWrap(true);
        sampleLayout->addWidget(l);
    }
    right->addWidget(sample);
    auto* bottom = new QHBoxLayout;
    auto push = [&](const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(text);
        bottom->addWidget(b);
        return b;
    };
    m_board = push(QStringLiteral("黒板"));
    m_prev = push(QStringLiteral("<< 前"));
    m_next = push(QStringLiteral("次 >>"));
    m_close = push(QStringLiteral("閉じる"));
    connect(m_board, &QPushButton::clicked, this, &PhotoPropertyUI::openBoard);
    connect(m_prev, &QPushButton::clicked, this, &PhotoPropertyUI::stepPrevious);
    connect(m_next, &QPushButton::clicked, this, &PhotoPropertyUI::stepNext);
    connect(m_close, &QPushButton::clicked, this, &PhotoPropertyUI::closeButton);
    right->addLayout(bottom);

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    outer->addWidget(m_status);
    resize(1100, 760);
}

void PhotoPropertyUI::setActionMode(const QString& mode)
{
    m_mode = mode;
    m_items->setActionMode(mode);
}

// Gives null when no push button has that name. The tool buttons are of another class and are not
// found here.
QPushButton* PhotoPropertyUI::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

QString PhotoPropertyUI::imageFileOf(const Photo& photo) const
{
    // A path set in m_imagePath comes before the photo's own file, but only while it names an
    // existing file. An empty result means there is no image, and callers then show the
    // placeholder.
    if (!m_imagePath.isEmpty() && QFileInfo(m_imagePath).isFile())
        return m_imagePath;
    // The photo's path is used only if its file name passes the plain-name check; otherwise the
    // image counts as missing.
    if (files::isPlainName(photo.PhotoFileName())) {
        const QString own = files::resolve(photo.PhotoFullPath());
        if (QFileInfo(own).isFile())
            return own;
    }
    return QString();
}

void PhotoPropertyUI::setPhoto(Photo& photo)
{
    // Override cursors are stacked, so each one set needs its restore. An early return added
    // between the two would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The state must switch first, because the drawings, the item list and the buttons below are
    // all filled from it.
    m_state.show(photo);
    // A missing image shows the program folder's "NoData.jpg"; nothing is
    // put at the photo's path.
    const QString image = imageFileOf(photo);
    m_image->setImageFile(image, programFile(QStringLiteral("NoData.jpg")));
    // Here the file exists but the view fell back to something else, so it could not be read. A
    // missing image gives no message.
    if (!image.isEmpty() && m_image->shownFile() != image)
        showMessage(QString(), QStringLiteral("画像の表示に失敗しました（") + image + QStringLiteral("）"),
                    MessageIcon::Warning);
    setWindowTitle(PhotoPropertyState::caption(photo.PhotoFileName(), image));
    fillDrawings();
    // The rows are given the state's working copy and not the photo itself.
    m_items->setPropertyList(&m_state.workingCopy(), m_state.activeAttr());
    m_items->adjustSize();
    // The list needs its final size before a row can be scrolled into view. No row may match the
    // active item, hence the null check.
    if (PropertyCtl* active = m_items->rowOf(m_state.activeAttr()))
        m_scroll->ensureWidgetVisible(active);
    updateButtons();
    QApplication::restoreOverrideCursor();
}

void PhotoPropertyUI::fillDrawings()
{
    // Without this flag, filling the cells would come back through itemChanged as if the user had
    // typed them.
    m_filling = true;
    m_drawingArea->setVisible(m_state.hasDrawingItems() && !m_fullView);
    const QList<DrawingRow>& rows = m_state.drawings();
    m_table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(PhotoPropertyState::cellText(rows.at(r), c + 1));
            // Cells can be edited only within the state's editable column range, and not at all in
            // the first format.
            const bool editable = !m_state.firstFormat() && c + 1 >= PhotoPropertyState::kFirstEditableColumn
                && c + 1 <= PhotoPropertyState::kLastEditableColumn;
            if (!editable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // The table owns the item from here on and deletes the one it replaces.
            m_table->setItem(r, c, item);
        }
    }
    m_filling = false;
    const int current = m_state.currentDrawing();
    // The selection may run the currentCellChanged handler, but the row already equals the state's
    // current drawing, so that handler loads no preview. showDrawing() below does it.
    if (current >= 0)
        m_table->selectRow(current);
    showDrawing(current);
}

void PhotoPropertyUI::showDrawing(int row)
{
    // Cleared first, so that every early return leaves an empty preview and not the previous
    // drawing.
    m_preview->clear();
    const bool any = row >= 0 && row < m_state.drawings().size();
    m_delete->setEnabled(any && m_reregister->isEnabled());
    m_edit->setEnabled(false); // the image editing window comes later
    if (!any)
        return;
    const DrawingRow& d = m_state.drawings().at(row);
    // A name that is not plain gives an empty path and is then treated like a missing file.
    const QString path = files::isPlainName(d.fileName)
        ? files::resolve(files::join(m_state.album().PhotoList().DraftFolder(), d.fileName))
        : QString();
    const bool exists = !path.isEmpty() && QFileInfo(path).isFile();
    if (!exists)
        showMessage(QStringLiteral("確認"), QStringLiteral("ファイルが存在しません"), MessageIcon::Warning);
    // An existing drawing of another type gets the placeholder picture without a message; a
    // missing one gets both.
    const bool shown = exists && DrawingRegister::isJpegTiffExtension(photoimport::extensionOf(d.fileName));
    const QString file = shown ? path : programFile(QStringLiteral("NothingPhoto.jpg"));
    const QSize full = imaging::imageSize(file);
    if (!full.isValid())
        return;
    // The lower limit of 40 × 30 covers a label that has hardly any room. A very flat image needs
    // the other limit: 4000 × 10 fitted to a width of 120 gets a height of 0, which is raised to
    // 1.
    const QSize box = m_preview->contentsRect().size().expandedTo(QSize(40, 30));
    const QImage image = imaging::loadImageScaled(file, full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    m_preview->setPixmap(QPixmap::fromImage(image));
}

void PhotoPropertyUI::updateButtons()
{
    const Photo* p = m_state.photo();
    // Stepping is offered only when the lookup callback is set and returns a key for that
    // direction.
    m_next->setEnabled(p && m_nextKey && !m_nextKey(p->key(), QStringLiteral("next")).isEmpty());
    m_prev->setEnabled(p && m_nextKey && !m_nextKey(p->key(), QStringLiteral("prev")).isEmpty());
    m_add->setEnabled(p && m_reregister->isEnabled());
    // This also brings the delete button up to date, as showDrawing() sets it from the current
    // row.
    showDrawing(m_state.currentDrawing());
}

void PhotoPropertyUI::showSample(Property* property)
{
    // With no property the samples shown last stay in place.
    if (!property)
        return;
    m_sample[0]->setText(property->Description());
    m_sample[1]->setText(property->DataType().isEmpty()
                             ? QString()
                             : QStringLiteral("データ型：%1　文字数：%2").arg(property->DataType()).arg(property->Length()));
    m_sample[2]->setText(property->Sample());
}

// ---------------------------------------------------------------- zoom

void PhotoPropertyUI::zoomIn() { m_image->zoomIn(); }
void PhotoPropertyUI::zoomOut() { m_image->zoomOut(); }
void PhotoPropertyUI::zoomOff() { m_image->zoomOff(); }

void PhotoPropertyUI::setFullView(bool on)
{
    m_fullView = on;
    // The call may come from the menu action or from code. In the second case setChecked() enters
    // this function once more with the same value, and the comparison ends it there.
    if (m_fullAction->isChecked() != on)
        m_fullAction->setChecked(on);
    m_drawingArea->setVisible(!on && m_state.hasDrawingItems());
    m_reregister->setVisible(!on);
    m_magButton->setChecked(false);
    m_image->setMagnifier(false);
}

void PhotoPropertyUI::imageMenu(const QPoint& globalPos)
{
    m_zoomMenu->popup(globalPos);
}

void PhotoPropertyUI::fileProperties()
{
    const Photo* p = m_state.photo();
    if (!p)
        return;
    if (!QFileInfo::exists(files::resolve(p->PhotoFullPath()))) {
        showMessage(QString(), QStringLiteral("イメージファイル取得エラー（") + p->PhotoFileName() + QStringLiteral("）"),
                    MessageIcon::Warning);
        return;
    }
    showMessage(QStringLiteral("ファイルのプロパティ"), ListPhotoFolderCtl::filePropertiesText(*p));
}

void PhotoPropertyUI::openBoard()
{
    Photo* p = m_state.photo();
    if (!p)
        return;
    BoardSearchDialog dialog(blackboardSearch(), files::resolve(p->PhotoFullPath()),
                             m_state.album().PhotoList().PhotoFolder(), p->key(), this);
    dialog.exec();
}

// ---------------------------------------------------------------- saving, stepping, closing

bool PhotoPropertyUI::SubOK()
{
    return m_state.save();
}

void PhotoPropertyUI::closeButton()
{
    // If saving fails the window stays open.
    if (!SubOK())
        return;
    QDialog::done(QDialog::Accepted);
}

void PhotoPropertyUI::reject()
{
    // The close box (and Esc) cancels: the drawings registered here go again.
    m_state.cancel();
    // The base call comes last, so the state is already undone when the dialog reports its
    // rejection.
    QDialog::reject();
}

void PhotoPropertyUI::step(const QString& direction)
{
    Photo* current = m_state.photo();
    if (!current || !m_nextKey)
        return;
    // The neighbour is looked up before anything is saved, so at the end of the list nothing
    // happens at all. A failed save keeps the current photo on show.
    const QString key = m_nextKey(current->key(), direction);
    if (key.isEmpty())
        return;
    Photo* next = m_state.album().PhotoList().Item(key);
    if (!next || !SubOK())
        return;
    m_state.setActiveAttr(QString());
    // Were this path kept, imageFileOf() would return the previous photo's file for the next photo
    // as well.
    m_imagePath.clear();
    setPhoto(*next);
}

void PhotoPropertyUI::stepNext() { step(QStringLiteral("next")); }
void PhotoPropertyUI::stepPrevious() { step(QStringLiteral("prev")); }

// ---------------------------------------------------------------- image file

void PhotoPropertyUI::reregisterImage()
{
    Photo* p = m_state.photo();
    if (!p || !m_chooseFile)
        return;
    QStringList filters;
    if (m_state.album().context().generalAlbum)
        filters << QStringLiteral(
            "イメージファイル(*.cmp;*.jpg;*.cal;*.png;*.fax;*.eps;*.tif;*.fpx;*.img;*.ica;*.pct;*.mac;*.awd;*.msp;*.bmp;*.pcx;"
            "*.psd;*.ras;*.tga;*.fxs;*.wmf;*.emf;*.wpg;*.ico;*.cur)");
    else
        filters << QStringLiteral("写真(JPEG,TIFF) (*.jpg *.jpeg *.tif *.tiff)") << QStringLiteral("すべてのファイル(*.*)");
    int filter = 0;
    const QString chosen = m_chooseFile(this, photoimport::Title, m_startFolder, filters, &filter);
    if (chosen.isEmpty())
        return;
    // With any other result the view and the caption stay as they are.
    if (m_state.replaceImage(chosen) != PhotoPropertyState::ImageReplace::Replaced)
        return;
    const QString image = imageFileOf(*p);
    // The path may be the same as before with new contents. setImageFile() drops its decoded
    // pictures without comparing paths, so the new file is read.
    m_image->setImageFile(image, programFile(QStringLiteral("NoData.jpg")));
    setWindowTitle(PhotoPropertyState::caption(p->PhotoFileName(), image));
}

// ---------------------------------------------------------------- drawings

void PhotoPropertyUI::registerDrawing()
{
    // The menu entry for registering is not greyed out, so the button's state is checked here for
    // both ways in.
    if (!m_state.photo() || !m_chooseFile || !m_add->isEnabled())
        return;
    // Checked before the file dialog opens: with three drawings in the first format, a fourth is
    // refused without asking for a file.
    if (m_state.firstFormat() && m_state.drawings().size() >= 3) {
        showMessage(kDraftTitle, QStringLiteral("旧バージョンのデータのため3件までしか登録できません"),
                    MessageIcon::Warning);
        return;
    }
    int filter = 0;
    const QString chosen = m_chooseFile(this, kDraftTitle, m_startFolder,
                                        {QStringLiteral("参考図(JPEG,TIFF) (*.jpg *.jpeg *.tif *.tiff)"),
                                         QStringLiteral("すべてのファイル(*.*)")},
                                        &filter);
    if (chosen.isEmpty())
        return;
    // Filter 0 is the JPEG/TIFF entry in the list above, so changing the order of the filters
    // changes the mode. The mode is set before the drawing is added.
    m_state.setFormatMode(filter == 0 ? DrawingRegister::FormatMode::JpegTiff : DrawingRegister::FormatMode::All);
    if (m_state.addDrawing(chosen))
        fillDrawings();
}

// Returns how many files were added. Names starting with @ are skipped, but the first refused file
// ends the loop and the earlier ones stay: if the second of three is refused, the result is 1 and
// the third is not tried.
int PhotoPropertyUI::dropDrawingFiles(const QStringList& paths)
{
    int added = 0;
    for (const QString& path : paths) {
        if (path.startsWith(QLatin1Char('@')))
            continue;
        if (!m_state.addDrawing(path))
            break;
        ++added;
    }
    // The table is filled once after the loop and not for each file, since every fill also loads a
    // preview.
    if (added > 0)
        fillDrawings();
    return added;
}

void PhotoPropertyUI::deleteDrawing()
{
    const int row = m_state.currentDrawing();
    // The delete button's state guards the menu entry too, as both lead here.
    if (row < 0 || !m_delete->isEnabled())
        return;
    if (m_state.deleteDrawing(row))
        fillDrawings();
}

void PhotoPropertyUI::drawingCellEdited(int row, int column)
{
    if (m_filling)
        return;
    QTableWidgetItem* item = m_table->item(row, column);
    if (!item)
        return;
    m_state.setCell(row, column + 1, item->text());
    // Show what was kept (cut to the item's length).
    const QString kept = PhotoPropertyState::cellText(m_state.drawings().value(row), column + 1);
    // The state may keep less than was typed. The text is put back under m_filling, or setText()
    // would call this function again.
    if (item->text() != kept) {
        m_filling = true;
        item->setText(kept);
        m_filling = false;
    }
}

void PhotoPropertyUI::copyDrawingCells()
{
    const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
    if (ranges.isEmpty())
        return;
    // Only the first selected block is copied. Rows count from 0 and columns from 1 in the state,
    // so table rows 0 to 1 with columns 2 to 3 become copyCells(0, 3, 1, 4).
    const QTableWidgetSelectionRange& r = ranges.first();
    QApplication::clipboard()->setText(
        m_state.copyCells(r.topRow(), r.leftColumn() + 1, r.bottomRow(), r.rightColumn() + 1));
}

void PhotoPropertyUI::pasteDrawingCells()
{
    const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
    if (ranges.isEmpty())
        return;
    const QTableWidgetSelectionRange& r = ranges.first();
    // Pasting changes the state and not the table, so the cells are filled again once something
    // was taken over.
    if (m_state.pasteCells(r.topRow(), r.leftColumn() + 1, r.bottomRow(), r.rightColumn() + 1,
                           QApplication::clipboard()->text())
        > 0)
        fillDrawings();
}

// Returning true keeps an event from the watched widget. Copy, paste and the drag events end here,
// while everything else goes on to the base class.
bool PhotoPropertyUI::eventFilter(QObject* watched, QEvent* event)
{
    const bool onTable = watched == m_table || watched == m_table->viewport();
    const bool onDrop = onTable || watched == m_preview;
    // Keys typed into a cell editor go to the editor, not to the table.
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            copyDrawingCells();
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            pasteDrawingCells();
            return true;
        }
    }
    if (onDrop && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        // Drag enter and drag move events both derive from QDropEvent, so one cast serves for the
        // two.
        auto* drag = static_cast<QDropEvent*>(event);
        const QStringList paths = localFiles(drag->mimeData());
        // Every dragged file must have a drawing extension: a .jpg dragged together with a .txt is
        // refused as a whole.
        bool ok = m_reregister->isEnabled() && m_state.hasDrawingItems() && !paths.isEmpty();
        for (const QString& p : paths)
            ok = ok && DrawingRegister::isDrawingExtension(photoimport::extensionOf(p));
        if (ok) {
            // Set to copy, so that the source is not told its files were moved and does not remove
            // them.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    // Qt delivers a drop only after the drag was accepted, so the checks made during the drag are
    // not repeated here.
    if (onDrop && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        drop->acceptProposedAction();
        dropDrawingFiles(localFiles(drop->mimeData()));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::ui
