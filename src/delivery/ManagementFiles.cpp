/*
 * Builds the management files of a delivery from the album's index data. The works explanation
 * supplies template trees: each template group is matched by name to a handler that appends the
 * corresponding output, so the templates set the order of the groups while the index data supplies
 * most values. A layout derived from the first setting's UseFrame is fixed at construction and
 * steers group names, omissions and the form of the text. Writing builds and saves the first file
 * for each disk, and the second file once, along with disk 1. The first failure ends the run with
 * false; files written before it stay.
 */
#include "delivery/ManagementFiles.h"

#include "delivery/DeliveryImage.h"
#include "delivery/IndexData.h"
#include "delivery/WorksExplanation.h"
#include "model/Album.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "xml/XmlHelpers.h"

#include <QDir>

namespace zv {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kBase = QStringLiteral("基礎情報");
const QString kPlace = QStringLiteral("場所情報");
const QString kReserve = QStringLiteral("予備");
const QString kSoftTag = QStringLiteral("ソフトメーカ用TAG");
const QString kAddress = QStringLiteral("住所情報");
const QString kWorkType = QStringLiteral("工種-工法型式");
const QString kRoute = QStringLiteral("水系-路線情報");
const QString kBoundary = QStringLiteral("境界座標情報");

QString komoku(const xmlNode* e)
{
    return GetAttribute(e, QStringLiteral("komoku"));
}

QString valueAttr(const xmlNode* e)
{
    return GetAttribute(e, QStringLiteral("Value"));
}

xmlNodePtr group(xmlNodePtr parent, const QString& name)
{
    xmlNodePtr g = nullptr;
    AppendNode2(parent, name, QStringLiteral("$$$"), &g);
    return g;
}

// The comparison is exact, and any other text, the empty one included, means Older, which has its
// own builder.
ManagementFileWriter::Layout layoutOf(const QString& useFrame)
{
    if (useFrame == QLatin1String("Type0A")) return ManagementFileWriter::Layout::Type0A;
    if (useFrame == QLatin1String("Type0B")) return ManagementFileWriter::Layout::Type0B;
    if (useFrame == QLatin1String("Type0C")) return ManagementFileWriter::Layout::Type0C;
    if (useFrame == QLatin1String("Type0D")) return ManagementFileWriter::Layout::Type0D;
    return ManagementFileWriter::Layout::Older;
}

// Folder-name elements of 基礎情報 each layout leaves out.
QStringList leftOut(ManagementFileWriter::Layout layout)
{
    switch (layout) {
    case ManagementFileWriter::Layout::Type0B:
    case ManagementFileWriter::Layout::Type0C:
        return {QStringLiteral("その他オリジナルフォルダ情報")};
    case ManagementFileWriter::Layout::Type0D:
        return {QStringLiteral("その他オリジナルファイルフォルダ情報"), QStringLiteral("台帳オリジナルファイルフォルダ情報"),
                QStringLiteral("その他オリジナルフォルダ情報"), QStringLiteral("台帳オリジナルフォルダ情報")};
    // Type0A lands here and omits nothing. Older does not get this far, because buildOlder calls
    // appendBaseGroup with leaveOut false.
    default:
        return {};
    }
}

// The root may be missing from the result, so each builder tests it before appending.
XmlDocument newDocument(const MakeImageSetting& s)
{
    XmlDocument doc = XmlDocument::create(s.XMLRoot);
    if (doc.root())
        setAttribute(doc.root(), QStringLiteral("DTD_version"), s.XMLVersion);
    return doc;
}

} // namespace

ManagementFileWriter::ManagementFileWriter(const Album& album, const WorksExplanation& works,
                                           const DeliveryOptions& options)
    : m_album(album), m_works(works), m_options(options), m_layout(layoutOf(works.first.UseFrame))
{
    m_tag = SoftwareTag::fromInstallation(album.context().programVersion);
    Album& a = const_cast<Album&>(album);
    // This points into the album's own tree, so the index data must not be replaced while the
    // writer is in use. It is null when the album has no index data.
    m_index = a.indexData().isNull() ? nullptr : a.indexData().root();
}

const MakeImageSetting& ManagementFileWriter::firstSetting() const { return m_works.first; }
const MakeImageSetting& ManagementFileWriter::secondSetting() const { return m_works.second; }
DtdSource ManagementFileWriter::firstDtd() const { return dtdSourceOf(m_works.first.DTDFile); }
DtdSource ManagementFileWriter::secondDtd() const { return dtdSourceOf(m_works.second.DTDFile); }
bool ManagementFileWriter::hasSecond() const { return m_works.nohinJs != nullptr; }

// The name serves twice: buildFirst compares template groups with it, and appendNameGroup names
// the output group by it. Both must therefore use this method.
QString ManagementFileWriter::documentName() const
{
    return m_layout == Layout::Type0A ? QStringLiteral("業務件名等") : QStringLiteral("工事件名等");
}

// When several groups carry the boundary name, the last one counts.
const xmlNode* ManagementFileWriter::boundaryGroup() const
{
    const QList<xmlNodePtr> found = indexdata::groups(m_index, kBoundary);
    return found.isEmpty() ? nullptr : found.last();
}

QList<xmlNodePtr> ManagementFileWriter::repeatedGroups(const QString& name) const
{
    QList<xmlNodePtr> out = indexdata::groups(m_index, name);
    out.removeAll(const_cast<xmlNodePtr>(boundaryGroup()));
    return out;
}

// Unlike the other groups, this one takes its text from the template, not from the index data.
// Only the two media elements are computed: disk 2 of 3 gives 2 and 3. An element whose name
// contains フォルダ名 is dropped unless the name also contains 写真, so 写真フォルダ名 would stay.
void ManagementFileWriter::appendBaseGroup(xmlNodePtr root, const xmlNode* g, int disk, int disks, bool leaveOut) const
{
    xmlNodePtr base = group(root, kBase);
    // The omitted names end in フォルダ情報, so the フォルダ名 test at the end of the loop would let them
    // through. That is why they need a list of their own.
    const QStringList omitted = leaveOut ? leftOut(m_layout) : QStringList();
    for (xmlNodePtr c : childElements(g)) {
        const QString name = nodeName(c);
        if (name == QStringLiteral("メディア番号"))
            AppendNode(base, name, QString::number(disk));
        else if (name == QStringLiteral("メディア総枚数"))
            AppendNode(base, name, QString::number(disks));
        else if (omitted.contains(name))
            continue;
        else if (!name.contains(QStringLiteral("フォルダ名")) || name.contains(QStringLiteral("写真")))
            AppendNode(base, name, nodeText(c));
    }
}

// Regroups a flat run of items into 住所情報 groups. 住所コード opens a new group each time, while 住所 joins
// the open one and opens a group only if there is none. The run code, address, address, code thus
// gives two groups, the first with three elements.
void ManagementFileWriter::appendAddresses(xmlNodePtr parent) const
{
    xmlNodePtr current = nullptr;
    auto take = [&](const xmlNode* item) {
        const QString name = komoku(item);
        if (name == QStringLiteral("住所コード") || (name == QStringLiteral("住所") && !current))
            current = group(parent, kAddress);
        if (name == QStringLiteral("住所コード") || name == QStringLiteral("住所"))
            AppendNode(current, name, valueAttr(item));
    };
    // In this layout addresses may stand directly below the root as well as in groups, so the
    // children of the root are walked in document order.
    if (m_layout == Layout::Type0A) {
        const xmlNode* boundary = boundaryGroup();
        for (xmlNodePtr child : childElements(m_index)) {
            if (nodeName(child) == indexdata::GroupTag) {
                if (child != boundary && GetAttribute(child, QStringLiteral("name")) == kAddress) {
                    // Forgetting the open group makes the first address item of this index group
                    // start a new output group instead of joining the one before.
                    current = nullptr;
                    for (xmlNodePtr item : childElements(child))
                        take(item);
                }
                continue;
            }
            // The scan ends at this item, so addresses and address groups that stand after it are
            // not written.
            if (komoku(child) == QStringLiteral("履行期間-着手"))
                break;
            take(child);
        }
        return;
    }
    // The other layouts read addresses from groups only, and each index group starts with no
    // output group open.
    for (xmlNodePtr g : repeatedGroups(kAddress)) {
        current = nullptr;
        for (xmlNodePtr item : childElements(g))
            take(item);
    }
}

// 工種 opens a group each time and 工法型式 joins it, opening one only when it comes first. One index
// group holding 工種, 工法型式, 工法型式, 工種 therefore becomes two output groups. Items of other names are
// ignored.
void ManagementFileWriter::appendWorkTypes(xmlNodePtr parent) const
{
    for (xmlNodePtr g : repeatedGroups(kWorkType)) {
        xmlNodePtr current = nullptr;
        for (xmlNodePtr item : childElements(g)) {
            const QString name = komoku(item);
            if (name == QStringLiteral("工種") || (name == QStringLiteral("工法型式") && !current))
                current = group(parent, kWorkType);
            if (name == QStringLiteral("工種") || name == QStringLiteral("工法型式"))
                AppendNode(current, name, valueAttr(item));
        }
    }
}

// Each route group of the index gives one output group. Its station and distance-mark items are
// gathered into sub-groups, recognised purely by the start and end of their names.
void ManagementFileWriter::appendRoutes(xmlNodePtr parent) const
{
    for (xmlNodePtr g : repeatedGroups(kRoute)) {
        xmlNodePtr route = group(parent, kRoute);
        // The two kinds are tracked separately, so items of one kind standing between those of the
        // other do not break up its sub-group.
        xmlNodePtr open[2] = {nullptr, nullptr}; // 測点情報, 距離標情報
        for (xmlNodePtr item : childElements(g)) {
            const QString name = komoku(item);
            int kind = -1;
            if (name.endsWith(QStringLiteral("測点-n")) || name.endsWith(QStringLiteral("測点-m")))
                kind = 0;
            else if (name.endsWith(QStringLiteral("距離標-n")) || name.endsWith(QStringLiteral("距離標-m")))
                kind = 1;
            const bool startSide = name.startsWith(QStringLiteral("起点側"));
            const bool endSide = name.startsWith(QStringLiteral("終点側"));
            // An item that is of neither kind, or has no side prefix, goes directly into the route
            // group under its own name.
            if (kind < 0 || (!startSide && !endSide)) {
                AppendNode(route, name, valueAttr(item));
                continue;
            }
            const QString sub = kind == 0 ? QStringLiteral("測点情報") : QStringLiteral("距離標情報");
            // A start-side "-n" item begins a new sub-group even if one is open; any other item
            // opens one only when none is. 起点側測点-n, 起点側測点-m, 終点側測点-n, 終点側測点-m thus share one 測点情報,
            // and the next 起点側測点-n starts a second.
            if ((startSide && name.endsWith(QLatin1String("-n"))) || !open[kind])
                open[kind] = group(route, sub);
            AppendNode(open[kind], name, valueAttr(item));
            // The end-side "-m" item completes the set. Closing the sub-group here makes the next
            // item of this kind open a new one, even when its start-side "-n" is absent.
            if (endSide && name.endsWith(QLatin1String("-m")))
                open[kind] = nullptr;
        }
    }
}

// The template group decides which coordinate elements appear and in what order. Without a
// boundary group in the index data they are still written, with empty values.
void ManagementFileWriter::appendBoundary(xmlNodePtr parent, const xmlNode* templateGroup) const
{
    xmlNodePtr boundary = group(parent, kBoundary);
    const xmlNode* source = boundaryGroup();
    for (xmlNodePtr d : childElements(templateGroup))
        AppendNode(boundary, nodeName(d), source ? indexdata::valueOf(source, nodeName(d)) : QString());
}

// Plain elements are looked up among the direct children of the index root, and one without an
// item is written empty. For Type0A the work type is such a plain element too; the other layouts
// expand it into repeated groups.
void ManagementFileWriter::appendNameGroup(xmlNodePtr root, const xmlNode* g) const
{
    xmlNodePtr names = group(root, documentName());
    for (xmlNodePtr c : childElements(g)) {
        const QString name = nodeName(c);
        if (name == kAddress)
            appendAddresses(names);
        else if (name == kWorkType && m_layout != Layout::Type0A)
            appendWorkTypes(names);
        else
            AppendNode(names, name, indexdata::valueOf(m_index, name));
    }
}

void ManagementFileWriter::appendPlaceGroup(xmlNodePtr root, const xmlNode* g) const
{
    xmlNodePtr place = group(root, kPlace);
    for (xmlNodePtr c : childElements(g)) {
        const QString name = nodeName(c);
        // Routes repeat as often as the index data has them, whereas the boundary is written once
        // per template element, whose children name the coordinates.
        if (name == kRoute)
            appendRoutes(place);
        else if (name == kBoundary)
            appendBoundary(place, c);
        else
            AppendNode(place, name, indexdata::valueOf(m_index, name));
    }
}

// Writes one element per matching item, so an item occurring twice gives two elements and a
// missing one gives none. This differs from the lookups by valueOf, which yield exactly one
// element, empty if need be. Only direct children of the index root are compared.
void ManagementFileWriter::appendGenericGroup(xmlNodePtr root, const xmlNode* g) const
{
    xmlNodePtr out = group(root, nodeName(g));
    for (xmlNodePtr c : childElements(g)) {
        const QString name = nodeName(c);
        for (xmlNodePtr item : childElements(m_index)) {
            if (komoku(item) == name)
                AppendNode2(out, name, valueAttr(item));
        }
    }
}

// The reserve items go directly below the document root, one element each, without an enclosing
// group. No reserve item means no element. Only buildOlder asks for line breaks to be kept.
void ManagementFileWriter::appendReserves(xmlNodePtr root, bool keepLineBreaks) const
{
    for (xmlNodePtr item : childElements(m_index)) {
        if (komoku(item) != kReserve)
            continue;
        if (keepLineBreaks)
            AppendNode2(root, kReserve, valueAttr(item));
        else
            AppendNode(root, kReserve, valueAttr(item));
    }
}

// The order of the groups in the result follows the template. On false, `doc` may be partly filled
// and must not be written.
bool ManagementFileWriter::buildFirst(int disk, int disks, XmlDocument& doc) const
{
    if (!m_works.nohin)
        return false;
    if (m_layout == Layout::Older)
        return buildOlder(disk, disks, doc);
    doc = newDocument(m_works.first);
    const xmlNodePtr root = doc.root();
    if (!root)
        return false;
    for (xmlNodePtr g : childElements(m_works.nohin)) {
        const QString name = nodeName(g);
        if (name == kBase)
            appendBaseGroup(root, g, disk, disks, true);
        else if (name == documentName())
            appendNameGroup(root, g);
        else if (name == kPlace)
            appendPlaceGroup(root, g);
        else if (name == kReserve)
            appendReserves(root, false);
        else if (name == kSoftTag) {
            if (!AddSoftNode(root, m_tag, m_options.softTagBlank))
                return false;
        } else
            appendGenericGroup(root, g);
    }
    return true;
}

// Follows the same template walk as buildFirst, but with different rules for the base group, the
// software element and the facility group. Names without a rule of their own fall to
// appendGenericGroup.
bool ManagementFileWriter::buildOlder(int disk, int disks, XmlDocument& doc) const
{
    doc = newDocument(m_works.first);
    const xmlNodePtr root = doc.root();
    if (!root)
        return false;
    const QString dtdName = firstDtd().targetName;
    for (xmlNodePtr g : childElements(m_works.nohin)) {
        const QString name = nodeName(g);
        if (name == kBase) {
            // dtdSourceOf returns upper-case names, so this exact comparison works however the
            // setting spells the file name. Only these two DTDs get the filtered base group.
            if (dtdName == QLatin1String("IND_MD01.DTD") || dtdName == QLatin1String("IND_MC01.DTD")) {
                appendBaseGroup(root, g, disk, disks, false);
            } else {
                // With the other DTDs the template group is copied whole, folder names included,
                // and only the two media numbers are overwritten. Copying for `doc` makes the
                // nodes belong to the document they are linked into.
                xmlNodePtr copy = xmlDocCopyNode(g, doc.get(), 1);
                for (xmlNodePtr c : childElements(copy)) {
                    if (nodeName(c) == QStringLiteral("メディア番号"))
                        xmlNodeSetContent(c, BAD_CAST toXmlChar(QString::number(disk)).constData());
                    else if (nodeName(c) == QStringLiteral("メディア総枚数"))
                        xmlNodeSetContent(c, BAD_CAST toXmlChar(QString::number(disks)).constData());
                }
                xmlAddChild(root, copy);
            }
        } else if (name == QStringLiteral("ソフトウェア情報")) {
            if (!AddSoftNode(root, m_tag, m_options.softTagBlank))
                return false;
        } else if (name == kSoftTag) {
            // Here the software element is written at ソフトウェア情報, so this tag is passed over.
            // Without the branch it would reach appendGenericGroup and add a group.
            continue;
        } else if (name == kReserve) {
            appendReserves(root, true);
        } else if (name == QStringLiteral("施設情報")) {
            // Each facility element is written exactly once, empty when the index has no such
            // item, which the generic handler would not ensure.
            xmlNodePtr facility = group(root, name);
            for (xmlNodePtr c : childElements(g))
                AppendNode(facility, nodeName(c), indexdata::valueOf(m_index, nodeName(c)));
        } else {
            appendGenericGroup(root, g);
        }
    }
    return true;
}

// The second file has a template of its own, and its presence is what hasSecond reports. On false,
// `doc` may be partly filled.
bool ManagementFileWriter::buildSecond(XmlDocument& doc) const
{
    if (!m_works.nohinJs)
        return false;
    doc = newDocument(m_works.second);
    const xmlNodePtr root = doc.root();
    if (!root)
        return false;
    const bool writerB = m_layout != Layout::Type0A;
    // Only an item marked JS="1" counts: if two items share a name and just the second is marked,
    // the second supplies the value. Without a marked item the value is empty, yet the element is
    // still written.
    auto jsValue = [&](const QString& name) {
        for (xmlNodePtr item : childElements(m_index)) {
            if (komoku(item) == name && GetAttribute(item, QStringLiteral("JS")) == QLatin1String("1"))
                return valueAttr(item);
        }
        return QString();
    };
    for (xmlNodePtr g : childElements(m_works.nohinJs)) {
        const QString name = nodeName(g);
        if (name == QStringLiteral("送付管理表データ")) {
            xmlNodePtr out = group(root, name);
            for (xmlNodePtr c : childElements(g))
                AppendNode(out, nodeName(c), jsValue(nodeName(c)));
        } else if (name == QStringLiteral("工事種別") && writerB) {
            // The array has to outlive the call, since libxml2 receives only a pointer into it.
            // Type0A does not enter this branch; there the same name is handled as a generic
            // group.
            const QByteArray utf8 = toXmlChar(name);
            if (!xmlValidateNameValue(BAD_CAST utf8.constData())) {
                showMessage(QString(), QStringLiteral("XMLノード設定エラーです。") + kCrLf + QStringLiteral("    NodeName : ")
                                           + nodeName(root) + kCrLf + QStringLiteral("要素名が正しくありません。 2 (AddSoftNodeJS_C)"),
                            MessageIcon::Warning);
                return false;
            }
            // The element goes directly below the root with its value as text, not as a group with
            // children.
            AppendNode(root, name, jsValue(name));
        } else if (name == kSoftTag) {
            if (!AddSoftNode(root, m_tag, m_options.softTagBlank))
                return false;
        } else {
            appendGenericGroup(root, g);
        }
    }
    return true;
}

// Gives the first file's text without saving it. The write path does not pass through here:
// writeFile leaves that file to SaveNohinXML.
QString ManagementFileWriter::firstText(const XmlDocument& doc) const
{
    return nohinHeader(m_works.first.XMLRoot, firstDtd().targetName, QString()) + kCrLf
        + xmlText(doc.root(), m_options.prettyPrint ? XmlLayout::Indented : XmlLayout::Compact) + kCrLf;
}

QString ManagementFileWriter::secondText(const XmlDocument& doc) const
{
    // Only this layout follows the prettyPrint option; the text for the others is compact whatever
    // the option says.
    if (m_layout == Layout::Type0A)
        return nohinHeader(m_works.second.XMLRoot, secondDtd().targetName, QString()) + kCrLf
            + xmlText(doc.root(), m_options.prettyPrint ? XmlLayout::Indented : XmlLayout::Compact) + kCrLf;
    // Writer B writes its own text: the declaration, the DOCTYPE and the
    // document's XML text.
    return shiftJisDeclaration() + kCrLf + doctypeLine(m_works.second.XMLRoot, secondDtd().targetName) + kCrLf
        + xmlText(doc.root(), XmlLayout::Compact) + kCrLf;
}

// The steps run from cheap to lasting: name check, folder, DTD, then the XML file, so a missing
// DTD stops the work before any XML is written. `ownText` saves the result of secondText, so it
// may be set only for the second document.
bool ManagementFileWriter::writeFile(const QString& folder, const MakeImageSetting& setting, const DtdSource& dtd,
                                     const XmlDocument& doc, bool ownText) const
{
    const QString path = folder + QLatin1Char('/') + setting.XMLName;
    // Shows the message and returns false, so that each failing step can report and leave in one
    // statement.
    auto failed = [&](const QString& routine, const QString& reason) {
        showMessage(QString(), QStringLiteral("管理ファイルを作成できませんでした：") + path + kCrLf + reason
                                   + QStringLiteral(" (") + routine + QLatin1Char(')'),
                    MessageIcon::Warning);
        return false;
    };
    if (!files::isPlainName(setting.XMLName))
        return failed(QStringLiteral("SaveNohinXML"), QStringLiteral("ファイル名が正しくありません。"));
    if (!QDir().mkpath(folder))
        return failed(QStringLiteral("SaveNohinXML"), QStringLiteral("フォルダを作成できません：") + folder);
    QString error;
    // With a sub-folder "x" and the source name "A.DTD" the source is "x/A.DTD".
    const QString source = dtd.subFolder.isEmpty() ? dtd.sourceName : dtd.subFolder + QLatin1Char('/') + dtd.sourceName;
    // A refused target name skips the copy and leaves `error` empty, which is what selects the
    // general DTD message below.
    if (!files::isPlainName(dtd.targetName) || !copyFromDtdFiles(source, folder + QLatin1Char('/') + dtd.targetName, &error))
        return failed(QStringLiteral("SaveNohinXML"), error.isEmpty() ? QStringLiteral("DTDファイルが正しくありません。") : error);
    if (ownText) {
        XmlErrorCode code = XmlErrorCode::WriteFailed;
        if (!writeXmlFile(path, secondText(doc), false, &error, &code))
            return failed(QStringLiteral("JS_SaveNohinXML"), error + QLatin1Char(' ') + QString::number(int(code)));
        return true;
    }
    NohinXmlOptions nohin;
    nohin.styleSheet = m_options.styleSheet;
    nohin.prettyPrint = m_options.prettyPrint;
    nohin.explanationXslName = m_works.first.XSLName;
    nohin.explanationXslBaseName = m_works.first.XSLBaseName;
    // SaveNohinXML reports its own failure with the path.
    return SaveNohinXML(path, doc, setting.XMLRoot, dtd.targetName, QString(), nohin);
}

bool ManagementFileWriter::write(const DeliveryImage& image) const
{
    // The image's current disk is taken as the total, so this must run after the image has reached
    // its last disk. With 3, the loop writes three files, numbered 1 to 3 of 3.
    const int disks = image.currentDisk();
    for (int k = 1; k <= disks; ++k) {
        XmlDocument first;
        if (!buildFirst(k, disks, first))
            return false;
        // Every layout writes each disk's file into its own disk folder.
        if (!writeFile(image.diskFolder(k), m_works.first, firstDtd(), first, false))
            return false;
        // The second file exists once per delivery, in the base folder, so it is tied to the first
        // pass. A failure here also keeps the files of the later disks from being written.
        if (k == 1 && hasSecond()) {
            XmlDocument second;
            if (!buildSecond(second))
                return false;
            if (!writeFile(image.baseFolder(), m_works.second, secondDtd(), second, m_layout != Layout::Type0A))
                return false;
        }
    }
    return true;
}

// An explanation that does not load is reported and counts as failure, while one without a
// template counts as success with nothing written. The loaded explanation stays alive until the
// writer has finished.
bool writeManagementFiles(Album& album, const DeliveryImage& image, const QString& worksFile,
                          const DeliveryOptions& options)
{
    QString error;
    const std::optional<WorksExplanation> works = WorksExplanation::load(worksFile, &error);
    if (!works) {
        showMessage(QString(), QStringLiteral("XML作成エラー [AlbumPersister_saveAlbum] (") + error + QLatin1Char(')'),
                    MessageIcon::Warning);
        return false;
    }
    if (!works->nohin)
        return true; // no management file for this standard
    return ManagementFileWriter(album, *works, options).write(image);
}

} // namespace zv
