#include "delivery/CheckCsv.h"

#include "delivery/CheckResults.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/TextCodec.h"

#include <QStringList>

namespace zv {

namespace {

// Characters CP932 cannot hold become "U+XXXX" (never a silent "?").
QString encodableText(const QString& text)
{
    if (cp932::canEncode(text))
        return text;
    QString out;
    const QList<uint> codePoints = text.toUcs4();
    for (uint cp : codePoints) {
        const QString c = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
        if (cp932::canEncode(c))
            out += c;
        else
            out += QStringLiteral("U+%1").arg(cp, 4, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString field(const QString& cell)
{
    QString text = encodableText(cell.trimmed());
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\r'))
        || text.contains(QLatin1Char('\n'))) {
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
    // Every field went through encodableText: the whole text encodes.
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
