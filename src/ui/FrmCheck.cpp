/*
 * Runs the delivery data check on an album from a dialog and works with the findings: a grid, a
 * CSV file, a printed sheet and a jump to the item concerned. The control settings are copied into
 * m_check when a check starts, and grid, CSV and sheet read the same result rows from it. The
 * check runs inside the start button's click handler, so m_check.isRunning() guards a second
 * click, closing and the jump. Output needs a check that is done.
 */
#include "ui/FrmCheck.h"

#include "app/AppState.h"
#include "delivery/CheckCsv.h"
#include "delivery/CheckPrint.h"
#include "model/Album.h"
#include "platform/Interaction.h"
#include "ui/FrmStrConv.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace zv::ui {

namespace {

// Both captions belong to the one start button. cmd_Check_Click() tells the two cases apart by
// isRunning(), not by the text shown.
const QString kStart = QStringLiteral("チェック開始");
const QString kStop = QStringLiteral("中止");
const QString kConfirm = QStringLiteral("確認");

} // namespace

FrmCheck::FrmCheck(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Check"));
    setWindowTitle(DataCheck::caption());

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    // The view only points to this model, which stays with m_check, so findings are not copied
    // into the grid.
    m_grid->setModel(&m_check.results());
    m_grid->setWordWrap(true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // One width for each of the columns 0 to 5. The loop below repeats the number 6, so the two
    // must change together.
    const int widths[] = {90, 140, 110, 110, 30, 50};
    for (int c = 0; c < 6; ++c)
        m_grid->setColumnWidth(c, widths[c]);
    // No proxy model lies between grid and results, so the view's row number is also the row
    // number in m_check.results().
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { goToFinding(i.row()); });

    m_scope[0] = new QCheckBox(checktarget::Album, this);
    m_scope[1] = new QCheckBox(checktarget::Photo, this);
    m_scope[0]->setObjectName(QStringLiteral("chkXML0"));
    m_scope[1]->setObjectName(QStringLiteral("chkXML1"));
    m_scope[0]->setChecked(true);
    m_scope[1]->setChecked(true);

    auto* photoFrame = new QGroupBox(QStringLiteral("写真チェック"), this);
    m_pixel = new QCheckBox(QStringLiteral("画素数をチェックする"), photoFrame);
    m_pixel->setObjectName(QStringLiteral("pixel"));
    m_pixelMin = new QLineEdit(photoFrame);
    m_pixelMax = new QLineEdit(photoFrame);
    m_pixelMin->setObjectName(QStringLiteral("pixelMin"));
    m_pixelMax->setObjectName(QStringLiteral("pixelMax"));
    m_pixelMin->setMaximumWidth(60);
    m_pixelMax->setMaximumWidth(60);
    m_exif = new QCheckBox(QStringLiteral("「写真撮影日(Exif)」をチェックする"), photoFrame);
    m_exif->setObjectName(QStringLiteral("exif"));
    m_authenticity = new QCheckBox(QStringLiteral("「信憑性チェック」をする"), photoFrame);
    m_authenticity->setObjectName(QStringLiteral("authenticity"));
    auto* photoLayout = new QGridLayout(photoFrame);
    photoLayout->addWidget(m_pixel, 0, 0);
    auto* range = new QHBoxLayout;
    range->addWidget(m_pixelMin);
    range->addWidget(new QLabel(QStringLiteral("～"), photoFrame));
    range->addWidget(m_pixelMax);
    range->addWidget(new QLabel(QStringLiteral("万画素"), photoFrame));
    range->addStretch();
    photoLayout->addLayout(range, 0, 1);
    photoLayout->addWidget(m_exif, 1, 0, 1, 2);
    photoLayout->addWidget(m_authenticity, 2, 0, 1, 2);
    connect(m_authenticity, &QCheckBox::toggled, this, [this](bool on) {
        // The checker is started when the box is ticked; a failed start leaves it off.
        if (on && !m_check.enableAuthenticity(true)) {
            // Without the blocker, unticking the box here would enter this handler again and call
            // enableAuthenticity(false) for a start that failed.
            QSignalBlocker block(m_authenticity);
            m_authenticity->setChecked(false);
        } else if (!on) {
            m_check.enableAuthenticity(false);
        }
    });

    auto* replaceFrame = new QGroupBox(QStringLiteral("自動置換"), this);
    m_replace = new QCheckBox(QStringLiteral("利用禁止文字を自動的に置換"), replaceFrame);
    m_replace->setObjectName(QStringLiteral("replace"));
    m_replaceSettings = new QPushButton(QStringLiteral("置換設定"), replaceFrame);
    m_replaceSettings->setObjectName(QStringLiteral("replaceSettings"));
    auto* replaceLayout = new QVBoxLayout(replaceFrame);
    replaceLayout->addWidget(m_replace);
    replaceLayout->addWidget(m_replaceSettings);
    connect(m_replaceSettings, &QPushButton::clicked, this, &FrmCheck::openStrConv);

    m_start = new QPushButton(kStart, this);
    m_output = new QPushButton(QStringLiteral("ファイル出力"), this);
    m_print = new QPushButton(QStringLiteral("印刷"), this);
    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    m_start->setObjectName(QStringLiteral("start"));
    m_output->setObjectName(QStringLiteral("output"));
    m_print->setObjectName(QStringLiteral("print"));
    m_close->setObjectName(QStringLiteral("close"));
    connect(m_start, &QPushButton::clicked, this, &FrmCheck::cmd_Check_Click);
    connect(m_output, &QPushButton::clicked, this, &FrmCheck::writeResultFile);
    connect(m_print, &QPushButton::clicked, this, &FrmCheck::printResults);
    connect(m_close, &QPushButton::clicked, this, &FrmCheck::close);

    m_busy = new QProgressBar(this);
    // A range of 0 to 0 makes the bar a moving busy display without a percentage.
    m_busy->setRange(0, 0);
    m_busy->setMaximumWidth(80);
    m_busy->setTextVisible(false);
    m_busy->hide();
    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    // A permanent widget stays in place while showMessage() changes the text beside it.
    m_status->addPermanentWidget(m_busy);
    m_check.status = [this](const QString& text) { m_status->showMessage(text); };

    auto* scopes = new QVBoxLayout;
    scopes->addWidget(m_scope[0]);
    scopes->addWidget(m_scope[1]);
    scopes->addStretch();
    auto* controls = new QHBoxLayout;
    controls->addLayout(scopes);
    controls->addWidget(photoFrame, 1);
    controls->addWidget(replaceFrame);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {m_start, m_output, m_print, m_close})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(controls);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
    resize(900, 600);

    // Defaults for two of the outside services. Their callers test them first and treat an empty
    // function like a cancelled dialog.
    saveFile = [this](const QString& title, const QString& filter, const QString& start) {
        return QFileDialog::getSaveFileName(this, title, start, filter);
    };
    printPreview = [this](QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
        QPrintPreviewDialog preview(&printer, this);
        preview.setWindowTitle(QStringLiteral("チェック結果のプレビュー"));
        // Capturing paint by reference holds because exec() returns only after the preview has
        // closed. The signal can come more than once, so paint must be able to draw the whole
        // sheet again.
        connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&paint](QPrinter* p) { paint(*p); });
        return preview.exec() == QDialog::Accepted;
    };
}

FrmCheck::~FrmCheck() = default;

// Hands the album to m_check first, because the caption and visibility of the first scope box and
// the pixel default are then read back from it. The start button and the return value both follow
// its answer. The photo scope, Exif and authenticity boxes keep their state.
bool FrmCheck::setAlbum(Album* album)
{
    const bool ready = m_check.setAlbum(album);
    m_scope[0]->setVisible(m_check.albumScopeVisible());
    m_scope[0]->setText(m_check.albumScopeCaption());
    m_scope[0]->setChecked(true);
    m_pixel->setChecked(false);
    m_pixelMin->setText(m_check.pixelDefault());
    m_pixelMax->clear();
    m_replace->setChecked(false);
    m_start->setEnabled(ready);
    markEnded(false);
    return ready;
}

void FrmCheck::setIsAllAlbum(bool value)
{
    m_check.setIsAllAlbum(value);
}

void FrmCheck::setIsCheckXML(bool value)
{
    m_check.setIsCheckXML(value);
}

// Strips an existing suffix before adding one, so repeated calls never stack it: with suffix S,
// "XS" is cut to "X" and becomes "XS" again, or stays "X" when ended is false.
void FrmCheck::markEnded(bool ended)
{
    QString caption = windowTitle();
    if (caption.endsWith(DataCheck::endedSuffix()))
        caption.chop(DataCheck::endedSuffix().size());
    setWindowTitle(ended ? caption + DataCheck::endedSuffix() : caption);
}

// The pixel limits go over as typed, without a number check here. The first scope box is not
// passed on; only the photo scope is.
void FrmCheck::controlsToCheck()
{
    m_check.photoScope = m_scope[1]->isChecked();
    m_check.pixelCheck = m_pixel->isChecked();
    m_check.pixelMin = m_pixelMin->text();
    m_check.pixelMax = m_pixelMax->text();
    m_check.exifCheck = m_exif->isChecked();
    m_check.authenticityCheck = m_authenticity->isChecked();
    m_check.autoReplace = m_replace->isChecked();
}

// Calls must come in pairs, true then false: override cursors form a stack, and a missing restore
// would leave the wait cursor on the whole application. The start button stays enabled because it
// is the stop button during a run.
void FrmCheck::runningState(bool running)
{
    m_start->setText(running ? kStop : kStart);
    for (QPushButton* b : {m_close, m_print, m_output})
        b->setEnabled(!running);
    m_busy->setVisible(running);
    if (running)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void FrmCheck::cmd_Check_Click()
{
    // A click handled while run() is still active further down the stack lands here. It only asks
    // for the stop; the outer call then resets the controls when run() returns.
    if (m_check.isRunning()) {
        m_check.cancel();
        return;
    }
    // The settings are read once, before the run, so changes to these controls during it count for
    // the next check.
    controlsToCheck();
    // The first scope is forced: the index data with a works explanation file,
    // the album's items otherwise.
    m_scope[0]->setChecked(true);
    markEnded(false);
    runningState(true);
    const DataCheck::Outcome outcome = m_check.run();
    runningState(false);
    m_grid->resizeRowsToContents();
    // An interrupted check also gets the suffix. Any other outcome leaves the title as
    // markEnded(false) set it above.
    if (outcome == DataCheck::Outcome::Completed || outcome == DataCheck::Outcome::Interrupted)
        markEnded(true);
}

// The title follows the other check's state, so rows from an unfinished check do not show the
// ended suffix.
void FrmCheck::showResultsOf(const DataCheck& other)
{
    m_check.takeResults(other);
    m_grid->resizeRowsToContents();
    markEnded(other.checkDone());
}

// The word in doing is set into the middle of the message: "印刷" gives "…チェックをしてから印刷をして下さい。". The
// test is m_check's own state, not the title.
bool FrmCheck::requireFinishedCheck(const QString& doing)
{
    if (m_check.checkDone())
        return true;
    showMessage(kConfirm, QStringLiteral("チェックを実行していません。チェックをしてから") + doing + QStringLiteral("をして下さい。"),
                MessageIcon::Warning);
    return false;
}

void FrmCheck::writeResultFile()
{
    if (!requireFinishedCheck(QStringLiteral("ファイル書き出し")))
        return;
    Album* album = m_check.album();
    // Proposes the folder that holds the album path, for example "/data/a" for
    // "/data/a/album.xml"; without an album or a path the dialog gets no start folder.
    const QString start = album && !album->albumPath().isEmpty() ? QFileInfo(album->albumPath()).absolutePath() : QString();
    const QString path = saveFile ? saveFile(QStringLiteral("チェック結果表　ファイル出力"), QStringLiteral("CSVファイル(*.csv)"), start)
                                  : QString();
    if (path.isEmpty())
        return;
    // Only success is reported here; when Spr2CSV returns false, no message follows from this
    // method.
    if (Spr2CSV(m_check.results(), album ? album->Name() : QString(), path))
        showMessage(QStringLiteral("チェック結果表　出力完了"), QStringLiteral("チェック結果表を出力しました。"),
                    MessageIcon::Information);
}

void FrmCheck::printResults()
{
    if (!requireFinishedCheck(QStringLiteral("印刷")))
        return;
    Album* album = m_check.album();
    CheckSheetHeader header;
    header.programTitle = appState().caption();
    header.templateName = album ? album->TemplateName() : QString();
    header.date = QDate::currentDate();
    CheckSheetPrinter sheet(m_check.results(), header);
    QPrinter printer;
    printer.setDocName(QStringLiteral("CheckSheet"));
    // sheet and printer are locals, so the service must finish with paint before it returns and
    // must not keep it. An empty service counts as not printed.
    const bool printed = printPreview && printPreview(printer, [&sheet](QPrinter& p) { sheet.print(p); });
    if (printed)
        showMessage(QString(), QStringLiteral("チェック結果表を印刷しました"), MessageIcon::Information);
}

void FrmCheck::goToFinding(int row)
{
    // Rows may still be changing during a check, so the jump waits until it has ended.
    if (row < 0 || row >= m_check.results().count() || m_check.isRunning())
        return;
    // The target text decides the route: album information, photo, or, for any other text, an item
    // of the index data.
    const CheckRow& r = m_check.results().row(row);
    const QString& target = r[CheckRow::Target];
    if (target == checktarget::Album) {
        if (albumInformation)
            albumInformation(r.itemKey);
    } else if (target == checktarget::Photo) {
        const QString file = r[CheckRow::FileName];
        // The photo key is the file name without its last extension: "P0000001.JPG" gives
        // "P0000001", "a.b.jpg" gives "a.b", and a name without a dot is used whole.
        const int dot = int(file.lastIndexOf(QLatin1Char('.')));
        const QString key = dot >= 0 ? file.left(dot) : file;
        if (activePhotoProperty)
            activePhotoProperty(key, r.itemKey);
    } else if (!r[CheckRow::FileName].trimmed().isEmpty() && editIndexData) {
        // The window is locked until the editor call returns, so a second double click cannot
        // start another edit. The file name column carries the item name here; a running number
        // that is not numeric becomes 0.
        setEnabled(false);
        editIndexData(r[CheckRow::FileName], r[CheckRow::Item].toInt());
        setEnabled(true);
    }
}

void FrmCheck::openStrConv()
{
    FrmStrConv settings(this);
    settings.exec();
}

// Covers the close button and the window frame. During a check run() is still working on members
// of this window, so the request is dropped and not remembered.
void FrmCheck::closeEvent(QCloseEvent* event)
{
    if (m_check.isRunning()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Esc reaches reject() without a close event, so it needs the same guard as closeEvent().
void FrmCheck::reject()
{
    if (!m_check.isRunning())
        QDialog::reject();
}

} // namespace zv::ui
