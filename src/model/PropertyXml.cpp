/*
 * Converts between the attributes of an XML element and a Property. Reading goes from readList()
 * through fromElement() to read(), which fetches each attribute's text and hands it to a setter,
 * sending booleans and the length through parsers that depend on the flavor. Writing walks the
 * list of names passed in and asks attributeText() for each text, so that list decides which
 * attributes are set and in what order.
 */
#include "model/PropertyXml.h"

#include "model/PropertyList.h"
#include "xml/XmlDocument.h"
#include "xml/XmlHelpers.h"

#include <algorithm>
#include <limits>

namespace zv::propertyxml {

const QStringList& allAttributes()
{
    // Built once on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const QStringList names = {
        QStringLiteral("Key"), QStringLiteral("Value"), QStringLiteral("Caption"),
        QStringLiteral("Description"), QStringLiteral("PropertyType"),
        QStringLiteral("SelectItems"), QStringLiteral("Visible"), QStringLiteral("Locked"),
        QStringLiteral("ExportXML"), QStringLiteral("Essential"), QStringLiteral("Length"),
        QStringLiteral("DataType"), QStringLiteral("Sample"), QStringLiteral("AllowCustomize"),
        QStringLiteral("MultiValue"),
    };
    return names;
}

const QStringList& albumDefinitionAttributes()
{
    // The order differs from allAttributes() on purpose of neither reader: only write() depends on
    // it, setting the attributes in exactly this sequence.
    static const QStringList names = {
        QStringLiteral("AllowCustomize"), QStringLiteral("Caption"),
        QStringLiteral("Description"), QStringLiteral("Essential"),
        QStringLiteral("ExportXML"), QStringLiteral("Length"), QStringLiteral("Locked"),
        QStringLiteral("PropertyType"), QStringLiteral("SelectItems"),
        QStringLiteral("Visible"), QStringLiteral("DataType"), QStringLiteral("Sample"),
        QStringLiteral("MultiValue"),
    };
    return names;
}

QString attribute(xmlNodePtr element, const char* name, bool* present)
{
    // The node type is tested first because xmlHasProp() is meant for elements. An attribute that
    // exists with empty text still counts as present, so read() passes the empty text to the
    // setter instead of keeping the old value.
    const bool has = element && element->type == XML_ELEMENT_NODE
        && xmlHasProp(element, reinterpret_cast<const xmlChar*>(name)) != nullptr;
    if (present)
        *present = has;
    return has ? GetAttribute(element, QString::fromLatin1(name)) : QString();
}

long long leadingNumber(const QString& text)
{
    // Scans blanks and tabs, one optional sign, then ASCII digits up to the first other character:
    // " -12mm" gives -12 and "abc" gives 0.
    int i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    long long n = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Capping after each digit keeps a long run of digits from overflowing: n is at most 2^40,
        // so n * 10 + 9 stays near 1.1e13. The cap lies far outside qint16, so parseLength() still
        // clamps such a number to the correct end.
        n = std::min<long long>(n * 10 + (c.unicode() - '0'), 1LL << 40);
    }
    return negative ? -n : n;
}

bool parseBool(const QString& text, PropertyXmlFlavor flavor, bool current)
{
    // The album comparison is exact, with no trimming and no case folding: "true" and " True" both
    // read as false, and `current` plays no part.
    if (flavor == PropertyXmlFlavor::Album)
        return text == QLatin1String("True");
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Template text that is neither word is tried as a number: "-1" and "0.5" are true, "0" is
    // false, and "yes" keeps the current value.
    bool ok = false;
    const double number = t.toDouble(&ok);
    return ok ? number != 0 : current;
}

qint16 parseLength(const QString& text, PropertyXmlFlavor flavor, qint16 current)
{
    long long n = 0;
    // The flavors differ on text that is not purely a number. "12mm" keeps the current length in
    // an album but gives 12 in a template, and "abc" keeps the current length in an album but
    // gives 0 in a template.
    if (flavor == PropertyXmlFlavor::Album) {
        bool ok = false;
        n = text.trimmed().toLongLong(&ok);
        if (!ok)
            return current;
    } else {
        n = leadingNumber(text);
    }
    // The clamp must come before the narrowing cast: 40000 becomes 32767 here, where the cast
    // alone would wrap it to -25536. Negative lengths within range pass unchanged.
    n = std::clamp<long long>(n, std::numeric_limits<qint16>::min(),
                              std::numeric_limits<qint16>::max());
    return qint16(n);
}

void read(xmlNodePtr element, Property& p, PropertyXmlFlavor flavor)
{
    bool present = false;
    // Each call overwrites the shared `present`, so every check below must directly follow its own
    // fetch.
    auto text = [&](const char* name) { return attribute(element, name, &present); };
    QString v;

    // Definition fields first, the value last: setting the value notifies.
    v = text("Key");            if (present) p.setKey(v);
    v = text("Caption");        if (present) p.setCaption(v);
    v = text("Description");    if (present) p.setDescription(v);
    v = text("PropertyType");   if (present) p.setPropertyType(v);
    v = text("SelectItems");    if (present) p.setSelectItems(v);
    // The property's present value goes in as the fallback, so an unreadable template boolean
    // leaves the field as a missing attribute would.
    v = text("Visible");        if (present) p.setVisible(parseBool(v, flavor, p.Visible()));
    v = text("Locked");         if (present) p.setLocked(parseBool(v, flavor, p.Locked()));
    v = text("ExportXML");      if (present) p.setExportXML(parseBool(v, flavor, p.ExportXML()));
    v = text("Essential");      if (present) p.setEssential(parseBool(v, flavor, p.Essential()));
    v = text("Length");         if (present) p.setLength(parseLength(v, flavor, p.Length()));
    v = text("DataType");       if (present) p.setDataType(v);
    v = text("Sample");         if (present) p.setSample(v);
    v = text("AllowCustomize"); if (present) p.setAllowCustomize(parseBool(v, flavor, p.AllowCustomize()));
    v = text("MultiValue");     if (present) p.setMultiValue(parseBool(v, flavor, p.MultiValue()));
    v = text("Value");          if (present) p.setValue(v);
}

std::unique_ptr<Property> fromElement(xmlNodePtr element, PropertyXmlFlavor flavor)
{
    // A null element yields a property with its defaults, since attribute() then reports every
    // name as absent.
    auto p = std::make_unique<Property>();
    read(element, *p, flavor);
    return p;
}

void readList(xmlNodePtr listElement, PropertyList& list, PropertyXmlFlavor flavor)
{
    if (!listElement)
        return;
    for (xmlNodePtr child = listElement->children; child; child = child->next) {
        // libxml2 keeps white space and comments between elements as sibling nodes, so they are
        // skipped here. The name comparison is case-sensitive, and only direct children are
        // visited.
        if (child->type != XML_ELEMENT_NODE
            || xmlStrcmp(child->name, reinterpret_cast<const xmlChar*>("Property")) != 0)
            continue;
        list.Add(fromElement(child, flavor));
    }
}

static QString boolText(bool b)
{
    // The capital letter matters: parseBool() compares album text exactly with "True", so another
    // spelling would be read back as false.
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

QString attributeText(const Property& p, const QString& name)
{
    if (name == QLatin1String("Key")) return p.Key();
    if (name == QLatin1String("Value")) return p.Value();
    if (name == QLatin1String("Caption")) return p.Caption();
    if (name == QLatin1String("Description")) return p.Description();
    if (name == QLatin1String("PropertyType")) return p.PropertyType();
    if (name == QLatin1String("SelectItems")) return p.SelectItems();
    if (name == QLatin1String("Visible")) return boolText(p.Visible());
    if (name == QLatin1String("Locked")) return boolText(p.Locked());
    if (name == QLatin1String("ExportXML")) return boolText(p.ExportXML());
    if (name == QLatin1String("Essential")) return boolText(p.Essential());
    if (name == QLatin1String("Length")) return QString::number(p.Length());
    if (name == QLatin1String("DataType")) return p.DataType();
    if (name == QLatin1String("Sample")) return p.Sample();
    if (name == QLatin1String("AllowCustomize")) return boolText(p.AllowCustomize());
    if (name == QLatin1String("MultiValue")) return boolText(p.MultiValue());
    // An unknown name yields a null string, which write() passes to setAttribute() like any other
    // text. A new field therefore needs a branch above as well as a line in read() and an entry in
    // the name lists.
    return QString();
}

void write(xmlNodePtr element, const Property& p, const QStringList& names)
{
    for (const QString& name : names)
        setAttribute(element, name, attributeText(p, name));
}

} // namespace zv::propertyxml
