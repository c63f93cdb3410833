#pragma once

#include "print/PageScene.h"

#include <QImage>

class QPainter;

namespace zv {

// How a scene meets a device.
struct RenderOptions {
    double dpiX = 600;        // the painter's device resolution
    double dpiY = 600;
    // Pictures are decoded at their drawn size on the device, but at most at
    // this many pixels per inch of their box (0: the device's resolution).
    double maxImageDpi = 0;
    // Resampling factor of the pictures' own pixel size (the preview quality;
    // 1 keeps them).
    double quality = 1;
    // Where the paper's top-left corner lies in the painter's coordinates
    // (device pixels), for devices whose origin is not the paper's corner.
    QPointF origin;
};

// Paints scenes on any QPainter (preview image, QPdfWriter, QPrinter). Each
// picture is decoded at its drawn size for the device and dropped when it
// has been drawn: nothing is kept from one page to the next.
class PageRenderer {
public:
    // The pixel size a picture of `pixels` is decoded at to fill `box`
    // (twips) on the device.
    static QSize decodeSize(const QSize& pixels, const QRectF& box, const RenderOptions& options);

    // Paints the scene; returns the files that could not be decoded (they
    // get a frame with their name).
    static QStringList paint(QPainter& painter, const PageScene& scene, const RenderOptions& options);

    // The page as the preview shows it: a white image of the paper at `dpi`,
    // pictures resampled by `quality`.
    static QImage toImage(const PageScene& scene, double dpi, double quality = 1);
};

} // namespace zv
