#pragma once

#include <QSize>
#include <QString>

#include <array>

namespace zv {

// The zoom of the photo information window's image: the fitted zoom (the
// image fits the area) and the fixed steps 10 % to 1600 %.
class ZoomSteps {
public:
    static const std::array<int, 11>& steps();

    // The zoom at which an image fits the area: the integer part of 100 ×
    // the fitted size ÷ the image size (the smaller of width and height).
    static int fittedZoom(const QSize& image, const QSize& area);

    // A new layout: the zoom becomes the fitted one and the step the largest
    // step below it.
    void setFitted(int fitted);
    int fitted() const { return m_fitted; }
    int zoom() const { return m_zoom; }
    // Index of the current step; -1 when the fitted zoom is at or below the first step.
    int index() const { return m_index; }

    // "拡大": nothing at the last step; otherwise the next step (one more
    // when it equals the current zoom). False when nothing changed.
    bool zoomIn();
    // "縮小": when the zoom is the current step, one step down (not below
    // the first); then that step.
    bool zoomOut();
    // "元に戻す": the fitted zoom again.
    void zoomOff();

    // "表示倍率 = " + zoom + " %"
    QString label() const;

private:
    int m_fitted = 100;
    int m_zoom = 100;
    int m_index = 4;
};

} // namespace zv
