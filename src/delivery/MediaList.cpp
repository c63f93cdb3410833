#include "delivery/MediaList.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"

#include <QFileInfo>

namespace zv {

QString mediaListPath()
{
    return files::resolve(files::join(paths::programDir(), QStringLiteral("IniFiles/Media.ini")));
}

std::optional<QStringList> Fn_SetMediaList(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    bool ok = false;
    const QByteArray bytes = files::readAll(path, &ok);
    if (!ok)
        return std::nullopt;
    QString text = cp932::decode(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break does not make an entry.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QStringList entries;
    for (const QString& line : lines)
        entries.append(line.trimmed());
    return entries;
}

QString missingMediaListMessage()
{
    return QStringLiteral("環境設定ﾌｧｲﾙ(") + QStringLiteral("Media.ini") + QStringLiteral(")がありません");
}

double mediaCapacity(int position)
{
    static const double capacities[] = {613416960.0, 660602880.0, 217055232.0,
                                        603979776.0, 1132462080.0, 4589617152.0};
    if (position < 0 || position >= int(sizeof capacities / sizeof capacities[0]))
        return 0;
    return capacities[position];
}

} // namespace zv
