#pragma once

#include "print/PrintSink.h"

#include <QPainter>

class QPrinter;

namespace zv {

// Sends composed pages to a QPrinter: one job per beginJob/endJob, painted in
// full-page coordinates at the printer's resolution. Aborting a job aborts
// the printer job.
class QPrinterSink : public PrintSink {
public:
    explicit QPrinterSink(QPrinter& printer) : m_printer(printer) {}
    ~QPrinterSink() override;

    // When set, pictures are resampled by the preview quality also here.
    void setQuality(double quality) { m_quality = quality; }

    bool beginJob(int pages) override;
    QPainter& painter() override { return m_painter; }
    RenderOptions renderOptions() const override;
    bool newPage() override;
    bool endJob() override;
    void abortJob() override;

private:
    QPrinter& m_printer;
    QPainter m_painter;
    double m_quality = 1;
};

} // namespace zv
