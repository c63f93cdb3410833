/*
 * Paints one page scene into an image and shows it on a label inside a scroll area. A new scene, a
 * change of zoom and, in the fitted view, a resize lead to render, which picks the resolution and
 * keeps it in m_dpi. tagAt uses the same m_dpi to turn a point of the view back into paper twips,
 * so image and m_dpi must change together. The context menu builds on tagAt and only emits a
 * request.
 */
#include "ui/PrintPreviewWidget.h"

#include "print/PageRenderer.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QScrollBar>

namespace zv::ui {

PrintPreviewWidget::PrintPreviewWidget(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("Preview"));
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("PreviewPage"));
    m_label->setAlignment(Qt::AlignCenter);
    setWidget(m_label);
    setWidgetResizable(false);
    setToolTip(QStringLiteral("改ページする場合は写真を右クリックしメニューを実行してください"));
}

void PrintPreviewWidget::setScene(const PageScene& scene, double quality)
{
    m_scene = scene;
    m_quality = quality;
    m_hasPage = true;
    render();
}

void PrintPreviewWidget::clearPage()
{
    m_scene = PageScene();
    m_hasPage = false;
    m_image = QImage();
    m_label->clear();
    m_label->resize(0, 0);
}

void PrintPreviewWidget::setZoomed(bool zoomed)
{
    if (m_zoomed == zoomed)
        return;
    m_zoomed = zoomed;
    render();
}

double PrintPreviewWidget::fittingDpi() const
{
    // Paper is measured in twips, 1440 to the inch, and the tighter direction decides. A view of
    // 612 x 812 leaves 600 x 800, so paper of 14400 x 14400 twips (10 x 10 inches) gives min(60,
    // 80) = 60 dpi.
    const QSize view = viewport()->size() - QSize(12, 12);
    if (m_scene.paper.isEmpty() || view.width() <= 0 || view.height() <= 0)
        return 50;
    return std::max(10.0, std::min(view.width() / (m_scene.paper.width() / 1440.0),
                                   view.height() / (m_scene.paper.height() / 1440.0)));
}

void PrintPreviewWidget::render()
{
    if (!m_hasPage || m_scene.paper.isEmpty())
        return;
    // The enlarged view shows the page at twice the fitting size, at least
    // at screen resolution.
    m_dpi = m_zoomed ? std::max(96.0, fittingDpi() * 2) : fittingDpi();
    m_image = PageRenderer::toImage(m_scene, m_dpi, m_quality);
    m_label->setPixmap(QPixmap::fromImage(m_image));
    m_label->resize(m_image.size());
}

void PrintPreviewWidget::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The enlarged page keeps its resolution while the window is resized, as scroll bars reach the
    // rest.
    if (!m_zoomed)
        render();
}

QString PrintPreviewWidget::tagAt(const QPoint& viewportPos) const
{
    if (!m_hasPage || m_dpi <= 0)
        return QString();
    const QPoint onLabel = m_label->mapFrom(viewport(), viewportPos);
    const QSize offset = (m_label->size() - m_image.size()) / 2;
    // At 96 dpi, pixel 48 of the page becomes 48 * 1440 / 96 = 720 twips, the unit of the picture
    // boxes.
    const QPointF twips((onLabel.x() - offset.width()) * 1440.0 / m_dpi,
                        (onLabel.y() - offset.height()) * 1440.0 / m_dpi);
    for (const ScenePicture& p : m_scene.pictures)
        if (!p.tag.isEmpty() && p.box.contains(twips))
            return p.tag;
    return QString();
}

void PrintPreviewWidget::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->modifiers() != Qt::NoModifier)
        return;
    const QString tag = tagAt(viewport()->mapFrom(this, event->pos()));
    if (!tag.startsWith(QLatin1Char('P')))
        return;
    QMenu menu(this);
    QAction* set = menu.addAction(QStringLiteral("改ページ"));
    QAction* unset = menu.addAction(QStringLiteral("改ページ解除"));
    // Closing the menu without a choice returns nullptr, which matches neither action, so nothing
    // is emitted.
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == set)
        emit pageBreakRequested(tag, true);
    else if (chosen == unset)
        emit pageBreakRequested(tag, false);
}

} // namespace zv::ui
