/*
 * Reads the names of the delivery media from a list file under the program folder and gives the
 * byte capacity for a position in that list; position alone ties the two together.
 */
#include "delivery/MediaList.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/LineFile.h"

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
    const linefile::Content file = linefile::read(path);
    if (!file.ok)
        return std::nullopt;
    QStringList entries;
    // Empty lines stay in as empty entries, because dropping one would shift the later names
    // against the capacities in mediaCapacity().
    for (const QString& line : file.lines)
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
