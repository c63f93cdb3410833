/*
 * Implements a single item as its own value plus a definition that many items can share. Reading
 * goes straight through the shared definition, while the setters of its fields go through editDef,
 * which first makes a private copy if anyone else holds it. Changing the value notifies the parent
 * list and the listener; changing the definition notifies nobody.
 */
#include "model/Property.h"

#include "model/PropertyList.h"
#include "platform/TextCodec.h"
#include "xml/XmlText.h"

namespace zv {

const std::shared_ptr<const PropertyDef>& defaultPropertyDef()
{
    // The static pointer itself holds one reference, so a property using this definition never
    // sees a use count of 1 and editDef copies it before any change.
    static const std::shared_ptr<const PropertyDef> def = std::make_shared<PropertyDef>();
    return def;
}

Property::Property() : m_def(defaultPropertyDef()) {}

// A null definition is replaced by the default one, since the getters dereference m_def unchecked.
Property::Property(std::shared_ptr<const PropertyDef> def, QString value)
    : m_def(def ? std::move(def) : defaultPropertyDef()), m_value(std::move(value))
{
}

std::unique_ptr<Property> Property::Clone() const
{
    return std::make_unique<Property>(m_def, m_value);
}

void Property::setValue(const QString& value)
{
    // Stored first so that both receivers read the new value. They are called even when the value
    // is unchanged, and must not destroy this property, as m_listener is read after the parent's
    // Update.
    m_value = value;
    if (m_parent)
        m_parent->Update();
    if (m_listener)
        m_listener->propertyChanged(*this);
}

PropertyDef& Property::editDef()
{
    // Copy on write: a definition shared with other properties is never changed
    // in place. Every definition is created non-const, so the cast is sound.
    if (m_def.use_count() != 1)
        m_def = std::make_shared<PropertyDef>(*m_def);
    return const_cast<PropertyDef&>(*m_def);
}

void Property::setDefinition(std::shared_ptr<const PropertyDef> def)
{
    m_def = def ? std::move(def) : defaultPropertyDef();
}

// Each setter compares first, so that setting an equal value does not split the property off from
// its shared definition.
void Property::setKey(const QString& v) { if (v != m_def->Key) editDef().Key = v; }
void Property::setCaption(const QString& v) { if (v != m_def->Caption) editDef().Caption = v; }
void Property::setDescription(const QString& v) { if (v != m_def->Description) editDef().Description = v; }
void Property::setVisible(bool v) { if (v != m_def->Visible) editDef().Visible = v; }
void Property::setPropertyType(const QString& v) { if (v != m_def->PropertyType) editDef().PropertyType = v; }
void Property::setSelectItems(const QString& v) { if (v != m_def->SelectItems) editDef().SelectItems = v; }
void Property::setLocked(bool v) { if (v != m_def->Locked) editDef().Locked = v; }
void Property::setExportXML(bool v) { if (v != m_def->ExportXML) editDef().ExportXML = v; }
void Property::setEssential(bool v) { if (v != m_def->Essential) editDef().Essential = v; }
void Property::setLength(qint16 v) { if (v != m_def->Length) editDef().Length = v; }
void Property::setDataType(const QString& v) { if (v != m_def->DataType) editDef().DataType = v; }
void Property::setSample(const QString& v) { if (v != m_def->Sample) editDef().Sample = v; }
void Property::setAllowCustomize(bool v) { if (v != m_def->AllowCustomize) editDef().AllowCustomize = v; }
void Property::setMultiValue(bool v) { if (v != m_def->MultiValue) editDef().MultiValue = v; }

int Property::valueByteLength() const
{
    return cp932::byteLength(m_value);
}

int Property::byteLimit(qint16 length, const QString& dataType)
{
    // A Length of 10 gives 20 bytes for a DataType beginning with "3" and 10 otherwise. Zero or
    // negative gives 255 whatever the DataType.
    if (length <= 0)
        return 255;
    return dataType.startsWith(QLatin1Char('3')) ? length * 2 : length;
}

bool Property::fitsLength(const QString& text) const
{
    return cp932::byteLength(text) <= byteLimit();
}

QString refusedItemText(const QString& caption, const QString& text)
{
    const qsizetype at = firstNonXmlCharacter(text);
    if (at < 0)
        return QString();
    // Only the first refused character is reported, as four upper-case hex digits: an escape
    // character gives "001B".
    const QString code = QStringLiteral("%1").arg(text.at(at).unicode(), 4, 16, QLatin1Char('0')).toUpper();
    // The two-argument arg() fills both markers in one pass, so a "%2" inside the caption stays as
    // it is.
    return QStringLiteral("「%1」に使用できない文字（U+%2）が含まれています。").arg(caption, code);
}

} // namespace zv
