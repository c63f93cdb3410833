#include "imaging/ImageLoader.h"

#include <QImageReader>

#include <atomic>

namespace zv::imaging {

namespace {

// Megabytes; enough for about 500 megapixels at 4 bytes per pixel.
constexpr int kAllocationLimitMb = 2048;

std::atomic<int> g_fullDecodes{0};

QString readError(const QString& path, const QImageReader& reader)
{
    return QStringLiteral("画像ファイルを読み込めません：%1（%2）").arg(path, reader.errorString());
}

} // namespace

void raiseAllocationLimit()
{
    if (QImageReader::allocationLimit() < kAllocationLimitMb)
        QImageReader::setAllocationLimit(kAllocationLimitMb);
}

QImage loadImage(const QString& path, QString* error)
{
    raiseAllocationLimit();
    ++g_fullDecodes;
    QImageReader reader(path);
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = readError(path, reader);
    return image;
}

QImage loadImageScaled(const QString& path, const QSize& size, QString* error)
{
    raiseAllocationLimit();
    QImageReader reader(path);
    reader.setAutoTransform(false);
    reader.setScaledSize(size);
    reader.setQuality(100); // smooth scaling after the reduced decode
    QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = readError(path, reader);
        return image;
    }
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

int fullDecodeCount()
{
    return g_fullDecodes.load();
}

QSize imageSize(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.size();
}

} // namespace zv::imaging
