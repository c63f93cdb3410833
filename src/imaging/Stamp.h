#pragma once

#include "platform/Files.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>

namespace zv::imaging {

// Canvas of the stamp written on import, and of the stamp rebuilt after a
// photo was edited.
inline constexpr int kStampCanvas = 128;
inline constexpr int kEditedStampCanvas = 85;

// Where a photo lands on a square stamp canvas: its longer side fills the
// canvas, the shorter side and both offsets are rounded to the nearest
// integer with halves going to the even neighbour.
struct StampGeometry {
    QSize scaledSize;
    QPoint offset;
};

// Nearest integer; x.5 goes to the even neighbour (21.5 -> 22, 22.5 -> 22).
int roundHalfEven(double value);

StampGeometry stampGeometry(const QSize& photoSize, int canvas = kStampCanvas);

// The stamp of an image held in memory: a white canvas × canvas RGB888 image
// with the photo scaled onto it.
QImage makeStamp(const QImage& photo, int canvas = kStampCanvas);

// The stamp of an image file; the file is decoded at stamp size only (never
// at full size). Returns a null image and sets `error` when the file cannot
// be read, its header gives no size, or the image is over the size limit.
QImage makeStampFromFile(const QString& photoPath, int canvas = kStampCanvas,
                         QString* error = nullptr);

// A 24-bit bottom-up BMP with a 54-byte header (128 × 128 gives 49,206 bytes).
QByteArray encodeBmp24(const QImage& image);

// Writes a stamp image as a 24-bit BMP, atomically.
files::WriteResult writeStamp(const QImage& stamp, const QString& stampPath);

// Makes the stamp of the photo file and writes it to `stampPath`.
files::WriteResult writeStampFile(const QString& photoPath, const QString& stampPath,
                                  int canvas = kStampCanvas);

// writeStampFile with the standard canvas, as the function an album open
// uses to make the stamps it finds missing.
std::function<bool(const QString& photoPath, const QString& stampPath)> stampWriter();

} // namespace zv::imaging
