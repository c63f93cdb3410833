/*
 * Edits the character replacement table in a two-column grid. fill() loads strconv::table() into
 * the cells, the itemChanged handler notes unsaved edits in m_changed, and applySettings() checks
 * the rows before it hands the list to strconv::Err_Fn_WriteStrConvData. The close button and
 * Escape both end in closeWindow(), which accepts the dialog once unsaved edits have been saved or
 * given up. m_filling tells loading from typing, so a freshly opened window counts as unchanged.
 */
#include "ui/FrmStrConv.h"

#include "delivery/StrConv.h"
#include "platform/Interaction.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

namespace zv::ui {

namespace {

const QString kInputCheck = QStringLiteral("入力ﾁｪｯｸ");

// A grid cell that was never filled has no item, so a null item reads as an empty text.
QString cellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

FrmStrConv::FrmStrConv(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("文字変換設定画面"));
    setObjectName(QStringLiteral("frm_StrConv"));
    setModal(true);
    m_label = new QLabel(QStringLiteral("チェック時に自動的に変換する文字を設定します"), this);
    m_grid = new QTableWidget(kRows, 2, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("変換前の文字"), QStringLiteral("変換後の文字")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setMouseTracking(true);
    // The filter sees the grid's key presses before the table does, which is how eventFilter()
    // takes over copy and paste.
    m_grid->installEventFilter(this);
    m_set = new QPushButton(QStringLiteral("設定"), this);
    m_set->setObjectName(QStringLiteral("set"));
    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    m_close->setObjectName(QStringLiteral("close"));
    connect(m_set, &QPushButton::clicked, this, [this] { applySettings(); });
    connect(m_close, &QPushButton::clicked, this, &FrmStrConv::closeWindow);
    // Setting the tool tip changes the item and enters this handler a second time. That pass sets
    // the same text again, which the item ignores, so the nesting ends there.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // The cell's text is its tool tip (none for a blank cell).
        item->setToolTip(item->text().trimmed().isEmpty() ? QString() : item->text());
        if (!m_filling)
            m_changed = true;
    });
    fill();
    resize(twips(6000, true), twips(6600, false));
}

FrmStrConv::~FrmStrConv() = default;

// Converts twips, 1440 to the inch, to pixels on the given axis. At 96 dpi the window's 6000 by
// 6600 twips become 400 by 440 pixels.
int FrmStrConv::twips(int value, bool horizontal) const
{
    const int dpi = horizontal ? logicalDpiX() : logicalDpiY();
    return qRound(double(value) * double(dpi > 0 ? dpi : 96) / 1440.0);
}

void FrmStrConv::fill()
{
    // Filling cells raises itemChanged as typing does; the flag keeps it from marking the table as
    // edited.
    m_filling = true;
    m_grid->clearContents();
    const QList<strconv::Pair>& pairs = strconv::table();
    for (int k = 0; k < pairs.size() && k < m_grid->rowCount(); ++k) {
        m_grid->setItem(k, 0, new QTableWidgetItem(pairs.at(k).search));
        m_grid->setItem(k, 1, new QTableWidgetItem(pairs.at(k).replacement));
    }
    m_filling = false;
    m_changed = false;
}

void FrmStrConv::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int left = twips(175, true);
    const int top = twips(120, false);
    m_label->setGeometry(left, top, width() - 2 * left, twips(300, false));
    if (width() < twips(351, true) || height() < twips(1651, false))
        return;
    const int gridTop = top + twips(400, false);
    m_grid->setGeometry(left, gridTop, width() - twips(350, true), height() - twips(1900, false));
    // bottom() is the last row inside the rectangle, hence the + 1. In a 400 by 440 window at 96
    // dpi the grid starts at y 35 and is 313 high, so the buttons sit at 348 + 5 = 353.
    const int buttonsTop = m_grid->geometry().bottom() + 1 + twips(80, false);
    const int gridRight = m_grid->geometry().right() + 1;
    const QSize button(twips(1095, true), twips(375, false));
    m_close->setGeometry(gridRight - twips(1200, true), buttonsTop, button.width(), button.height());
    m_set->setGeometry(m_close->x() - twips(1280, true), buttonsTop, button.width(), button.height());
}

void FrmStrConv::refuse(int row, int column, const QString& text, const QString& title)
{
    // The message takes the focus while it is open, so the cursor and focus go to the refused cell
    // afterwards.
    showMessage(title, text, MessageIcon::Warning);
    m_grid->setCurrentCell(row, column);
    m_grid->setFocus();
}

bool FrmStrConv::applySettings()
{
    int last = -1;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        // Trimming serves only to tell a blank cell from a filled one; the texts are checked and
        // saved as typed, with their blanks.
        const QString search = cellText(m_grid, r, 0).trimmed();
        const QString replacement = cellText(m_grid, r, 1).trimmed();
        const QString missing = QStringLiteral("未入力の箇所があります。\r\n入力してください。");
        if (search.isEmpty() && !replacement.isEmpty()) {
            refuse(r, 0, missing, kInputCheck);
            return false;
        }
        if (!search.isEmpty() && replacement.isEmpty()) {
            refuse(r, 1, missing, kInputCheck);
            return false;
        }
        // A text the file cannot hold as typed would come back changed.
        for (int c = 0; c < 2; ++c) {
            const QString refusal = strconv::refusalOf(cellText(m_grid, r, c));
            if (!search.isEmpty() && !refusal.isEmpty()) {
                refuse(r, c, refusal, kInputCheck);
                return false;
            }
        }
        if (!search.isEmpty())
            last = r;
    }
    // Blank rows after the last filled one are dropped, while gaps before it become empty pairs,
    // so a pair's index stays its row. With rows 0 and 2 filled and row 1 blank, the list has
    // three pairs and the middle one is empty.
    QList<strconv::Pair> pairs;
    for (int r = 0; r <= last; ++r) {
        if (cellText(m_grid, r, 0).trimmed().isEmpty())
            pairs.append(strconv::Pair());
        else
            pairs.append({cellText(m_grid, r, 0), cellText(m_grid, r, 1)});
    }
    // After a failed write m_changed stays set, so closing still asks about the edits.
    if (!strconv::Err_Fn_WriteStrConvData(pairs))
        return false;
    m_changed = false;
    return true;
}

void FrmStrConv::closeWindow()
{
    if (!m_changed) {
        accept();
        return;
    }
    const Answer a = interaction().question(QStringLiteral("保存確認"), QStringLiteral("変更を保存しますか？"),
                                            Buttons::YesNoCancel, Answer::Yes);
    if (a == Answer::Yes) {
        // Edits that could not be saved stay in the window.
        if (applySettings())
            accept();
    } else if (a == Answer::No) {
        accept();
    } else {
        m_grid->setFocus();
    }
}

// QDialog sends Escape here. closeWindow() ends the dialog with accept(), so the two methods do
// not call each other in a circle.
void FrmStrConv::reject()
{
    closeWindow();
}

void FrmStrConv::copySelection()
{
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    if (ranges.isEmpty())
        return;
    // Of a multiple selection the first range alone is copied, with tabs between cells and CR LF
    // between rows.
    const QTableWidgetSelectionRange& r = ranges.first();
    QStringList lines;
    for (int row = r.topRow(); row <= r.bottomRow(); ++row) {
        QStringList cells;
        for (int col = r.leftColumn(); col <= r.rightColumn(); ++col)
            cells << cellText(m_grid, row, col);
        lines << cells.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
}

void FrmStrConv::pasteClipboard()
{
    // The pair CR LF comes first in the pattern, so it counts as one line end and not two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = QApplication::clipboard()->text().split(lineEnd);
    // Copied text often ends with a line break; the empty piece after it would blank a cell in the
    // row below the pasted block.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    // Pasting starts at the top left of the first selected range, else at the current cell, else
    // at 0, 0, since the current row and column are -1 without one. Whatever reaches past the
    // grid's edge is dropped.
    const int top = ranges.isEmpty() ? qMax(0, m_grid->currentRow()) : ranges.first().topRow();
    const int left = ranges.isEmpty() ? qMax(0, m_grid->currentColumn()) : ranges.first().leftColumn();
    for (int i = 0; i < lines.size() && top + i < m_grid->rowCount(); ++i) {
        const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size() && left + j < m_grid->columnCount(); ++j) {
            QTableWidgetItem* item = m_grid->item(top + i, left + j);
            if (item)
                item->setText(cells.at(j));
            else
                m_grid->setItem(top + i, left + j, new QTableWidgetItem(cells.at(j)));
        }
    }
}

bool FrmStrConv::eventFilter(QObject* watched, QEvent* event)
{
    // While a cell is edited its keys go to the editor, not to the grid.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            copySelection();
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            pasteClipboard();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::ui
