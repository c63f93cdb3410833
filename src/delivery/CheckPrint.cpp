/*
 * Paints the check result table on a paged device. layOut sets the margins and measures header,
 * columns and row heights into a Geometry, pagesOf turns the heights into the first row of each
 * page, and print paints from the same numbers. paginate stops after the second step, so it gives
 * the breaks print uses for the same device and rows. Measuring and painting must keep the same
 * fonts, flags and padding, or text is cut off and breaks move.
 */
#include "delivery/CheckPrint.h"

#include "delivery/CheckResults.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <vector>

namespace zv {

namespace {

constexpr double kMarginTwips = 1000;
// Shares of the table width per column: 対象 … エラー内容.
constexpr double kColumnShares[CheckRow::ColumnCount] = {0.12, 0.15, 0.12, 0.12, 0.04, 0.05, 0.40};
// Wrapping may also break inside a word, so a long file name without spaces stays within its
// column.
constexpr int kTextFlags = Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::AlignLeft | Qt::AlignTop;

// Lengths are pixels of one device, so a Geometry fits only the device and the rows it was
// measured from.
struct Geometry {
    QRectF page;          // paintable area in device pixels
    double headerHeight = 0;
    double headingRow = 0;
    double footer = 0;
    double pad = 0;
    QList<double> columnX; // left edge of each column, plus the right edge
    // One height per result row, padding included.
    std::vector<double> rowHeights;
};

QFont bodyFont()
{
    QFont f(QStringLiteral("Noto Sans CJK JP"));
    f.setPointSizeF(8);
    return f;
}

QString displayCell(const QString& text)
{
    QString t = text;
    // The pair CR LF goes first; replacing single CRs before it would turn each pair into two line
    // breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

} // namespace

CheckSheetPrinter::CheckSheetPrinter(const CheckResultModel& results, const CheckSheetHeader& header)
    : m_results(results), m_header(header)
{
}

static Geometry layOut(QPagedPaintDevice& device, const CheckResultModel& results)
{
    // A twip is 1/1440 inch: 1000 / 1440 * 25.4 gives about 17.6 mm.
    const double mm = kMarginTwips / 1440.0 * 25.4;
    // Set before width and height are read, because the paintable area depends on the margins.
    device.setPageMargins(QMarginsF(mm, mm, mm, mm), QPageLayout::Millimeter);
    Geometry g;
    g.page = QRectF(0, 0, device.width(), device.height());
    // Metrics are taken for the device, since 8 points cover a different number of pixels at each
    // resolution.
    const QFontMetricsF fm(bodyFont(), &device);
    g.pad = fm.height() * 0.2;
    QFont titleFont = bodyFont();
    titleFont.setPointSizeF(16);
    titleFont.setBold(true);
    const QFontMetricsF tm(titleFont, &device);
    // Five lines and the four gaps between them, as print steps through them; a header line added
    // there needs its height here.
    g.headerHeight = fm.height() + tm.height() + 3 * fm.height() + g.pad * 4;
    g.headingRow = fm.height() + 2 * g.pad;
    g.footer = fm.height() + g.pad * 2;
    double x = g.page.left();
    for (double share : kColumnShares) {
        g.columnX << x;
        x += share * g.page.width();
    }
    // The last edge is the page's own, not the running sum, so rounding of the shares cannot move
    // it.
    g.columnX << g.page.right();
    g.rowHeights.reserve(size_t(results.count()));
    for (const CheckRow& row : results.rows()) {
        // Starting from one line keeps a row of empty cells visible.
        double h = fm.height();
        for (int c = 0; c < CheckRow::ColumnCount; ++c) {
            // Takes off the padding on both sides, as print does when it draws the cell.
            const double w = g.columnX.at(c + 1) - g.columnX.at(c) - 2 * g.pad;
            h = qMax(h, fm.boundingRect(QRectF(0, 0, w, 1e9), kTextFlags, displayCell(row[c])).height());
        }
        g.rowHeights.push_back(h + 2 * g.pad);
    }
    return g;
}

static QList<int> pagesOf(const Geometry& g)
{
    // Row 0 opens the first page even without rows, so an empty result still prints its header.
    // With room for 100 and heights 40, 50 and 30, the third row would reach 120 and the starts
    // become 0 and 2.
    QList<int> starts{0};
    const double room = g.page.height() - g.headerHeight - g.headingRow - g.footer;
    double used = 0;
    for (size_t i = 0; i < g.rowHeights.size(); ++i) {
        // Without the test of used, a first row taller than the room would leave an empty page
        // before it.
        if (used > 0 && used + g.rowHeights[i] > room) {
            starts << int(i);
            used = 0;
        }
        used += g.rowHeights[i];
    }
    return starts;
}

QList<int> CheckSheetPrinter::paginate(QPagedPaintDevice& device)
{
    return pagesOf(layOut(device, m_results));
}

int CheckSheetPrinter::print(QPagedPaintDevice& device)
{
    const Geometry g = layOut(device, m_results);
    const QList<int> starts = pagesOf(g);
    QPainter p;
    if (!p.begin(&device))
        return 0;
    const QFont body = bodyFont();
    QFont bold = body;
    bold.setBold(true);
    QFont titleFont = body;
    titleFont.setPointSizeF(16);
    titleFont.setBold(true);
    const QFontMetricsF fm(body, &device);
    const QFontMetricsF tm(titleFont, &device);
    const QStringList& headings = CheckResultModel::headings();

    for (int page = 0; page < starts.size(); ++page) {
        // The painter opens on the first page; a call there would leave it blank.
        if (page > 0)
            device.newPage();
        double y = g.page.top();
        p.setFont(body);
        p.drawText(QRectF(g.page.left(), y, g.page.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   m_header.programTitle);
        y += fm.height() + g.pad;
        p.setFont(titleFont);
        p.drawText(QRectF(g.page.left(), y, g.page.width(), tm.height()), Qt::AlignHCenter | Qt::AlignVCenter, title());
        y += tm.height() + g.pad;
        p.setFont(body);
        p.drawText(QRectF(g.page.left(), y, g.page.width(), fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("日付：") + m_header.date.toString(QStringLiteral("yyyy/MM/dd")));
        y += fm.height() + g.pad;
        p.drawText(QRectF(g.page.left(), y, g.page.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("【適用要領・基準】") + m_header.templateName);
        y += fm.height() + g.pad;
        p.drawText(QRectF(g.page.left(), y, g.page.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("○エラー件数：") + QString::number(m_results.count()) + QStringLiteral("件"));
        y = g.page.top() + g.headerHeight;

        p.setFont(bold);
        for (int c = 0; c < CheckRow::ColumnCount; ++c) {
            const QRectF cell(g.columnX.at(c), y, g.columnX.at(c + 1) - g.columnX.at(c), g.headingRow);
            p.drawRect(cell);
            p.drawText(cell, Qt::AlignCenter, headings.at(c));
        }
        y += g.headingRow;
        p.setFont(body);
        // The last page runs to the row count. For starts 0 and 2 with three rows, the pages hold
        // rows 0 to 1 and row 2.
        const int end = page + 1 < starts.size() ? starts.at(page + 1) : m_results.count();
        for (int r = starts.at(page); r < end; ++r) {
            const double h = g.rowHeights[size_t(r)];
            for (int c = 0; c < CheckRow::ColumnCount; ++c) {
                const QRectF cell(g.columnX.at(c), y, g.columnX.at(c + 1) - g.columnX.at(c), h);
                p.drawRect(cell);
                p.drawText(cell.adjusted(g.pad, g.pad, -g.pad, -g.pad), kTextFlags, displayCell(m_results.row(r)[c]));
            }
            y += h;
        }
        p.drawText(QRectF(g.page.left(), g.page.bottom() - fm.height(), g.page.width(), fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1 / %2").arg(page + 1).arg(starts.size()));
    }
    p.end();
    return int(starts.size());
}

} // namespace zv
