/*
 * Moves printer settings between a PrintControl value, the slots of a ReportStyle and a live
 * control behind PrintControlTarget. Properties travel by name, so a control can refuse a single
 * one; copyPrintProperty maps the name to its field and PlainPrintControl relies on it.
 * RefrectsReportStyle carries the slot of the style's format to the control by way of
 * controlFromSlot, and controlToCurrentSlot brings the control's settings back into that slot.
 * While a style's GetDefaultPrintStyle is unset, RefrectsReportStyle fills the slots from the
 * control before it reads one of them.
 */
#include "print/PrintControl.h"

#include "app/StartupLog.h"
#include "print/PaperSize.h"
#include "print/ReportStyle.h"

#include <cmath>

namespace zv {
namespace {

// The text follows without a space, so a line reads ",[RefrectsReportStyle]Copies = 1".
const QString kLog = QStringLiteral(",[RefrectsReportStyle]");

// The printer's own settings RefrectsReportStyle takes into every slot once.
const QStringList& defaultProperties()
{
    // Serves the log; the copying itself is the row of assignments in RefrectsReportStyle, so a
    // property added there needs its name here to be logged. Paper size, orientation and margins
    // are absent because those assignments leave the slots' own values alone.
    static const QStringList list = {
        QStringLiteral("Collate"),   QStringLiteral("ColorMode"),   QStringLiteral("Copies"),
        QStringLiteral("CurrentX"),  QStringLiteral("CurrentY"),    QStringLiteral("Device"),
        QStringLiteral("Duplex"),    QStringLiteral("PaperBin"),    QStringLiteral("PaperHeight"),
        QStringLiteral("PaperWidth"), QStringLiteral("Port"),       QStringLiteral("ScaleOutput"),
        QStringLiteral("TrueType"),
    };
    return list;
}

// The value as the log shows it. An unknown name gives an empty text, and so do Header, Footer and
// their distances, which are applied without a log line.
QString valueText(const QString& property, const PrintControl& c)
{
    if (property == QLatin1String("PaperSize")) return QString::number(c.PaperSize);
    if (property == QLatin1String("Orientation")) return QString::number(c.Orientation);
    if (property == QLatin1String("Collate")) return QString::number(c.Collate);
    if (property == QLatin1String("ColorMode")) return QString::number(c.ColorMode);
    if (property == QLatin1String("Copies")) return QString::number(c.Copies);
    if (property == QLatin1String("CurrentX")) return QString::number(c.CurrentX);
    if (property == QLatin1String("CurrentY")) return QString::number(c.CurrentY);
    if (property == QLatin1String("Device")) return c.Device;
    if (property == QLatin1String("Duplex")) return QString::number(c.Duplex);
    if (property == QLatin1String("PaperBin")) return QString::number(c.PaperBin);
    if (property == QLatin1String("PaperHeight")) return QString::number(c.PaperHeight);
    if (property == QLatin1String("PaperWidth")) return QString::number(c.PaperWidth);
    if (property == QLatin1String("Port")) return c.Port;
    if (property == QLatin1String("ScaleOutput")) return QString::number(c.ScaleOutput);
    if (property == QLatin1String("TrueType")) return QString::number(c.TrueType);
    if (property == QLatin1String("MarginTop")) return QString::number(c.MarginTop);
    if (property == QLatin1String("MarginLeft")) return QString::number(c.MarginLeft);
    if (property == QLatin1String("MarginBottom")) return QString::number(c.MarginBottom);
    if (property == QLatin1String("MarginRight")) return QString::number(c.MarginRight);
    return QString();
}

void log(const QString& text)
{
    // With the log closed the line is dropped, so callers need no check of their own.
    if (StartupLog::isOpen())
        StartupLog::write(kLog + text);
}

} // namespace

QSizeF PrintControl::pageTwips() const
{
    // Worked out anew on each call from the code, the orientation and the size the printer
    // reported, so a change to one of these fields shows at the next call.
    return paper::twips(PaperSize, Orientation, QSizeF(PaperWidth, PaperHeight));
}

bool PrintControl::sameLayout(const PrintControl& o) const
{
    // Copies, collating, colour, duplex, device, bin and port are left out, as are the header and
    // footer fields: two controls that differ in 1 and 3 copies still have the same layout. The
    // float fields are compared exactly.
    return PaperSize == o.PaperSize && CurrentX == o.CurrentX && CurrentY == o.CurrentY
        && Orientation == o.Orientation && PaperHeight == o.PaperHeight && PaperWidth == o.PaperWidth
        && ScaleOutput == o.ScaleOutput && TrueType == o.TrueType && MarginTop == o.MarginTop
        && MarginLeft == o.MarginLeft && MarginBottom == o.MarginBottom && MarginRight == o.MarginRight;
}

// Names match with their exact case. An unknown name leaves `to` untouched, which lets a caller
// tell a refusal from a copy. A new PrintControl field needs a branch here before it can be
// applied by name, and one in valueText to show its value in the log.
bool copyPrintProperty(const QString& p, const PrintControl& from, PrintControl& to)
{
    if (p == QLatin1String("PaperSize")) to.PaperSize = from.PaperSize;
    else if (p == QLatin1String("Orientation")) to.Orientation = from.Orientation;
    else if (p == QLatin1String("Collate")) to.Collate = from.Collate;
    else if (p == QLatin1String("ColorMode")) to.ColorMode = from.ColorMode;
    else if (p == QLatin1String("Copies")) to.Copies = from.Copies;
    else if (p == QLatin1String("CurrentX")) to.CurrentX = from.CurrentX;
    else if (p == QLatin1String("CurrentY")) to.CurrentY = from.CurrentY;
    else if (p == QLatin1String("Device")) to.Device = from.Device;
    else if (p == QLatin1String("Duplex")) to.Duplex = from.Duplex;
    else if (p == QLatin1String("PaperBin")) to.PaperBin = from.PaperBin;
    else if (p == QLatin1String("PaperHeight")) to.PaperHeight = from.PaperHeight;
    else if (p == QLatin1String("PaperWidth")) to.PaperWidth = from.PaperWidth;
    else if (p == QLatin1String("Port")) to.Port = from.Port;
    else if (p == QLatin1String("ScaleOutput")) to.ScaleOutput = from.ScaleOutput;
    else if (p == QLatin1String("TrueType")) to.TrueType = from.TrueType;
    else if (p == QLatin1String("MarginTop")) to.MarginTop = from.MarginTop;
    else if (p == QLatin1String("MarginLeft")) to.MarginLeft = from.MarginLeft;
    else if (p == QLatin1String("MarginBottom")) to.MarginBottom = from.MarginBottom;
    else if (p == QLatin1String("MarginRight")) to.MarginRight = from.MarginRight;
    else if (p == QLatin1String("Header")) to.Header = from.Header;
    else if (p == QLatin1String("Footer")) to.Footer = from.Footer;
    else if (p == QLatin1String("HeaderDistance")) to.HeaderDistance = from.HeaderDistance;
    else if (p == QLatin1String("FooterDistance")) to.FooterDistance = from.FooterDistance;
    else return false;
    return true;
}

bool PlainPrintControl::apply(const QString& property, const PrintControl& from)
{
    return copyPrintProperty(property, from, m_control);
}

// PaperHeight and PaperWidth are not in the list: controlFromSlot fills them, but going through
// this list never sends them to a control, which keeps the size it has.
const QStringList& slotPropertyOrder()
{
    static const QStringList list = {
        QStringLiteral("PaperSize"), QStringLiteral("Orientation"), QStringLiteral("Collate"),
        QStringLiteral("ColorMode"), QStringLiteral("Copies"),      QStringLiteral("CurrentX"),
        QStringLiteral("CurrentY"),  QStringLiteral("Device"),      QStringLiteral("Duplex"),
        QStringLiteral("PaperBin"),  QStringLiteral("Port"),        QStringLiteral("ScaleOutput"),
        QStringLiteral("TrueType"),  QStringLiteral("MarginTop"),   QStringLiteral("MarginLeft"),
        QStringLiteral("MarginBottom"), QStringLiteral("MarginRight"),
    };
    return list;
}

PrintControl controlFromSlot(const ReportStyle& style, int index)
{
    // Header, Footer and their distances have no place in the slot and stay at the defaults of
    // PrintControl, empty and 0.
    const PrintStyleSlot& s = style.slot(index);
    PrintControl c;
    c.PaperSize = s.PrintStylePaperSize;
    c.Orientation = s.PrintStyleOrientation;
    c.Collate = s.PrintStyleCollate;
    c.ColorMode = s.PrintStyleColorMode;
    c.Copies = s.PrintStyleCopies;
    c.CurrentX = s.PrintStyleCurrentX;
    c.CurrentY = s.PrintStyleCurrentY;
    c.Device = s.PrintStyleDevice;
    c.Duplex = s.PrintStyleDuplex;
    c.PaperBin = s.PrintStylePaperBin;
    c.Port = s.PrintStylePort;
    c.ScaleOutput = s.PrintStyleScaleOutput;
    c.TrueType = s.PrintStyleTrueType;
    c.PaperWidth = s.PrintStylePaperWidth;
    c.PaperHeight = s.PrintStylePaperHeight;
    c.MarginTop = s.PrintStyleMarginTop;
    c.MarginLeft = s.PrintStyleMarginLeft;
    c.MarginBottom = s.PrintStyleMarginBottom;
    c.MarginRight = s.PrintStyleMarginRight;
    return c;
}

void controlToCurrentSlot(const PrintControl& c, ReportStyle& style)
{
    // Null when there is no slot for the style's format; the style then stays unchanged.
    PrintStyleSlot* s = style.currentSlot();
    if (!s)
        return;
    // The slot holds its codes in 16 bits, so the int values are narrowed here and must fit -32768
    // to 32767. PaperWidth and PaperHeight are not written back; the slot keeps what it had.
    s->PrintStylePaperSize = qint16(c.PaperSize);
    s->PrintStyleOrientation = qint16(c.Orientation);
    s->PrintStyleCollate = qint16(c.Collate);
    s->PrintStyleColorMode = qint16(c.ColorMode);
    s->PrintStyleCopies = qint16(c.Copies);
    s->PrintStyleCurrentX = c.CurrentX;
    s->PrintStyleCurrentY = c.CurrentY;
    s->PrintStyleDevice = c.Device;
    s->PrintStyleDuplex = qint16(c.Duplex);
    s->PrintStylePaperBin = qint16(c.PaperBin);
    s->PrintStylePort = c.Port;
    s->PrintStyleScaleOutput = qint16(c.ScaleOutput);
    s->PrintStyleTrueType = qint16(c.TrueType);
    s->PrintStyleMarginTop = c.MarginTop;
    s->PrintStyleMarginLeft = c.MarginLeft;
    s->PrintStyleMarginBottom = c.MarginBottom;
    s->PrintStyleMarginRight = c.MarginRight;
}

void RefrectsReportStyle(ReportStyle& style, PrintControlTarget& control)
{
    // Runs once for a style, as the flag set at the end belongs to the style. A second run would
    // overwrite settings that controlToCurrentSlot has stored in a slot since.
    if (!style.GetDefaultPrintStyle) {
        // Read once before the loop, so that the slots get the same values.
        const PrintControl now = control.current();
        log(QStringLiteral("VsPrinterのデフォルトの値を取得"));
        for (PrintStyleSlot& s : style.PrintStyles) {
            s.PrintStyleCollate = qint16(now.Collate);
            s.PrintStyleColorMode = qint16(now.ColorMode);
            s.PrintStyleCopies = qint16(now.Copies);
            s.PrintStyleCurrentX = now.CurrentX;
            s.PrintStyleCurrentY = now.CurrentY;
            s.PrintStyleDevice = now.Device;
            s.PrintStyleDuplex = qint16(now.Duplex);
            s.PrintStylePaperBin = qint16(now.PaperBin);
            s.PrintStylePaperHeight = now.PaperHeight;
            s.PrintStylePaperWidth = now.PaperWidth;
            s.PrintStylePort = now.Port;
            s.PrintStyleScaleOutput = qint16(now.ScaleOutput);
            s.PrintStyleTrueType = qint16(now.TrueType);
            // The lines are written once per slot with the same values, each block closed by the
            // dashes.
            for (const QString& p : defaultProperties())
                log(p + QStringLiteral(" = ") + valueText(p, now));
            log(QStringLiteral("------------------------------"));
        }
        style.GetDefaultPrintStyle = true;
    }

    if (const PrintStyleSlot* s = style.currentSlot()) {
        // currentSlot gives a pointer into PrintStyles; its distance from the first element is the
        // index controlFromSlot asks for.
        const int index = int(s - style.PrintStyles.data());
        const PrintControl wanted = controlFromSlot(style, index);
        log(QStringLiteral("該当印刷スタイルの印刷情報を設定する"));
        for (const QString& p : slotPropertyOrder()) {
            // A refused property is neither logged nor an error, and the loop goes on with the
            // next one.
            if (control.apply(p, wanted))
                log(p + QStringLiteral(" = ") + valueText(p, wanted));
        }
    }

    // Starting from the current settings is enough, as just the four header and footer properties
    // are applied from this copy. They are cleared first, so a position that matches no template
    // removes an earlier page number.
    PrintControl texts = control.current();
    texts.Header.clear();
    texts.Footer.clear();
    texts.HeaderDistance = 0;
    texts.FooterDistance = 0;
    // The page-number template of each position: header or footer, in the
    // three-part syntax with "%d" for the number.
    struct Template {
        const char* position;
        bool header;
        const char* text;
    };
    static const Template templates[] = {
        {"右上", true, "|| %d "},  {"左上", true, " %d ||"},  {"中央上", true, "| %d |"},
        {"右下", false, "|| %d "}, {"左下", false, " %d ||"}, {"中央下", false, "| %d |"},
    };
    // A PageNPosition1 of 10 gives a distance of 567.
    const float distance = style.PageNPosition1 * 56.7f;
    // The positions differ from one another, so at most one template matches. With "右下" the footer
    // becomes "|| %d ", its number in the right part, and gets the distance, while the header
    // stays empty at 0.
    for (const Template& t : templates) {
        if (style.PageNPosition != QString::fromUtf8(t.position))
            continue;
        (t.header ? texts.Header : texts.Footer) = QString::fromLatin1(t.text);
        (t.header ? texts.HeaderDistance : texts.FooterDistance) = distance;
    }
    // Applied even when empty, since that is what clears the control's old texts. The results are
    // ignored: a control may do without header and footer.
    for (const char* p : {"Header", "Footer", "HeaderDistance", "FooterDistance"})
        control.apply(QString::fromLatin1(p), texts);
}

} // namespace zv
