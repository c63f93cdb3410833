#pragma once

#include "print/PrintControl.h"

class QPrinter;

namespace zv {

// A QPrinter as the album print's print control: RefrectsReportStyle and the
// print window set the format's paper, orientation, printer settings and
// margins on it. The printer works in full-page coordinates; paper codes of
// the Windows list go through QPageSize::id(int). What Qt cannot set (paper
// bin, TrueType mode, scale, port, an unknown paper) is refused and stays in
// the slot; it is kept here so that reading the control back gives it again.
class QPrinterControl : public PrintControlTarget {
public:
    explicit QPrinterControl(QPrinter& printer);

    PrintControl current() const override;
    bool apply(const QString& property, const PrintControl& from) override;

    QPrinter& printer() { return m_printer; }
    // Takes what a printer dialog changed (paper, orientation, copies,
    // collate, colour, duplex, margins) from the printer into the control.
    void readBack();

private:
    QPrinter& m_printer;
    PrintControl m_kept; // values Qt does not hold
};

} // namespace zv
