/*
 * Opens image files for Qt's reader and decodes them at full or reduced size under one pixel
 * limit. An ImageFile pairs the open file with its reader; the loading functions check the size
 * from the header through admissible before they call read(). The limit comes from a process-wide
 * override or, without one, from the setting, and it also drives Qt's own allocation limit.
 */
#include "imaging/ImageLoader.h"

#include "platform/FileOpen.h"
#include "platform/SettingsStore.h"

#include <atomic>
#include <limits>

namespace zv::imaging {

namespace {

constexpr qint64 kDefaultMaxMegapixels = 200;
constexpr qint64 kMegapixel = 1000 * 1000;

std::atomic<int> g_fullDecodes{0};
// 0 means that no override is set and the setting applies.
std::atomic<qint64> g_maxPixels{0};

qint64 settingMaxPixels()
{
    // Evaluated once per process, so a later change of the setting has no effect until a restart.
    // Text that is no number, or not above 0, gives the default.
    static const qint64 pixels = [] {
        bool ok = false;
        const qint64 megapixels =
            SettingsStore::get(QStringLiteral("ImageMaxMegapixels")).trimmed().toLongLong(&ok);
        return (ok && megapixels > 0 ? megapixels : kDefaultMaxMegapixels) * kMegapixel;
    }();
    return pixels;
}

QString readError(const QString& path, const QString& reason)
{
    return QStringLiteral("画像ファイルを読み込めません：%1（%2）").arg(path, reason);
}

// The size from the header; false with `error` set when the image may not be decoded.
bool admissible(ImageFile& image, QString* error)
{
    if (!image.isOpen()) {
        if (error)
            *error = image.error();
        return false;
    }
    const QString refusal = oversizeRefusal(image.path(), image.reader().size());
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    return true;
}

} // namespace

qint64 maxImagePixels()
{
    const qint64 set = g_maxPixels.load();
    return set > 0 ? set : settingMaxPixels();
}

void setMaxImagePixels(qint64 pixels)
{
    g_maxPixels.store(pixels > 0 ? pixels : 0);
}

QString oversizeRefusal(const QString& path, const QSize& size)
{
    // Widened to 64 bits because 60,000 × 60,000 is 3.6 billion, beyond an int. An invalid size,
    // meaning the reader could not tell it, is not refused.
    if (!size.isValid() || qint64(size.width()) * size.height() <= maxImagePixels())
        return QString();
    return QStringLiteral("画像が大きすぎるため読み込めません：%1（%2 × %3 画素、上限 %4 メガピクセル）")
        .arg(path)
        .arg(size.width())
        .arg(size.height())
        .arg(double(maxImagePixels()) / kMegapixel);
}

void applyAllocationLimit()
{
    // Rounds up to whole mebibytes so the largest accepted image still fits: 200 million pixels
    // take 800,000,000 bytes, or 762.9 MiB, which becomes 763.
    const qint64 megabytes = (maxImagePixels() * 4 + (1 << 20) - 1) >> 20;
    const int limit = int(qMin<qint64>(megabytes, std::numeric_limits<int>::max()));
    if (QImageReader::allocationLimit() != limit)
        QImageReader::setAllocationLimit(limit);
}

ImageFile::ImageFile(const QString& path) : m_path(path)
{
    applyAllocationLimit();
    // Without an open file the reader gets no device, and error() then reports m_openError before
    // anything the reader says.
    if (files::openForReading(m_file, path, &m_openError))
        m_reader.setDevice(&m_file);
    m_reader.setAutoTransform(false);
}

QString ImageFile::error() const
{
    if (!m_openError.isEmpty())
        return m_openError;
    return readError(m_path, m_reader.errorString());
}

QImage loadImage(const QString& path, QString* error)
{
    ImageFile image(path);
    if (!admissible(image, error))
        return QImage();
    // Counted before the decode, so a failed one is included; refused images are not.
    ++g_fullDecodes;
    QImage decoded = image.reader().read();
    if (decoded.isNull() && error)
        *error = image.error();
    return decoded;
}

QImage loadImageScaled(const QString& path, const QSize& size, QString* error)
{
    ImageFile image(path);
    return readScaled(image, size, error);
}

QImage readScaled(ImageFile& image, const QSize& size, QString* error)
{
    if (!admissible(image, error))
        return QImage();
    QImageReader& reader = image.reader();
    // Has to be set before read(), since it lets the decoder produce the reduced image directly.
    reader.setScaledSize(size);
    reader.setQuality(100); // smooth scaling after the reduced decode
    QImage decoded = reader.read();
    if (decoded.isNull()) {
        if (error)
            *error = image.error();
        return decoded;
    }
    // Makes the promised size hold even if the reader delivered another one.
    if (decoded.size() != size)
        decoded = decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return decoded;
}

int fullDecodeCount()
{
    return g_fullDecodes.load();
}

QSize imageSize(const QString& path)
{
    ImageFile image(path);
    return image.isOpen() ? image.reader().size() : QSize();
}

} // namespace zv::imaging
