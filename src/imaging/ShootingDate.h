#pragma once

#include <QDateTime>
#include <QString>

namespace zv::imaging {

// Where the shooting date of a photo file came from.
enum class ShootingDateSource {
    None,             // nothing usable (the file is missing)
    DateTimeOriginal, // Exif.Photo.DateTimeOriginal
    DateTime,         // Exif.Image.DateTime
    FileTime,         // the file's last modification time
};

struct ShootingDate {
    ShootingDateSource source = ShootingDateSource::None;
    QString exifText;      // the raw Exif text ("2023:11:02 09:15:00"); empty for FileTime
    QDateTime dateTime;    // local time; the time part is 00:00 when the Exif text has none

    bool isValid() const { return source != ShootingDateSource::None; }
    bool fromExif() const
    {
        return source == ShootingDateSource::DateTimeOriginal || source == ShootingDateSource::DateTime;
    }
};

// Parses an Exif date text "YYYY:MM:DD hh:mm:ss". Only the date part is
// required; an invalid date ("    :  :  ", "0000:00:00") gives an invalid value.
QDateTime parseExifDateTime(const QString& text);

// The shooting date of a photo file: Exif DateTimeOriginal, else Exif
// DateTime, else the modification time of `fileTimePath` (the source of an
// import; an empty path means `path` itself). An Exif text that holds no
// valid date counts as absent.
ShootingDate readShootingDate(const QString& path, const QString& fileTimePath = QString());

// The one form an album stores its shooting dates in, whatever they come
// from (Exif, the file time, an image in memory): "YYYY-MM-DD" when the album
// has a version text and the item "撮影年月日" holds 10 characters (its length
// is 10 or more, or 0 for no limit), else "YYYYMMDD". Empty for an invalid date.
QString storedShootingDate(const QDate& date, bool albumHasVersion, int itemLength);

// A stored shooting date in any of the forms albums hold ("YYYY-MM-DD",
// "YYYYMMDD", "YYYY/MM/DD", also with one-digit month or day after "/" or
// "-") as the delivery files write it: CCYY-MM-DD. A text that is no valid
// date in one of these forms is returned as it is.
QString deliveryShootingDate(const QString& stored);

} // namespace zv::imaging
