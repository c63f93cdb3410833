#pragma once

#include "print/PageRenderer.h"

#include <functional>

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
    // Why the last step failed (Japanese); empty when the sink has shown it.
    virtual QString error() const { return QString(); }
};

// What composed pages are written into: a print job, a PDF or Word file.
class PageDocument {
public:
    virtual ~PageDocument() = default;
    // Starts it for `pages` pages; false when it cannot (see error()).
    virtual bool begin(int pages) = 0;
    virtual bool addPage(const PageScene& scene) = 0;
    // Completes it; `cancelled` is asked during a long completion.
    virtual bool finish(const std::function<bool()>& cancelled) = 0;
    // Abandons it: nothing is printed or written.
    virtual void abort() = 0;
    virtual QString error() const = 0;
};

// A job of a sink as a document: each page painted by the one renderer.
class SinkDocument : public PageDocument {
public:
    explicit SinkDocument(PrintSink& sink) : m_sink(sink) {}
    bool begin(int pages) override
    {
        m_first = true;
        return m_sink.beginJob(pages);
    }
    bool addPage(const PageScene& scene) override
    {
        if (!m_first && !m_sink.newPage())
            return false;
        m_first = false;
        PageRenderer::paint(m_sink.painter(), scene, m_sink.renderOptions());
        return true;
    }
    bool finish(const std::function<bool()>&) override { return m_sink.endJob(); }
    void abort() override { m_sink.abortJob(); }
    QString error() const override { return m_sink.error(); }

private:
    PrintSink& m_sink;
    bool m_first = true;
};

} // namespace zv
