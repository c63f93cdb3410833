#pragma once

#include "editing/ZoomSteps.h"

#include <QAbstractScrollArea>
#include <QImage>

namespace zv::ui {

// The image area of the photo information window. The fitted view is decoded
// at its reduced size; a zoom that needs more pixels than that decodes the
// file once at full size and keeps it while the photo is shown. Only the
// visible part is scaled for painting, so a strong zoom costs no more memory
// than the window. The magnifying glass (200 × 200 at 300 %) follows the
// pointer while it is on.
class PhotoImageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PhotoImageView(QWidget* parent = nullptr);

    static constexpr int kMagnifierSize = 200;
    static constexpr int kMagnifierPercent = 300;

    // Shows the image of the file; a missing or unreadable file shows
    // `placeholder` instead (when given). Fitted at once.
    void setImageFile(const QString& path, const QString& placeholder = QString());
    const QString& shownFile() const { return m_path; }
    QSize imageSize() const { return m_size; }
    bool hasFullImage() const { return !m_full.isNull(); }

    const ZoomSteps& zoom() const { return m_zoom; }
    void zoomIn();
    void zoomOut();
    void zoomOff();
    // Fits the image to the area again (every layout does).
    void refit();

    void setMagnifier(bool on);
    bool magnifier() const { return m_magnifier; }

signals:
    void zoomChanged(const QString& label);
    void magnifierEnded();
    void doubleClicked();
    void menuRequested(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double scale() const { return m_zoom.zoom() / 100.0; }
    void applyZoom();
    void updateScrollBars();
    // The picture to draw at `scale` (× image pixels): the reduced one while
    // it has the pixels, else the full decode.
    const QImage& sourceFor(double scale);
    // Where the image's top left corner is in the viewport.
    QPointF origin() const;
    void drawPart(QPainter& painter, const QRectF& imageRect, const QRectF& target, double scale);

    QString m_path;
    QSize m_size;
    QImage m_reduced;
    QImage m_full;
    bool m_fullFailed = false;
    ZoomSteps m_zoom;
    bool m_magnifier = false;
    QPoint m_pointer{-1, -1};
};

} // namespace zv::ui
