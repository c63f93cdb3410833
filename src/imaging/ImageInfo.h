#pragma once

#include "imaging/ImageFormat.h"

#include <QString>

namespace zv::imaging {

// What the header of an image file says about its first page. Bits per pixel
// are the stored ones: a 24-bit JPEG reads 24 here although Qt decodes it to a
// 32-bit image.
struct ImageInfo {
    bool ok = false;
    QString error;                 // Japanese description when !ok
    ImageFileFormat format = ImageFileFormat::Unknown;
    int bitsPerPixel = 0;          // JPEG: components x precision; PNG: channels x depth;
                                   // TIFF: samples x bits; BMP: biBitCount; GIF: 8
    int pageCount = 0;             // TIFF directories, GIF frames; 1 for the others
    int width = 0;                 // of the first page, in pixels
    int height = 0;
    int tiffCompression = 0;       // TIFF only: libtiff's COMPRESSION_* code (4 = CCITT Group 4)
};

// Reads the header of the file (never decodes the pixels of a JPEG, PNG, TIFF
// or BMP). Formats without a header reader of their own go through Qt's readers.
ImageInfo readImageInfo(const QString& path);

// TIFF compression code of CCITT Group 4 (libtiff's COMPRESSION_CCITTFAX4).
inline constexpr int kTiffCompressionG4 = 4;

} // namespace zv::imaging
