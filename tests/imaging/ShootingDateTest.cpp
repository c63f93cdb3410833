/*
 * Checks which date a photo is given and how dates are written as text. readShootingDate prefers
 * the EXIF original date, then the EXIF date-time, then the file time, and reports which one it
 * used. parseExifDateTime turns EXIF text into a date, storedShootingDate writes the form an album
 * keeps, and deliveryShootingDate brings stored text into the delivery form.
 */
#include "imaging/ShootingDate.h"

#include "support/PhotoFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace zv::imaging;
namespace photos = zvtest::photos;

TEST(ShootingDateTest, ExifOriginalThenExifDateTimeThenFileTime)
{
    zvtest::TempDir dir;
    // Set on every file in the table. None of the EXIF texts uses the year 2024, so a result with
    // this time can only have come from the file.
    const QDateTime fileTime(QDate(2024, 3, 5), QTime(8, 30, 0));
    const struct {
        const char* name;
        photos::ExifDates dates;
        ShootingDateSource source;
        // The tag text the date was taken from, and empty when the file time was used, even if an
        // unusable tag is present as in zeros.jpg.
        const char* exifText;
        QDateTime dateTime;
    } cases[] = {
        {"both.jpg", {"2023:11:02 09:15:00", "2023:12:24 18:00:00"}, ShootingDateSource::DateTimeOriginal,
         "2023:11:02 09:15:00", QDateTime(QDate(2023, 11, 2), QTime(9, 15, 0))},
        {"datetime.jpg", {{}, "2023:12:24 18:00:00"}, ShootingDateSource::DateTime, "2023:12:24 18:00:00",
         QDateTime(QDate(2023, 12, 24), QTime(18, 0, 0))},
        {"none.jpg", {}, ShootingDateSource::FileTime, "", fileTime},
        // Cameras without a clock fill the tag with blanks or zeros: not a date.
        {"blank.jpg", {"    :  :     :  :  ", "2022:01:31 07:00:00"}, ShootingDateSource::DateTime,
         "2022:01:31 07:00:00", QDateTime(QDate(2022, 1, 31), QTime(7, 0, 0))},
        {"zeros.jpg", {"0000:00:00 00:00:00", {}}, ShootingDateSource::FileTime, "", fileTime},
        {"dateonly.jpg", {"2021:06:30", {}}, ShootingDateSource::DateTimeOriginal, "2021:06:30",
         QDateTime(QDate(2021, 6, 30), QTime(0, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QString::fromLatin1(c.name));
        ASSERT_TRUE(photos::makeJpeg(path, 32, 24, c.dates));
        // Has to follow the creation of the file, since writing it sets a new modification time.
        ASSERT_TRUE(photos::setModified(path, fileTime));
        const ShootingDate d = readShootingDate(path);
        EXPECT_EQ(d.source, c.source);
        EXPECT_EQ(d.exifText, QString::fromLatin1(c.exifText));
        EXPECT_EQ(d.dateTime, c.dateTime);
    }
}

TEST(ShootingDateTest, FileTimeMayComeFromTheImportSource)
{
    zvtest::TempDir dir;
    ASSERT_TRUE(photos::makeJpeg(dir.file("source.jpg"), 16, 16));
    ASSERT_TRUE(photos::makeJpeg(dir.file("copy.jpg"), 16, 16));
    ASSERT_TRUE(photos::setModified(dir.file("source.jpg"), QDateTime(QDate(2020, 2, 29), QTime(12, 0))));
    // The second path names the file whose modification time is used. The copy was written just
    // now, so a date in 2020 can only come from source.jpg.
    const ShootingDate d = readShootingDate(dir.file("copy.jpg"), dir.file("source.jpg"));
    EXPECT_EQ(d.source, ShootingDateSource::FileTime);
    EXPECT_EQ(d.dateTime.date(), QDate(2020, 2, 29));
}

TEST(ShootingDateTest, MissingFileHasNoDate)
{
    zvtest::TempDir dir;
    // With no file there is neither EXIF data nor a file time to fall back on.
    const ShootingDate d = readShootingDate(dir.file("gone.jpg"));
    EXPECT_FALSE(d.isValid());
}

// An album stores one form of date, whatever the date came from; the
// delivery files get CCYY-MM-DD from any of the forms.
TEST(ShootingDateTest, OneStoredFormPerAlbumAndDeliveryDatesFromAnyForm)
{
    const QDate date(2024, 3, 5);
    const struct {
        // With a version, lengths 10 and 0 give the dashed form of ten characters and 8 gives the
        // compact one. Without a version the result is compact even at length 10.
        bool hasVersion;
        int length;
        const char* text;
    } stored[] = {
        {true, 10, "2024-03-05"}, {true, 0, "2024-03-05"}, {true, 8, "20240305"}, {false, 10, "20240305"},
    };
    for (const auto& c : stored)
        EXPECT_EQ(storedShootingDate(date, c.hasVersion, c.length), QString::fromLatin1(c.text))
            << c.hasVersion << " " << c.length;
    // A null date is stored as empty text.
    EXPECT_EQ(storedShootingDate(QDate(), true, 10), QString());

    // Recognised forms are trimmed and padded, so 2024/3/5 becomes 2024-03-05. Other text must
    // come back unchanged: 20240230 has the right shape but names 30 February, and full-width
    // digits do not count as digits.
    const struct {
        const char* stored;
        const char* delivered;
    } delivered[] = {
        {"2024-03-05", "2024-03-05"}, {"20240305", "2024-03-05"}, {"2024/03/05", "2024-03-05"},
        {"2024/3/5", "2024-03-05"},   {" 20240305 ", "2024-03-05"},
        // Not a date in one of the forms: left for the data check to report.
        {"", ""}, {"20240230", "20240230"}, {"2024-3", "2024-3"}, {"令和6年3月5日", "令和6年3月5日"},
        {"2024:03:05", "2024:03:05"}, {"２０２４０３０５", "２０２４０３０５"},
    };
    for (const auto& c : delivered)
        EXPECT_EQ(deliveryShootingDate(QString::fromUtf8(c.stored)), QString::fromUtf8(c.delivered)) << c.stored;
}

TEST(ShootingDateTest, ParsesExifDateTexts)
{
    EXPECT_EQ(parseExifDateTime("2023:11:02 09:15:00"), QDateTime(QDate(2023, 11, 2), QTime(9, 15)));
    EXPECT_EQ(parseExifDateTime("2023:11:02"), QDateTime(QDate(2023, 11, 2), QTime(0, 0)));
    // An impossible time costs only the time: hour 25 falls back to midnight and the date is kept.
    EXPECT_EQ(parseExifDateTime("2023:11:02 25:00:00"), QDateTime(QDate(2023, 11, 2), QTime(0, 0)));
    // An impossible or incomplete date makes the whole result invalid, even when a good time
    // follows, as with 30 February at 10:00.
    for (const char* bad : {"", "2023:11", "    :  :  ", "0000:00:00 00:00:00", "2023:02:30 10:00:00",
                            "２０２３:11:02"})
        EXPECT_FALSE(parseExifDateTime(QString::fromUtf8(bad)).isValid()) << bad;
}
