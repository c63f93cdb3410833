#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace zv::imaging {

// Raises Qt's image allocation limit so that large photos (stitched panoramas,
// 100-megapixel cameras) can be decoded. Called by every loader here; cheap.
void raiseAllocationLimit();

// Decodes the first page of an image file at full size, without applying an
// Exif orientation. Returns a null image and sets `error` when it fails.
QImage loadImage(const QString& path, QString* error = nullptr);

// Decodes the first page scaled to exactly `size` (aspect ratio as given).
// JPEGs are scaled while decoding, so a large photo is never decoded at full
// size. Returns a null image and sets `error` when it fails.
QImage loadImageScaled(const QString& path, const QSize& size, QString* error = nullptr);

// Number of full-size decodes loadImage() made in this process (a viewer
// shows that a zoom decoded the photo once, not at every step).
int fullDecodeCount();

// Pixel size of the first page as the reader reports it without decoding;
// invalid when the file cannot be read.
QSize imageSize(const QString& path);

} // namespace zv::imaging
