/*
 * Turns a template XML file into up to three property lists plus a set of process-wide values, and
 * turns edited item rows back into such a file. OpenTemplate drops what the object held, loads the
 * document and hands each list element to readList, which also notes whether a reference drawing
 * is mentioned. The process values belong to no object: each OpenTemplate call replaces them for
 * all AlbumTemplate instances, so the last call decides. The message functions load the file on
 * their own and touch neither the lists nor those values. Writing goes from UserTemplateItem rows
 * through userTemplateBytes to writeUserTemplate.
 */
#include "model/AlbumTemplate.h"

#include "model/PropertyXml.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/TextCodec.h"
#include "xml/XmlHelpers.h"

#include <QFileInfo>

namespace zv {
namespace {

TemplateProcessValues& values()
{
    // One instance for the process, built at the first call, so it can be used however early the
    // first caller runs.
    static TemplateProcessValues v;
    return v;
}

// Compares the whole value of every attribute, not just Key, with the marker. The marker is
// converted to UTF-8 because libxml2 hands out its strings in UTF-8.
bool mentionsDrawingFile(xmlNodePtr property)
{
    static const QByteArray marker = QStringLiteral("参考図ファイル名001").toUtf8();
    for (xmlAttrPtr a = property->properties; a; a = a->next) {
        // xmlNodeGetContent returns an allocated copy that the caller must free, so the comparison
        // is finished before xmlFree and the early return comes after it.
        xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
        const bool hit = v && marker == reinterpret_cast<const char*>(v);
        xmlFree(v);
        if (hit)
            return true;
    }
    return false;
}

// The flag is only ever raised here, never lowered, so one flag can gather the answer over all
// three lists; the caller clears it first.
std::unique_ptr<PropertyList> readList(xmlNodePtr element, bool* hasDrawings)
{
    auto list = std::make_unique<PropertyList>();
    for (xmlNodePtr child : childElements(element, QStringLiteral("Property"))) {
        list->Add(propertyxml::fromElement(child, PropertyXmlFlavor::Template));
        if (mentionsDrawingFile(child))
            *hasDrawings = true;
    }
    return list;
}

} // namespace

AlbumTemplate::AlbumTemplate() = default;
AlbumTemplate::~AlbumTemplate() = default;

const TemplateProcessValues& AlbumTemplate::processValues()
{
    return values();
}

void AlbumTemplate::clearProcessValues()
{
    values() = TemplateProcessValues();
}

const QString& AlbumTemplate::userMadeRootName()
{
    static const QString name = QStringLiteral("ZorvaneTemplateUserCreate");
    return name;
}

QString AlbumTemplate::readErrorText(const QString& path)
{
    return QStringLiteral("テンプレート読込みエラー（") + path + QLatin1Char(')');
}

bool AlbumTemplate::OpenTemplate(const QString& path, const TemplateOpenOptions& options)
{
    // Everything is reset before loading, so a failed open leaves no lists of the earlier
    // template, and list pointers fetched before this call are no longer valid. path() names the
    // new file even when it fails.
    m_path = path;
    m_base.reset();
    m_album.reset();
    m_photo.reset();
    m_userMade = false;
    m_hasDrawings = false;
    // Names of a previous template never carry over to this one.
    values() = TemplateProcessValues();

    // A missing file leaves the document empty and so takes the same branch as one that does not
    // parse.
    XmlDocument doc;
    if (QFileInfo(path).isFile())
        doc = LoadXml(path);
    if (!doc || !doc.root()) {
        // After this fallback the lists exist but are empty, while the user-made flag, the drawing
        // flag and the process values keep their cleared state.
        if (options.generalAlbum && !options.torimaMode) {
            m_base = std::make_unique<PropertyList>();
            m_album = std::make_unique<PropertyList>();
            m_photo = std::make_unique<PropertyList>();
            return true;
        }
        interaction().message(QString(), readErrorText(path), MessageIcon::Warning);
        return false;
    }

    xmlNodePtr root = doc.root();
    // A part of the name is enough, so the root written by userTemplateBytes,
    // ZorvaneTemplateUserCreate, is recognised; the comparison is case-sensitive.
    m_userMade = nodeName(root).contains(QStringLiteral("UserCreate"));
    TemplateProcessValues& v = values();
    // The elements may come in any order and unknown names are passed over. If a list element
    // occurs twice, the later list replaces the earlier one, but a drawing found in the earlier
    // one still counts.
    for (xmlNodePtr child : childElements(root)) {
        const QString name = nodeName(child);
        if (name == QLatin1String("Master"))
            v.masterFile = GetAttribute(child, QStringLiteral("File"));
        else if (name == QLatin1String("Tree"))
            v.treeFile = GetAttribute(child, QStringLiteral("File"));
        else if (name == QLatin1String("Nohin"))
            v.nohinEncoding = GetAttribute(child, QStringLiteral("encoding"));
        else if (name == QLatin1String("BasePropertyList"))
            m_base = readList(child, &m_hasDrawings);
        else if (name == QLatin1String("AlbumPropertyList"))
            m_album = readList(child, &m_hasDrawings);
        else if (name == QLatin1String("PhotoPropertyList"))
            m_photo = readList(child, &m_hasDrawings);
    }
    // Copied only after the loop, because any of the three lists may have raised the flag.
    v.hasDrawings = m_hasDrawings;
    return true;
}

QString AlbumTemplate::templateMessage(const QString& templatePath, const QString& eventName)
{
    if (!QFileInfo(templatePath).isFile())
        return QString();
    XmlDocument doc = loadXmlQuietly(templatePath);
    if (!doc || !doc.root())
        return QString();
    xmlNodePtr messages = firstChildElement(doc.root(), QStringLiteral("Message"));
    xmlNodePtr event = messages ? firstChildElement(messages, eventName) : nullptr;
    // Flag must be exactly "True"; "true" or "1" gives no message. For event "Open" the element
    // looks like <Open Flag="True" Data="text"/> inside Message.
    if (!event || GetAttribute(event, QStringLiteral("Flag")) != QLatin1String("True"))
        return QString();
    return GetAttribute(event, QStringLiteral("Data"));
}

bool AlbumTemplate::showTemplateMessage(const QString& templatePath, const QString& eventName)
{
    const QString text = templateMessage(templatePath, eventName);
    // An element that is switched on but has empty Data counts as no message, so no blank box
    // appears.
    if (text.isEmpty())
        return false;
    interaction().message(QString(), text, MessageIcon::Warning);
    return true;
}

UserTemplateItem UserTemplateItem::fromProperty(const Property& p)
{
    // Some Property accessors do not return text, Visible() for one, while the item holds texts
    // only; these attributes are therefore fetched in their text form.
    auto t = [&](const char* name) { return propertyxml::attributeText(p, QLatin1String(name)); };
    UserTemplateItem item;
    item.Key = p.Key();
    item.Caption = p.Caption();
    item.Description = p.Description();
    item.ExportXML = t("ExportXML");
    item.Visible = t("Visible");
    item.PropertyType = p.PropertyType();
    item.SelectItems = p.SelectItems();
    item.Value = p.Value();
    item.Locked = t("Locked");
    item.Essential = t("Essential");
    item.Length = t("Length");
    item.DataType = p.DataType();
    item.Sample = p.Sample();
    item.AllowCustomize = t("AllowCustomize");
    return item;
}

QByteArray AlbumTemplate::userTemplateBytes(const QList<UserTemplateItem>& albumItems,
                                            const QList<UserTemplateItem>& photoItems,
                                            QString* unencodable)
{
    const QString crlf = QStringLiteral("\r\n");
    // The encoding declared here must agree with the cp932 conversion at the end of this function,
    // or readers would decode the bytes wrongly.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>") + crlf;
    text += QLatin1Char('<') + userMadeRootName() + QLatin1Char('>') + crlf;

    auto writeList = [&](const QString& listName, const QList<UserTemplateItem>& items) {
        text += QStringLiteral("\t<") + listName + QLatin1Char('>') + crlf;
        for (const UserTemplateItem& item : items) {
            const QString caption = item.Caption.trimmed();
            if (caption.isEmpty())
                continue;
            // Only the substitute key is trimmed. A caption " A " with a blank key is written as
            // Key="A" and Caption=" A ".
            const QString key = item.Key.trimmed().isEmpty() ? caption : item.Key;
            // The order of this list is the order of the attributes in the file.
            const QList<QPair<const char*, QString>> attributes = {
                {"Key", key}, {"Caption", item.Caption}, {"Description", item.Description},
                {"ExportXML", item.ExportXML}, {"Visible", item.Visible},
                {"PropertyType", item.PropertyType}, {"SelectItems", item.SelectItems},
                {"Value", item.Value}, {"Locked", item.Locked}, {"Essential", item.Essential},
                {"Length", item.Length}, {"DataType", item.DataType}, {"Sample", item.Sample},
                {"AllowCustomize", item.AllowCustomize},
            };
            text += QStringLiteral("\t\t<Property");
            for (const auto& [name, value] : attributes) {
                // Blank attributes are left out, so a value of spaces alone is not kept. Key and
                // Caption always pass, since rows with a blank caption were skipped above.
                if (value.trimmed().isEmpty())
                    continue;
                text += crlf + QStringLiteral("\t\t\t\t") + QLatin1String(name) + QStringLiteral("=\"")
                    + escapeAttribute(value) + QLatin1Char('"');
            }
            text += crlf + QStringLiteral("\t\t/>") + crlf;
        }
        text += QStringLiteral("\t</") + listName + QLatin1Char('>') + crlf;
    };
    writeList(QStringLiteral("AlbumPropertyList"), albumItems);
    writeList(QStringLiteral("PhotoPropertyList"), photoItems);
    text += QStringLiteral("</") + userMadeRootName() + QLatin1Char('>') + crlf;

    const cp932::Encoded encoded = cp932::encode(text);
    // Set before success is decided, so the caller can name the offending characters when the
    // result is empty.
    if (unencodable)
        *unencodable = encoded.unencodable;
    // Empty bytes mean failure and nothing else: even without any items the text holds the
    // declaration and the root element. writeUserTemplate relies on this.
    return encoded.ok ? encoded.bytes : QByteArray();
}

bool AlbumTemplate::writeUserTemplate(const QString& path, const QList<UserTemplateItem>& albumItems,
                                      const QList<UserTemplateItem>& photoItems, QString* error)
{
    QString bad;
    const QByteArray bytes = userTemplateBytes(albumItems, photoItems, &bad);
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("Shift_JISで表せない文字があります：") + bad;
        return false;
    }
    // Reached only when the whole text could be encoded, so an unencodable character leaves an
    // existing file at this path untouched.
    const files::WriteResult written = files::writeAtomic(path, bytes);
    if (!written.ok && error)
        *error = written.error;
    return written.ok;
}

} // namespace zv
