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

// The format the content of the file shows (its first bytes), never its
// extension; Unknown when the bytes match no known signature or the file
// cannot be read. Copies into albums and delivery images decide by this, so
// that a file is never kept under a name that claims another format.
ImageFileFormat contentFormat(const QString& path);

// The upper-case extension (without the dot) a copy of `fileName` gets when
// its content is `content`: the file's own extension when the content agrees
// with it or is of a format not told apart here, else the usual extension of
// the content ("JPG", "TIF", "PNG", "BMP", "GIF", "WEBP").
QString extensionForContent(const QString& fileName, ImageFileFormat content);

// "image/jpeg", "image/tiff", "application/pdf", ...; empty for Unknown.
QString mimeTypeOf(ImageFileFormat format);

// The upper-case extension after the last "." of the name (without the dot);
// empty when the name has none. A dot inside a folder name does not count.
QString upperExtension(const QString& fileName);

// MIME type written for a reference drawing file in PHOTO.XML: "image/jpeg"
// for the extension JPG, "image/tiff" for TIF, empty otherwise.
QString draftMimeType(const QString& fileName);

} // namespace zv::imaging
