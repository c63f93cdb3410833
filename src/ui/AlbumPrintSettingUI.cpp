/*
 * Runs the print settings window: controls on the left, a page preview on the right, and output to
 * printer, PDF or Word. PrintSession holds the style and the pages; fillControls copies a set of
 * settings into the widgets, currentControls reads them back, and controlChanged passes that set
 * to the session and redraws the page. One of the three open functions must succeed first, after
 * which a queued startPreview makes the first pages. Until then changes only refresh the counters.
 * While the session is busy, outputs are refused and closing is put off.
 */
#include "ui/AlbumPrintSettingUI.h"

#include "model/Album.h"
#include "platform/Interaction.h"
#include "platform/SettingsStore.h"
#include "print/PrintFonts.h"
#include "printer/QPrinterControl.h"
#include "printer/QPrinterSink.h"
#include "ui/PrintPreviewWidget.h"
#include "ui/PropertyListBoxCtl.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace zv::ui {

namespace {

const QString kTitle = QStringLiteral("アルバム印刷設定");
const QString kSettingsGroup = QStringLiteral("AlbumPrintSettingUI");
const QString kCrLf = QStringLiteral("\r\n");
// The window size is stored in twips: the default 15270 by 8700 is 1018 by 580 pixels.
constexpr int kTwipsPerPixel = 15;

// These texts are both the combo entries and the stored value of PageNPosition, so changing one
// would make saved settings unknown. An unknown value falls back to the first entry.
const QStringList& positions()
{
    static const QStringList list = {QStringLiteral("右上"), QStringLiteral("右下"), QStringLiteral("左上"),
                                     QStringLiteral("左下"), QStringLiteral("中央上"), QStringLiteral("中央下")};
    return list;
}

bool isUpperPosition(const QString& p)
{
    return p == QStringLiteral("右上") || p == QStringLiteral("左上") || p == QStringLiteral("中央上");
}

QCheckBox* check(const QString& text, const char* name, QWidget* parent)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// A width of 0 leaves the box free to grow with the layout.
QLineEdit* box(const char* name, int width, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        e->setMaximumWidth(width);
    return e;
}

// Shows the stored name, since the family of the font itself may be a substitute for it.
QString fontText(const QFont& f, const QString& stored)
{
    return stored + QStringLiteral(" ") + QString::number(f.pointSize()) + QStringLiteral("pt");
}

// Empty text is not a number; spaces around a number are allowed.
bool numeric(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

// The window must be created with new, because it deletes itself when closed. The default hooks
// open the Qt dialogs on this window, and setHooks can replace them one by one.
AlbumPrintSettingUI::AlbumPrintSettingUI(Album& album, QWidget* parent)
    : QWidget(parent, Qt::Window), m_album(album), m_session(std::make_unique<PrintSession>(album)),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("AlbumPrintSettingUI"));
    setWindowTitle(kTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    m_control = std::make_unique<QPrinterControl>(*m_printer);
    m_session->setControl(m_control.get());

    m_hooks.saveFile = [this](const QString& title, const QString& filter, const QString& proposed) {
        return QFileDialog::getSaveFileName(this, title, proposed, filter);
    };
    m_hooks.printDialog = [this](QPrinter& printer, int count, int current) {
        QPrintDialog dialog(&printer, this);
        // Keeps the range valid when there are no pages.
        dialog.setMinMax(1, std::max(1, count));
        // The dialog starts with the current page as its range.
        dialog.setFromTo(current, current);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // "Current page" is turned into a page range here, so that printPages needs to read
        // nothing but fromPage and toPage. A replacement hook has to do the same.
        if (printer.printRange() == QPrinter::CurrentPage)
            printer.setFromTo(current, current);
        return true;
    };
    m_hooks.pageSetup = [this](QPrinter& printer) {
        QPageSetupDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    m_hooks.chooseFont = [this](const QFont& initial) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, this, QStringLiteral("写真属性フォント設定"));
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
    // Hands back the raw text; the session's pageFromText judges it. No value means the user
    // cancelled.
    m_hooks.askPage = [this](int count) -> std::optional<QString> {
        QInputDialog dialog(this);
        dialog.setWindowTitle(QStringLiteral("写真帳ページ選択"));
        dialog.setLabelText(QStringLiteral("表示させたいページを指定して下さい") + QStringLiteral("\n/ ")
                            + QString::number(count));
        dialog.setTextValue(QString::number(m_session->currentPage()));
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    };

    buildControls();
    // Unreadable stored text converts to 0, and the lower limits then give a window of 400 by 300
    // pixels.
    const int height = SettingsStore::get(QStringLiteral("Height"), QStringLiteral("8700"), kSettingsGroup).toInt();
    const int width = SettingsStore::get(QStringLiteral("Width"), QStringLiteral("15270"), kSettingsGroup).toInt();
    resize(std::max(400, width / kTwipsPerPixel), std::max(300, height / kTwipsPerPixel));
}

// The session refers to the printer control by plain pointer, so it is detached before the members
// are destroyed.
AlbumPrintSettingUI::~AlbumPrintSettingUI()
{
    m_session->setControl(nullptr);
}

// An empty hook keeps the default, so a caller can replace a single dialog and the calls elsewhere
// need no null test.
void AlbumPrintSettingUI::setHooks(const AlbumPrintHooks& hooks)
{
    if (hooks.saveFile) m_hooks.saveFile = hooks.saveFile;
    if (hooks.printDialog) m_hooks.printDialog = hooks.printDialog;
    if (hooks.pageSetup) m_hooks.pageSetup = hooks.pageSetup;
    if (hooks.chooseFont) m_hooks.chooseFont = hooks.chooseFont;
    if (hooks.askPage) m_hooks.askPage = hooks.askPage;
}

void AlbumPrintSettingUI::setSaveAlbum(std::function<bool(Album&)> save)
{
    m_session->setSaveAlbum(std::move(save));
}

// ---------------------------------------------------------------- building

void AlbumPrintSettingUI::buildControls()
{
    // All widgets are created first and the signals connected last, so no handler can run while a
    // member it reads is still null.
    auto* outer = new QHBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    outer->addWidget(splitter);

    auto* scroll = new QScrollArea(splitter);
    scroll->setWidgetResizable(true);
    auto* panel = new QWidget(scroll);
    scroll->setWidget(panel);
    auto* left = new QVBoxLayout(panel);

    // Format and grid.
    auto* formatBox = new QGroupBox(QStringLiteral("印刷スタイル"), panel);
    auto* formatLayout = new QVBoxLayout(formatBox);
    m_format = new QComboBox(formatBox);
    m_format->setObjectName(QStringLiteral("FormatName"));
    // The visible caption is for the user; the item data is the format name, which is what
    // fillControls searches for and updateEnabled and currentControls read.
    for (const PageFormat& f : pageformat::all())
        m_format->addItem(QString::fromUtf8(f.caption), QString::fromLatin1(f.name));
    formatLayout->addWidget(m_format);
    auto* grid = new QHBoxLayout;
    m_rows = box("Rows", 50, formatBox);
    m_columns = box("Columns", 50, formatBox);
    grid->addWidget(m_rows);
    grid->addWidget(new QLabel(QStringLiteral("行 ×"), formatBox));
    grid->addWidget(m_columns);
    grid->addWidget(new QLabel(QStringLiteral("列　枚"), formatBox));
    grid->addStretch();
    formatLayout->addLayout(grid);
    m_perPage = new QLabel(formatBox);
    m_perPage->setObjectName(QStringLiteral("PerPage"));
    m_total = new QLabel(formatBox);
    m_total->setObjectName(QStringLiteral("PhotoTotal"));
    formatLayout->addWidget(m_perPage);
    formatLayout->addWidget(m_total);
    left->addWidget(formatBox);

    // Print target (a folder or selected photos).
    m_targetBox = new QGroupBox(QStringLiteral("印刷対象"), panel);
    auto* targetLayout = new QVBoxLayout(m_targetBox);
    m_targetFolder = new QLabel(m_targetBox);
    m_targetFolder->setObjectName(QStringLiteral("TargetFolder"));
    // The two target radios exclude each other because they share a parent, and so do the three
    // drawing radios below. Moving one to another parent would break that.
    m_targetMarked = new QRadioButton(QStringLiteral("選択したフォルダ以下の印刷対象分"), m_targetBox);
    m_targetMarked->setObjectName(QStringLiteral("TargetMarked"));
    m_targetAll = new QRadioButton(QStringLiteral("選択したフォルダ以下の全ての写真"), m_targetBox);
    m_targetAll->setObjectName(QStringLiteral("TargetAll"));
    targetLayout->addWidget(m_targetFolder);
    targetLayout->addWidget(m_targetMarked);
    targetLayout->addWidget(m_targetAll);
    // Printing the whole album has no target choice; openFolder and openPhotos show the box.
    m_targetBox->setVisible(false);
    left->addWidget(m_targetBox);

    // Drawings.
    auto* draftBox = new QGroupBox(QStringLiteral("参考図の印刷"), panel);
    auto* draftLayout = new QHBoxLayout(draftBox);
    m_draftNone = new QRadioButton(QStringLiteral("しない"), draftBox);
    m_draftNone->setObjectName(QStringLiteral("DraftNone"));
    m_draftOn = new QRadioButton(QStringLiteral("する"), draftBox);
    m_draftOn->setObjectName(QStringLiteral("DraftOn"));
    m_draftBoard = new QRadioButton(QStringLiteral("黒板"), draftBox);
    m_draftBoard->setObjectName(QStringLiteral("DraftBoard"));
    m_draftLarge = check(QStringLiteral("拡大印刷"), "DraftLarge", draftBox);
    for (QWidget* w : {static_cast<QWidget*>(m_draftNone), static_cast<QWidget*>(m_draftOn),
                       static_cast<QWidget*>(m_draftBoard), static_cast<QWidget*>(m_draftLarge)})
        draftLayout->addWidget(w);
    left->addWidget(draftBox);

    m_daihyo = check(QStringLiteral("「代表写真」のみ対象"), "DaihyoEnabled", panel);
    m_digest = check(QStringLiteral("「ダイジェスト」選択したものを対象"), "DigeastEnabled", panel);
    m_nextPageFolder = check(QStringLiteral("フォルダ毎に改ページする"), "NextPageFolder", panel);
    m_nextNumberFolder = check(QStringLiteral("フォルダ毎にページ番号を振り直す"), "NextPageNumberFolder", panel);
    m_frame = check(QStringLiteral("印刷枠を付ける"), "PhotoChkPriFrame", panel);
    for (QWidget* w : {static_cast<QWidget*>(m_daihyo), static_cast<QWidget*>(m_digest),
                       static_cast<QWidget*>(m_nextPageFolder), static_cast<QWidget*>(m_nextNumberFolder),
                       static_cast<QWidget*>(m_frame)})
        left->addWidget(w);

    // Photo items.
    auto* itemBox = new QGroupBox(QStringLiteral("写真属性"), panel);
    auto* itemLayout = new QVBoxLayout(itemBox);
    m_items = check(QStringLiteral("属性を印刷する"), "PhotoPropertyListEnabled", itemBox);
    m_captions = check(QStringLiteral("写真属性項目名称を印刷する"), "PhotoPropertyNameEnabled", itemBox);
    m_underline = check(QStringLiteral("下線を引く"), "PhotoPropertyLine", itemBox);
    m_lineBox = check(QStringLiteral("項目枠線を付ける"), "PhotoPropertyFrame", itemBox);
    for (QWidget* w : {static_cast<QWidget*>(m_items), static_cast<QWidget*>(m_captions),
                       static_cast<QWidget*>(m_underline), static_cast<QWidget*>(m_lineBox)})
        itemLayout->addWidget(w);
    auto* listRow = new QHBoxLayout;
    m_itemList = new PropertyListBoxCtl(itemBox);
    m_itemList->setMinimumHeight(120);
    listRow->addWidget(m_itemList);
    auto* arrows = new QVBoxLayout;
    m_up = new QPushButton(QStringLiteral("↑"), itemBox);
    m_up->setObjectName(QStringLiteral("ItemUp"));
    m_down = new QPushButton(QStringLiteral("↓"), itemBox);
    m_down->setObjectName(QStringLiteral("ItemDown"));
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    arrows->addStretch();
    listRow->addLayout(arrows);
    itemLayout->addLayout(listRow);
    m_itemFontButton = new QPushButton(QStringLiteral("フォント設定"), itemBox);
    m_itemFontButton->setObjectName(QStringLiteral("ItemFont"));
    itemLayout->addWidget(m_itemFontButton);
    left->addWidget(itemBox);

    // Page numbers, header and footer.
    auto* numberBox = new QGroupBox(QStringLiteral("ページ番号"), panel);
    auto* numberLayout = new QFormLayout(numberBox);
    m_pageNumbers = check(QStringLiteral("ページ番号を印刷する"), "PageNumberEnabled", numberBox);
    numberLayout->addRow(m_pageNumbers);
    m_prefix = box("PageNPrefixStr", 0, numberBox);
    numberLayout->addRow(QStringLiteral("接頭文字列"), m_prefix);
    m_numberStart = box("PageNumberStart", 80, numberBox);
    numberLayout->addRow(QStringLiteral("開始番号"), m_numberStart);
    m_startPage = box("StartPage", 80, numberBox);
    numberLayout->addRow(QStringLiteral("開始ページ"), m_startPage);
    m_endPage = box("EndPage", 80, numberBox);
    numberLayout->addRow(QStringLiteral("終了ページ"), m_endPage);
    m_position = new QComboBox(numberBox);
    m_position->setObjectName(QStringLiteral("PageNPosition"));
    m_position->addItems(positions());
    numberLayout->addRow(QStringLiteral("位置"), m_position);
    m_distance = box("PageNPosition1", 80, numberBox);
    m_distanceLabel = new QLabel(QStringLiteral("下端から"), numberBox);
    m_distanceLabel->setObjectName(QStringLiteral("DistanceLabel"));
    auto* distanceRow = new QHBoxLayout;
    distanceRow->addWidget(m_distance);
    distanceRow->addWidget(new QLabel(QStringLiteral("mm"), numberBox));
    distanceRow->addStretch();
    numberLayout->addRow(m_distanceLabel, distanceRow);
    auto* numberFont = new QPushButton(QStringLiteral("フォント設定"), numberBox);
    numberFont->setObjectName(QStringLiteral("PageNumberFont"));
    numberLayout->addRow(numberFont);
    m_header = check(QStringLiteral("ヘッダ"), "PhotoChkheader", numberBox);
    m_headerText = box("PhotoTxtHeader", 0, numberBox);
    numberLayout->addRow(m_header, m_headerText);
    m_footer = check(QStringLiteral("フッタ"), "PhotoChkFooter", numberBox);
    m_footerText = box("PhotoTxtFooter", 0, numberBox);
    numberLayout->addRow(m_footer, m_footerText);
    left->addWidget(numberBox);

    // Quality and spooling.
    auto* qualityBox = new QGroupBox(QStringLiteral("画質の指定 (1-100)"), panel);
    auto* qualityLayout = new QVBoxLayout(qualityBox);
    m_quality = new QSlider(Qt::Horizontal, qualityBox);
    m_quality->setObjectName(QStringLiteral("PreviewQuality"));
    // The slider works in percent while the style stores a fraction, so 75 here is 0.75 there.
    m_quality->setRange(1, 100);
    m_printQuality = check(QStringLiteral("プレビュー画質を印刷イメージにも反映"), "PrintQuality", qualityBox);
    qualityLayout->addWidget(m_quality);
    qualityLayout->addWidget(m_printQuality);
    left->addWidget(qualityBox);
    auto* spoolRow = new QHBoxLayout;
    m_jobPages = box("PrintJobPage", 60, panel);
    m_spool = check(QStringLiteral("ページを１つの印刷単位とする"), "PrintOnePageSpool", panel);
    spoolRow->addWidget(m_jobPages);
    spoolRow->addWidget(m_spool);
    spoolRow->addStretch();
    left->addLayout(spoolRow);

    // Printer, initial settings, output, closing.
    auto* buttons = new QHBoxLayout;
    auto* setup = new QPushButton(QStringLiteral("ﾍﾟｰｼﾞ設定(プリンタ)"), panel);
    setup->setObjectName(QStringLiteral("PageSetup"));
    auto* initial = new QPushButton(QStringLiteral("初期値保存"), panel);
    initial->setObjectName(QStringLiteral("SaveInitial"));
    buttons->addWidget(setup);
    buttons->addWidget(initial);
    left->addLayout(buttons);
    auto* outputRow = new QHBoxLayout;
    m_output = new QComboBox(panel);
    m_output->setObjectName(QStringLiteral("Output"));
    // Command_Print switches on the position in this list, so the order must match its cases.
    m_output->addItems({QStringLiteral("印刷"), QStringLiteral("PDF出力"), QStringLiteral("Word出力"),
                        QStringLiteral("一括印刷登録")});
    // Stored print jobs come with their own window.
    if (auto* model = qobject_cast<QStandardItemModel*>(m_output->model()))
        model->item(3)->setEnabled(false);
    auto* run = new QPushButton(QStringLiteral("印刷"), panel);
    run->setObjectName(QStringLiteral("RunOutput"));
    auto* close = new QPushButton(QStringLiteral("閉じる"), panel);
    close->setObjectName(QStringLiteral("CloseWindow"));
    outputRow->addWidget(m_output);
    outputRow->addWidget(run);
    outputRow->addStretch();
    outputRow->addWidget(close);
    left->addLayout(outputRow);
    left->addStretch();

    auto* pane = new QWidget(splitter);
    buildPreviewPane(pane);
    // Extra width goes to the preview; the settings panel keeps its own.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);

    // Changes of the controls.
    connect(m_format, &QComboBox::currentIndexChanged, this, [this] { formatChosen(); });
    // These boxes act when editing ends. The modified flag is set by typing and cleared by
    // setText, so tabbing through an untouched box does not paginate again.
    for (QLineEdit* e : {m_rows, m_columns, m_prefix, m_headerText, m_footerText, m_jobPages})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (e->isModified()) {
                e->setModified(false);
                controlChanged();
            }
        });
    // The numeric boxes act on each keystroke instead. The event filter remembers their text when
    // they are entered, which numberBoxEdited needs to undo bad input.
    for (QLineEdit* e : {m_numberStart, m_startPage, m_endPage, m_distance}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [this, e] { numberBoxEdited(e); });
    }
    // Switching a radio also toggles off the one checked before. Reacting to the "on" signal alone
    // gives one new preview per click.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             m_draftNone, m_draftOn, m_draftBoard, m_targetMarked, m_targetAll})
        connect(b, &QAbstractButton::toggled, this, [this](bool on) {
            if (on) {
                updateEnabled();
                controlChanged();
            }
        });
    for (QCheckBox* c : {m_draftLarge, m_daihyo, m_digest, m_nextPageFolder, m_nextNumberFolder, m_frame, m_items,
                         m_captions, m_underline, m_lineBox, m_pageNumbers, m_header, m_footer, m_printQuality})
        connect(c, &QCheckBox::toggled, this, [this] {
            updateEnabled();
            controlChanged();
        });
    // The explanation is for a user who ticks the box; m_filling keeps it away when stored
    // settings are loaded.
    connect(m_spool, &QCheckBox::toggled, this, [this](bool on) {
        if (on && !m_filling)
            showMessage(QStringLiteral("印刷スプール設定"),
                        QStringLiteral("設定したページずつプリンタへデータを送信します。") + kCrLf
                            + QStringLiteral("両面印刷などの詳細なプリンタ固有の設定は反映されません。") + kCrLf
                            + QStringLiteral("1ページ等（奇数ページ）で設定した場合") + kCrLf
                            + QStringLiteral("両面印刷とならないページが出力されます｡"),
                        MessageIcon::Information);
        controlChanged();
    });
    // updateEnabled is needed here for the distance label, which names the top or bottom edge
    // according to the position.
    connect(m_position, &QComboBox::currentIndexChanged, this, [this] {
        updateEnabled();
        controlChanged();
    });
    // While the handle is dragged no preview is made; sliderReleased does it once at the end.
    // Changes by keyboard come through here directly.
    connect(m_quality, &QSlider::valueChanged, this, [this] {
        if (!m_quality->isSliderDown())
            controlChanged();
    });
    connect(m_quality, &QSlider::sliderReleased, this, [this] { controlChanged(); });
    connect(m_itemList, &PropertyListBoxCtl::Click, this, [this] { controlChanged(); });
    connect(m_up, &QPushButton::clicked, this, [this] { m_itemList->SortList(0); });
    connect(m_down, &QPushButton::clicked, this, [this] { m_itemList->SortList(1); });
    // The flag selects the font to edit: false for the photo items, true for the page numbers.
    connect(m_itemFontButton, &QPushButton::clicked, this, [this] { chooseFont(false); });
    connect(numberFont, &QPushButton::clicked, this, [this] { chooseFont(true); });
    connect(setup, &QPushButton::clicked, this, [this] { pageSetup(); });
    connect(initial, &QPushButton::clicked, this, [this] { saveInitialSettings(); });
    connect(run, &QPushButton::clicked, this, [this] { Command_Print(); });
    // Goes through closeEvent like the window frame's own button, so a running output is cancelled
    // first.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void AlbumPrintSettingUI::buildPreviewPane(QWidget* pane)
{
    auto* layout = new QVBoxLayout(pane);
    m_toolBar = new QToolBar(pane);
    m_toolBar->setObjectName(QStringLiteral("PreviewToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    struct Tool {
        const char* command;
        const char* caption;
        QStyle::StandardPixmap icon;
    };
    const Tool tools[] = {
        {"PreviewTop", "先頭", QStyle::SP_MediaSkipBackward},
        {"PreviewPrevious", "前", QStyle::SP_MediaSeekBackward},
        {"SelectPage", "ページ指定", QStyle::SP_FileDialogContentsView},
        {"PreviewNext", "次", QStyle::SP_MediaSeekForward},
        {"PreviewLast", "最後", QStyle::SP_MediaSkipForward},
        {"Zoom", "拡大", QStyle::SP_ArrowUp},
        {"WholePage", "全体表示", QStyle::SP_DesktopIcon},
    };
    // The command name is also the action's object name. toolAction finds the action by it and
    // runToolCommand compares against it, so the three places must agree.
    for (const Tool& t : tools) {
        QAction* a = m_toolBar->addAction(style()->standardIcon(t.icon), QString::fromUtf8(t.caption));
        const QString command = QString::fromLatin1(t.command);
        a->setObjectName(command);
        connect(a, &QAction::triggered, this, [this, command] { runToolCommand(command); });
    }
    layout->addWidget(m_toolBar);
    m_pageBox = new QLineEdit(pane);
    m_pageBox->setObjectName(QStringLiteral("PageCount"));
    m_pageBox->setReadOnly(true);
    m_pageBox->setMaximumWidth(160);
    layout->addWidget(m_pageBox);
    m_preview = new PrintPreviewWidget(pane);
    layout->addWidget(m_preview, 1);
    // The preview just asks for a page break; pageBreak lets the session carry it out and shows
    // the resulting page.
    connect(m_preview, &PrintPreviewWidget::pageBreakRequested, this,
            [this](const QString& tag, bool on) { pageBreak(tag, on); });
    // Comes last because it reads the zoom state of the preview and looks up the actions made
    // above.
    updateToolBar();
}

// ---------------------------------------------------------------- opening

bool AlbumPrintSettingUI::openWholeAlbum()
{
    // On failure no control has been touched and no preview is queued; the caller then discards
    // the window.
    if (!m_session->openWholeAlbum())
        return false;
    m_targetBox->setVisible(false);
    // The controls are filled from the style before anything reads them back. The queued
    // startPreview then sends the same values to the session, so the first preview uses the stored
    // settings.
    fillControls(m_session->controlsFromStyle());
    m_session->applyStyleToControl();
    // The zero timer lets the window appear before the pages are made. It is bound to this object,
    // so it does not fire after the window is deleted.
    QTimer::singleShot(0, this, [this] { startPreview(); });
    return true;
}

bool AlbumPrintSettingUI::openFolder(const QString& folderPath)
{
    if (!m_session->openFolder(folderPath))
        return false;
    // Works like openWholeAlbum but with the target box, whose two radios are shared with
    // openPhotos. That is why their texts are set on each opening.
    m_targetBox->setVisible(true);
    m_targetFolder->setText(m_session->targetFolder());
    m_targetMarked->setText(QStringLiteral("選択したフォルダ以下の印刷対象分"));
    m_targetAll->setText(QStringLiteral("選択したフォルダ以下の全ての写真"));
    fillControls(m_session->controlsFromStyle());
    m_session->applyStyleToControl();
    QTimer::singleShot(0, this, [this] { startPreview(); });
    return true;
}

bool AlbumPrintSettingUI::openPhotos(const QStringList& photoKeys)
{
    if (!m_session->openPhotos(photoKeys))
        return false;
    m_targetBox->setVisible(true);
    // Selected photos have no common folder to name.
    m_targetFolder->clear();
    m_targetMarked->setText(QStringLiteral("印刷対象分のみ"));
    m_targetAll->setText(QStringLiteral("選択した全ての写真"));
    fillControls(m_session->controlsFromStyle());
    m_session->applyStyleToControl();
    QTimer::singleShot(0, this, [this] { startPreview(); });
    return true;
}

void AlbumPrintSettingUI::startPreview()
{
    // May be reached twice, directly from printDirect and later from the queued timer; the flag
    // makes the second call do nothing.
    if (m_started)
        return;
    // Must be set before controlChanged, which returns early while it is false.
    m_started = true;
    controlChanged();
}

// Makes the pages at once instead of waiting for the timer, because printPages needs the page
// count. The window closes afterwards even when the user cancels the printer dialog.
void AlbumPrintSettingUI::printDirect()
{
    startPreview();
    printPages();
    close();
}

// ---------------------------------------------------------------- controls

void AlbumPrintSettingUI::fillControls(const PrintSession::Controls& c)
{
    // Setting the widgets fires their signals. The flag keeps controlChanged and formatChosen from
    // reading a half-filled window back into the session.
    m_filling = true;
    const ReportStyle& s = c.style;
    // The whole set is kept, including settings without a widget of their own such as the fonts;
    // currentControls starts from this copy.
    m_controls = c;
    // An unknown format name gives -1 from findData and falls back to the first format.
    m_format->setCurrentIndex(std::max(0, m_format->findData(s.FormatName)));
    m_rows->setText(c.rows);
    m_columns->setText(c.columns);
    // The radios can show one state, so the board wins if both flags are set; reading the controls
    // back then gives DraftEnabled as false.
    if (s.BoardEnabled)
        m_draftBoard->setChecked(true);
    else if (s.DraftEnabled)
        m_draftOn->setChecked(true);
    else
        m_draftNone->setChecked(true);
    m_draftLarge->setChecked(s.DraftLarge);
    (s.FilterPrint ? m_targetMarked : m_targetAll)->setChecked(true);
    m_daihyo->setChecked(s.DaihyoEnabled);
    m_digest->setChecked(s.DigeastEnabled);
    m_nextPageFolder->setChecked(s.NextPageFolder);
    m_nextNumberFolder->setChecked(s.NextPageNumberFolder);
    m_frame->setChecked(s.PhotoChkPriFrame);
    m_items->setChecked(s.PhotoPropertyListEnabled);
    m_captions->setChecked(s.PhotoPropertyNameEnabled);
    m_underline->setChecked(s.PhotoPropertyLine);
    m_lineBox->setChecked(s.PhotoPropertyFrame);
    m_itemList->setPropertyList(s.PhotoPropertyList);
    m_itemList->setSelectedPropertyList(s.PhotoPropertyList);
    m_itemFont = PrintFont{s.PhotoFontName, s.PhotoFontSize, s.PhotoFontBold, s.PhotoFontItalic}.twipsFont();
    // The point size replaces the one from twipsFont, so that tool tips show points. At least 1,
    // as QFont does not accept zero or negative sizes.
    m_itemFont.setPointSize(std::max<int>(1, s.PhotoFontSize));
    m_numberFont = PrintFont{s.PageNFontName, s.PageNFontSize, s.PageNFontBold, s.PageNFontItalic}.twipsFont();
    m_numberFont.setPointSize(std::max<int>(1, s.PageNFontSize));
    m_itemFontButton->setToolTip(fontText(m_itemFont, s.PhotoFontName));
    m_pageNumbers->setChecked(s.PageNumberEnabled);
    m_prefix->setText(s.PageNPrefixStr);
    m_numberStart->setText(QString::number(s.PageNumberStart));
    m_startPage->setText(QString::number(s.StartPage));
    m_endPage->setText(QString::number(s.EndPage));
    m_position->setCurrentIndex(std::max(0, int(positions().indexOf(s.PageNPosition))));
    m_distance->setText(QString::number(s.PageNPosition1));
    m_header->setChecked(s.PhotoChkheader);
    m_headerText->setText(s.PhotoTxtHeader);
    m_footer->setChecked(s.PhotoChkFooter);
    m_footerText->setText(s.PhotoTxtFooter);
    // A stored 0.75 becomes 75. The clamp keeps values outside the slider's range usable: 0
    // becomes 1 and 1.5 becomes 100.
    m_quality->setValue(std::clamp(int(std::lround(s.PreviewQuality * 100)), 1, 100));
    m_printQuality->setChecked(s.PrintQuality);
    m_spool->setChecked(s.PrintOnePageSpool);
    m_jobPages->setText(c.jobPages);
    // Gives numberBoxEdited a text to return to even before a box has been clicked.
    for (QLineEdit* e : {m_numberStart, m_startPage, m_endPage, m_distance})
        m_clickedValues.insert(e, e->text());
    // Cleared before the updates below. The caller decides whether a new preview is due, because
    // the muted signals did not start one.
    m_filling = false;
    updateEnabled();
    updateCounts();
}

PrintSession::Controls AlbumPrintSettingUI::currentControls() const
{
    // Starts from the last accepted set, so settings without a widget and numbers that cannot be
    // read keep their former values.
    PrintSession::Controls c = m_controls;
    ReportStyle& s = c.style;
    s.FormatName = m_format->currentData().toString();
    c.rows = m_rows->text();
    c.columns = m_columns->text();
    c.jobPages = m_jobPages->text();
    s.DraftEnabled = m_draftOn->isChecked();
    s.BoardEnabled = m_draftBoard->isChecked();
    s.DraftLarge = m_draftLarge->isChecked();
    // For the whole album the radios are hidden, so the stored FilterPrint stays. The scope is
    // tested too, because isVisible is false for the box as long as the window itself is not
    // shown.
    if (m_targetBox->isVisible() || m_session->scope() != PrintSession::Scope::WholeAlbum)
        s.FilterPrint = m_targetMarked->isChecked();
    s.DaihyoEnabled = m_daihyo->isChecked();
    s.DigeastEnabled = m_digest->isChecked();
    s.NextPageFolder = m_nextPageFolder->isChecked();
    s.NextPageNumberFolder = m_nextNumberFolder->isChecked();
    s.PhotoChkPriFrame = m_frame->isChecked();
    s.PhotoPropertyListEnabled = m_items->isChecked();
    s.PhotoPropertyNameEnabled = m_captions->isChecked();
    s.PhotoPropertyLine = m_underline->isChecked();
    s.PhotoPropertyFrame = m_lineBox->isChecked();
    s.PhotoPropertyList = m_itemList->SelectedPropertyList();
    s.PageNumberEnabled = m_pageNumbers->isChecked();
    s.PageNPrefixStr = m_prefix->text();
    // Rounds to a whole number and falls back to the stored one if the text is no number or
    // exceeds 16 bits: "12.6" gives 13, while "40000" and "" keep the old value.
    auto number = [](const QLineEdit* e, qint16 fallback) {
        bool ok = false;
        const double v = e->text().trimmed().toDouble(&ok);
        return ok && std::abs(v) <= 32767 ? qint16(std::lround(v)) : fallback;
    };
    s.PageNumberStart = number(m_numberStart, s.PageNumberStart);
    s.StartPage = number(m_startPage, s.StartPage);
    s.EndPage = number(m_endPage, s.EndPage);
    s.PageNPosition = m_position->currentText();
    bool ok = false;
    const double distance = m_distance->text().trimmed().toDouble(&ok);
    // Unlike the whole numbers above, the distance may have decimals.
    if (ok)
        s.PageNPosition1 = float(distance);
    s.PhotoChkheader = m_header->isChecked();
    s.PhotoTxtHeader = m_headerText->text();
    s.PhotoChkFooter = m_footer->isChecked();
    s.PhotoTxtFooter = m_footerText->text();
    s.PreviewQuality = float(m_quality->value()) / 100.0f;
    s.PrintQuality = m_printQuality->isChecked();
    s.PrintOnePageSpool = m_spool->isChecked();
    return c;
}

void AlbumPrintSettingUI::controlChanged()
{
    // Keeps the grid figures current even while no preview is allowed. The page count is still the
    // old one here, which is why the counts are updated again after the new pages exist.
    updateCounts();
    if (m_filling || !m_started)
        return;
    // Reads the complete set instead of the one changed control, so each handler can call this
    // function without saying what changed.
    const PrintSession::Controls c = currentControls();
    // If the session refuses the values, m_controls stays at the last accepted set and the page on
    // show is left alone.
    if (!m_session->RePreview(c))
        return;
    m_controls = c;
    // The session's own PrintStyles are taken over after the run. Keeping the copy read from the
    // controls would hand older entries back to the session at the next change.
    m_controls.style.PrintStyles = m_session->style().PrintStyles;
    if (!m_session->isBusy())
        showPage(m_session->currentPage());
    updateCounts();
}

void AlbumPrintSettingUI::formatChosen()
{
    if (m_filling)
        return;
    // The combo box already shows the new format, so this set combines the new name with the
    // values of the old format; chooseFormat then adapts it.
    PrintSession::Controls c = currentControls();
    m_session->chooseFormat(c, m_format->currentData().toString());
    fillControls(c);
    // fillControls muted the signals, so the preview for the new format has to be requested here.
    controlChanged();
}

void AlbumPrintSettingUI::updateEnabled()
{
    const QString format = m_format->currentData().toString();
    // The grid is open for typing in these two formats; in the others the boxes show the numbers
    // but are locked.
    const bool choosesGrid = format == pageformat::Free || format == pageformat::Board;
    m_rows->setEnabled(choosesGrid);
    m_columns->setEnabled(choosesGrid);
    // These formats lock the drawing and item controls. Their check marks are kept and still read
    // by currentControls, so they are back when another format is chosen.
    const bool plain = format == pageformat::Zoom || format == pageformat::Index;
    for (QWidget* w : {static_cast<QWidget*>(m_draftNone), static_cast<QWidget*>(m_draftOn),
                       static_cast<QWidget*>(m_draftBoard), static_cast<QWidget*>(m_draftLarge),
                       static_cast<QWidget*>(m_items)})
        w->setEnabled(!plain);
    // Must follow the loop above, which has just set the enabled state read here. The item
    // controls need both: the option ticked and the format allowing it.
    const bool items = m_items->isChecked() && m_items->isEnabled();
    for (QWidget* w : {static_cast<QWidget*>(m_captions), static_cast<QWidget*>(m_underline),
                       static_cast<QWidget*>(m_lineBox), static_cast<QWidget*>(m_itemFontButton),
                       static_cast<QWidget*>(m_itemList), static_cast<QWidget*>(m_up), static_cast<QWidget*>(m_down)})
        w->setEnabled(items);
    m_distanceLabel->setText(isUpperPosition(m_position->currentText()) ? QStringLiteral("上端から")
                                                                         : QStringLiteral("下端から"));
}

void AlbumPrintSettingUI::updateCounts()
{
    // Empty or non-numeric text counts as 0, so the totals show 0 while a box is being retyped.
    const int rows = m_rows->text().trimmed().toInt();
    const int columns = m_columns->text().trimmed().toInt();
    m_perPage->setText(QStringLiteral("ページあたり写真枚数：") + QString::number(rows * columns));
    // Counts places on the pages: 4 pages of 3 rows by 2 columns show 24, whether or not the last
    // page is full.
    m_total->setText(QStringLiteral("印刷写真枚数：") + QString::number(m_session->pageCount() * rows * columns));
}

void AlbumPrintSettingUI::numberBoxEdited(QLineEdit* e)
{
    if (m_filling)
        return;
    // With 5 remembered, typing "5a" or emptying the box shows the message and puts 5 back.
    // setText does not emit textEdited, so the correction does not call this function again.
    if (!numeric(e->text())) {
        showMessage(QStringLiteral("確認"), QStringLiteral("数値を入力して下さい。"), MessageIcon::Warning);
        e->setText(m_clickedValues.value(e));
        return;
    }
    controlChanged();
}

// Remembers the text of a numeric box when it is clicked or gets the focus, before the user
// changes it. The event is passed on, so the box behaves as usual. Other widgets are not in
// m_clickedValues and are ignored.
bool AlbumPrintSettingUI::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) {
        if (auto* e = qobject_cast<QLineEdit*>(watched); e && m_clickedValues.contains(e))
            m_clickedValues.insert(e, e->text());
    }
    return QWidget::eventFilter(watched, event);
}

void AlbumPrintSettingUI::chooseFont(bool pageNumbers)
{
    // The references point into m_controls, so the assignments further down store the choice
    // directly. That is how fonts, which have no widget to read, reach currentControls.
    ReportStyle& s = m_controls.style;
    QString& name = pageNumbers ? s.PageNFontName : s.PhotoFontName;
    qint16& size = pageNumbers ? s.PageNFontSize : s.PhotoFontSize;
    bool& bold = pageNumbers ? s.PageNFontBold : s.PhotoFontBold;
    bool& italic = pageNumbers ? s.PageNFontItalic : s.PhotoFontItalic;
    // An empty name starts the dialog at "ＭＳ ゴシック" 10 pt.
    const PrintFont stored = name.isEmpty() ? PrintFont{QStringLiteral("ＭＳ ゴシック"), 10, false, false}
                                            : PrintFont{name, size, bold, italic};
    // The dialog gets the family that PrintFont gives for the stored name; the comparison after
    // the dialog must use the same family to see whether the user picked another.
    QFont initial(stored.family());
    initial.setPointSize(std::max(1, stored.pointSize));
    initial.setBold(stored.bold);
    initial.setItalic(stored.italic);
    const std::optional<QFont> chosen = m_hooks.chooseFont(initial);
    if (!chosen)
        return;
    // A face that only stands in for the stored name keeps the name.
    if (chosen->family() != stored.family())
        name = chosen->family();
    else
        name = stored.storedName;
    // Sizes are stored as whole points: 10.5 becomes 11. A font sized in pixels reports -1 and
    // ends as 1.
    size = qint16(std::max(1, int(std::lround(chosen->pointSizeF()))));
    bold = chosen->bold();
    italic = chosen->italic();
    (pageNumbers ? m_numberFont : m_itemFont) = *chosen;
    if (!pageNumbers)
        m_itemFontButton->setToolTip(fontText(*chosen, name));
    controlChanged();
}

// ---------------------------------------------------------------- pages

void AlbumPrintSettingUI::showPage(int page)
{
    // In both branches previewPage runs before pageText and updateToolBar, because they read the
    // current page from the session.
    if (m_session->pageCount() == 0) {
        m_session->previewPage(0);
        m_preview->clearPage();
    } else {
        // The scene is drawn with the preview quality of the session's style, which is the last
        // accepted value and not the slider position during a drag.
        const PageScene scene = m_session->previewPage(page);
        m_preview->setScene(scene, m_session->style().PreviewQuality);
    }
    m_pageBox->setText(pageText());
    updateToolBar();
}

QString AlbumPrintSettingUI::pageText() const
{
    // For example "(3 / 12)".
    return QStringLiteral("(") + QString::number(m_session->currentPage()) + QStringLiteral(" / ")
        + QString::number(m_session->pageCount()) + QStringLiteral(")");
}

QAction* AlbumPrintSettingUI::toolAction(const QString& command) const
{
    // Gives null for an unknown name, and updateToolBar uses the result without a test, so the
    // names there must exist in the tool table.
    return m_toolBar->findChild<QAction*>(command);
}

void AlbumPrintSettingUI::updateToolBar()
{
    const int count = m_session->pageCount();
    const int page = m_session->currentPage();
    // With one page all five page buttons are off. On page 1 of 3, going forward and choosing a
    // page are possible; on page 3 of 3, going back and choosing.
    const bool several = count > 1;
    toolAction(QStringLiteral("PreviewTop"))->setEnabled(several && page > 1);
    toolAction(QStringLiteral("PreviewPrevious"))->setEnabled(several && page > 1);
    toolAction(QStringLiteral("SelectPage"))->setEnabled(several);
    toolAction(QStringLiteral("PreviewNext"))->setEnabled(several && page < count);
    toolAction(QStringLiteral("PreviewLast"))->setEnabled(several && page < count);
    QAction* zoom = toolAction(QStringLiteral("Zoom"));
    // The zoom button shows what the next click does, so its text and arrow are the reverse of the
    // current state.
    const bool zoomed = m_preview && m_preview->isZoomed();
    zoom->setText(zoomed ? QStringLiteral("縮小") : QStringLiteral("拡大"));
    zoom->setIcon(style()->standardIcon(zoomed ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp));
}

void AlbumPrintSettingUI::runToolCommand(const QString& command)
{
    const int page = m_session->currentPage();
    const int count = m_session->pageCount();
    if (command == QLatin1String("PreviewTop")) {
        showPage(1);
    } else if (command == QLatin1String("PreviewPrevious")) {
        // The clamps keep the page within 1 and the page count even if the command comes while its
        // button is disabled.
        showPage(std::max(1, page - 1));
    } else if (command == QLatin1String("PreviewNext")) {
        showPage(std::min(count, page + 1));
    } else if (command == QLatin1String("PreviewLast")) {
        showPage(count);
    } else if (command == QLatin1String("SelectPage")) {
        // Asks again until the session accepts the text or the user cancels. pageFromText gives a
        // positive page for accepted text; choosing the page already shown ends the loop without
        // drawing it again.
        for (;;) {
            const std::optional<QString> text = m_hooks.askPage(count);
            if (!text)
                return;
            const int chosen = m_session->pageFromText(*text, QStringLiteral("写真帳ページ選択"));
            if (chosen > 0) {
                if (chosen != page)
                    showPage(chosen);
                return;
            }
        }
    } else if (command == QLatin1String("Zoom")) {
        m_preview->setZoomed(!m_preview->isZoomed());
        // The button's text and arrow depend on the zoom state, so the bar is refreshed after each
        // change of it, here and for the whole page.
        updateToolBar();
    } else if (command == QLatin1String("WholePage")) {
        m_preview->setZoomed(false);
        updateToolBar();
    }
}

void AlbumPrintSettingUI::pageBreak(const QString& tag, bool on)
{
    // The session changes the break and answers with the page to show; with zero or less the
    // preview stays as it is.
    const int page = m_session->setPageBreak(tag, on);
    if (page > 0)
        showPage(page);
}

// ---------------------------------------------------------------- outputs

void AlbumPrintSettingUI::Command_Print()
{
    // The cases follow the order of the entries in m_output. The fourth entry is disabled in the
    // list and has no case.
    switch (m_output->currentIndex()) {
    case 0: printPages(); break;
    case 1: outputPdf(); break;
    case 2: outputWord(); break;
    default: break;
    }
}

// Reports the end of an output and returns true for Done. An empty done text means silence, as for
// printing. Outcomes other than Done and Failed show no message.
bool AlbumPrintSettingUI::afterOutput(PrintSession::Outcome outcome, const QString& doneText, const QString& failTitle,
                                      const QString& failText)
{
    if (outcome == PrintSession::Outcome::Done) {
        if (!doneText.isEmpty())
            showMessage(QStringLiteral("完了確認"), doneText, MessageIcon::Information);
    } else if (outcome == PrintSession::Outcome::Failed) {
        QString text = failText;
        // The line break is added between two texts only. The PDF output passes an empty fail
        // text, so its message is the session's error alone.
        if (!m_session->lastError().isEmpty())
            text += (text.isEmpty() ? QString() : kCrLf) + m_session->lastError();
        showMessage(failTitle, text, MessageIcon::Error);
    }
    // closeEvent set the flag when the user tried to close during the output. The close is queued,
    // so the output functions on the stack return first.
    if (m_closeWhenIdle)
        QTimer::singleShot(0, this, &QWidget::close);
    return outcome == PrintSession::Outcome::Done;
}

void AlbumPrintSettingUI::printPages()
{
    // Refuses to start a second output while one runs, without a message; an empty print job is
    // explained to the user.
    if (m_session->isBusy() || m_session->pageCount() == 0) {
        if (m_session->pageCount() == 0)
            showMessage(QString(), QStringLiteral("印刷対象の写真がありません。"), MessageIcon::Warning);
        return;
    }
    // Remembered before the dialog, which may change paper or margins on the same printer object.
    const PrintControl before = m_control->current();
    if (!m_hooks.printDialog(*m_printer, m_session->pageCount(), std::max(1, m_session->currentPage())))
        return;
    // The hook has already put "current page" into this range, so the two numbers are all that is
    // passed on.
    const int first = m_printer->fromPage();
    const int last = m_printer->toPage();
    // The dialog's printer settings go into the format's slot.
    m_control->readBack();
    // Another layout can move photos to other pages, so they are made again before printing. The
    // page range stays as entered in the dialog.
    if (!m_control->current().sameLayout(before))
        m_session->paginate();
    // Comes after the comparison and stores the printer settings in the session's style, from
    // where the next preview and saving take them.
    controlToCurrentSlot(m_control->current(), m_session->style());
    QPrinterSink sink(*m_printer);
    // Without this option the sink keeps its own quality, and the preview slider has no effect on
    // paper.
    if (m_session->style().PrintQuality)
        sink.setQuality(m_session->style().PreviewQuality);
    afterOutput(m_session->print(sink, first, last), QString(), kTitle, QStringLiteral("印刷できませんでした。"));
}

QString AlbumPrintSettingUI::albumBaseName() const
{
    const QFileInfo info(m_album.albumPath());
    // Folder and name without the last extension, so "/work/site.v2.ext" gives "/work/site.v2".
    // The outputs add their own suffix and land next to the album.
    return info.dir().filePath(info.completeBaseName());
}

void AlbumPrintSettingUI::outputFile(const OutputFile& file)
{
    if (m_session->isBusy())
        return;
    // An empty path means the dialog was cancelled; nothing is written and nothing is reported.
    QString path = m_hooks.saveFile(file.title, file.filter, albumBaseName() + file.suffix);
    if (path.isEmpty())
        return;
    // The suffix is added if the user typed none: "report" becomes "report.PDF". A name with an
    // extension is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += file.suffix;
    const PrintSession::Outcome outcome =
        file.pdf ? m_session->writePdf(path) : m_session->writeDocx(path);
    afterOutput(outcome, file.doneText, file.failTitle, file.failText);
}

void AlbumPrintSettingUI::outputPdf()
{
    // The first value selects the PDF writer in outputFile, the last one is the fail text.
    outputFile({true, QStringLiteral("PDF形式の出力"), QStringLiteral("Adobe Acrobat 文書 (*.PDF)"),
                QStringLiteral(".PDF"), QStringLiteral("PDF形式の出力が完了しました"),
                QStringLiteral("PDF形式の出力"), QString()});
}

void AlbumPrintSettingUI::outputWord()
{
    outputFile({false, QStringLiteral("WORD形式の出力"), QStringLiteral("MS Word 文書 (*.DOCX)"),
                QStringLiteral(".DOCX"), QStringLiteral("WORD形式の出力が完了しました"),
                QStringLiteral("Word形式出力エラー"), QStringLiteral("写真帳のWord形式出力に失敗しました。")});
}

void AlbumPrintSettingUI::pageSetup()
{
    // The busy test comes first, so the dialog does not open and change the printer during an
    // output.
    if (m_session->isBusy() || !m_hooks.pageSetup(*m_printer))
        return;
    // The dialog changed the printer object; reading it back brings the control up to date before
    // the new preview is requested.
    m_control->readBack();
    controlChanged();
}

void AlbumPrintSettingUI::saveInitialSettings()
{
    // Works on what the session holds. Accepted changes are already there, because the control
    // handlers go through controlChanged.
    m_session->saveInitialSettings();
}

// ---------------------------------------------------------------- closing

void AlbumPrintSettingUI::saveWindowSize()
{
    // A direct print closes a window that was not shown; its size must not replace the one the
    // user chose.
    if (!isVisible())
        return;
    // Stored in twips as the constructor expects: 580 pixels are written as 8700.
    SettingsStore::set(QStringLiteral("Height"), QString::number(height() * kTwipsPerPixel), kSettingsGroup);
    SettingsStore::set(QStringLiteral("Width"), QString::number(width() * kTwipsPerPixel), kSettingsGroup);
}

void AlbumPrintSettingUI::closeEvent(QCloseEvent* event)
{
    // The session is still using the window's printer objects, so the window may not go yet. The
    // flag makes afterOutput close it once the output has returned.
    if (m_session->isBusy()) {
        // The running output ends at its next page; the window closes then.
        m_session->cancel();
        m_closeWhenIdle = true;
        event->ignore();
        return;
    }
    saveWindowSize();
    // The print-target choice starts at its first option next time.
    m_session->style().FilterPrint = true;
    // Sent after the size and the style are settled, and before the event is accepted and the
    // window deleted.
    emit closed();
    event->accept();
}

// For a caller that needs the window gone on return. It waits until the session is idle, because
// closeEvent would refuse the close before that.
void AlbumPrintSettingUI::cancelAndClose()
{
    m_session->cancel();
    while (m_session->isBusy())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // This call closes the window itself, so the delayed close is no longer wanted.
    m_closeWhenIdle = false;
    close();
}

} // namespace zv::ui
