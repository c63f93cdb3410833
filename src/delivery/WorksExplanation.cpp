/*
 * Finds out which explanation and rule files apply to an album and turns a works explanation file
 * into settings, templates and index item definitions. AlbumStandard::of prefers the definition
 * named in the album document and otherwise uses the process-wide one. WorksExplanation::load
 * checks the file name, parses the file, checks the names found inside it and only then collects
 * the template nodes and the items that item() searches.
 */
#include "delivery/WorksExplanation.h"

#include "app/StandardDefinition.h"
#include "delivery/ExplanationFiles.h"
#include "model/Album.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "xml/XmlHelpers.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace zv {

namespace {

// KENSAMODE of the album document on disk; empty when there is none.
QString definitionFileOf(const Album& album)
{
    // The name comes from the saved document, so a change that is still only in memory is not seen
    // here.
    if (album.albumPath().isEmpty() || !QFileInfo(album.albumPath()).isFile())
        return QString();
    bool ok = false;
    const QByteArray bytes = files::readAll(album.albumPath(), &ok);
    if (!ok)
        return QString();
    // The root's attributes are all that is needed: read up to the end of the start tag.
    const int end = int(bytes.indexOf('>', bytes.indexOf("<ZorvaneAlbum")));
    // Without a closing '>' end is -1 and the whole document is decoded. Otherwise the cut keeps
    // the '>' itself: found at index 120, it gives 121 bytes.
    const QString head = decodeXmlBytes(end > 0 ? bytes.left(end + 1) : bytes);
    // The leading \s keeps a longer attribute name that merely ends in KENSAMODE from matching.
    static const QRegularExpression attr(QStringLiteral("\\sKENSAMODE=\"([^\"]*)\""));
    const QRegularExpressionMatch m = attr.match(head);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The value is a list separated by semicolons. Blank fields pass, so in "a.dtd; ;b.dtd" only the
// two names are tested, and an empty value is accepted.
bool plainFields(const QString& value)
{
    for (const QString& f : value.split(QLatin1Char(';'))) {
        if (!f.trimmed().isEmpty() && !files::isPlainName(f.trimmed()))
            return false;
    }
    return true;
}

MakeImageSetting settingOf(const xmlNode* e)
{
    MakeImageSetting s;
    s.genre = GetAttribute(e, QStringLiteral("genre"));
    s.XMLName = GetAttribute(e, QStringLiteral("XMLName"));
    s.XMLVersion = GetAttribute(e, QStringLiteral("XMLVersion"));
    s.XMLRoot = GetAttribute(e, QStringLiteral("XMLRoot"));
    s.DTDFile = GetAttribute(e, QStringLiteral("DTDFile"));
    s.XSLName = GetAttribute(e, QStringLiteral("XSLName"));
    s.XSLBaseName = GetAttribute(e, QStringLiteral("XSLBaseName"));
    s.UseFrame = GetAttribute(e, QStringLiteral("UseFrame"));
    return s;
}

bool plainSetting(const MakeImageSetting& s)
{
    return plainFields(s.DTDFile) && (s.XMLName.isEmpty() || files::isPlainName(s.XMLName))
        && (s.XSLName.isEmpty() || files::isPlainName(s.XSLName))
        && (s.XSLBaseName.isEmpty() || files::isPlainName(s.XSLBaseName));
}

} // namespace

AlbumStandard AlbumStandard::of(const Album& album)
{
    AlbumStandard s;
    s.definitionFile = definitionFileOf(album);
    // One source supplies all the file names. A rule file missing from the album's own definition
    // stays empty even if the process-wide definition has one.
    if (const auto d = StandardDefinition::read(paths::programDir(), s.definitionFile)) {
        s.kind = d->kind;
        s.photoFile = d->photoFile;
        s.worksFile = d->worksFile;
        s.ruleFile = d->checkRuleFile;
    } else if (const xmlDocPtr doc = definitionDocument()) {
        const xmlNode* root = xmlDocGetRootElement(doc);
        const ExplanationFileNames names = explanationFileNames(root);
        s.photoFile = names.photo;
        s.worksFile = names.works;
        s.kind = nodeText(firstChildElement(root, QStringLiteral("Kind")));
        s.ruleFile = GetAttribute(firstChildElement(root, QStringLiteral("Check")), QStringLiteral("XMLFile"));
    }
    // Only the kind has a further fallback, which also applies when a definition was found but
    // states no kind.
    if (s.kind.isEmpty())
        s.kind = album.context().standardKind;
    return s;
}

std::optional<WorksExplanation> WorksExplanation::load(const QString& fileName, QString* error)
{
    auto failed = [&](const QString& why) {
        if (error)
            *error = why;
        return std::optional<WorksExplanation>();
    };
    if (fileName.isEmpty())
        return failed(QStringLiteral("工事管理の説明ファイルが指定されていません。"));
    // Tested before the name becomes a path, so a refused name never leads to a look at the disk.
    if (!files::isPlainName(fileName))
        return failed(QStringLiteral("説明ファイル名が不正です。(%1)").arg(fileName));
    const QString path = explanationFilePath(fileName);
    if (!QFileInfo(path).isFile())
        return failed(path + QStringLiteral("がありません。"));
    WorksExplanation w;
    w.fileName = fileName;
    w.document = SetEnvironEx(path);
    if (!w.document.root())
        return failed(QStringLiteral("説明ファイル(%1)を読み込めませんでした。").arg(fileName));
    const xmlNodePtr root = w.document.root();
    const xmlNodePtr expl = firstChildElement(root, QStringLiteral("explanation"));
    w.first = settingOf(expl);
    w.second = settingOf(firstChildElement(root, QStringLiteral("explanation_JS")));
    // Both management files share genre and UseFrame: whatever explanation_JS states for them is
    // replaced here.
    w.second.genre = w.first.genre;
    w.second.UseFrame = w.first.UseFrame;
    w.caption = GetAttribute(expl, QStringLiteral("Caption"));
    if (!plainSetting(w.first) || !plainSetting(w.second))
        return failed(QStringLiteral("説明ファイル(%1)に使えないファイル名が指定されています。").arg(fileName));
    // These nodes remain part of the tree of w.document, so they must not be used once that
    // document is gone.
    w.nohin = firstChildElement(root, QStringLiteral("Nohin"));
    w.nohinJs = firstChildElement(root, QStringLiteral("Nohin_JS"));
    for (xmlNodePtr e : childElements(firstChildElement(root, QStringLiteral("ListSetting")))) {
        IndexItemSetting s;
        s.komoku = GetAttribute(e, QStringLiteral("komoku"));
        s.length = GetAttribute(e, QStringLiteral("Length")).toInt();
        s.characterClass = GetAttribute(e, QStringLiteral("Class"));
        s.essential = GetAttribute(e, QStringLiteral("Essential")) == QLatin1String("1");
        s.isFile = GetAttribute(e, QStringLiteral("File")) == QLatin1String("1");
        // Empty entries are skipped, so positions can shift: with only IniFile1 and IniFile3 set,
        // codeLists has two entries and the second is IniFile3.
        for (int i = 1; i <= 4; ++i) {
            const QString list = GetAttribute(e, QStringLiteral("IniFile%1").arg(i));
            if (!list.isEmpty())
                s.codeLists << list;
        }
        if (!s.komoku.isEmpty())
            w.items.append(s);
    }
    return w;
}

// The first of several definitions with the same komoku wins. The pointer leads into items, so do
// not keep it beyond a change to that list; it is null for an unknown komoku.
const IndexItemSetting* WorksExplanation::item(const QString& komoku) const
{
    for (const IndexItemSetting& s : items) {
        if (s.komoku == komoku)
            return &s;
    }
    return nullptr;
}

} // namespace zv
