#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

// Photo and drawing files made by code for the tests: no binary is committed.
namespace zvtest::photos {

// A picture with four coloured quadrants (red, green, blue, yellow from the
// top left, clockwise) so that scaling and placement can be checked.
QImage quadrants(int width, int height);

// Black lines on white: a frame, a diagonal and a cross (Format_Mono).
QImage drawing(int width, int height);

// Exif texts to put into a JPEG; empty texts are left out.
struct ExifDates {
    QString dateTimeOriginal; // Exif.Photo.DateTimeOriginal, "YYYY:MM:DD hh:mm:ss"
    QString dateTime;         // Exif.Image.DateTime
};

// A 24-bit (3-component) JPEG of the quadrant picture with the given Exif dates.
bool makeJpeg(const QString& path, int width, int height, const ExifDates& dates = {});

// A JPEG with arbitrary Exif ASCII tags ("Exif.Image.Make", ...).
bool makeJpegWithExif(const QString& path, int width, int height,
                      const QList<QPair<QString, QString>>& tags);

// JPEGs written through libjpeg with 1 (grey) or 4 (CMYK, Adobe marker) components.
bool makeGrayJpeg(const QString& path, int width, int height);
bool makeCmykJpeg(const QString& path, int width, int height);

// A decompression bomb: a tiny progressive JPEG (a few hundred bytes) whose
// frame header claims `claimedWidth` × `claimedHeight` pixels. Decoding it
// would take gigabytes for nothing.
QByteArray decompressionBomb(int claimedWidth = 60000, int claimedHeight = 60000);
bool makeDecompressionBomb(const QString& path, int claimedWidth = 60000, int claimedHeight = 60000);

// PNG of the quadrant picture: colour type RGBA (alpha) or RGB.
bool makePng(const QString& path, int width, int height, bool alpha);

// BMP of the quadrant picture: 24-bit, or indexed (Qt writes its five
// colours as a 4-bit palette).
bool makeBmp(const QString& path, int width, int height, bool indexed = false);

// A GIF (Qt has no GIF writer): two colours, black with a white diagonal.
bool makeGif(const QString& path, int width, int height);

// A TIFF written by libtiff: `samples` channels of 8 bits (1 or 3), `pages`
// directories, uncompressed.
bool makeTiff(const QString& path, int width, int height, int samples = 3, int pages = 1);

// A 1-bit TIFF of the image (black where the pixel is darker than grey),
// with the given libtiff compression (1 = none, 4 = CCITT Group 4, ...).
bool makeBilevelTiff(const QString& path, const QImage& image, int compression = 1);

// Sets the file's modification time.
bool setModified(const QString& path, const QDateTime& time);

} // namespace zvtest::photos
