#include "app/StandardDefinition.h"

#include "app/IniMerge.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "xml/XmlHelpers.h"

namespace zv {

std::optional<StandardDefinition> StandardDefinition::read(const QString& programDir, const QString& fileName)
{
    if (!files::isPlainName(fileName))
        return std::nullopt;
    bool read = false;
    const QString path = files::join(programDir, QStringLiteral("Def/") + fileName);
    const QByteArray bytes = files::readAll(path, &read);
    if (!read)
        return std::nullopt;
    const XmlDocument doc = parseXml(decodeXmlBytes(bytes), nullptr, path);
    if (!doc || !doc.root())
        return std::nullopt;
    StandardDefinition d;
    d.fileName = fileName;
    d.name = nodeText(firstChildElement(doc.root(), QStringLiteral("Name")));
    d.kind = nodeText(firstChildElement(doc.root(), QStringLiteral("Kind")));
    d.checkRuleFile = GetAttribute(firstChildElement(doc.root(), QStringLiteral("Check")), QStringLiteral("XMLFile"));
    for (xmlNodePtr c : childElements(firstChildElement(doc.root(), QStringLiteral("Combination")))) {
        const QString tag = nodeName(c).toLower();
        if (tag == QLatin1String("photo"))
            d.photoFile = nodeText(c).trimmed();
        else if (tag == QLatin1String("koji") || tag == QLatin1String("doboku"))
            d.worksFile = nodeText(c).trimmed();
    }
    return d;
}

QString templateForPhotoFile(const QString& programDir, const QString& photoFile)
{
    if (photoFile.isEmpty())
        return {};
    bool read = false;
    const QByteArray bytes = files::readAll(files::join(programDir, QStringLiteral("IniFiles/ykf_template.ini")), &read);
    if (!read)
        return {};
    for (const QString& line : splitTextLines(cp932::decode(bytes))) {
        const int comma = line.indexOf(QLatin1Char(','));
        if (comma < 0)
            continue;
        if (line.left(comma).trimmed().compare(photoFile, Qt::CaseInsensitive) == 0)
            return line.mid(comma + 1).trimmed();
    }
    return {};
}

} // namespace zv
