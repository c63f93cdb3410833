/*
 * Carries a ReportStyle between memory and two XML places, the album document and the
 * initial-settings file. One attribute table with member pointers drives both reading and writing,
 * so the two directions share names. Values are layered: construct lays the initial-settings file
 * over the built-in defaults, ReadReportStyle lays the album's element over that, and an attribute
 * missing in one layer keeps the value from the layer below. Both paths run repairGeometry once
 * the attributes are in and before the margins are copied to the slots. registerWithAlbum hooks
 * these steps into the album.
 */
#include "print/ReportStyleXml.h"

#include "model/Album.h"
#include "model/PhotoList.h"
#include "model/PropertyList.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "print/PaperSize.h"
#include "store/AlbumDocument.h"
#include "xml/XmlHelpers.h"

#include <QDir>

#include <charconv>
#include <cmath>
#include <variant>

namespace zv {
namespace {

// How an attribute's text becomes a field.
enum class BoolRule {
    Strict, // true exactly for "True"
    Loose,  // "True" in any case or a non-zero number; "False" or 0; else unreadable
};

// Both kinds of flag have the same pointer type, bool ReportStyle::*, so each gets its own
// wrapper; that lets the variant tell which reading rule a table row asks for.
struct StrictBool {
    bool ReportStyle::*field;
};
struct LooseBool {
    bool ReportStyle::*field;
};
using FieldRef = std::variant<QString ReportStyle::*, qint16 ReportStyle::*, float ReportStyle::*, StrictBool, LooseBool>;

// A row with initial false is still written to the initial-settings file, but construct passes
// over it when loading, so a new album starts with that flag at its built-in value.
struct Attribute {
    const char* name;
    FieldRef field;
    bool initial; // taken from the initial-settings file
};

// The stored attributes in the order they are written.
const QList<Attribute>& attributes()
{
    using R = ReportStyle;
    // Adding a row is enough to have a field read and written; its position decides where the
    // attribute stands in the file. StrictBool or LooseBool affects reading only.
    static const QList<Attribute> table = {
        {"FormatName", &R::FormatName, true},
        {"PhotoCountHorizontal", &R::PhotoCountHorizontal, true},
        {"PhotoCountVertical", &R::PhotoCountVertical, true},
        {"SeparatorTwips", &R::SeparatorTwips, true},
        {"MarginTwipsTop", &R::MarginTwipsTop, true},
        {"MarginTwipsLeft", &R::MarginTwipsLeft, true},
        {"MarginTwipsBottom", &R::MarginTwipsBottom, true},
        {"MarginTwipsRight", &R::MarginTwipsRight, true},
        {"PageNumberEnabled", StrictBool{&R::PageNumberEnabled}, true},
        {"PageNumberStart", &R::PageNumberStart, true},
        {"DraftEnabled", StrictBool{&R::DraftEnabled}, true},
        {"DraftLarge", StrictBool{&R::DraftLarge}, true},
        {"DigeastEnabled", StrictBool{&R::DigeastEnabled}, false},
        {"BoardEnabled", StrictBool{&R::BoardEnabled}, true},
        {"DaihyoEnabled", StrictBool{&R::DaihyoEnabled}, false},
        {"PhotoPropertyListEnabled", StrictBool{&R::PhotoPropertyListEnabled}, true},
        {"PhotoPropertyNameEnabled", LooseBool{&R::PhotoPropertyNameEnabled}, true},
        {"PreviewQuality", &R::PreviewQuality, true},
        {"PhotoFontName", &R::PhotoFontName, true},
        {"PhotoFontSize", &R::PhotoFontSize, true},
        {"PhotoFontBold", LooseBool{&R::PhotoFontBold}, true},
        {"PhotoFontItalic", LooseBool{&R::PhotoFontItalic}, true},
        {"PageNFontName", &R::PageNFontName, true},
        {"PageNFontSize", &R::PageNFontSize, true},
        {"PageNFontBold", LooseBool{&R::PageNFontBold}, true},
        {"PageNFontItalic", LooseBool{&R::PageNFontItalic}, true},
        {"PageNPrefixStr", &R::PageNPrefixStr, true},
        {"StartPage", &R::StartPage, true},
        {"EndPage", &R::EndPage, true},
        {"PageNPosition", &R::PageNPosition, true},
        {"PageNPosition1", &R::PageNPosition1, true},
        {"NextPageFolder", LooseBool{&R::NextPageFolder}, true},
        {"NextPageNumberFolder", LooseBool{&R::NextPageNumberFolder}, true},
        {"PrintQuality", LooseBool{&R::PrintQuality}, true},
        {"PrintOnePageSpool", LooseBool{&R::PrintOnePageSpool}, true},
        {"PrintJobPage", &R::PrintJobPage, true},
    };
    return table;
}

const QString kFilterPrint = QStringLiteral("FilterPrint");
const QString kItemList = QStringLiteral("PhotoPropertyList");
const QString kAlbumInfo = QStringLiteral("ReportStyleAlbumInfo");
const QString kPhotoInfo = QStringLiteral("ReportStylePhotoInfo");
const QString kProperty = QStringLiteral("Property");
// The order top, left, bottom, right must match the arrays in readMargins and writeMargins, which
// pair names with values by index.
const QStringList kMarginNames = {QStringLiteral("MarginTwipsTop"), QStringLiteral("MarginTwipsLeft"),
                                  QStringLiteral("MarginTwipsBottom"), QStringLiteral("MarginTwipsRight")};

bool readNumber(const QString& text, double* value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool readInt16(const QString& text, qint16* value)
{
    double v = 0;
    if (!readNumber(text, &v))
        return false;
    // Rounding comes before the range test: "2.5" gives 2, "3.5" gives 4, "32767.4" still fits as
    // 32767, while "32767.5" becomes 32768 and is refused.
    v = std::nearbyint(v); // to the nearest, halves to even
    if (v < -32768 || v > 32767)
        return false;
    *value = qint16(v);
    return true;
}

bool readLooseBool(const QString& text, bool* value)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        *value = true;
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        *value = false;
        return true;
    }
    // Numbers count as flags too: "-1" and "0.5" give true, "0" gives false. A text such as "yes"
    // fails and leaves *value untouched.
    double v = 0;
    if (!readNumber(t, &v))
        return false;
    *value = v != 0;
    return true;
}

QString boolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// Sets the field from the text; an unreadable text leaves it as it is.
void readInto(ReportStyle& style, const FieldRef& field, const QString& text, BoolRule strictRule)
{
    std::visit(
        [&](auto&& f) {
            using T = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<T, QString ReportStyle::*>) {
                style.*f = text;
            } else if constexpr (std::is_same_v<T, qint16 ReportStyle::*>) {
                readInt16(text, &(style.*f));
            } else if constexpr (std::is_same_v<T, float ReportStyle::*>) {
                double v = 0;
                if (readNumber(text, &v))
                    style.*f = float(v);
            } else if constexpr (std::is_same_v<T, StrictBool>) {
                // The rule matters only for StrictBool rows. Under Strict no text is unreadable:
                // "true", "1" and an empty attribute all set false. Under Loose, "true" and "1"
                // set true and an empty attribute keeps the old value.
                if (strictRule == BoolRule::Strict)
                    style.*(f.field) = text == QLatin1String("True");
                else
                    readLooseBool(text, &(style.*(f.field)));
            } else {
                readLooseBool(text, &(style.*(f.field)));
            }
        },
        field);
}

QString writtenText(const ReportStyle& style, const FieldRef& field)
{
    return std::visit(
        [&](auto&& f) -> QString {
            using T = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<T, QString ReportStyle::*>)
                return style.*f;
            else if constexpr (std::is_same_v<T, qint16 ReportStyle::*>)
                return QString::number(style.*f);
            else if constexpr (std::is_same_v<T, float ReportStyle::*>)
                return reportstyle::floatText(style.*f);
            else
                return boolText(style.*(f.field));
        },
        field);
}

// Counts below 1 and margins or a separator that leave no photo box on the
// paper of the format's slot go back to the built-in defaults, so that a
// damaged file never gives an unprintable album.
void repairGeometry(ReportStyle& style)
{
    const ReportStyle defaults;
    if (style.PhotoCountHorizontal < 1)
        style.PhotoCountHorizontal = defaults.PhotoCountHorizontal;
    if (style.PhotoCountVertical < 1)
        style.PhotoCountVertical = defaults.PhotoCountVertical;
    // The test runs on a copy because hasPhotoBox needs page lengths, which must not end up in the
    // style itself. A format without a slot is tested on A4 portrait.
    ReportStyle probe = style;
    const PrintStyleSlot* slot = probe.currentSlot();
    const QSizeF page = paper::twips(slot ? slot->PrintStylePaperSize : paper::kA4,
                                     slot ? slot->PrintStyleOrientation : 0);
    probe.PageTwipsWidth = float(page.width());
    probe.PageTwipsHeight = float(page.height());
    // Negative lengths are tested apart, since they would enlarge the photo box and so could pass
    // hasPhotoBox.
    const bool negative = style.SeparatorTwips < 0 || style.MarginTwipsTop < 0 || style.MarginTwipsLeft < 0
        || style.MarginTwipsBottom < 0 || style.MarginTwipsRight < 0;
    if (!negative && probe.hasPhotoBox())
        return;
    // First try: the separator and the four margins are reset together, so a chosen grid such as 2
    // x 4 survives if it fits within the default margins.
    style.SeparatorTwips = defaults.SeparatorTwips;
    style.MarginTwipsTop = defaults.MarginTwipsTop;
    style.MarginTwipsLeft = defaults.MarginTwipsLeft;
    style.MarginTwipsBottom = defaults.MarginTwipsBottom;
    style.MarginTwipsRight = defaults.MarginTwipsRight;
    // The assignment also wipes the probe's page lengths, so they are set again before the second
    // test. The counts are given up only if the grid does not fit even with default margins.
    probe = style;
    probe.PageTwipsWidth = float(page.width());
    probe.PageTwipsHeight = float(page.height());
    if (!probe.hasPhotoBox()) {
        style.PhotoCountHorizontal = defaults.PhotoCountHorizontal;
        style.PhotoCountVertical = defaults.PhotoCountVertical;
    }
}

// Fills an item list from a "PhotoPropertyList" element.
void readItemList(const xmlNode* element, PrintItemList& list, const PropertyList* photoDefinitions)
{
    const QList<xmlNodePtr> children = childElements(element);
    if (children.isEmpty())
        return;
    // The first child decides the form of the entire list. Items are appended, so the caller
    // passes an empty list to get exactly the file's items.
    if (xmlHasProp(children.first(), reinterpret_cast<const xmlChar*>("Value"))) {
        for (xmlNodePtr c : childElements(element, kProperty))
            list.append({GetAttribute(c, QStringLiteral("Key")), GetAttribute(c, QStringLiteral("Caption")),
                         GetAttribute(c, QStringLiteral("Value"))});
        return;
    }
    // The older form names only the printed items.
    if (!photoDefinitions)
        return;
    QSet<QString> printed;
    for (xmlNodePtr c : childElements(element, kProperty))
        printed.insert(GetAttribute(c, QStringLiteral("Key")));
    // The definitions give order and captions, the file only the flags: with visible definitions
    // A, B, C and a file naming B, the list becomes A "0", B "1", C "0". Keys without a definition
    // are dropped.
    for (const Property& p : *photoDefinitions) {
        if (!p.Visible() || isUnlistedPrintCaption(p.Caption()))
            continue;
        list.append({p.Key(), p.Caption(), printed.contains(p.Key()) ? QStringLiteral("1") : QStringLiteral("0")});
    }
}

void writeItemList(xmlNodePtr parent, const PrintItemList& list)
{
    xmlNodePtr e = xmlNewChild(parent, nullptr, reinterpret_cast<const xmlChar*>("PhotoPropertyList"), nullptr);
    for (const PrintItem& item : list) {
        xmlNodePtr p = xmlNewChild(e, nullptr, reinterpret_cast<const xmlChar*>("Property"), nullptr);
        setAttribute(p, QStringLiteral("Key"), item.Key);
        setAttribute(p, QStringLiteral("Caption"), item.Caption);
        // A numeric flag is written in plain form, "01" as "1"; other text, including the empty
        // flag of older files, goes out unchanged.
        bool numeric = false;
        const int flag = item.Value.toInt(&numeric);
        setAttribute(p, QStringLiteral("Value"), numeric ? QString::number(flag) : item.Value);
    }
}

void readMargins(const xmlNode* element, float* top, float* left, float* bottom, float* right)
{
    float* fields[] = {top, left, bottom, right};
    for (int i = 0; i < 4; ++i) {
        const QString text = GetAttribute(element, kMarginNames[i]);
        double v = 0;
        if (!text.isEmpty() && readNumber(text, &v) && v >= 0)
            *fields[i] = float(v);
    }
}

void writeMargins(xmlNodePtr element, float top, float left, float bottom, float right)
{
    const float values[] = {top, left, bottom, right};
    for (int i = 0; i < 4; ++i)
        setAttribute(element, kMarginNames[i], reportstyle::floatText(values[i]));
}

} // namespace

void ReadReportStyle(const xmlNode* element, ReportStyle& style, const PropertyList* photoDefinitions)
{
    if (!element)
        return;
    for (const Attribute& a : attributes()) {
        const QString name = QString::fromLatin1(a.name);
        // Presence is tested first because an empty attribute is a real value for text fields: an
        // empty PageNPrefixStr clears a prefix taken from the initial settings, while a missing
        // one keeps it.
        if (xmlHasProp(element, reinterpret_cast<const xmlChar*>(a.name)))
            readInto(style, a.field, GetAttribute(element, name), BoolRule::Strict);
    }
    if (xmlHasProp(element, reinterpret_cast<const xmlChar*>("FilterPrint")))
        style.FilterPrint = GetAttribute(element, kFilterPrint) == QLatin1String("True");
    // Repair waits until format, counts, separator and margins are all read, as they are judged
    // together. Only then do the margins go to the slot of the format just read; the other slots
    // stay as they were.
    repairGeometry(style);
    style.marginsToCurrentSlot();

    // An element without the two extra margin sets keeps those from construct, which equal the
    // initial margins and not the margins read above.
    for (xmlNodePtr child : childElements(element)) {
        const QString name = nodeName(child);
        if (name == kItemList) {
            readItemList(child, style.PhotoPropertyList, photoDefinitions);
        } else if (name == kAlbumInfo) {
            readMargins(child, &style.AMarginTwipsTop, &style.AMarginTwipsLeft, &style.AMarginTwipsBottom,
                        &style.AMarginTwipsRight);
        } else if (name == kPhotoInfo) {
            readMargins(child, &style.PMarginTwipsTop, &style.PMarginTwipsLeft, &style.PMarginTwipsBottom,
                        &style.PMarginTwipsRight);
            if (xmlNodePtr list = firstChildElement(child, kItemList))
                readItemList(list, style.PPhotoPropertyList, photoDefinitions);
        }
    }
}

void WriteReportStyle(xmlNodePtr element, const ReportStyle& style)
{
    if (!element)
        return;
    for (const Attribute& a : attributes())
        setAttribute(element, QString::fromLatin1(a.name), writtenText(style, a.field));
    writeItemList(element, style.PhotoPropertyList);
    xmlNodePtr albumInfo = xmlNewChild(element, nullptr, reinterpret_cast<const xmlChar*>("ReportStyleAlbumInfo"), nullptr);
    writeMargins(albumInfo, style.AMarginTwipsTop, style.AMarginTwipsLeft, style.AMarginTwipsBottom,
                 style.AMarginTwipsRight);
    xmlNodePtr photoInfo = xmlNewChild(element, nullptr, reinterpret_cast<const xmlChar*>("ReportStylePhotoInfo"), nullptr);
    writeMargins(photoInfo, style.PMarginTwipsTop, style.PMarginTwipsLeft, style.PMarginTwipsBottom,
                 style.PMarginTwipsRight);
    writeItemList(photoInfo, style.PPhotoPropertyList);
}

namespace reportstyle {

QString initialSettingsPath(const QString& userDataDir)
{
    return files::resolve(QDir(userDataDir).filePath(QStringLiteral("IniFiles/InitialPageSet.xml")));
}

std::unique_ptr<ReportStyle> construct(const QString& userDataDir)
{
    auto style = std::make_unique<ReportStyle>();
    const QString path = initialSettingsPath(userDataDir);
    // An empty folder is ruled out because the path would then be built relative to the working
    // directory. Without a usable file the built-in defaults stand.
    if (!userDataDir.isEmpty() && QFileInfo(path).isFile()) {
        const XmlDocument doc = loadXmlQuietly(path);
        if (const xmlNode* element = firstChildElement(doc.root(), QStringLiteral("ReportStyle"))) {
            for (const Attribute& a : attributes()) {
                // With the Loose rule DraftEnabled="1" turns the flag on in this file, although in
                // an album document it would turn it off.
                if (a.initial && xmlHasProp(element, reinterpret_cast<const xmlChar*>(a.name)))
                    readInto(*style, a.field, GetAttribute(element, QString::fromLatin1(a.name)), BoolRule::Loose);
            }
            repairGeometry(*style);
        }
    }
    // These steps run with or without a file. The extra margin sets and the slots take the album
    // margins, so they must come after loading and repair.
    style->FilterPrint = true;
    style->copyMarginsToExtraSets();
    style->fillSlots();
    return style;
}

bool saveInitialSettings(const ReportStyle& style, const QString& userDataDir)
{
    XmlDocument doc = XmlDocument::create(QStringLiteral("iniPageSetting"));
    xmlNodePtr element = xmlNewChild(doc.root(), nullptr, reinterpret_cast<const xmlChar*>("ReportStyle"), nullptr);
    WriteReportStyle(element, style);
    const QString folder = QDir(userDataDir).filePath(QStringLiteral("IniFiles"));
    QDir().mkpath(folder);
    return SaveXML(QDir(folder).filePath(QStringLiteral("InitialPageSet.xml")), doc.root());
}

QString floatText(float value)
{
    char buffer[64];
    // Without a format argument to_chars picks the shorter of plain and exponent notation,
    // whatever the locale: 100000 becomes "1e+05", which readNumber accepts. No terminator is
    // written, so the length comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

void registerWithAlbum()
{
    Album::setReportStyleFactory([] { return std::shared_ptr<ReportStyle>(construct(paths::userDataDir())); });
    ReportStyleXmlCodec codec;
    codec.read = [](Album& album, xmlNodePtr element) {
        std::shared_ptr<ReportStyle> style = construct(paths::userDataDir());
        // The album's photo definitions must be in place by now, because an older item list is
        // expanded against them. The album receives the style only after it is fully read.
        ReadReportStyle(element, *style, &album.PhotoList().PhotoPropertyList());
        album.setReportStyle(std::move(style));
    };
    codec.write = [](const Album& album, xmlNodePtr element) {
        if (album.ReportStyle()) {
            WriteReportStyle(element, *album.ReportStyle());
        } else {
            // The album is const here, so the fresh style is written out but not kept in it.
            const std::unique_ptr<ReportStyle> fresh = construct(paths::userDataDir());
            WriteReportStyle(element, *fresh);
        }
    };
    setReportStyleXmlCodec(std::move(codec));
}

} // namespace reportstyle
} // namespace zv
