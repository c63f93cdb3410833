#pragma once

#include <QString>

#include <memory>

namespace zv {

class PropertyList;
class Property;

// Everything of an item except its value and its place in a list. Photos of an
// album share one definition object per item with the album's photo item list;
// a property copies its definition only when a field of it is changed.
struct PropertyDef {
    QString Key;
    QString Caption;
    QString Description;
    QString PropertyType = QStringLiteral("Text");
    QString SelectItems;
    QString DataType;
    QString Sample;
    qint16 Length = 0;
    bool Visible = true;
    bool Locked = false;
    bool ExportXML = true;
    bool Essential = false;
    bool AllowCustomize = false;
    bool MultiValue = false;
};

// Receives the change notification of single properties.
class PropertyListener {
public:
    virtual ~PropertyListener() = default;
    virtual void propertyChanged(Property& property) = 0;
};

// One typed item: a shared definition and its own value.
class Property {
public:
    Property();
    explicit Property(std::shared_ptr<const PropertyDef> def, QString value = QString());
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    // A new property with the same definition and value but no parent.
    std::unique_ptr<Property> Clone() const;

    const QString& Key() const { return m_def->Key; }
    const QString& Caption() const { return m_def->Caption; }
    const QString& Description() const { return m_def->Description; }
    const QString& Value() const { return m_value; }
    bool Visible() const { return m_def->Visible; }
    const QString& PropertyType() const { return m_def->PropertyType; }
    const QString& SelectItems() const { return m_def->SelectItems; }
    bool Locked() const { return m_def->Locked; }
    bool ExportXML() const { return m_def->ExportXML; }
    bool Essential() const { return m_def->Essential; }
    qint16 Length() const { return m_def->Length; }
    const QString& DataType() const { return m_def->DataType; }
    const QString& Sample() const { return m_def->Sample; }
    bool AllowCustomize() const { return m_def->AllowCustomize; }
    bool MultiValue() const { return m_def->MultiValue; }
    PropertyList* Parent() const { return m_parent; }

    // Stores the value, then lets the parent list raise its Update, then
    // raises this property's own change notification.
    void setValue(const QString& value);

    void setKey(const QString& v);
    void setCaption(const QString& v);
    void setDescription(const QString& v);
    void setVisible(bool v);
    void setPropertyType(const QString& v);
    void setSelectItems(const QString& v);
    void setLocked(bool v);
    void setExportXML(bool v);
    void setEssential(bool v);
    void setLength(qint16 v);
    void setDataType(const QString& v);
    void setSample(const QString& v);
    void setAllowCustomize(bool v);
    void setMultiValue(bool v);

    // The shared definition and a way to replace it as a whole.
    const std::shared_ptr<const PropertyDef>& definition() const { return m_def; }
    void setDefinition(std::shared_ptr<const PropertyDef> def);

    // Observer of this property's change notification (not owned).
    void setListener(PropertyListener* listener) { m_listener = listener; }
    PropertyListener* listener() const { return m_listener; }

    // CP932 byte length of the value.
    int valueByteLength() const;
    // The longest value in CP932 bytes, the one rule of every editor, the
    // grid, replacing and the command line: Length, twice Length for a
    // full-width item (DataType beginning with "3"), 255 without a Length.
    static int byteLimit(qint16 length, const QString& dataType);
    int byteLimit() const { return byteLimit(m_def->Length, m_def->DataType); }
    // True when the text is within byteLimit() in CP932.
    bool fitsLength(const QString& text) const;

private:
    friend class PropertyList;
    PropertyDef& editDef();

    std::shared_ptr<const PropertyDef> m_def;
    QString m_value;
    PropertyList* m_parent = nullptr;
    PropertyListener* m_listener = nullptr;
};

// Why `text` cannot be entered as the value of the item named `caption`: it
// holds a character that no XML file can carry (the control characters other
// than tab, CR and LF), so the item could never be delivered. Empty when the
// text can be entered.
QString refusedItemText(const QString& caption, const QString& text);

// The definition every new default property starts from.
const std::shared_ptr<const PropertyDef>& defaultPropertyDef();

} // namespace zv
