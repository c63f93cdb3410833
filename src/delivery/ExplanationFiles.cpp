/*
 * Reads the explanation files that describe how the delivery files are made. explanationFileNames
 * finds the two file names in a standard's definition, and GetMakeImageSetting loads the photo
 * file from the folder "Yoryo" and fills one setting for the photo XML and one for the management
 * files. DTD and style-sheet names pass through checkedName, which warns and yields an empty text
 * for unusable ones. If the photo file's name qualifies and a works file is given, the standard
 * values of both are merged by combineStandardValues.
 */
#include "delivery/ExplanationFiles.h"

#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"
#include "xml/XmlHelpers.h"

#include <QStringList>

namespace zv {

namespace {

const QString kTitle = QStringLiteral("GetMakeImageSetting");

void warn(const QString& text)
{
    showMessage(kTitle, text, MessageIcon::Warning);
}

// A DTD or style-sheet name from an explanation file becomes a file name in
// the delivery image and a source path in "DTDFiles": only plain names pass.
bool plainFileField(const QString& value)
{
    if (value.isEmpty())
        return true;
    // The field may hold several names, as in "A.DTD;B.DTD"; one bad name rejects the whole field.
    const QStringList fields = value.split(QLatin1Char(';'));
    for (const QString& f : fields) {
        // Blank parts are skipped, so a trailing semicolon does no harm.
        if (!f.trimmed().isEmpty() && !files::isPlainName(f.trimmed()))
            return false;
    }
    return true;
}

// Returns the value unchanged, list and blanks included, or warns and returns an empty text, which
// callers then see as if the attribute had not been set.
QString checkedName(const QString& value, const QString& attribute, const QString& fileName)
{
    if (plainFileField(value))
        return value;
    warn(QStringLiteral("説明ファイル(%1)の%2に使えないファイル名が指定されています。\r\n%3")
             .arg(fileName, attribute, value));
    return QString();
}

// Counts the characters before the first digit from 1 to 9. A zero does not end the prefix: "A0-2"
// gives 3. Without such a digit the whole text is prefix.
int leadingPrefixLength(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return i;
    }
    return int(text.size());
}

QString standardValueOf(const xmlNode* root)
{
    // The path starts with "//", so the search covers the whole document and not just the part
    // below root.
    return GetNodeText(root, QStringLiteral("//基礎情報/適用要領基準"));
}

} // namespace

ExplanationFileNames explanationFileNames(const xmlNode* definition)
{
    ExplanationFileNames names;
    // A document may stand in for a node here because libxml2 gives xmlDoc and xmlNode the same
    // leading fields.
    const xmlNode* start = definition ? definition : reinterpret_cast<const xmlNode*>(definitionDocument());
    if (!start)
        return names;
    const xmlNodePtr combination = selectSingleNode(start, QStringLiteral("//Combination"));
    if (!combination)
        return names;
    for (xmlNodePtr child : childElements(combination)) {
        const QString tag = nodeName(child);
        const QString text = nodeText(child).trimmed();
        // Only "photo" is matched in any case; "koji" and "doboku" must be lower case. In both
        // branches the first non-empty text wins, so an empty element does not block a later one.
        if (tag.compare(QLatin1String("photo"), Qt::CaseInsensitive) == 0) {
            if (names.photo.isEmpty())
                names.photo = text;
        } else if (tag == QLatin1String("koji") || tag == QLatin1String("doboku")) {
            if (names.works.isEmpty())
                names.works = text;
        }
    }
    return names;
}

QString explanationFilePath(const QString& fileName)
{
    return files::resolve(files::join(paths::programDir(), QStringLiteral("Yoryo/") + fileName));
}

// For example p "土木2023" and w "電気通信2020" have prefixes of 2 and 4 characters, so 2 are copied and
// the result is "電気2023". The digits of w are never taken over.
QString combineStandardValues(const QString& p, const QString& w)
{
    if (p == w)
        return QString();
    if (w.isEmpty())
        return p;
    const int pn = leadingPrefixLength(p);
    const int wn = leadingPrefixLength(w);
    QString result = p;
    // The shorter prefix sets the limit, which keeps both indexes in range and the digits of p
    // intact.
    const int n = qMin(pn, wn);
    for (int i = 0; i < n; ++i)
        result[i] = w.at(i);
    return result;
}

// Returns early with loaded still false when the photo file's name is bad or the file cannot be
// read. Trouble with the works file comes after loaded is set and leaves only combinedStandard
// empty.
ExplanationSettings GetMakeImageSetting(const QString& photoFileName, const QString& worksFileName)
{
    ExplanationSettings settings;
    if (!files::isPlainName(photoFileName)) {
        warn(QStringLiteral("説明ファイル名が不正です。(%1)").arg(photoFileName));
        return settings;
    }
    const XmlDocument photoDoc = LoadXml(explanationFilePath(photoFileName));
    if (!photoDoc) {
        warn(QStringLiteral("説明ファイル(%1)を読み込めませんでした。").arg(photoFileName));
        return settings;
    }
    const xmlNodePtr root = photoDoc.root();
    settings.rootName = nodeName(root);
    const xmlNodePtr expl = firstChildElement(root, QStringLiteral("explanation"));
    const xmlNodePtr explJs = firstChildElement(root, QStringLiteral("explanation_JS"));

    MakeImageSetting& p = settings.photo;
    p.genre = GetAttribute(expl, QStringLiteral("genre"));
    p.XMLName = GetAttribute(expl, QStringLiteral("XMLName"));
    p.XMLVersion = GetAttribute(expl, QStringLiteral("XMLVersion"));
    p.DTDFile = checkedName(GetAttribute(expl, QStringLiteral("DTDFile")), QStringLiteral("DTDFile"), photoFileName);
    p.XMLRoot = GetAttribute(expl, QStringLiteral("XMLRoot"));
    p.UseFrame = GetAttribute(expl, QStringLiteral("UseFrame"));
    p.XSLName = checkedName(GetAttribute(expl, QStringLiteral("XSLName")), QStringLiteral("XSLName"), photoFileName);
    p.XSLBaseName = checkedName(GetAttribute(expl, QStringLiteral("XSLBaseName")), QStringLiteral("XSLBaseName"), photoFileName);
    // The genre is a single name and not a list, so it is tested whole, without splitting at
    // semicolons.
    if (!p.genre.isEmpty() && !files::isPlainName(p.genre)) {
        warn(QStringLiteral("説明ファイル(%1)のgenreが不正です。(%2)").arg(photoFileName, p.genre));
        p.genre.clear();
    }
    if (!p.XMLName.isEmpty() && !files::isPlainName(p.XMLName)) {
        warn(QStringLiteral("説明ファイル(%1)のXMLNameが不正です。(%2)").arg(photoFileName, p.XMLName));
        p.XMLName.clear();
    }

    MakeImageSetting& m = settings.management;
    // Genre and frame use come from the photo setting and must be copied after the check above, so
    // that a rejected genre is cleared here too.
    m.genre = p.genre;
    m.UseFrame = p.UseFrame;
    m.XMLName = GetAttribute(explJs, QStringLiteral("XMLName"));
    m.XMLVersion = GetAttribute(explJs, QStringLiteral("XMLVersion"));
    m.DTDFile = checkedName(GetAttribute(explJs, QStringLiteral("DTDFile")), QStringLiteral("DTDFile"), photoFileName);
    m.XMLRoot = GetAttribute(explJs, QStringLiteral("XMLRoot"));
    settings.loaded = true;

    // The test is case-sensitive: "PHOTO05.XML" qualifies, "photo05.xml" does not.
    if (photoFileName.contains(QLatin1String("PHOTO")) && !worksFileName.isEmpty()) {
        if (!files::isPlainName(worksFileName)) {
            warn(QStringLiteral("説明ファイル名が不正です。(%1)").arg(worksFileName));
            return settings;
        }
        const XmlDocument worksDoc = SetEnvironEx(explanationFilePath(worksFileName));
        if (!worksDoc) {
            warn(QStringLiteral("説明ファイル(%1)を読み込めませんでした。").arg(worksFileName));
            return settings;
        }
        settings.combinedStandard = combineStandardValues(standardValueOf(root), standardValueOf(worksDoc.root()));
    }
    return settings;
}

} // namespace zv
