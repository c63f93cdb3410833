/*
 * Maps photo items to numbered PCol columns and back. No column number is stored: it follows from
 * an item's position among the storable keys, so reordering, adding or removing such a definition
 * shifts the columns after it. Zero means no column throughout.
 */
#include "model/PhotoColumns.h"

#include "model/PropertyList.h"

namespace zv::photocolumns {

bool isStoredInPCol(const QString& key)
{
    return !key.contains(QStringLiteral("参考図")) && !key.contains(QStringLiteral("記録形式"))
        && !key.contains(QStringLiteral("付加情報"));
}

QStringList keys(const PropertyList& photoDefinitions)
{
    QStringList result;
    for (const Property& p : photoDefinitions)
        if (isStoredInPCol(p.Key()))
            result << p.Key();
    return result;
}

int columnOf(const PropertyList& photoDefinitions, const QString& key)
{
    // A key that is not found gives indexOf -1, which the added 1 turns into 0.
    return isStoredInPCol(key) ? int(keys(photoDefinitions).indexOf(key)) + 1 : 0;
}

int columnOf(const QStringList& photoItemKeys, const QString& key)
{
    if (!isStoredInPCol(key))
        return 0;
    // Only stored keys advance the count: for 写真タイトル, 参考図タイトル, 撮影箇所 the last is column 2.
    int n = 0;
    for (const QString& k : photoItemKeys) {
        if (!isStoredInPCol(k))
            continue;
        ++n;
        if (k == key)
            return n;
    }
    return 0;
}

QString columnName(int number)
{
    // The names of the usual columns are made once: an update of many
    // photos asks for them for every photo.
    static const QStringList names = [] {
        QStringList list;
        // Starts at 0 so that the list index equals the column number.
        for (int n = 0; n <= 255; ++n)
            list << QStringLiteral("PCol%1").arg(n);
        return list;
    }();
    return number >= 0 && number < names.size() ? names.at(number) : QStringLiteral("PCol%1").arg(number);
}

int columnNumber(const QString& column)
{
    if (!column.startsWith(QLatin1String("PCol"), Qt::CaseInsensitive) || column.size() <= 4)
        return 0;
    const QStringView digits = QStringView(column).mid(4);
    // Checked by hand because toInt would also accept a sign, as in "PCol+5".
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    bool ok = false;
    const int n = digits.toInt(&ok);
    // Overflowing digits and "PCol0" both give 0.
    return ok && n > 0 ? n : 0;
}

} // namespace zv::photocolumns
