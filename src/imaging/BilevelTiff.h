#pragma once

#include "platform/Files.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace zv::imaging {

// Reduces an image to black and white: transparent parts count as white,
// pixels darker than middle grey become black. The result is Format_Mono
// with the colour table {white, black} (bit 1 = black).
QImage toBilevel(const QImage& image);

// Encodes the image as a single-page 1-bit TIFF compressed with CCITT Group 4
// (photometric min-is-white). Returns an empty array on failure.
QByteArray encodeG4Tiff(const QImage& image);

// Writes the image as a Group 4 TIFF file, atomically.
files::WriteResult writeG4Tiff(const QImage& image, const QString& path);

} // namespace zv::imaging
