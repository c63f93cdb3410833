/*
 * Exercises the ways a picture gets into a delivery: convertToJpeg on its own, planDraftCopy with
 * copyDeliveryDraft for drawings, and planPhotoCopy for photos. The table-driven tests create each
 * source with a small function, ask for the plan and compare the action. For drawings the copy is
 * then run as well, and its output is checked by bytes, by header or by pixels, depending on the
 * action. Many rows pair a name with content of another format, because the content has to win
 * over the extension.
 */
#include "imaging/ImageConversion.h"
#include "imaging/ImageInfo.h"

#include "support/PhotoFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <functional>

#include <gtest/gtest.h>

using namespace zv::imaging;
namespace photos = zvtest::photos;

TEST(ImageConversionTest, OtherFormatsAreConvertedTo24BitJpeg)
{
    zvtest::TempDir dir;
    // Neither source is a plain 24-bit picture: the PNG carries an alpha channel and the TIFF has
    // two pages. Both must still give one JPEG of 80 × 60 at 24 bits.
    ASSERT_TRUE(photos::makePng(dir.file("c.png"), 80, 60, true));
    ASSERT_TRUE(photos::makeTiff(dir.file("d.tif"), 80, 60, 3, 2));

    for (const char* name : {"c.png", "d.tif"}) {
        // The source name goes into the target name, so the second conversion does not overwrite
        // the first.
        const QString target = dir.file(QStringLiteral("P_%1.JPG").arg(QLatin1String(name)));
        const auto r = convertToJpeg(dir.file(QLatin1String(name)), target);
        ASSERT_TRUE(r.ok) << name << r.error.toStdString();
        const ImageInfo info = readImageInfo(target);
        EXPECT_EQ(info.format, ImageFileFormat::Jpeg) << name;
        EXPECT_EQ(info.bitsPerPixel, 24) << name;
        EXPECT_EQ(QSize(info.width, info.height), QSize(80, 60)) << name;
        // A JFIF file starts with two bytes of SOI, two of the APP0 marker and two of segment
        // length, which puts the identifier at offset 6. A file that opens with another segment
        // fails here.
        EXPECT_TRUE(zvtest::readFile(target).mid(6, 4) == "JFIF") << name;
    }
}

TEST(ImageConversionTest, UnreadablePhotoIsAnError)
{
    zvtest::TempDir dir;
    // The extension promises a PNG but the content is text, so the failure has to come from
    // reading the file, and it must carry a message.
    zvtest::writeFile(dir.file("x.png"), "not a png");
    const auto r = convertToJpeg(dir.file("x.png"), dir.file("P0000001.JPG"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(ImageConversionTest, DrawingsAreCopiedConvertedOrWrittenAsGroup4)
{
    zvtest::TempDir dir;
    // The lambdas below capture this image by reference, and the Group 4 branch compares against
    // it again, so it has to live as long as the table.
    const QImage lines = photos::drawing(120, 80);
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        DraftCopyAction action;
        // Expected file name after the copy. The base name comes from the requested target, the
        // extension from the action: the raw TIFF gives D0000001.TIF although D0000001.JPG was
        // asked for.
        const char* written;
        // Empty where the written extension has no draft MIME type, as for the PDF row.
        const char* mime;
    } cases[] = {
        {"plan.jpg", [](const QString& p) { return photos::makeJpeg(p, 40, 30); }, DraftCopyAction::Copy,
         "D0000001.JPG", "image/jpeg"},
        {"plan.Jpeg", [](const QString& p) { return photos::makeJpeg(p, 40, 30); }, DraftCopyAction::Copy,
         "D0000001.JPG", "image/jpeg"},
        {"raw.tif", [&](const QString& p) { return photos::makeBilevelTiff(p, lines, 1); },
         DraftCopyAction::WriteG4Tiff, "D0000001.TIF", "image/tiff"},
        {"packbits.TIFF", [&](const QString& p) { return photos::makeBilevelTiff(p, lines, 32773); },
         DraftCopyAction::WriteG4Tiff, "D0000001.TIF", "image/tiff"},
        {"g4.tif", [&](const QString& p) { return photos::makeBilevelTiff(p, lines, 4); },
         DraftCopyAction::CopyG4Tiff, "D0000001.TIF", "image/tiff"},
        {"colour.tif", [](const QString& p) { return photos::makeTiff(p, 40, 30, 3, 1); },
         DraftCopyAction::ConvertToJpeg, "D0000001.JPG", "image/jpeg"},
        {"plan.png", [](const QString& p) { return photos::makePng(p, 40, 30, false); },
         DraftCopyAction::ConvertToJpeg, "D0000001.JPG", "image/jpeg"},
        {"plan.bmp", [](const QString& p) { return photos::makeBmp(p, 40, 30); },
         DraftCopyAction::ConvertToJpeg, "D0000001.JPG", "image/jpeg"},
        // Not in the list of image formats: the content decides.
        {"scan.jfif", [](const QString& p) { return photos::makeJpeg(p, 40, 30); }, DraftCopyAction::Copy,
         "D0000001.JPG", "image/jpeg"},
        {"plan.pdf", [](const QString& p) { zvtest::writeFile(p, "%PDF-1.4\n%\xE2\xE3\n"); return true; },
         DraftCopyAction::CopyAsIs, "D0000001.PDF", ""},
        // A name that claims another format: the content decides.
        {"png.JPG", [](const QString& p) { return photos::makePng(p, 40, 30, false); },
         DraftCopyAction::ConvertToJpeg, "D0000001.JPG", "image/jpeg"},
        {"bilevel.jpg", [&](const QString& p) { return photos::makeBilevelTiff(p, lines, 1); },
         DraftCopyAction::WriteG4Tiff, "D0000001.TIF", "image/tiff"},
        {"jpeg.tif", [](const QString& p) { return photos::makeJpeg(p, 40, 30); }, DraftCopyAction::Copy,
         "D0000001.JPG", "image/jpeg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = dir.file(QString::fromLatin1(c.name));
        ASSERT_TRUE(c.make(source));
        // Many rows write D0000001.JPG, so each one gets its own folder. The file count further
        // down depends on this.
        const QString outDir = dir.file(QStringLiteral("out_%1").arg(QLatin1String(c.name)));
        QDir().mkpath(outDir);
        // The requested name ends in .JPG for every row, which leaves it to the plan to change the
        // extension where the content calls for it.
        const QString target = outDir + QStringLiteral("/D0000001.JPG");

        // The plan is made before anything is written, and its file name must match the one the
        // copy reports afterwards.
        const DraftCopyPlan plan = planDraftCopy(source, target);
        EXPECT_EQ(plan.action, c.action);
        EXPECT_EQ(QFileInfo(plan.targetPath).fileName(), QString::fromLatin1(c.written));

        const DraftCopyResult r = copyDeliveryDraft(source, target);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.fileName, QString::fromLatin1(c.written));
        EXPECT_EQ(draftMimeType(r.fileName), QString::fromLatin1(c.mime));
        // Built from the reported name and not from the target, since the two differ whenever the
        // extension was changed.
        const QString written = outDir + QLatin1Char('/') + r.fileName;
        ASSERT_TRUE(QFile::exists(written));
        // A temporary file, or a second file under the requested .JPG name beside the .TIF, would
        // raise the count to 2.
        EXPECT_EQ(QDir(outDir).entryList(QDir::Files).size(), 1);

        const ImageInfo info = readImageInfo(written);
        switch (c.action) {
        case DraftCopyAction::Copy:
        case DraftCopyAction::CopyG4Tiff:
        case DraftCopyAction::CopyAsIs:
            // For the three copying actions the bytes must be identical. This covers the PDF too,
            // where the image header read above plays no part.
            EXPECT_EQ(zvtest::readFile(written), zvtest::readFile(source));
            break;
        case DraftCopyAction::WriteG4Tiff:
            EXPECT_EQ(info.bitsPerPixel, 1);
            EXPECT_EQ(info.tiffCompression, kTiffCompressionG4);
            // Group 4 is lossless, so the decoded pixels must equal the drawing exactly. The JPEG
            // branch can only check format and depth, as its compression changes pixel values.
            // Loading the file this way needs Qt's TIFF image plugin.
            EXPECT_EQ(QImage(written).convertToFormat(QImage::Format_Grayscale8),
                      lines.convertToFormat(QImage::Format_Grayscale8));
            break;
        case DraftCopyAction::ConvertToJpeg:
            EXPECT_EQ(info.format, ImageFileFormat::Jpeg);
            EXPECT_EQ(info.bitsPerPixel, 24);
            break;
        }
    }
}

// A drawing format of the list that no image reader takes is not converted:
// it keeps its own extension, which the delivery refuses.
TEST(ImageConversionTest, ListedFormatThatCannotBeReadKeepsItsOwnName)
{
    zvtest::TempDir dir;
    // Plain DXF text. The expected name takes its base from the target and its extension from the
    // source, in upper case: site.dxf becomes D0000002.DXF.
    zvtest::writeFile(dir.file("site.dxf"), "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n");
    const DraftCopyPlan plan = planDraftCopy(dir.file("site.dxf"), dir.file("D0000002.JPG"));
    EXPECT_EQ(plan.action, DraftCopyAction::CopyAsIs);
    EXPECT_EQ(QFileInfo(plan.targetPath).fileName(), QStringLiteral("D0000002.DXF"));
}

// Photos enter the delivery image by their content.
TEST(ImageConversionTest, PhotosAreCopiedConvertedOrRefusedByContent)
{
    zvtest::TempDir dir;
    // Only the planned action is compared and nothing is copied. JPEG content is copied even when
    // it is named .tif, other readable pictures are converted, and text, an empty file or a
    // missing file is refused whatever the name says.
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        PhotoCopyAction action;
    } cases[] = {
        {"a.jpg", [](const QString& p) { return photos::makeJpeg(p, 40, 30); }, PhotoCopyAction::Copy},
        {"a.tif", [](const QString& p) { return photos::makeJpeg(p, 40, 30); }, PhotoCopyAction::Copy},
        {"png.JPG", [](const QString& p) { return photos::makePng(p, 40, 30, false); }, PhotoCopyAction::ConvertToJpeg},
        {"tiff.jpg", [](const QString& p) { return photos::makeTiff(p, 40, 30); }, PhotoCopyAction::ConvertToJpeg},
        {"bmp.jpg", [](const QString& p) { return photos::makeBmp(p, 40, 30); }, PhotoCopyAction::ConvertToJpeg},
        {"text.jpg", [](const QString& p) { zvtest::writeFile(p, "root:x:0:0::/root:/bin/sh\n"); return true; },
         PhotoCopyAction::Refuse},
        {"empty.jpg", [](const QString& p) { zvtest::writeFile(p, QByteArray()); return true; }, PhotoCopyAction::Refuse},
        {"gone.jpg", [](const QString&) { return true; }, PhotoCopyAction::Refuse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = dir.file(QString::fromLatin1(c.name));
        // The function for gone.jpg returns true without creating a file, so this check passes and
        // the plan meets a path that does not exist.
        ASSERT_TRUE(c.make(source));
        EXPECT_EQ(planPhotoCopy(source), c.action);
    }
}
