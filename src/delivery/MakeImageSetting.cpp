/*
 * Turns a DTD entry into folder, source and target name: "x;a.dtd;b.dtd" gives x, A.DTD and B.DTD,
 * while fewer than three fields make the whole text one name for both.
 */
#include "delivery/MakeImageSetting.h"

#include <QStringList>

namespace zv {

DtdSource dtdSourceOf(const QString& dtdFile, const QString& defaultSubFolder)
{
    DtdSource source;
    const QStringList fields = dtdFile.split(QLatin1Char(';'));
    if (fields.size() >= 3) {
        source.subFolder = fields.at(0).trimmed();
        source.sourceName = fields.at(1).trimmed().toUpper();
        source.targetName = fields.at(2).trimmed().toUpper();
    } else {
        source.subFolder = defaultSubFolder;
        source.sourceName = dtdFile.trimmed().toUpper();
        source.targetName = source.sourceName;
    }
    return source;
}

} // namespace zv
