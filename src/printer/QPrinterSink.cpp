/*
 * Paints one print job on a QPrinter through a QPainter that is active from a successful beginJob
 * until endJob or abortJob, while renderOptions gives the resolution, quality and origin for the
 * pages painted in between.
 */
#include "printer/QPrinterSink.h"

#include "platform/Interaction.h"

#include <QPrinter>

namespace zv {

QPrinterSink::~QPrinterSink()
{
    if (m_painter.isActive())
        abortJob();
}

bool QPrinterSink::beginJob(int)
{
    m_printer.setFullPage(true);
    if (!m_painter.begin(&m_printer)) {
        showError(QStringLiteral("プリンタに印刷できません：%1").arg(m_printer.printerName()));
        return false;
    }
    return true;
}

RenderOptions QPrinterSink::renderOptions() const
{
    RenderOptions o;
    o.dpiX = m_printer.logicalDpiX();
    o.dpiY = m_printer.logicalDpiY();
    o.quality = m_quality;
    // Full-page mode: the painter's origin is the paper's corner.
    const QRectF paper = m_printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = m_printer.pageRect(QPrinter::DevicePixel);
    // A paper corner at (0,0) with a page corner at (50,40) gives an origin of (-50,-40) device
    // pixels.
    o.origin = paper.topLeft() - page.topLeft();
    return o;
}

bool QPrinterSink::newPage()
{
    return m_printer.newPage();
}

bool QPrinterSink::endJob()
{
    return m_painter.end();
}

void QPrinterSink::abortJob()
{
    m_printer.abort();
    if (m_painter.isActive())
        m_painter.end();
}

} // namespace zv
