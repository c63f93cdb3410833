#pragma once

#include "print/PageRenderer.h"

class QPainter;

namespace zv {

// Where composed pages go: a printer (one or more jobs), a PDF file, a test
// recorder. The session starts a job, paints each page on the sink's painter
// and ends or aborts the job.
class PrintSink {
public:
    virtual ~PrintSink() = default;

    // Starts a job of `pages` pages (the first page is open after it); false
    // when the device cannot start one (the sink has reported why).
    virtual bool beginJob(int pages) = 0;
    // The painter of the open page.
    virtual QPainter& painter() = 0;
    // How scenes meet this device.
    virtual RenderOptions renderOptions() const = 0;
    // Opens the next page of the job; false when the device failed.
    virtual bool newPage() = 0;
    // Ends the job; false when the device failed.
    virtual bool endJob() = 0;
    // Abandons the job: a printer job is aborted, a file is not written.
    virtual void abortJob() = 0;
};

} // namespace zv
