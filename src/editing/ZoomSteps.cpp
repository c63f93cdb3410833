/*
 * Moves an image's zoom through a fixed ascending table of percentages. setFitted() starts from
 * the fitted zoom it is given and points the index at the largest step below it. zoomIn() and
 * zoomOut() then move index and zoom together.
 */
#include "editing/ZoomSteps.h"

#include <algorithm>

namespace zv {

const std::array<int, 11>& ZoomSteps::steps()
{
    static const std::array<int, 11> s = {10, 25, 50, 75, 100, 125, 150, 200, 400, 800, 1600};
    return s;
}

int ZoomSteps::fittedZoom(const QSize& image, const QSize& area)
{
    if (image.isEmpty() || area.isEmpty())
        return 100;
    const double sx = double(area.width()) / image.width();
    const double sy = double(area.height()) / image.height();
    return std::max(1, int(100.0 * std::min(sx, sy)));
}

void ZoomSteps::setFitted(int fitted)
{
    m_fitted = std::max(1, fitted);
    zoomOff();
}

void ZoomSteps::zoomOff()
{
    m_zoom = m_fitted;
    m_index = -1;
    for (int i = 0; i < int(steps().size()); ++i)
        if (steps()[i] < m_fitted)
            m_index = i;
}

bool ZoomSteps::zoomIn()
{
    const int last = int(steps().size()) - 1;
    if (m_index >= last)
        return false;
    int next = m_index + 1;
    // After fitting at 100 the index is 3 (75), so the next step, 100, would change nothing; it is
    // passed over and the zoom becomes 125.
    if (steps()[next] == m_zoom) {
        if (next >= last)
            return false;
        ++next;
    }
    m_index = next;
    m_zoom = steps()[next];
    return true;
}

bool ZoomSteps::zoomOut()
{
    const int before = m_zoom;
    if (m_index < 0)
        m_index = 0;
    else if (m_zoom == steps()[m_index])
        m_index = std::max(0, m_index - 1);
    m_zoom = steps()[m_index];
    return m_zoom != before;
}

QString ZoomSteps::label() const
{
    return QStringLiteral("表示倍率 = ") + QString::number(m_zoom) + QStringLiteral(" %");
}

} // namespace zv
