#pragma once

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

namespace zv::imaging {

// The largest image the program decodes, in pixels: the setting
// "ImageMaxMegapixels" of the settings store in megapixels, 200 when it is not
// set (a stitched panorama or a 100-megapixel camera stays well below). A
// larger image is refused from its header, before anything is decoded: a
// small crafted file can claim 60,000 × 60,000 pixels.
qint64 maxImagePixels();
// Replaces the setting for this process (0 goes back to the setting).
void setMaxImagePixels(qint64 pixels);
// The refusal of an image of `size` read from the header of `path`, naming
// the file; empty when the image is within the limit.
QString oversizeRefusal(const QString& path, const QSize& size);

// Sets Qt's image allocation limit to what the largest accepted image needs
// at 4 bytes a pixel. Called by every loader here; cheap.
void applyAllocationLimit();

// An image reader over a file opened without following a symbolic link (see
// files::openForReading); the reader applies no Exif orientation.
class ImageFile {
public:
    explicit ImageFile(const QString& path);
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    // False when the file could not be opened; error() says why.
    bool isOpen() const { return m_file.isOpen(); }
    QImageReader& reader() { return m_reader; }
    const QString& path() const { return m_path; }
    // Why the file cannot be opened or read ("画像ファイルを読み込めません：...").
    QString error() const;

private:
    QString m_path;
    QFile m_file;          // destroyed after the reader that reads it
    QImageReader m_reader;
    QString m_openError;
};

// Decodes the first page of an image file at full size, without applying an
// Exif orientation. Returns a null image and sets `error` when it fails,
// also for an image over the limit.
QImage loadImage(const QString& path, QString* error = nullptr);

// Decodes the first page scaled to exactly `size` (aspect ratio as given).
// JPEGs are scaled while decoding, so a large photo is never decoded at full
// size. Returns a null image and sets `error` when it fails, also for an
// image over the limit.
QImage loadImageScaled(const QString& path, const QSize& size, QString* error = nullptr);

// The same for an image already opened (its header may have been read).
QImage readScaled(ImageFile& image, const QSize& size, QString* error = nullptr);

// Number of full-size decodes loadImage() made in this process (a viewer
// shows that a zoom decoded the photo once, not at every step).
int fullDecodeCount();

// Pixel size of the first page as the reader reports it without decoding;
// invalid when the file cannot be read.
QSize imageSize(const QString& path);

} // namespace zv::imaging
