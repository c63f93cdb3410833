/*
 * Turns a standard's definition XML into a flat record and finds the template registered for its
 * photo explanation file. The two steps chain: photoFile from the record is the key of the
 * template lookup.
 */
#include "app/StandardDefinition.h"

#include "platform/LineFile.h"
#include "platform/Files.h"
#include "xml/XmlHelpers.h"

namespace zv {

std::optional<StandardDefinition> StandardDefinition::read(const QString& programDir, const QString& fileName)
{
    // The name is joined to a folder path, so it is checked before a file is opened.
    if (!files::isPlainName(fileName))
        return std::nullopt;
    const XmlDocument doc = loadXmlQuietly(files::join(programDir, QStringLiteral("Def/") + fileName));
    if (!doc || !doc.root())
        return std::nullopt;
    StandardDefinition d;
    d.fileName = fileName;
    d.name = nodeText(firstChildElement(doc.root(), QStringLiteral("Name")));
    d.kind = nodeText(firstChildElement(doc.root(), QStringLiteral("Kind")));
    d.checkRuleFile = GetAttribute(firstChildElement(doc.root(), QStringLiteral("Check")), QStringLiteral("XMLFile"));
    for (xmlNodePtr c : childElements(firstChildElement(doc.root(), QStringLiteral("Combination")))) {
        const QString tag = nodeName(c).toLower();
        // Both works tags fill the same field, so the last one in document order wins.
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
    const linefile::Content file = linefile::read(files::join(programDir, QStringLiteral("IniFiles/ykf_template.ini")));
    for (const QString& line : file.lines) {
        // "P05.XML, Std A" gives "Std A" for photoFile "p05.xml". Only the first comma splits, so
        // a template name may itself contain commas.
        const int comma = line.indexOf(QLatin1Char(','));
        if (comma < 0)
            continue;
        if (line.left(comma).trimmed().compare(photoFile, Qt::CaseInsensitive) == 0)
            return line.mid(comma + 1).trimmed();
    }
    return {};
}

} // namespace zv
