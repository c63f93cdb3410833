#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

namespace zv {

class ReportStyle;

// The printer settings a print or preview works with: the paper, the
// printer's own settings and the margins, in the print platform's codes
// (paper sizes of the Windows list, orientation 0 portrait / 1 landscape).
// The desktop carries them to and from a QPrinter; the core composes pages
// on the paper they name.
struct PrintControl {
    int PaperSize = 9;
    int Orientation = 0;
    int Collate = 0;
    int ColorMode = 0;
    int Copies = 1;
    float CurrentX = 0;
    float CurrentY = 0;
    QString Device;
    int Duplex = 0;
    int PaperBin = 0;
    QString Port;
    int ScaleOutput = 100;
    int TrueType = 0;
    float PaperWidth = 0;  // twips, the paper as the printer reports it
    float PaperHeight = 0;
    int MarginTop = 1418;  // twips
    int MarginLeft = 1418;
    int MarginBottom = 1418;
    int MarginRight = 1418;
    // The page-number template of RefrectsReportStyle: the three-part texts
    // ("left|centre|right", "%d" for the number) and the distances of the
    // header from the top edge and of the footer from the bottom edge.
    QString Header;
    QString Footer;
    float HeaderDistance = 0;
    float FooterDistance = 0;

    // The paper in twips, turned by the orientation.
    QSizeF pageTwips() const;

    // The settings that change the composed pages (paper, origin, scale,
    // text mode and margins) are equal.
    bool sameLayout(const PrintControl& other) const;
    bool operator==(const PrintControl&) const = default;
};

// Which printer properties a control accepts; the print window's QPrinter
// refuses what Qt cannot set, the core's own control accepts everything.
class PrintControlTarget {
public:
    virtual ~PrintControlTarget() = default;
    // The current settings.
    virtual PrintControl current() const = 0;
    // Sets one property by its name ("PaperSize", "Orientation", ...,
    // "MarginRight") from `from`; false when the control refuses it.
    virtual bool apply(const QString& property, const PrintControl& from) = 0;
};

// A control that keeps every value it is given.
class PlainPrintControl : public PrintControlTarget {
public:
    PlainPrintControl() = default;
    explicit PlainPrintControl(const PrintControl& c) : m_control(c) {}
    PrintControl current() const override { return m_control; }
    bool apply(const QString& property, const PrintControl& from) override;
    PrintControl& control() { return m_control; }

private:
    PrintControl m_control;
};

// Copies the named property of `from` into `to`; false for an unknown name.
bool copyPrintProperty(const QString& property, const PrintControl& from, PrintControl& to);

// The properties RefrectsReportStyle sets from a slot, in its order.
const QStringList& slotPropertyOrder();

// RefrectsReportStyle: takes the printer's defaults into all six slots once
// (GetDefaultPrintStyle), applies the slot of the style's format to the
// control (a refused value is skipped), clears header and footer and sets
// the page-number template of PageNPosition. Writes its lines to the
// start-up log when that is open.
void RefrectsReportStyle(ReportStyle& style, PrintControlTarget& control);

// The slot's printer settings as a control (paper, orientation, printer
// settings and margins), for putting a format's settings on the control.
PrintControl controlFromSlot(const ReportStyle& style, int slot);

// Stores the control's settings into the slot of the style's format
// (paper size, orientation, collate, colour mode, copies, CurrentX,
// CurrentY, device, duplex, paper bin, port, scale, TrueType, margins).
void controlToCurrentSlot(const PrintControl& control, ReportStyle& style);

} // namespace zv
