/*
 * Turns the check results into CP932 bytes and stores them through an atomic write. Each heading
 * and cell passes through field, which trims, substitutes and quotes before the joining, so a
 * comma outside quotes is a separator.
 */
#include "delivery/CheckCsv.h"

#include "delivery/CheckResults.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/LineFile.h"
#include "platform/TextCodec.h"

#include <QStringList>

namespace zv {

namespace {

// Characters CP932 cannot hold become "U+XXXX" (never a silent "?").
QString field(const QString& cell)
{
    // Trimming comes before the quoting test, so a cell that merely ends in a line break loses it
    // and needs no quotes.
    QString text = linefile::withCodePoints(cell.trimmed(), u"U+");
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\r'))
        || text.contains(QLatin1Char('\n'))) {
        // Inner quotes are doubled before the outer pair is added; in the other order the
        // enclosing quotes would be doubled too. The cell 5"x7 becomes "5""x7".
        text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        text = QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

} // namespace

QByteArray checkCsvBytes(const CheckResultModel& results, const QString& albumName)
{
    const QString crLf = QStringLiteral("\r\n");
    QString text = QStringLiteral("データチェック結果") + crLf + field(albumName) + crLf;
    QStringList headings;
    for (const QString& h : CheckResultModel::headings())
        headings << field(h);
    text += headings.join(QLatin1Char(',')) + crLf;
    for (const CheckRow& row : results.rows()) {
        QStringList cells;
        for (const QString& cell : row.cells)
            cells << field(cell);
        text += cells.join(QLatin1Char(',')) + crLf;
    }
    // Every field went through withCodePoints: the whole text encodes.
    return cp932::encode(text).bytes;
}

bool Spr2CSV(const CheckResultModel& results, const QString& albumName, const QString& path)
{
    const files::WriteResult written = files::writeAtomic(path, checkCsvBytes(results, albumName));
    if (!written.ok) {
        showMessage(QString(), written.error + QStringLiteral(" 75 (Spr2CSV)"), MessageIcon::Error);
        return false;
    }
    return true;
}

} // namespace zv
