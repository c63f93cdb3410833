/*
 * Finds the date a photo was taken and converts such dates between their text forms.
 * readShootingDate tries the Exif tags in order of preference through parseExifDateTime and falls
 * back to a file time. The other two functions deal with the stored text: one writes it for an
 * album, the other normalises it for delivery.
 */
#include "imaging/ShootingDate.h"

#include "imaging/Metadata.h"

#include <QFileInfo>

namespace zv::imaging {

namespace {

// Running past the end returns false, so callers may probe short texts. The 0x7F test is needed
// because isDigit also accepts digits of other scripts, such as full-width ones.
bool digitsAt(const QString& text, int from, int count)
{
    for (int i = from; i < from + count; ++i) {
        if (i >= text.size() || !text.at(i).isDigit() || text.at(i).unicode() > 0x7F)
            return false;
    }
    return true;
}

} // namespace

QDateTime parseExifDateTime(const QString& text)
{
    // The separators at positions 4 and 7 are not checked, so "2023-11-02" parses like
    // "2023:11:02".
    if (text.size() < 10 || !digitsAt(text, 0, 4) || !digitsAt(text, 5, 2) || !digitsAt(text, 8, 2))
        return {};
    const QDate date(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    // A missing or impossible time keeps the date and leaves midnight; "2023:11:02 25:00:00" gives
    // 00:00.
    if (text.size() >= 19 && digitsAt(text, 11, 2) && digitsAt(text, 14, 2) && digitsAt(text, 17, 2)) {
        const QTime t(text.mid(11, 2).toInt(), text.mid(14, 2).toInt(), text.mid(17, 2).toInt());
        if (t.isValid())
            time = t;
    }
    return QDateTime(date, time);
}

ShootingDate readShootingDate(const QString& path, const QString& fileTimePath)
{
    ShootingDate result;
    const Metadata meta = Metadata::read(path);
    if (meta.ok()) {
        const struct {
            const char* key;
            ShootingDateSource source;
        } tags[] = {
            {"Exif.Photo.DateTimeOriginal", ShootingDateSource::DateTimeOriginal},
            {"Exif.Image.DateTime", ShootingDateSource::DateTime},
        };
        // The first tag with a valid date wins, so the order of the table is the order of
        // preference.
        for (const auto& tag : tags) {
            const QString text = meta.exif(QLatin1String(tag.key)).trimmed();
            const QDateTime dt = parseExifDateTime(text);
            if (dt.isValid()) {
                result.source = tag.source;
                result.exifText = text;
                result.dateTime = dt;
                return result;
            }
        }
    }
    // Also reached when the metadata could not be read at all; if this file does not exist either,
    // the source stays None.
    const QFileInfo fi(fileTimePath.isEmpty() ? path : fileTimePath);
    if (fi.exists()) {
        result.source = ShootingDateSource::FileTime;
        result.dateTime = fi.lastModified();
    }
    return result;
}

QString storedShootingDate(const QDate& date, bool albumHasVersion, int itemLength)
{
    if (!date.isValid())
        return {};
    // With a version text, a length of 0 or 10 gives "2023-11-02", while a length of 8 gives
    // "20231102".
    const bool dashed = albumHasVersion && (itemLength == 0 || itemLength >= 10);
    return date.toString(dashed ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyyMMdd"));
}

QString deliveryShootingDate(const QString& stored)
{
    const QString text = stored.trimmed();
    QDate date;
    if (text.size() == 8 && digitsAt(text, 0, 8)) {
        date = QDate(text.left(4).toInt(), text.mid(4, 2).toInt(), text.right(2).toInt());
    } else {
        for (QChar separator : {QLatin1Char('-'), QLatin1Char('/')}) {
            const QStringList parts = text.split(separator);
            // A text that does not split into three parts of fitting length moves on to the next
            // separator.
            if (parts.size() != 3 || parts.at(0).size() != 4 || parts.at(1).isEmpty() || parts.at(1).size() > 2
                || parts.at(2).isEmpty() || parts.at(2).size() > 2)
                continue;
            bool digits = true;
            // toInt alone would accept a sign, as in "+1", so each part must consist of digits
            // only.
            for (const QString& part : parts)
                digits = digits && digitsAt(part, 0, int(part.size()));
            if (digits)
                date = QDate(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt());
            break;
        }
    }
    // "2023/1/5" becomes "2023-01-05". "2023-02-30" is no valid date and comes back as stored,
    // including any surrounding spaces.
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : stored;
}

} // namespace zv::imaging
