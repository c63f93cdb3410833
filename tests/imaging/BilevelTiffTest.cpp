/*
 * Checks that writeG4Tiff turns a QImage into a one-bit CCITT Group 4 TIFF with the right pixels
 * black. The written file goes through readBack, which decodes it with libtiff directly, and the
 * full-image test compares that result with a mask blackMaskOf computes from the source in memory.
 * Both helpers give the same grayscale form of 0 and 255, so whole images can be compared with one
 * equality.
 */
#include "imaging/BilevelTiff.h"
#include "imaging/ImageInfo.h"

#include "support/PhotoFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QPainter>

#include <tiffio.h>

#include <vector>

#include <gtest/gtest.h>

using namespace zv::imaging;

namespace {

struct TiffPage {
    // Stays false when the file cannot be opened and goes back to false at the first scanline that
    // fails, so the other fields count only once this is true.
    bool ok = false;
    uint16_t compression = 0, bitsPerSample = 0, samplesPerPixel = 0, photometric = 0;
    QImage blackMask; // Format_Grayscale8: 0 where the TIFF pixel is black, 255 where white
};

// Reads the first page back with libtiff itself, independent of the writer.
TiffPage readBack(const QString& path)
{
    TiffPage page;
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return page;
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &page.compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &page.bitsPerSample);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &page.samplesPerPixel);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &page.photometric);
    page.blackMask = QImage(int(w), int(h), QImage::Format_Grayscale8);
    std::vector<uint8_t> row(size_t(TIFFScanlineSize(tif)));
    page.ok = true;
    for (uint32_t y = 0; y < h && page.ok; ++y) {
        page.ok = TIFFReadScanline(tif, row.data(), y, 0) == 1;
        uchar* out = page.blackMask.scanLine(int(y));
        for (uint32_t x = 0; x < w; ++x) {
            // Pixels are packed eight to a byte, highest bit first: x = 10 reads byte 1 with the
            // mask 0x80 >> 2 = 0x20.
            const bool bit = row[x / 8] & (0x80 >> (x % 8));
            // The photometric tag decides whether a set bit means black, so the mask comes out the
            // same whichever of the two polarities the writer picks.
            const bool black = page.photometric == PHOTOMETRIC_MINISWHITE ? bit : !bit;
            out[x] = black ? 0 : 255;
        }
    }
    TIFFClose(tif);
    return page;
}

QImage blackMaskOf(const QImage& image)
{
    // Works on a converted copy with a fixed threshold: gray 127 becomes 0 and 128 becomes 255.
    QImage g = image.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < g.height(); ++y) {
        uchar* p = g.scanLine(y);
        for (int x = 0; x < g.width(); ++x)
            p[x] = p[x] < 128 ? 0 : 255;
    }
    return g;
}

} // namespace

TEST(BilevelTiffTest, WritesGroup4ThatLibtiffReadsBackPixelForPixel)
{
    zvtest::TempDir dir;
    // A row of 203 pixels takes 26 bytes, with only 3 bits of the last one in use, so a mistake in
    // the row padding shows up.
    const QImage drawing = zvtest::photos::drawing(203, 97); // width not a multiple of 8
    const QString path = dir.file("D0000001.TIF");
    const auto r = writeG4Tiff(drawing, path);
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    const TiffPage page = readBack(path);
    ASSERT_TRUE(page.ok);
    EXPECT_EQ(page.compression, COMPRESSION_CCITTFAX4);
    EXPECT_EQ(page.bitsPerSample, 1);
    EXPECT_EQ(page.samplesPerPixel, 1);
    EXPECT_EQ(page.blackMask, blackMaskOf(drawing));

    const ImageInfo info = readImageInfo(path);
    EXPECT_EQ(info.bitsPerPixel, 1);
    EXPECT_EQ(info.tiffCompression, kTiffCompressionG4);
}

TEST(BilevelTiffTest, ColourAndTranslucentImagesAreThresholdedOnWhite)
{
    QImage image(64, 32, QImage::Format_ARGB32);
    // Columns 48 to 63 keep this fill. Its colour channels are zero, so a writer that merely
    // dropped the alpha would turn them black.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter's life, and with it the painting, before the image is
        // passed on.
        QPainter p(&image);
        p.fillRect(0, 0, 16, 32, QColor(20, 20, 160));         // dark blue: black
        p.fillRect(16, 0, 16, 32, QColor(250, 220, 120));      // light yellow: white
        p.fillRect(32, 0, 16, 32, QColor(0, 0, 0, 255));       // opaque black
    }
    zvtest::TempDir dir;
    ASSERT_TRUE(writeG4Tiff(image, dir.file("c.tif")).ok);
    const TiffPage page = readBack(dir.file("c.tif"));
    ASSERT_TRUE(page.ok);
    // The samples at x = 8, 24, 40 and 56 are the middles of the four bands, each 16 pixels wide.
    EXPECT_EQ(qGray(page.blackMask.pixel(8, 10)), 0);
    EXPECT_EQ(qGray(page.blackMask.pixel(24, 10)), 255);
    EXPECT_EQ(qGray(page.blackMask.pixel(40, 10)), 0);
    EXPECT_EQ(qGray(page.blackMask.pixel(56, 10)), 255); // transparent counts as white
}

TEST(BilevelTiffTest, NullImageIsAnError)
{
    zvtest::TempDir dir;
    const auto r = writeG4Tiff(QImage(), dir.file("x.tif"));
    EXPECT_FALSE(r.ok);
    // A refused image must not leave an empty or partial file under the target name.
    EXPECT_FALSE(QFile::exists(dir.file("x.tif")));
}
