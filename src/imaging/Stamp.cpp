/*
 * Turns a photo into a square thumbnail on a white ground and stores it as a 24-bit BMP.
 * stampGeometry settles scaled size and offset first; a photo in memory is then scaled by Qt,
 * while a file is decoded straight to that size, and both end in the same compose step. The
 * writers encode the result and pass the bytes to the atomic file write. A failure travels as a
 * null image until a writer turns it into a WriteResult with error text.
 */
#include "imaging/Stamp.h"

#include "imaging/ImageLoader.h"

#include <QPainter>
#include <QtEndian>

#include <cmath>

namespace zv::imaging {

int roundHalfEven(double value)
{
    // floor keeps diff between 0 and 1 for negative input too: -1.5 gives lower -2 and diff 0.5,
    // and as -2 is even the result is -2.
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff < 0.5)
        return int(lower);
    if (diff > 0.5)
        return int(lower) + 1;
    return (std::fmod(lower, 2.0) == 0.0) ? int(lower) : int(lower) + 1;
}

StampGeometry stampGeometry(const QSize& photoSize, int canvas)
{
    StampGeometry g;
    const int w = photoSize.width();
    const int h = photoSize.height();
    if (w <= 0 || h <= 0 || canvas <= 0)
        return g;
    int sw = canvas;
    int sh = canvas;
    // With canvas 85, a 4000 × 3000 photo gets height 63.75, rounded to 64, and top offset 10.5,
    // rounded to 10. The minimum of 1 keeps a long strip drawable: 10000 × 10 on canvas 128 gives
    // 0.128, which rounds to 0.
    if (w > h)
        sh = qMax(1, roundHalfEven(double(h) / double(w) * canvas));
    else if (h > w)
        sw = qMax(1, roundHalfEven(double(w) / double(h) * canvas));
    g.scaledSize = QSize(sw, sh);
    g.offset = QPoint(roundHalfEven((canvas - sw) / 2.0), roundHalfEven((canvas - sh) / 2.0));
    return g;
}

namespace {

QImage compose(const QImage& scaled, const StampGeometry& g, int canvas)
{
    QImage stamp(canvas, canvas, QImage::Format_RGB32);
    stamp.fill(Qt::white);
    {
        QPainter p(&stamp);
        p.drawImage(g.offset, scaled);
    }
    return stamp.convertToFormat(QImage::Format_RGB888);
}

} // namespace

QImage makeStamp(const QImage& photo, int canvas)
{
    if (photo.isNull())
        return {};
    const StampGeometry g = stampGeometry(photo.size(), canvas);
    const QImage scaled = photo.scaled(g.scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return compose(scaled, g, canvas);
}

QImage makeStampFromFile(const QString& photoPath, int canvas, QString* error)
{
    // Only ever decoded at stamp size: the size comes from the header.
    ImageFile image(photoPath);
    const QSize size = image.isOpen() ? image.reader().size() : QSize();
    if (!size.isValid() || size.isEmpty()) {
        if (error)
            *error = image.error();
        return {};
    }
    const StampGeometry g = stampGeometry(size, canvas);
    const QImage scaled = readScaled(image, g.scaledSize, error);
    if (scaled.isNull())
        return {};
    return compose(scaled, g, canvas);
}

QByteArray encodeBmp24(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const int w = image.width();
    const int h = image.height();
    // BMP rows are padded to a multiple of four bytes: 85 pixels take 255 bytes, stored as 256,
    // while 128 pixels fill exactly 384.
    const int rowBytes = (w * 3 + 3) & ~3;
    const quint32 pixelBytes = quint32(rowBytes) * quint32(h);
    const quint32 headerBytes = 14 + 40;
    // The zero fill also supplies the row padding and every header field that is not written
    // below.
    QByteArray out(int(headerBytes + pixelBytes), '\0');
    uchar* p = reinterpret_cast<uchar*>(out.data());
    // BITMAPFILEHEADER
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(headerBytes + pixelBytes, p + 2);
    qToLittleEndian<quint32>(headerBytes, p + 10);
    // BITMAPINFOHEADER
    uchar* ih = p + 14;
    qToLittleEndian<quint32>(40, ih);
    qToLittleEndian<qint32>(w, ih + 4);
    // A positive height declares the rows as bottom-up, so the loop below must start with the
    // image's last line.
    qToLittleEndian<qint32>(h, ih + 8);
    qToLittleEndian<quint16>(1, ih + 12);
    qToLittleEndian<quint16>(24, ih + 14);
    qToLittleEndian<quint32>(0, ih + 16); // BI_RGB
    qToLittleEndian<quint32>(pixelBytes, ih + 20);
    qToLittleEndian<qint32>(3780, ih + 24); // 96 dpi
    qToLittleEndian<qint32>(3780, ih + 28);
    // Rows bottom-up, BGR.
    uchar* pixels = p + headerBytes;
    for (int y = 0; y < h; ++y) {
        const uchar* src = image.constScanLine(h - 1 - y);
        uchar* dst = pixels + qsizetype(y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    return out;
}

files::WriteResult writeStamp(const QImage& stamp, const QString& stampPath)
{
    if (stamp.isNull()) {
        files::WriteResult r;
        r.error = QStringLiteral("サムネイル画像がありません：%1").arg(stampPath);
        return r;
    }
    return files::writeAtomic(stampPath, encodeBmp24(stamp));
}

files::WriteResult writeStampFile(const QString& photoPath, const QString& stampPath, int canvas)
{
    QString error;
    const QImage stamp = makeStampFromFile(photoPath, canvas, &error);
    if (stamp.isNull()) {
        files::WriteResult r;
        r.error = error;
        return r;
    }
    return writeStamp(stamp, stampPath);
}

std::function<bool(const QString& photoPath, const QString& stampPath)> stampWriter()
{
    // Always uses the default canvas, and reduces the result to its success flag, so the error
    // text does not reach the caller.
    return [](const QString& photoPath, const QString& stampPath) { return writeStampFile(photoPath, stampPath).ok; };
}

} // namespace zv::imaging
