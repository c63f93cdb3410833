/*
 * Writes a print job as a PDF into a pending file that is committed only when the job ends well.
 * beginJob() opens the file, the writer and the painter in that order; the caller then draws
 * through the painter and calls newPage() between pages. endJob() and abortJob() close them in
 * reverse.
 */
#include "print/PdfSink.h"

#include <QPageLayout>
#include <QPageSize>

namespace zv {

PdfSink::PdfSink(const QString& path, const QSizeF& paper, const QMarginsF& margins, const QString& title)
    : m_file(path), m_paper(paper), m_margins(margins), m_title(title)
{
}

PdfSink::~PdfSink()
{
    abortJob();
}

bool PdfSink::beginJob(int)
{
    if (!m_file.open()) {
        m_error = m_file.error();
        return false;
    }
    m_writer = std::make_unique<QPdfWriter>(m_file.device());
    m_writer->setResolution(kResolution);
    m_writer->setCreator(QStringLiteral("Zorvane"));
    m_writer->setTitle(m_title);
    // Points are the unit of the paper size; twips / 20.
    const QSizeF points(m_paper.width() / 20.0, m_paper.height() / 20.0);
    // The page size is given upright and the layout carries the orientation, so landscape paper of
    // 842 x 595 points is passed as 595 x 842.
    const bool landscape = points.width() > points.height();
    const QPageSize size(landscape ? points.transposed() : points, QPageSize::Point, QString(),
                         QPageSize::FuzzyOrientationMatch);
    const QMarginsF marginPoints(m_margins.left() / 20.0, m_margins.top() / 20.0, m_margins.right() / 20.0,
                                 m_margins.bottom() / 20.0);
    QPageLayout layout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Point);
    // Puts the painter's origin at the paper's corner, where scene coordinates start.
    layout.setMode(QPageLayout::FullPageMode);
    layout.setMargins(marginPoints); // recorded; painting uses the full page
    // Must precede the painter's begin(), which starts the first page with this layout.
    m_writer->setPageLayout(layout);
    if (!m_painter.begin(m_writer.get())) {
        m_error = QStringLiteral("PDFファイルを作成できません：%1").arg(m_file.target());
        m_writer.reset();
        m_file.discard();
        return false;
    }
    return true;
}

RenderOptions PdfSink::renderOptions() const
{
    RenderOptions o;
    o.dpiX = o.dpiY = kResolution;
    o.maxImageDpi = kImageDpi;
    return o;
}

bool PdfSink::newPage()
{
    if (m_writer && m_writer->newPage())
        return true;
    m_error = QStringLiteral("PDFファイルを書き込めません：%1").arg(m_file.target());
    return false;
}

bool PdfSink::endJob()
{
    if (!m_writer)
        return false;
    // The painter draws on the writer and the writer feeds the file, so they must end in this
    // order before the commit.
    const bool painted = m_painter.end();
    m_writer.reset();
    if (!painted) {
        m_error = QStringLiteral("PDFファイルを書き込めません：%1").arg(m_file.target());
        m_file.discard();
        return false;
    }
    const files::WriteResult r = m_file.commit();
    if (!r.ok) {
        m_error = r.error;
        return false;
    }
    return true;
}

void PdfSink::abortJob()
{
    // The painter must let go of the writer before the writer is destroyed.
    if (m_painter.isActive())
        m_painter.end();
    m_writer.reset();
    m_file.discard();
}

} // namespace zv
