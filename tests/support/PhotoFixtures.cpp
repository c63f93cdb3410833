/*
 * Makes small image files in several formats from pictures drawn in memory. Most writers take
 * their pixels from quadrants(), whose four colours show where each part of the picture ended up.
 * Qt writes the ordinary JPEG, PNG and BMP files, while libjpeg, libtiff and hand-laid bytes cover
 * grey and CMYK JPEG, TIFF, GIF and a header with false dimensions. The file makers report success
 * as a bool, and a failure partway can leave an incomplete file at the path.
 */
#include "support/PhotoFixtures.h"

#include "imaging/Metadata.h"

#include <QFile>
#include <QImageWriter>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>

namespace zvtest::photos {

QImage quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // For odd sizes the right and lower parts take the extra pixel: a width of 5 gives 2 columns
    // on the left and 3 on the right, so no pixel stays unpainted.
    const int hw = width / 2;
    const int hh = height / 2;
    QPainter p(&image);
    p.fillRect(0, 0, hw, hh, Qt::red);
    p.fillRect(hw, 0, width - hw, hh, Qt::green);
    p.fillRect(hw, hh, width - hw, height - hh, Qt::blue);
    p.fillRect(0, hh, hw, height - hh, Qt::yellow);
    return image;
}

QImage drawing(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is converted.
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 1));
        // A one-pixel pen draws the far edges at x + width and y + height, hence the - 1: for a
        // width of 10 the right edge lies in column 9, the last one.
        p.drawRect(0, 0, width - 1, height - 1);
        p.drawLine(0, 0, width - 1, height - 1);
        p.drawLine(width / 2, 0, width / 2, height - 1);
        // The line sits at a third of the height, not the middle, so an upside-down copy can be
        // told apart: in 90 rows it is row 30, and flipped it would be row 59.
        p.drawLine(0, height / 3, width - 1, height / 3);
    }
    return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

bool makeJpegWithExif(const QString& path, int width, int height,
                      const QList<QPair<QString, QString>>& tags)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    if (!writer.write(quadrants(width, height).convertToFormat(QImage::Format_RGB888)))
        return false;
    if (tags.isEmpty())
        return true;
    // The tags go into the finished file in a second pass, so when this fails the JPEG without
    // them is already on disk.
    return zv::imaging::writeExifTexts(path, tags);
}

bool makeJpeg(const QString& path, int width, int height, const ExifDates& dates)
{
    // With both dates empty the list stays empty and the result is a JPEG without added tags.
    QList<QPair<QString, QString>> tags;
    if (!dates.dateTimeOriginal.isEmpty())
        tags.append({QStringLiteral("Exif.Photo.DateTimeOriginal"), dates.dateTimeOriginal});
    if (!dates.dateTime.isEmpty())
        tags.append({QStringLiteral("Exif.Image.DateTime"), dates.dateTime});
    return makeJpegWithExif(path, width, height, tags);
}

namespace {

// `components` must be 1 or 4 and agree with `space`: the pixel loop stores four samples for each
// value other than 1, in a row sized from `components`.
bool writeJpegWithLibjpeg(const QString& path, int width, int height, int components,
                          J_COLOR_SPACE space)
{
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error handler has to be in place before jpeg_create_compress(), which can already report
    // errors through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // Derives the colour space of the file from in_color_space, so that field must be set first;
    // the quality in turn replaces a default set here.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const QImage picture = quadrants(width, height);
    std::vector<JSAMPLE> row(size_t(width) * size_t(components));
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            const QRgb c = picture.pixel(x, y);
            JSAMPLE* px = &row[size_t(x) * size_t(components)];
            if (components == 1) {
                // qGray() weighs the channels 11:16:5, so the quadrants stay distinct: red 87,
                // green 127, blue 39 and yellow 215.
                px[0] = JSAMPLE(qGray(c));
            } else {
                // Adobe-style inverted CMYK, as photo editors write it.
                const int k = 255 - qMax(qRed(c), qMax(qGreen(c), qBlue(c)));
                // Pure black has k = 255 and would divide by zero, so its colour inks are 0. Red
                // (255, 0, 0) has k = 0 and inks 0, 255, 255, which are stored inverted as 255, 0,
                // 0 and 255 for black.
                const auto ink = [k](int v) { return k == 255 ? 0 : (255 - v - k) * 255 / (255 - k); };
                px[0] = JSAMPLE(255 - ink(qRed(c)));
                px[1] = JSAMPLE(255 - ink(qGreen(c)));
                px[2] = JSAMPLE(255 - ink(qBlue(c)));
                px[3] = JSAMPLE(255 - k);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Closing writes out what stdio still buffers, so a late write error shows only in this
    // result.
    return std::fclose(out) == 0;
}

void silenceTiff(const char*, const char*, va_list) {}

} // namespace

bool makeGrayJpeg(const QString& path, int width, int height)
{
    return writeJpegWithLibjpeg(path, width, height, 1, JCS_GRAYSCALE);
}

bool makeCmykJpeg(const QString& path, int width, int height)
{
    return writeJpegWithLibjpeg(path, width, height, 4, JCS_CMYK);
}

QByteArray decompressionBomb(int claimedWidth, int claimedHeight)
{
    // Starting from null and 0 makes libjpeg allocate the buffer itself. The pointer and size are
    // final only after jpeg_finish_compress(), and the memory is the caller's to free().
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // Needs the colour settings from jpeg_set_defaults(). It makes the frame header an FF C2
    // marker, the one searched for below; a baseline file has FF C0.
    jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(8 * 3, JSAMPLE(128));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), int(size));
    std::free(buffer);
    jpeg_destroy_compress(&cinfo);

    // The progressive frame header: FF C2, length, precision, height, width.
    const int sof = int(bytes.indexOf("\xFF\xC2"));
    if (sof < 0)
        return {};
    // Both sizes are 16-bit, high byte first: 60000 is 0xEA60 and is stored as EA 60. Claims above
    // 65535 lose their upper bits. The image data still describe 8 × 8 pixels.
    bytes[sof + 5] = char(claimedHeight >> 8);
    bytes[sof + 6] = char(claimedHeight & 0xFF);
    bytes[sof + 7] = char(claimedWidth >> 8);
    bytes[sof + 8] = char(claimedWidth & 0xFF);
    return bytes;
}

bool makeDecompressionBomb(const QString& path, int claimedWidth, int claimedHeight)
{
    const QByteArray bytes = decompressionBomb(claimedWidth, claimedHeight);
    QFile f(path);
    // The flush brings errors from QFile's buffer into the result.
    return !bytes.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

bool makePng(const QString& path, int width, int height, bool alpha)
{
    QImage image = quadrants(width, height);
    if (alpha) {
        // RGB32 has no alpha channel, so the conversion must come before the translucent pixel is
        // set.
        image = image.convertToFormat(QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(255, 0, 0, 128)); // at least one translucent pixel
    }
    return image.save(path, "png");
}

bool makeBmp(const QString& path, int width, int height, bool indexed)
{
    QImage image = quadrants(width, height);
    if (indexed)
        image = image.convertToFormat(QImage::Format_Indexed8);
    else
        image = image.convertToFormat(QImage::Format_RGB888);
    return image.save(path, "bmp");
}

bool makeGif(const QString& path, int width, int height)
{
    QByteArray gif("GIF89a");
    const auto le16 = [&gif](int v) { gif.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    le16(width);
    le16(height);
    gif.append(char(0x80)).append('\0').append('\0');                   // 2-colour global table
    // The length is given because the text begins with zero bytes, at which a plain C string would
    // end.
    gif.append(QByteArray("\0\0\0\xFF\xFF\xFF", 6));
    gif.append(',');
    le16(0);
    le16(0);
    le16(width);
    le16(height);
    gif.append('\0');
    gif.append(char(2));                                              // LZW minimum code size
    // Each pixel is sent as a clear code followed by its colour, so the code
    // width stays at 3 bits and no table is needed.
    QByteArray codes;
    quint32 acc = 0;
    int bits = 0;
    const auto put = [&](int code) {
        // Codes are packed from the lowest bit up: 4, 1, 4 make 4 + 8 + 256 = 0x10C, so the byte
        // 0x0C goes out and one bit stays in `acc`.
        acc |= quint32(code) << bits;
        bits += 3;
        while (bits >= 8) {
            codes.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With a minimum code size of 2, the codes 0 to 3 are colours, 4 is clear and 5 ends
            // the data.
            put(4);
            // Compares x / width with y / height without division: 4 × 4 is white where x == y, 8
            // × 4 where x == 2 * y.
            put(x * height == y * width ? 1 : 0);
        }
    }
    put(5);
    if (bits > 0)
        codes.append(char(acc & 0xFF));
    // A sub-block's length is one byte, so 600 bytes of codes go out as 255, 255 and 90. The zero
    // byte after the loop ends the chain.
    for (int i = 0; i < codes.size(); i += 255) {
        const QByteArray block = codes.mid(i, 255);
        gif.append(char(block.size())).append(block);
    }
    gif.append('\0').append(';');
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(gif) == gif.size();
}

bool makeTiff(const QString& path, int width, int height, int samples, int pages)
{
    // The handler is global to the process and stays set after the return; errors still go to
    // libtiff's error handler.
    TIFFSetWarningHandler(silenceTiff);
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    const QImage picture = quadrants(width, height);
    bool ok = true;
    for (int page = 0; ok && page < pages; ++page) {
        // TIFFWriteDirectory() starts an empty directory, so every page sets its tags again.
        // TIFFSetField() is variadic and converts nothing, hence the casts to each tag's type.
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                     uint16_t(samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB));
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
        TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
        if (pages > 1) {
            TIFFSetField(tif, TIFFTAG_SUBFILETYPE, uint32_t(FILETYPE_PAGE));
            // This tag takes two values, the page number counted from 0 and the total.
            TIFFSetField(tif, TIFFTAG_PAGENUMBER, uint16_t(page), uint16_t(pages));
        }
        std::vector<uint8_t> row(size_t(width) * size_t(samples));
        for (int y = 0; ok && y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb c = picture.pixel(x, y);
                if (samples == 1) {
                    row[size_t(x)] = uint8_t(qGray(c));
                } else {
                    // Three bytes are stored for each pixel, so `samples` has to be 3 whenever it
                    // is not 1.
                    row[size_t(x) * 3] = uint8_t(qRed(c));
                    row[size_t(x) * 3 + 1] = uint8_t(qGreen(c));
                    row[size_t(x) * 3 + 2] = uint8_t(qBlue(c));
                }
            }
            ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) == 1;
        }
        ok = ok && TIFFWriteDirectory(tif) == 1;
    }
    TIFFClose(tif);
    return ok;
}

bool makeBilevelTiff(const QString& path, const QImage& image, int compression)
{
    TIFFSetWarningHandler(silenceTiff);
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const int width = image.width();
    const int height = image.height();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(1));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISWHITE));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(compression));
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    // Eight pixels share a byte, rounded up: 10 pixels need 2 bytes.
    std::vector<uint8_t> row(size_t((width + 7) / 8));
    bool ok = true;
    for (int y = 0; ok && y < height; ++y) {
        // The loop only sets bits, so black pixels of the row before would remain without this.
        std::fill(row.begin(), row.end(), uint8_t(0));
        const uchar* g = gray.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            // Under MINISWHITE a set bit is black. The leftmost pixel is the highest bit: x = 10
            // sets 0x20 in byte 1.
            if (g[x] < 128)
                row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) == 1;
    }
    TIFFClose(tif);
    return ok;
}

bool setModified(const QString& path, const QDateTime& time)
{
    QFile f(path);
    // setFileTime() needs an open file. ReadWrite keeps the contents, where WriteOnly alone would
    // empty the file; a missing file is created.
    if (!f.open(QIODevice::ReadWrite))
        return false;
    return f.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace zvtest::photos
