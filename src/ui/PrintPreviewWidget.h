#pragma once

#include "print/PageScene.h"

#include <QImage>
#include <QScrollArea>

class QLabel;

namespace zv::ui {

// Shows one composed page: the whole page fitted into the view, or enlarged
// with scroll bars. The page is painted from its scene by the print's one
// renderer at the view's resolution, pictures resampled by the preview
// quality. A right click on a photo offers the page break commands.
class PrintPreviewWidget : public QScrollArea {
    Q_OBJECT
public:
    explicit PrintPreviewWidget(QWidget* parent = nullptr);

    void setScene(const PageScene& scene, double quality);
    void clearPage();
    const PageScene& scene() const { return m_scene; }

    // The enlarged view ("拡大") or the whole page ("縮小").
    void setZoomed(bool zoomed);
    bool isZoomed() const { return m_zoomed; }

    // The tag of the picture under a point of the view; empty when none.
    QString tagAt(const QPoint& viewportPos) const;
    // The resolution the page is painted at.
    double dpi() const { return m_dpi; }
    const QImage& image() const { return m_image; }

signals:
    // "改ページ" (on) or "改ページ解除" (off) chosen on a photo.
    void pageBreakRequested(const QString& tag, bool on);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    double fittingDpi() const;

    QLabel* m_label = nullptr;
    PageScene m_scene;
    QImage m_image;
    double m_quality = 1;
    double m_dpi = 0;
    bool m_zoomed = false;
    bool m_hasPage = false;
};

} // namespace zv::ui
