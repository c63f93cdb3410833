/*
 * Checks how image files are recognised and described. readImageInfo supplies format, depth,
 * pages, size and TIFF compression, and detectFormat names the format from the content, falling
 * back on the extension when the content is empty. draftMimeType, by contrast, works from the file
 * name alone. The fixtures generate the pictures on the spot, so the expected header values are
 * known in advance.
 */
#include "imaging/ImageFormat.h"
#include "imaging/ImageInfo.h"

#include "support/PhotoFixtures.h"
#include "support/TestSupport.h"

#include <functional>

#include <gtest/gtest.h>

using namespace zv::imaging;
namespace photos = zvtest::photos;

TEST(ImageInfoTest, BitsPerPixelComeFromTheFileHeader)
{
    zvtest::TempDir dir;
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        ImageFileFormat format;
        // Depth as stored in the file, not as decoded: four 8-bit channels make 32 for the CMYK
        // JPEG, and the palette BMP counts its 4-bit index instead of the colours it points to.
        int bpp;
        // Above 1 only for the TIFF made with three pages; the depth and size expected there are
        // the same as for a single page.
        int pages;
    } cases[] = {
        {"rgb.jpg", [](const QString& p) { return photos::makeJpeg(p, 64, 48, {"2023:11:02 09:15:00", {}}); },
         ImageFileFormat::Jpeg, 24, 1},
        {"cmyk.jpg", [](const QString& p) { return photos::makeCmykJpeg(p, 64, 48); }, ImageFileFormat::Jpeg, 32, 1},
        {"gray.jpg", [](const QString& p) { return photos::makeGrayJpeg(p, 64, 48); }, ImageFileFormat::Jpeg, 8, 1},
        {"rgba.png", [](const QString& p) { return photos::makePng(p, 64, 48, true); }, ImageFileFormat::Png, 32, 1},
        {"rgb.png", [](const QString& p) { return photos::makePng(p, 64, 48, false); }, ImageFileFormat::Png, 24, 1},
        {"rgb.tif", [](const QString& p) { return photos::makeTiff(p, 64, 48, 3, 1); }, ImageFileFormat::Tiff, 24, 1},
        {"gray3.tif", [](const QString& p) { return photos::makeTiff(p, 64, 48, 1, 3); }, ImageFileFormat::Tiff, 8, 3},
        {"bilevel.tif", [](const QString& p) { return photos::makeBilevelTiff(p, photos::drawing(64, 48), 4); },
         ImageFileFormat::Tiff, 1, 1},
        {"rgb.bmp", [](const QString& p) { return photos::makeBmp(p, 64, 48); }, ImageFileFormat::Bmp, 24, 1},
        {"pal.bmp", [](const QString& p) { return photos::makeBmp(p, 64, 48, true); }, ImageFileFormat::Bmp, 4, 1},
        {"x.gif", [](const QString& p) { return photos::makeGif(p, 64, 48); }, ImageFileFormat::Gif, 8, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QString::fromLatin1(c.name));
        ASSERT_TRUE(c.make(path));
        const ImageInfo info = readImageInfo(path);
        // A failure here ends the whole test, so later rows are not tried. The checks after it
        // only record a failure and go on.
        ASSERT_TRUE(info.ok) << info.error.toStdString();
        EXPECT_EQ(info.format, c.format);
        EXPECT_EQ(info.bitsPerPixel, c.bpp);
        EXPECT_EQ(info.pageCount, c.pages);
        EXPECT_EQ(info.width, 64);
        EXPECT_EQ(info.height, 48);
    }
}

TEST(ImageInfoTest, TiffCompressionIsReported)
{
    zvtest::TempDir dir;
    // The last argument is the value of the TIFF Compression tag: 4 is Group 4 and 1 is
    // uncompressed.
    ASSERT_TRUE(photos::makeBilevelTiff(dir.file("g4.tif"), photos::drawing(40, 30), 4));
    ASSERT_TRUE(photos::makeBilevelTiff(dir.file("raw.tif"), photos::drawing(40, 30), 1));
    EXPECT_EQ(readImageInfo(dir.file("g4.tif")).tiffCompression, kTiffCompressionG4);
    EXPECT_EQ(readImageInfo(dir.file("raw.tif")).tiffCompression, 1);
}

TEST(ImageInfoTest, MissingOrDamagedFilesAreNotReadable)
{
    zvtest::TempDir dir;
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // The literal is split after \x40 because the E of Exif is a hex digit and would join the
    // escape. The segment announces 0x40 = 64 bytes, but the file stops after the identifier.
    zvtest::writeFile(dir.file("cut.jpg"), QByteArray("\xFF\xD8\xFF\xE1\x00\x40" "Exif", 10));
    zvtest::writeFile(dir.file("text.jpg"), "not an image");
    for (const char* name : {"cut.jpg", "text.jpg", "missing.jpg"}) {
        const ImageInfo info = readImageInfo(dir.file(QString::fromLatin1(name)));
        EXPECT_FALSE(info.ok) << name;
        EXPECT_FALSE(info.error.isEmpty()) << name;
    }
}

TEST(ImageFormatTest, ContentDecidesBeforeTheExtension)
{
    zvtest::TempDir dir;
    ASSERT_TRUE(photos::makeJpeg(dir.file("photo.dat"), 16, 16));
    zvtest::writeFile(dir.file("drawing.jpg"), "%PDF-1.4\n%...");
    // The svg element comes only after an XML declaration, so looking at the first few bytes is
    // not enough to recognise this file.
    zvtest::writeFile(dir.file("plan.bin"), "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    // With no bytes to judge by, the extension decides, and it is accepted in upper case.
    zvtest::writeFile(dir.file("empty.TIFF"), "");
    EXPECT_EQ(detectFormat(dir.file("photo.dat")), ImageFileFormat::Jpeg);
    EXPECT_EQ(detectFormat(dir.file("drawing.jpg")), ImageFileFormat::Pdf);
    EXPECT_EQ(detectFormat(dir.file("plan.bin")), ImageFileFormat::Svg);
    EXPECT_EQ(detectFormat(dir.file("empty.TIFF")), ImageFileFormat::Tiff);
    EXPECT_EQ(mimeTypeOf(ImageFileFormat::Pdf), "application/pdf");
}

TEST(ImageFormatTest, DraftMimeTypeFollowsTheExtension)
{
    // No files are created for these names. The last row has its dot in the folder part, which
    // must not be taken for the extension.
    const struct { const char* name; const char* mime; } cases[] = {
        {"D0000001.JPG", "image/jpeg"}, {"d0000001.jpg", "image/jpeg"}, {"D0000001.TIF", "image/tiff"},
        {"D0000001.tif", "image/tiff"}, {"D0000001.PDF", ""}, {"D0000001.JPEG", ""}, {"D0000001", ""},
        {"dir.JPG/D0000001", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(draftMimeType(QString::fromLatin1(c.name)), QString::fromLatin1(c.mime)) << c.name;
}
