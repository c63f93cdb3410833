/*
 * Recognises image formats from a file's first bytes or its name, and maps them to extensions and
 * MIME types. formatFromContent() compares signatures; detectFormat() and contentFormat() both
 * read up to 256 bytes for it, but only the former falls back to the extension. Nothing is
 * decoded, so a match does not show that the image is complete.
 */
#include "imaging/ImageFormat.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zv::imaging {

ImageFileFormat formatFromContent(const QByteArray& head)
{
    // The length is passed along because the TIFF signatures contain a zero byte, where a C string
    // would end. A head shorter than the signature never matches.
    const auto starts = [&](const char* sig, int len) {
        return head.size() >= len && std::equal(sig, sig + len, head.constData());
    };
    if (starts("\xFF\xD8\xFF", 3))
        return ImageFileFormat::Jpeg;
    if (starts("\x89PNG\r\n\x1A\n", 8))
        return ImageFileFormat::Png;
    // II is little-endian and MM big-endian; "*" marks classic TIFF, "+" BigTIFF.
    if (starts("II*\0", 4) || starts("MM\0*", 4) || starts("II+\0", 4) || starts("MM\0+", 4))
        return ImageFileFormat::Tiff;
    // Two letters are a weak signature; the length test keeps very short files, such as a text
    // "BMX", from matching.
    if (starts("BM", 2) && head.size() >= 18)
        return ImageFileFormat::Bmp;
    if (starts("GIF87a", 6) || starts("GIF89a", 6))
        return ImageFileFormat::Gif;
    // RIFF also holds other media such as WAV; the type stands in bytes 8 to 11, after the
    // four-byte size.
    if (starts("RIFF", 4) && head.size() >= 12 && head.mid(8, 4) == "WEBP")
        return ImageFileFormat::WebP;
    // The marker may follow up to 15 other bytes; indexOf() gives -1 when it is absent.
    if (head.indexOf("%PDF-") >= 0 && head.indexOf("%PDF-") < 16)
        return ImageFileFormat::Pdf;
    // SVG: an XML or <svg> text; skip a UTF-8 byte order mark and white space.
    QByteArray text = head;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    text = text.trimmed();
    // After an XML declaration the svg element must begin within head: with the 256 bytes read
    // here, a longer preamble gives Unknown.
    if (text.startsWith("<svg") || (text.startsWith("<?xml") && head.contains("<svg")))
        return ImageFileFormat::Svg;
    return ImageFileFormat::Unknown;
}

QString upperExtension(const QString& fileName)
{
    // The folder part is cut off first, so "a.b/photo" has no extension rather than "B/PHOTO".
    const QString name = fileName.mid(qMax(fileName.lastIndexOf(QLatin1Char('/')),
                                           fileName.lastIndexOf(QLatin1Char('\\'))) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    return name.mid(dot + 1).toUpper();
}

ImageFileFormat formatFromExtension(const QString& fileName)
{
    const QString ext = upperExtension(fileName);
    if (ext == QLatin1String("JPG") || ext == QLatin1String("JPEG") || ext == QLatin1String("JPE")
        || ext == QLatin1String("JFIF"))
        return ImageFileFormat::Jpeg;
    if (ext == QLatin1String("PNG"))
        return ImageFileFormat::Png;
    if (ext == QLatin1String("TIF") || ext == QLatin1String("TIFF"))
        return ImageFileFormat::Tiff;
    if (ext == QLatin1String("BMP") || ext == QLatin1String("DIB"))
        return ImageFileFormat::Bmp;
    if (ext == QLatin1String("GIF"))
        return ImageFileFormat::Gif;
    if (ext == QLatin1String("WEBP"))
        return ImageFileFormat::WebP;
    if (ext == QLatin1String("PDF"))
        return ImageFileFormat::Pdf;
    if (ext == QLatin1String("SVG"))
        return ImageFileFormat::Svg;
    return ImageFileFormat::Unknown;
}

ImageFileFormat detectFormat(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened is judged by its name, like one with unknown content.
    if (f.open(QIODevice::ReadOnly)) {
        const ImageFileFormat byContent = formatFromContent(f.read(256));
        if (byContent != ImageFileFormat::Unknown)
            return byContent;
    }
    return formatFromExtension(path);
}

ImageFileFormat contentFormat(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ImageFileFormat::Unknown;
    return formatFromContent(f.read(256));
}

QString extensionForContent(const QString& fileName, ImageFileFormat content)
{
    const QString own = upperExtension(fileName);
    // An extension that already fits is kept: JPEG content in "a.jpeg" gives JPEG, not JPG, while
    // PNG content in "a.jpg" gives PNG.
    if (content == ImageFileFormat::Unknown || formatFromExtension(fileName) == content)
        return own;
    switch (content) {
    case ImageFileFormat::Jpeg: return QStringLiteral("JPG");
    case ImageFileFormat::Tiff: return QStringLiteral("TIF");
    case ImageFileFormat::Png: return QStringLiteral("PNG");
    case ImageFileFormat::Bmp: return QStringLiteral("BMP");
    case ImageFileFormat::Gif: return QStringLiteral("GIF");
    case ImageFileFormat::WebP: return QStringLiteral("WEBP");
    case ImageFileFormat::Pdf: return QStringLiteral("PDF");
    case ImageFileFormat::Svg: return QStringLiteral("SVG");
    case ImageFileFormat::Unknown: break;
    }
    return own;
}

QString mimeTypeOf(ImageFileFormat format)
{
    switch (format) {
    case ImageFileFormat::Jpeg: return QStringLiteral("image/jpeg");
    case ImageFileFormat::Png: return QStringLiteral("image/png");
    case ImageFileFormat::Tiff: return QStringLiteral("image/tiff");
    case ImageFileFormat::Bmp: return QStringLiteral("image/bmp");
    case ImageFileFormat::Gif: return QStringLiteral("image/gif");
    case ImageFileFormat::WebP: return QStringLiteral("image/webp");
    case ImageFileFormat::Pdf: return QStringLiteral("application/pdf");
    case ImageFileFormat::Svg: return QStringLiteral("image/svg+xml");
    case ImageFileFormat::Unknown: break;
    }
    return {};
}

QString draftMimeType(const QString& fileName)
{
    const QString ext = upperExtension(fileName);
    // Only the two extensions planDraftCopy() gives to JPEG and TIFF targets are known; a name
    // ending in ".jpeg" or ".tiff" gives an empty string.
    if (ext == QLatin1String("JPG"))
        return QStringLiteral("image/jpeg");
    if (ext == QLatin1String("TIF"))
        return QStringLiteral("image/tiff");
    return {};
}

} // namespace zv::imaging
