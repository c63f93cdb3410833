/*
 * Displays one image file with zoom, scrolling and a magnifying glass. setImageFile() settles
 * which file is shown and its size, refit() decodes a picture large enough for the fitted view,
 * and applyZoom() sets the scroll bars, repaints and reports the zoom label. Painting turns the
 * visible viewport area back into image pixels and lets drawPart() take them from the picture
 * sourceFor() picks. Coordinates are kept in full-size image pixels, whichever of the two decoded
 * pictures is used.
 */
#include "ui/PhotoImageView.h"

#include "imaging/ImageLoader.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <qdrawutil.h>

#include <cmath>

namespace zv::ui {

PhotoImageView::PhotoImageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("PhotoImage"));
    // Without tracking, move events come only while a button is held, and the magnifying glass
    // would not follow a free pointer.
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PhotoImageView::setImageFile(const QString& path, const QString& placeholder)
{
    // Everything decoded from the previous file must go before refit(), which would otherwise keep
    // the old reduced picture if it is large enough.
    m_full = QImage();
    m_reduced = QImage();
    m_fullFailed = false;
    m_path = path;
    m_size = path.isEmpty() ? QSize() : imaging::imageSize(path);
    if (!m_size.isValid() && !placeholder.isEmpty()) {
        m_path = placeholder;
        m_size = imaging::imageSize(placeholder);
    }
    // An empty path means nothing to draw. refit() still runs, so the scroll bars and the label
    // follow.
    if (!m_size.isValid())
        m_path.clear();
    refit();
}

void PhotoImageView::refit()
{
    const QSize area = viewport()->size();
    m_zoom.setFitted(ZoomSteps::fittedZoom(m_size, area));
    if (!m_path.isEmpty() && m_size.isValid()) {
        // The fitted view decoded at its own size; a larger one only when the
        // area grew beyond what was decoded.
        const QSize wanted = (QSizeF(m_size) * scale()).toSize().expandedTo(QSize(1, 1));
        // A shrinking area keeps the larger picture. For a 4000 × 3000 image at 20 %, 800 × 600 is
        // wanted, so an existing 640 × 480 picture is decoded again. From full size upwards the
        // full decode is shared instead of decoding an enlarged copy.
        if (m_reduced.isNull() || m_reduced.width() < wanted.width() || m_reduced.height() < wanted.height()) {
            if (wanted.width() >= m_size.width() || wanted.height() >= m_size.height())
                m_reduced = sourceFor(1.0);
            else
                m_reduced = imaging::loadImageScaled(m_path, wanted);
        }
    }
    applyZoom();
}

void PhotoImageView::applyZoom()
{
    // The ranges come first because the middle is taken from the new maximum. Content 1000 wide in
    // an area of 400 gives a maximum of 600 and a value of 300, which shows 300 to 700.
    updateScrollBars();
    // Keep a strong zoom centred on the middle of the image.
    horizontalScrollBar()->setValue(horizontalScrollBar()->maximum() / 2);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum() / 2);
    // Bars whose values did not change cause no scrolling, so the repaint is asked for here.
    viewport()->update();
    emit zoomChanged(m_zoom.label());
}

void PhotoImageView::zoomIn()
{
    // When no step is taken the scroll position must stay, and applyZoom() would centre it again.
    if (m_zoom.zoomIn())
        applyZoom();
}

void PhotoImageView::zoomOut()
{
    m_zoom.zoomOut();
    applyZoom();
}

void PhotoImageView::zoomOff()
{
    m_zoom.zoomOff();
    applyZoom();
}

void PhotoImageView::updateScrollBars()
{
    const QSize content = (QSizeF(m_size) * scale()).toSize();
    const QSize area = viewport()->size();
    // An image smaller than the area gets the range 0 to 0, and origin() centres it instead.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - area.width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - area.height()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setPageStep(area.height());
}

const QImage& PhotoImageView::sourceFor(double s)
{
    // The half pixel allows for rounding of the decoded size: an image 1001 wide at 33 % needs
    // 330.33 pixels, and a picture of 330 still serves.
    if (!m_reduced.isNull() && m_size.width() > 0 && s * m_size.width() <= m_reduced.width() + 0.5)
        return m_reduced;
    // A failed decode is remembered, or every repaint would read the file again. The reduced
    // picture is then enlarged instead.
    if (m_full.isNull() && !m_fullFailed && !m_path.isEmpty()) {
        m_full = imaging::loadImage(m_path);
        m_fullFailed = m_full.isNull();
    }
    return m_full.isNull() ? m_reduced : m_full;
}

QPointF PhotoImageView::origin() const
{
    const QSizeF content = QSizeF(m_size) * scale();
    const QSize area = viewport()->size();
    // In an area 800 wide, content of 600 starts at 100, while content of 1000 scrolled by 150
    // starts at -150.
    const double x = content.width() < area.width() ? (area.width() - content.width()) / 2
                                                     : -double(horizontalScrollBar()->value());
    const double y = content.height() < area.height() ? (area.height() - content.height()) / 2
                                                       : -double(verticalScrollBar()->value());
    return {x, y};
}

void PhotoImageView::drawPart(QPainter& painter, const QRectF& imageRect, const QRectF& target, double s)
{
    const QImage& source = sourceFor(s);
    if (source.isNull() || imageRect.isEmpty())
        return;
    // Factors from image pixels to pixels of the chosen picture: an 800 wide picture of a 4000
    // wide image gives 0.2.
    const double fx = double(source.width()) / m_size.width();
    const double fy = double(source.height()) / m_size.height();
    // Rounding outwards to whole source pixels moves the edges, so the place to draw is worked out
    // again from the rounded rectangle. With a factor of 0.2, a left edge at 12 becomes 2.4, then
    // 2, which is image pixel 10; drawing that at the old target would shift the picture.
    const QRect from = QRectF(imageRect.left() * fx, imageRect.top() * fy, imageRect.width() * fx,
                              imageRect.height() * fy)
                           .toAlignedRect()
                           .intersected(source.rect());
    if (from.isEmpty())
        return;
    // Only the visible part is scaled, to the size it is drawn at.
    const QRectF drawn(target.left() + (from.left() / fx - imageRect.left()) * s,
                       target.top() + (from.top() / fy - imageRect.top()) * s, from.width() / fx * s,
                       from.height() / fy * s);
    const QImage part = source.copy(from).scaled(drawn.size().toSize().expandedTo(QSize(1, 1)),
                                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(drawn.topLeft(), part);
}

void PhotoImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    if (m_path.isEmpty() || !m_size.isValid())
        return;
    const double s = scale();
    const QPointF o = origin();
    // Example: 2000 image pixels at a scale of 0.5 with the origin at -100 in an area of 400.
    // Viewport 0 to 400 is shown, which is image pixels 200 to 1000.
    const QRectF shown = QRectF(o, QSizeF(m_size) * s).intersected(QRectF(viewport()->rect()));
    const QRectF imageRect((shown.left() - o.x()) / s, (shown.top() - o.y()) / s, shown.width() / s,
                           shown.height() / s);
    drawPart(painter, imageRect, shown, s);

    // The pointer starts at (-1, -1), so no glass is drawn before the first mouse move.
    if (m_magnifier && viewport()->rect().contains(m_pointer)) {
        // The glass enlarges relative to the current zoom, not to the image: at a scale of 0.2 it
        // draws at 0.6 and covers 200 / 0.6, about 333 image pixels.
        const double ms = s * kMagnifierPercent / 100.0;
        const QRectF box(m_pointer.x() - kMagnifierSize / 2.0, m_pointer.y() - kMagnifierSize / 2.0, kMagnifierSize,
                         kMagnifierSize);
        const QPointF centre((m_pointer.x() - o.x()) / s, (m_pointer.y() - o.y()) / s);
        const double half = kMagnifierSize / 2.0 / ms;
        const QRectF wanted(centre.x() - half, centre.y() - half, 2 * half, 2 * half);
        // Near an edge only the part inside the image is drawn, moved by what was cut off; the
        // rest of the box keeps the dark fill.
        const QRectF inImage = wanted.intersected(QRectF(QPointF(0, 0), QSizeF(m_size)));
        painter.fillRect(box, palette().dark());
        painter.save();
        // drawPart() rounds outwards and may reach past the box, so it is clipped.
        painter.setClipRect(box);
        drawPart(painter, inImage,
                 QRectF(box.left() + (inImage.left() - wanted.left()) * ms,
                        box.top() + (inImage.top() - wanted.top()) * ms, inImage.width() * ms, inImage.height() * ms),
                 ms);
        painter.restore();
        qDrawShadePanel(&painter, box.toRect(), palette(), false, 1);
    }
}

void PhotoImageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    refit();
}

void PhotoImageView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void PhotoImageView::setMagnifier(bool on)
{
    // This return also ends the round trip in which magnifierEnded releases a button whose toggle
    // calls back here.
    if (m_magnifier == on)
        return;
    m_magnifier = on;
    viewport()->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
    viewport()->update();
    if (!on)
        emit magnifierEnded();
}

void PhotoImageView::mouseMoveEvent(QMouseEvent* event)
{
    // Noted even while the glass is off, so that it appears under the pointer as soon as it is
    // switched on.
    m_pointer = event->position().toPoint();
    if (m_magnifier)
        viewport()->update();
    QAbstractScrollArea::mouseMoveEvent(event);
}

void PhotoImageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void PhotoImageView::contextMenuEvent(QContextMenuEvent* event)
{
    emit menuRequested(event->globalPos());
}

void PhotoImageView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Losing the focus ends the magnifying glass, a pop-up menu of its own does not.
    if (event->reason() != Qt::PopupFocusReason)
        setMagnifier(false);
}

} // namespace zv::ui
