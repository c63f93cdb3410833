#pragma once

#include <QByteArray>
#include <QString>

namespace zv::imaging {

// File formats the program tells apart. Detection looks at the content first
// and falls back to the extension only when the content says nothing.
enum class ImageFileFormat {
    Unknown,
    Jpeg,
    Png,
    Tiff,
    Bmp,
    Gif,
    WebP,
    Pdf,
    Svg,
};

// Detects the format of the first bytes of a file (64 bytes are plenty).
// Returns Unknown when the bytes match none of the known signatures.
ImageFileFormat formatFromContent(const QByteArray& head);

// Format named by the extension of a file name ("x.jpeg", "D0000001.TIF");
// the case of the extension does not matter.
ImageFileFormat formatFromExtension(const QString& fileName);

// Content first, then the extension.
ImageFileFormat detectFormat(const QString& path);

// "image/jpeg", "image/tiff", "application/pdf", ...; empty for Unknown.
QString mimeTypeOf(ImageFileFormat format);

// The upper-case extension after the last "." of the name (without the dot);
// empty when the name has none. A dot inside a folder name does not count.
QString upperExtension(const QString& fileName);

// MIME type written for a reference drawing file in PHOTO.XML: "image/jpeg"
// for the extension JPG, "image/tiff" for TIF, empty otherwise.
QString draftMimeType(const QString& fileName);

} // namespace zv::imaging
