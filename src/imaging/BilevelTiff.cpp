/*
 * Turns an image into black and white and stores it as a Group 4 TIFF. writeG4Tiff() calls
 * encodeG4Tiff(), which calls toBilevel() and feeds the rows to libtiff. The mem callbacks stand
 * in for a file, so the whole TIFF is built in a MemoryFile first and a failed encoding never
 * reaches the target path.
 */
#include "imaging/BilevelTiff.h"

#include <QPainter>

#include <tiffio.h>

#include <cstring>

namespace zv::imaging {

namespace {

// A growing in-memory file for libtiff's client interface.
struct MemoryFile {
    QByteArray data;
    qint64 pos = 0;
};

tmsize_t memRead(thandle_t h, void* buf, tmsize_t size)
{
    auto* m = static_cast<MemoryFile*>(h);
    // Clamped to what is left after pos: with 10 bytes stored and pos at 8, a request for 4 gives
    // 2; at or past the end it gives 0.
    const qint64 n = qBound<qint64>(qint64(0), qint64(m->data.size()) - m->pos, qint64(size));
    std::memcpy(buf, m->data.constData() + m->pos, size_t(n));
    m->pos += n;
    return tmsize_t(n);
}

tmsize_t memWrite(thandle_t h, void* buf, tmsize_t size)
{
    auto* m = static_cast<MemoryFile*>(h);
    const qint64 end = m->pos + size;
    if (end > m->data.size())
        m->data.resize(end);
    std::memcpy(m->data.data() + m->pos, buf, size_t(size));
    m->pos = end;
    return size;
}

toff_t memSeek(thandle_t h, toff_t offset, int whence)
{
    auto* m = static_cast<MemoryFile*>(h);
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = m->pos;
    else if (whence == SEEK_END)
        base = m->data.size();
    // A backward offset arrives wrapped in the unsigned toff_t; the cast to qint64 makes it
    // negative again.
    m->pos = base + qint64(offset);
    return toff_t(m->pos);
}

// Nothing to close: the MemoryFile belongs to encodeG4Tiff() and is read after TIFFClose().
int memClose(thandle_t) { return 0; }
toff_t memSize(thandle_t h) { return toff_t(static_cast<MemoryFile*>(h)->data.size()); }
int memMap(thandle_t, void**, toff_t*) { return 0; }
void memUnmap(thandle_t, void*, toff_t) {}

void silenceTiff(const char*, const char*, va_list) {}

} // namespace

QImage toBilevel(const QImage& image)
{
    if (image.isNull())
        return {};
    QImage flat = image;
    if (flat.hasAlphaChannel()) {
        QImage white(image.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        QPainter p(&white);
        p.drawImage(0, 0, image);
        p.end();
        flat = white;
    }
    const QImage gray = flat.convertToFormat(QImage::Format_Grayscale8);
    QImage mono(image.size(), QImage::Format_Mono);
    // Index 0 is white, so fill(0) gives a white page and the loop only sets the black pixels.
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.fill(0);
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const uchar* g = gray.constScanLine(y);
        uchar* out = mono.scanLine(y);
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Grey 127 becomes
            // black, 128 stays white.
            if (g[x] < 128)
                out[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    }
    // Taken from the source image, because the flattened copy does not carry its resolution.
    mono.setDotsPerMeterX(image.dotsPerMeterX());
    mono.setDotsPerMeterY(image.dotsPerMeterY());
    return mono;
}

QByteArray encodeG4Tiff(const QImage& image)
{
    const QImage mono = toBilevel(image);
    if (mono.isNull())
        return {};
    MemoryFile file;
    // The handlers are global to libtiff, so the old ones are put back on the way out.
    const TIFFErrorHandler oldError = TIFFSetErrorHandler(silenceTiff);
    const TIFFErrorHandler oldWarning = TIFFSetWarningHandler(silenceTiff);
    TIFF* tif = TIFFClientOpen("memory", "w", &file, memRead, memWrite, memSeek, memClose,
                               memSize, memMap, memUnmap);
    bool ok = tif != nullptr;
    if (ok) {
        const uint32_t w = uint32_t(mono.width());
        const uint32_t h = uint32_t(mono.height());
        const auto dpi = [](int dotsPerMeter) {
            // TIFF wants dots per inch here: 11811 per metre gives about 300; an unset resolution
            // counts as 200.
            return dotsPerMeter > 0 ? float(dotsPerMeter * 0.0254) : 200.0f;
        };
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(1));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
        TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_CCITTFAX4));
        // This and the fill order must match the bits toBilevel() packs: 0 is white and the high
        // bit comes first.
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISWHITE));
        TIFFSetField(tif, TIFFTAG_FILLORDER, uint16_t(FILLORDER_MSB2LSB));
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, dpi(mono.dotsPerMeterX()));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, dpi(mono.dotsPerMeterY()));
        for (uint32_t y = 0; ok && y < h; ++y)
            ok = TIFFWriteScanline(tif, const_cast<uchar*>(mono.constScanLine(int(y))), y, 0) == 1;
        // TIFFClose() returns nothing, so flushing first is what lets a late write error show up
        // in ok.
        if (ok)
            ok = TIFFFlush(tif) == 1;
        TIFFClose(tif);
    }
    TIFFSetErrorHandler(oldError);
    TIFFSetWarningHandler(oldWarning);
    return ok ? file.data : QByteArray();
}

files::WriteResult writeG4Tiff(const QImage& image, const QString& path)
{
    const QByteArray data = encodeG4Tiff(image);
    if (data.isEmpty()) {
        files::WriteResult r;
        r.error = QStringLiteral("TIFF（CCITT G4）形式で保存できません：%1").arg(path);
        return r;
    }
    return files::writeAtomic(path, data);
}

} // namespace zv::imaging
