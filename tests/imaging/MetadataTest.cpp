/*
 * Checks reading EXIF and XMP data from JPEG files and storing an XMP packet in one.
 * Metadata::read reports through ok() whether the file could be read, and single tags are then
 * looked up by key. The XMP test makes the full round trip: it writes a packet, reads the file
 * again and looks up the properties.
 */
#include "imaging/Metadata.h"

#include "support/PhotoFixtures.h"
#include "support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace zv::imaging;
namespace photos = zvtest::photos;

TEST(MetadataTest, ReadsExifTagsAndLeavesThePixelsAlone)
{
    zvtest::TempDir dir;
    const QString path = dir.file("cam.jpg");
    ASSERT_TRUE(photos::makeJpegWithExif(path, 40, 30,
        {{"Exif.Image.Make", "ACME"}, {"Exif.Image.Model", "Site 1"},
         {"Exif.Photo.DateTimeOriginal", "2023:11:02 09:15:00"}}));
    const Metadata m = Metadata::read(path);
    ASSERT_TRUE(m.ok()) << m.error().toStdString();
    EXPECT_EQ(m.exif("Exif.Image.Make"), "ACME");
    EXPECT_EQ(m.exif("Exif.Image.Model"), "Site 1");
    EXPECT_TRUE(m.hasExif("Exif.Photo.DateTimeOriginal"));
    // A tag that is absent and a key that does not exist both read as an empty string instead of
    // failing, so hasExif is the way to ask whether a tag is there.
    EXPECT_FALSE(m.hasExif("Exif.GPSInfo.GPSLatitude"));
    EXPECT_EQ(m.exif("Exif.GPSInfo.GPSLatitude"), QString());
    EXPECT_EQ(m.exif("Not.A.Key"), QString());
    EXPECT_EQ(readExifText(path, "Exif.Image.Model"), "Site 1");
    EXPECT_EQ(QImage(path).size(), QSize(40, 30));
}

TEST(MetadataTest, FilesWithoutMetadataReadAsEmpty)
{
    zvtest::TempDir dir;
    ASSERT_TRUE(photos::makeJpeg(dir.file("plain.jpg"), 16, 16));
    const Metadata plain = Metadata::read(dir.file("plain.jpg"));
    // Having no metadata is a normal result and leaves ok() true; only the missing file below
    // counts as an error.
    EXPECT_TRUE(plain.ok());
    EXPECT_EQ(plain.exif("Exif.Image.Make"), QString());
    EXPECT_TRUE(plain.xmpPacket().isEmpty());

    const Metadata missing = Metadata::read(dir.file("missing.jpg"));
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(missing.error().isEmpty());
}

TEST(MetadataTest, XmpPacketAndPropertiesOfAnOwnSchema)
{
    zvtest::TempDir dir;
    const QString path = dir.file("board.jpg");
    ASSERT_TRUE(photos::makeJpeg(path, 16, 16));
    // The packet declares the photo prefix itself. The title is written as UTF-8 bytes, and the
    // remarks form an rdf:Seq, whose order matters.
    const QByteArray packet =
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:photo=\"http://example.org/test-photo/1.0/\">"
        "<photo:Title>\xE5\xB7\xA5\xE4\xBA\x8B\xE5\x86\x99\xE7\x9C\x9F</photo:Title>"
        "<photo:ClassificationRemarks><rdf:Seq><rdf:li>A</rdf:li><rdf:li>B</rdf:li></rdf:Seq>"
        "</photo:ClassificationRemarks>"
        "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
    QString error;
    ASSERT_TRUE(writeXmpPacket(path, packet, &error)) << error.toStdString();
    const Metadata m = Metadata::read(path);
    ASSERT_TRUE(m.ok());
    EXPECT_TRUE(m.xmpPacket().contains("xmlns:photo=\"http://example.org/test-photo/1.0/\""));
    // The test registers no namespace of its own, so this lookup depends on the tested code making
    // the declared prefix known.
    EXPECT_EQ(m.xmp("Xmp.photo.Title"), QStringLiteral("工事写真"));
    EXPECT_EQ(m.xmpList("Xmp.photo.ClassificationRemarks"), QStringList({"A", "B"}));
    // The picture must still decode at its old size after the packet was put into the file.
    EXPECT_EQ(QImage(path).size(), QSize(16, 16));
}
