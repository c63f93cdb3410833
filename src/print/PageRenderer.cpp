/*
 * Turns a composed scene into drawing calls on a painter that is switched to twips, so the scene's
 * lengths are used unconverted. Pictures are painted first, then frames, lines and texts, so that
 * each layer lies over the one before. Pictures are loaded one by one at a size worked out from
 * their box and the device resolution. Those that fail to load are framed on the spot and reported
 * to the caller. The preview image takes the same path on a white image.
 */
#include "print/PageRenderer.h"

#include "imaging/ImageLoader.h"

#include <QPainter>

#include <cmath>

namespace zv {

namespace {

constexpr double kLineWidth = 10; // twips, about 0.18 mm

// Relies on the pen and the twips scale that paint() has set. Wrapping anywhere keeps a long name
// without spaces inside the frame.
void drawMissing(QPainter& painter, const ScenePicture& p, const QFont& font)
{
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(p.box);
    painter.setFont(font);
    painter.drawText(p.box.adjusted(60, 30, -60, -30), Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, p.fileName);
}

} // namespace

// Example: a box of 7200 x 5400 twips at 600 dpi with a limit of 300 asks for 1500 x 1125 pixels.
// A picture of 1000 x 750 gives a scale of 2/3, so it is decoded at its own size.
QSize PageRenderer::decodeSize(const QSize& pixels, const QRectF& box, const RenderOptions& o)
{
    double dpiX = o.dpiX;
    double dpiY = o.dpiY;
    if (o.maxImageDpi > 0) {
        dpiX = std::min(dpiX, o.maxImageDpi);
        dpiY = std::min(dpiY, o.maxImageDpi);
    }
    double w = box.width() / 1440.0 * dpiX;
    double h = box.height() / 1440.0 * dpiY;
    if (pixels.isValid() && !pixels.isEmpty()) {
        // A quality outside 0 to 1 counts as 1, so it can never enlarge a picture.
        const double q = o.quality > 0 && o.quality < 1 ? o.quality : 1;
        // Never more pixels than the picture has (times the quality).
        const double scale = std::min(1.0, std::min(pixels.width() * q / w, pixels.height() * q / h));
        w *= scale;
        h *= scale;
    }
    return QSize(std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h))));
}

QStringList PageRenderer::paint(QPainter& painter, const PageScene& scene, const RenderOptions& o)
{
    QStringList failed;
    painter.save();
    // The origin is in device pixels, so it must be applied before the scale to twips.
    painter.translate(o.origin);
    painter.scale(o.dpiX / 1440.0, o.dpiY / 1440.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Lines and frames are drawn whole pixels wide, as printers and PDF
    // viewers draw thin lines; text stays smooth.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // A pixel is 2.4 twips at 600 dpi, where kLineWidth wins, but 15 twips at 96 dpi, where the
    // pen grows to 15.
    QPen pen(Qt::black);
    // At least one device pixel wide.
    pen.setWidthF(std::max(kLineWidth, 1440.0 / std::min(o.dpiX, o.dpiY)));
    painter.setPen(pen);
    const QFont itemFont = scene.fonts.value(PageScene::kItemFont).twipsFont();

    for (const ScenePicture& p : scene.pictures) {
        if (!p.readable)
            continue; // its frame and name are in the scene
        const QImage image = imaging::loadImageScaled(p.path, decodeSize(p.pixels, p.box, o));
        if (image.isNull()) {
            failed << p.fileName;
            drawMissing(painter, p, itemFont);
            continue;
        }
        painter.drawImage(p.box, image);
    }
    // A brush left on the painter would fill the frames and cover the pictures.
    painter.setBrush(Qt::NoBrush);
    for (const SceneRect& r : scene.rects)
        painter.drawRect(r.rect);
    for (const SceneLine& l : scene.lines)
        painter.drawLine(l.line);

    int currentFont = -1;
    double ascent = 0;
    for (const SceneText& t : scene.texts) {
        if (t.font != currentFont) {
            currentFont = t.font;
            const TwipsMetrics metrics(scene.fonts.value(t.font));
            painter.setFont(metrics.font());
            ascent = metrics.ascent();
        }
        // The baseline on a whole device pixel, where viewers put it too.
        const double baseline = std::round((t.topLeft.y() + ascent) * o.dpiY / 1440.0) * 1440.0 / o.dpiY;
        // drawText takes the baseline, while the scene gives the top of the line box, hence the
        // ascent.
        painter.drawText(QPointF(t.topLeft.x(), baseline), t.text);
    }
    painter.restore();
    return failed;
}

QImage PageRenderer::toImage(const PageScene& scene, double dpi, double quality)
{
    const QSize size(std::max(1, int(std::lround(scene.paper.width() / 1440.0 * dpi))),
                     std::max(1, int(std::lround(scene.paper.height() / 1440.0 * dpi))));
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    // A new QImage has undefined contents until it is filled.
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderOptions o;
    o.dpiX = o.dpiY = dpi;
    o.quality = quality;
    paint(painter, scene, o);
    return image;
}

} // namespace zv
