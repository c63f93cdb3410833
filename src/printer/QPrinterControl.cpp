/*
 * Lets the album print drive a QPrinter through named properties. m_kept mirrors the printer and
 * also holds the values Qt has no setting for; current returns that mirror without asking the
 * printer. apply sets one property on the printer and then updates the mirror, or returns false
 * and leaves the mirror as it was. After changes made elsewhere, such as in a printer dialog,
 * readBack must run before current is used.
 */
#include "printer/QPrinterControl.h"

#include "print/PaperSize.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <cmath>

namespace zv {

namespace {

double toMillimetres(int twips)
{
    return twips / paper::kTwipsPerMillimetre;
}

int toTwips(double millimetres)
{
    return int(std::lround(millimetres * paper::kTwipsPerMillimetre));
}

} // namespace

// Full-page mode is set before readBack, so the first margins read already belong to that mode.
// Only a reference is held, so the printer must outlive the control.
QPrinterControl::QPrinterControl(QPrinter& printer) : m_printer(printer)
{
    m_printer.setFullPage(true);
    readBack();
}

void QPrinterControl::readBack()
{
    const QPageLayout layout = m_printer.pageLayout();
    const int windowsId = layout.pageSize().windowsId();
    // A paper outside the Windows list has no positive id; the last known code then stays.
    if (windowsId > 0)
        m_kept.PaperSize = windowsId;
    m_kept.Orientation = layout.orientation() == QPageLayout::Landscape ? 1 : 0;
    // QPageSize knows no orientation, so A4 in landscape still gives the short side as PaperWidth.
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    m_kept.PaperWidth = float(std::round(mm.width() * paper::kTwipsPerMillimetre));
    m_kept.PaperHeight = float(std::round(mm.height() * paper::kTwipsPerMillimetre));
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    m_kept.MarginTop = toTwips(margins.top());
    m_kept.MarginLeft = toTwips(margins.left());
    m_kept.MarginBottom = toTwips(margins.bottom());
    m_kept.MarginRight = toTwips(margins.right());
    m_kept.Copies = m_printer.copyCount();
    m_kept.Collate = m_printer.collateCopies() ? 1 : 0;
    // The print platform's colour codes: 1 monochrome, 2 colour.
    m_kept.ColorMode = m_printer.colorMode() == QPrinter::GrayScale ? 1 : 2;
    // Duplex codes: 1 simplex, 2 long edge, 3 short edge.
    switch (m_printer.duplex()) {
    case QPrinter::DuplexLongSide: m_kept.Duplex = 2; break;
    case QPrinter::DuplexShortSide: m_kept.Duplex = 3; break;
    default: m_kept.Duplex = 1; break;
    }
    m_kept.Device = m_printer.printerName();
}

PrintControl QPrinterControl::current() const
{
    return m_kept;
}

bool QPrinterControl::apply(const QString& p, const PrintControl& from)
{
    if (p == QLatin1String("PaperSize")) {
        if (!paper::isKnown(from.PaperSize))
            return false;
        if (!m_printer.setPageSize(QPageSize(QPageSize::id(from.PaperSize))))
            return false;
        // The code is stored before readBack, which replaces it only if the printer reports a
        // positive id. readBack also refreshes the paper lengths and margins.
        m_kept.PaperSize = from.PaperSize;
        readBack();
        return true;
    }
    if (p == QLatin1String("Orientation")) {
        if (from.Orientation != 0 && from.Orientation != 1)
            return false;
        if (!m_printer.setPageOrientation(from.Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait))
            return false;
        readBack();
        return true;
    }
    if (p == QLatin1String("Copies")) {
        if (from.Copies < 1)
            return false;
        m_printer.setCopyCount(from.Copies);
        m_kept.Copies = from.Copies;
        return true;
    }
    if (p == QLatin1String("Collate")) {
        m_printer.setCollateCopies(from.Collate != 0);
        m_kept.Collate = from.Collate;
        return true;
    }
    if (p == QLatin1String("ColorMode")) {
        // The 0 that a PrintStyleSlot starts with is refused, so the printer's own colour mode
        // stays; the same holds for Duplex below.
        if (from.ColorMode != 1 && from.ColorMode != 2)
            return false;
        m_printer.setColorMode(from.ColorMode == 1 ? QPrinter::GrayScale : QPrinter::Color);
        m_kept.ColorMode = from.ColorMode;
        return true;
    }
    if (p == QLatin1String("Duplex")) {
        if (from.Duplex < 1 || from.Duplex > 3)
            return false;
        m_printer.setDuplex(from.Duplex == 2 ? QPrinter::DuplexLongSide
                                             : from.Duplex == 3 ? QPrinter::DuplexShortSide : QPrinter::DuplexNone);
        m_kept.Duplex = from.Duplex;
        return true;
    }
    if (p == QLatin1String("Device")) {
        if (from.Device.isEmpty() || from.Device == m_printer.printerName())
            return false;
        m_printer.setPrinterName(from.Device);
        // Reading the name back shows whether Qt accepted the printer; an unknown name is refused
        // here.
        if (m_printer.printerName() != from.Device)
            return false;
        m_kept.Device = from.Device;
        return true;
    }
    if (p.startsWith(QLatin1String("Margin"))) {
        // Qt takes all four margins at once, so the one named by p is merged with the three kept
        // ones. QMarginsF expects left, top, right, bottom.
        PrintControl wanted = m_kept;
        copyPrintProperty(p, from, wanted);
        const QMarginsF margins(toMillimetres(wanted.MarginLeft), toMillimetres(wanted.MarginTop),
                                toMillimetres(wanted.MarginRight), toMillimetres(wanted.MarginBottom));
        // Full-page printing draws anywhere; the margins are the album's own.
        QPageLayout layout = m_printer.pageLayout();
        // Mode and units come before setMargins: the standard mode would reject margins below the
        // printer's minimum, and the numbers are read in the current units.
        layout.setMode(QPageLayout::FullPageMode);
        layout.setUnits(QPageLayout::Millimeter);
        layout.setMargins(margins);
        m_printer.setPageLayout(layout);
        // The twips are kept as requested instead of being read back, which avoids rounding
        // through millimetres.
        copyPrintProperty(p, from, m_kept);
        return true;
    }
    if (p == QLatin1String("Header") || p == QLatin1String("Footer") || p == QLatin1String("HeaderDistance")
        || p == QLatin1String("FooterDistance") || p == QLatin1String("CurrentX") || p == QLatin1String("CurrentY")) {
        copyPrintProperty(p, from, m_kept);
        return true;
    }
    // PaperBin, Port, ScaleOutput, TrueType and the paper's own width and
    // height: nothing in Qt sets them.
    return false;
}

} // namespace zv
