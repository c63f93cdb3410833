#pragma once

#include "platform/Files.h"
#include "print/PageScene.h"
#include "print/PrintSink.h"

#include <QFile>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace zv {

// Writes composed pages as a Word document (.docx: OOXML parts zipped with
// libzip). Each scene becomes one document page on the same paper: its
// pictures (photos and blackboards as JPEG, drawings as PNG, at 300 dpi of
// their box), texts, lines and frames anchored at their place on the page.
// The parts are streamed through temporary files, so memory does not grow
// with the album; the document itself goes to a temporary file beside the
// target that replaces it only when finished.
class DocxWriter : public PageDocument {
public:
    static constexpr double kImageDpi = 300;

    // `paper` and `margins` (left, top, right, bottom) in twips.
    DocxWriter(const QString& path, const QSizeF& paper, const QMarginsF& margins);
    ~DocxWriter() override;
    DocxWriter(const DocxWriter&) = delete;
    DocxWriter& operator=(const DocxWriter&) = delete;

    bool begin(int pages = 0) override;
    bool addPage(const PageScene& scene) override;
    // Zips the parts and puts the document in place; `cancelled` is asked
    // while the archive is written.
    bool finish(const std::function<bool()>& cancelled = {}) override;
    void abort() override;

    QString error() const override { return m_error; }
    int pageCount() const { return m_pages; }

private:
    struct Media {
        QString part;   // "media/image1.jpeg"
        QString file;   // the temporary file
        bool jpeg = true;
    };
    bool fail(const QString& text);
    void write(const QByteArray& bytes);
    QByteArray anchor(const QRectF& twips, const QByteArray& graphic, const QString& name);
    QByteArray picture(const ScenePicture& p);
    QByteArray textBox(const SceneText& t, const PageScene& scene);
    QByteArray shape(const QRectF& twips, bool line);

    QString m_path;
    QSizeF m_paper;
    QMarginsF m_margins;
    QString m_error;
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<QFile> m_body; // word/document.xml while it is written
    QList<Media> m_media;
    int m_pages = 0;
    int m_nextId = 1;
};

} // namespace zv
