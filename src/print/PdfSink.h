#pragma once

#include "platform/Files.h"
#include "print/PrintSink.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>

#include <memory>

namespace zv {

// A PDF file written by QPdfWriter at 600 dpi on the format's paper (full-page
// coordinates, the margins recorded in the page layout), photos at most at
// 300 dpi of their printed box, fonts embedded. The pages go to a temporary
// file beside the target that replaces the target only when the job ends
// well; an aborted or failed job leaves no file and an existing one as it was.
class PdfSink : public PrintSink {
public:
    static constexpr int kResolution = 600;
    static constexpr double kImageDpi = 300;

    // `paper` in twips; margins in twips (left, top, right, bottom).
    PdfSink(const QString& path, const QSizeF& paper, const QMarginsF& margins, const QString& title);
    ~PdfSink() override;

    bool beginJob(int pages) override;
    QPainter& painter() override { return m_painter; }
    RenderOptions renderOptions() const override;
    bool newPage() override;
    bool endJob() override;
    void abortJob() override;

    // The reason of the last failure (Japanese).
    QString error() const override { return m_error; }

private:
    files::PendingFile m_file;
    QSizeF m_paper;
    QMarginsF m_margins;
    QString m_title;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    QString m_error;
};

} // namespace zv
