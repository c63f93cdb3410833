/*
 * Turns the leading bytes of an image file into its size, stored bit depth and page count without
 * a full decode where the format allows it. readImageInfo opens the file, chooses a reader from
 * the content and hands it an ImageInfo to fill; a reader returning false becomes a header error.
 * The JPEG, PNG, BMP and GIF readers consume the already open file from its start, while the TIFF
 * and Qt readers open the path again themselves. Whatever reader succeeded, its size then goes
 * through the pixel limit of the image loader.
 */
#include "imaging/ImageInfo.h"

#include "imaging/ImageLoader.h"
#include "platform/FileOpen.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <tiffio.h>
#include <unistd.h>

namespace zv::imaging {

namespace {

// The first byte is widened before the shift, because a byte of 0x80 or more shifted by 24 as a
// plain int would run into the sign bit. Big-endian 01 2C reads as 300.
quint32 be16(const uchar* p) { return (quint32(p[0]) << 8) | p[1]; }
quint32 be32(const uchar* p) { return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]; }
quint32 le16(const uchar* p) { return quint32(p[0]) | (quint32(p[1]) << 8); }
quint32 le32(const uchar* p) { return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24); }

QString headerError(const QString& path)
{
    return QStringLiteral("画像ファイルのヘッダを読み取れません：%1").arg(path);
}

// Walks the JPEG markers up to the first start-of-frame segment.
bool readJpegHeader(QFile& f, ImageInfo& info)
{
    uchar buf[8];
    if (f.read(reinterpret_cast<char*>(buf), 2) != 2 || buf[0] != 0xFF || buf[1] != 0xD8)
        return false;
    // Each turn starts just behind the previous segment. The loop ends at the first frame header,
    // or with false at the end of the data.
    for (;;) {
        // Find the next marker, skipping fill bytes.
        char c = 0;
        do {
            if (!f.getChar(&c))
                return false;
        } while (uchar(c) != 0xFF);
        // A marker may be preceded by several 0xFF bytes, so the first byte that differs is the
        // marker code.
        do {
            if (!f.getChar(&c))
                return false;
        } while (uchar(c) == 0xFF);
        const uchar marker = uchar(c);
        // Reading a length after one of these would swallow two bytes of the next marker and lose
        // the alignment.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a length
        if (marker == 0xD9 || marker == 0xDA)
            return false; // end of image or scan data before any frame header
        if (f.read(reinterpret_cast<char*>(buf), 2) != 2)
            return false;
        const quint32 length = be16(buf);
        // The length counts its own two bytes. A smaller value would make the unsigned length - 2
        // in the seek below wrap to about four billion.
        if (length < 2)
            return false;
        // C4, C8 and CC lie inside the range of the frame markers but do not start a frame: they
        // are Huffman tables, a reserved code and arithmetic coding conditions.
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF
            && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // Two length bytes plus the six read here make the minimum of 8: precision, height,
            // width and component count.
            if (length < 8 || f.read(reinterpret_cast<char*>(buf), 6) != 6)
                return false;
            const int precision = buf[0];
            // The frame header stores the height before the width.
            info.height = int(be16(buf + 1));
            info.width = int(be16(buf + 3));
            const int components = buf[5];
            // Three components of 8 bits give 24, a grey photo with one component gives 8.
            info.bitsPerPixel = precision * components;
            info.pageCount = 1;
            return components > 0;
        }
        // The two length bytes are already consumed, so a length of 16 skips 14 more bytes.
        if (!f.seek(f.pos() + length - 2))
            return false;
    }
}

bool readPngHeader(QFile& f, ImageInfo& info)
{
    // 8 bytes of signature, 8 of chunk length and type, and 13 of IHDR data make the 29 bytes
    // required below. The type therefore sits at offset 12 and the data at 16.
    const QByteArray head = f.read(8 + 8 + 13);
    if (head.size() < 29 || head.mid(12, 4) != "IHDR")
        return false;
    const auto* p = reinterpret_cast<const uchar*>(head.constData()) + 16;
    info.width = int(be32(p));
    info.height = int(be32(p + 4));
    const int depth = p[8];
    const int colourType = p[9];
    int channels = 0;
    switch (colourType) {
    case 0: channels = 1; break; // grey
    case 2: channels = 3; break; // RGB
    case 3: channels = 1; break; // palette
    case 4: channels = 2; break; // grey + alpha
    case 6: channels = 4; break; // RGBA
    default: return false;
    }
    // A palette image counts the bits of its index, not of the colours behind it: depth 8 gives 8.
    // RGBA at depth 16 gives 64.
    info.bitsPerPixel = channels * depth;
    info.pageCount = 1;
    return true;
}

bool readBmpHeader(QFile& f, ImageInfo& info)
{
    // Asks for the file header and a 40-byte info header, but a shorter result is accepted as long
    // as the fields used below are present.
    const QByteArray head = f.read(14 + 40);
    if (head.size() < 14 + 12 || !head.startsWith("BM"))
        return false;
    const auto* p = reinterpret_cast<const uchar*>(head.constData()) + 14;
    const quint32 headerSize = le32(p);
    // The core header has 16-bit dimensions, so its depth field lies at offset 10 instead of 14.
    if (headerSize == 12) { // OS/2 core header
        info.width = int(le16(p + 4));
        info.height = int(le16(p + 6));
        info.bitsPerPixel = int(le16(p + 10));
    } else {
        if (head.size() < 14 + 16)
            return false;
        info.width = int(qint32(le32(p + 4)));
        // A negative height marks rows stored from the top down; only its magnitude is the image
        // height.
        info.height = qAbs(int(qint32(le32(p + 8))));
        info.bitsPerPixel = int(le16(p + 14));
    }
    info.pageCount = 1;
    // A depth of 0 leaves the stored bits unknown and is reported as an unreadable header.
    return info.bitsPerPixel > 0;
}

bool readGifHeader(const QString& path, QFile& f, ImageInfo& info)
{
    const QByteArray head = f.read(10);
    if (head.size() < 10)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    info.width = int(le16(p + 6));
    info.height = int(le16(p + 8));
    info.bitsPerPixel = 8;
    // Counting the frames needs Qt's reader, which opens the path a second time. If that fails or
    // gives no count, the page count falls back to 1 and the size from the header still stands.
    ImageFile image(path);
    info.pageCount = qMax(1, image.isOpen() ? image.reader().imageCount() : 0);
    return true;
}

void silenceTiff(const char*, const char*, va_list) {}

bool readTiffHeader(const QString& path, ImageInfo& info)
{
    const int fd = files::openForReading(path);
    if (fd < 0)
        return false;
    // libtiff keeps these handlers for the whole process, so the previous ones are saved and put
    // back on the way out, also when the open failed.
    const TIFFErrorHandler oldError = TIFFSetErrorHandler(silenceTiff);
    const TIFFErrorHandler oldWarning = TIFFSetWarningHandler(silenceTiff);
    TIFF* tif = TIFFFdOpen(fd, QFile::encodeName(path).constData(), "r");
    bool ok = false;
    if (!tif)
        ::close(fd); // else TIFFClose closes it
    if (tif) {
        uint16_t samples = 1, bits = 1, compression = COMPRESSION_NONE;
        uint32_t width = 0, height = 0;
        // The defaulted getters supply the TIFF defaults for absent tags, such as one sample of
        // one bit. Width and length have no default: they stay 0 when absent, and the file is then
        // rejected.
        TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
        info.bitsPerPixel = int(samples) * int(bits);
        info.tiffCompression = compression;
        info.width = int(width);
        info.height = int(height);
        info.pageCount = int(TIFFNumberOfDirectories(tif));
        TIFFClose(tif);
        ok = width > 0 && height > 0;
    }
    TIFFSetErrorHandler(oldError);
    TIFFSetWarningHandler(oldWarning);
    return ok;
}

// Formats without a header reader of their own: ask Qt, decoding only when the
// reader cannot tell the pixel format beforehand.
bool readWithQt(const QString& path, ImageInfo& info)
{
    ImageFile file(path);
    QImageReader& reader = file.reader();
    if (!file.isOpen() || !reader.canRead())
        return false;
    const QSize size = reader.size();
    QImage::Format format = reader.imageFormat();
    QImage image;
    // This has to come before any read(). An unknown size passes the check, and the decode below
    // is then held back only by Qt's allocation limit.
    if (!oversizeRefusal(path, size).isEmpty()) {
        // Not decoded: readImageInfo refuses it by its size.
        info.width = size.width();
        info.height = size.height();
        info.pageCount = 1;
        return true;
    }
    if (format == QImage::Format_Invalid || !size.isValid()) {
        image = reader.read();
        if (image.isNull())
            return false;
        format = image.format();
    }
    info.width = size.isValid() ? size.width() : image.width();
    info.height = size.isValid() ? size.height() : image.height();
    info.pageCount = qMax(1, reader.imageCount());
    // Padding does not count as stored bits: RGB32 takes 32 bits in memory but reports 24, and
    // RGBX64 reports 48. Formats not listed, such as ARGB32, report 32.
    switch (format) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: info.bitsPerPixel = 1; break;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8: info.bitsPerPixel = 8; break;
    case QImage::Format_Grayscale16: info.bitsPerPixel = 16; break;
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGBX8888: info.bitsPerPixel = 24; break;
    case QImage::Format_RGB16:
    case QImage::Format_RGB555:
    case QImage::Format_RGB444: info.bitsPerPixel = 16; break;
    case QImage::Format_RGBX64: info.bitsPerPixel = 48; break;
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied: info.bitsPerPixel = 64; break;
    default: info.bitsPerPixel = 32; break;
    }
    return true;
}

} // namespace

ImageInfo readImageInfo(const QString& path)
{
    ImageInfo info;
    QFile f;
    QString openError;
    if (!files::openForReading(f, path, &openError)) {
        info.error = openError;
        return info;
    }
    // peek leaves the position at 0, where the readers below expect to start.
    info.format = formatFromContent(f.peek(256));
    bool ok = false;
    switch (info.format) {
    case ImageFileFormat::Jpeg: ok = readJpegHeader(f, info); break;
    case ImageFileFormat::Png: ok = readPngHeader(f, info); break;
    case ImageFileFormat::Bmp: ok = readBmpHeader(f, info); break;
    case ImageFileFormat::Gif: ok = readGifHeader(path, f, info); break;
    case ImageFileFormat::Tiff:
        f.close();
        ok = readTiffHeader(path, info);
        break;
    default:
        f.close();
        ok = readWithQt(path, info);
        // Qt could read a file whose signature is unknown here, so the extension is the remaining
        // hint for its format.
        if (ok && info.format == ImageFileFormat::Unknown)
            info.format = formatFromExtension(path);
        break;
    }
    info.ok = ok;
    if (!ok) {
        info.error = headerError(path);
        return info;
    }
    // This also catches the oversized images that readWithQt passed on undecoded. The dimensions
    // stay filled in although ok becomes false.
    const QString refusal = oversizeRefusal(path, QSize(info.width, info.height));
    if (!refusal.isEmpty()) {
        info.ok = false;
        info.error = refusal;
    }
    return info;
}

} // namespace zv::imaging
