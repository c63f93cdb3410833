#pragma once

#include "model/Property.h"

#include <QStringList>

#include <libxml/tree.h>

namespace zv {

class PropertyList;

// How the attributes of a "Property" element are read.
enum class PropertyXmlFlavor {
    // Album documents: a boolean is true exactly when its text is "True";
    // Length is a decimal integer.
    Album,
    // Templates: booleans are "True"/"False" or a number (0 is false);
    // Length is the value of the leading number of its text.
    Template,
};

namespace propertyxml {

// Every attribute of the XML form, in the order of the field table.
const QStringList& allAttributes();
// The full definition as an album document writes it after Key and Value.
const QStringList& albumDefinitionAttributes();

// Reads the attributes of a "Property" element into the property. An absent
// attribute leaves the field as it is.
void read(xmlNodePtr element, Property& property, PropertyXmlFlavor flavor);

// A new property from a "Property" element (fields not given keep the defaults).
std::unique_ptr<Property> fromElement(xmlNodePtr element, PropertyXmlFlavor flavor);

// Appends one property per "Property" child of `listElement` to the list.
void readList(xmlNodePtr listElement, PropertyList& list, PropertyXmlFlavor flavor);

// Text of one field as the XML form writes it ("True"/"False", decimal Length).
QString attributeText(const Property& property, const QString& name);

// Sets the named attributes on the element, in the given order.
void write(xmlNodePtr element, const Property& property, const QStringList& names);

// Text of an attribute in UTF-8 decoded form; `present` tells whether it exists.
QString attribute(xmlNodePtr element, const char* name, bool* present = nullptr);

// Boolean and number readings of both flavours.
bool parseBool(const QString& text, PropertyXmlFlavor flavor, bool current);
qint16 parseLength(const QString& text, PropertyXmlFlavor flavor, qint16 current);
// The value of the leading number of a text (0 when there is none).
long long leadingNumber(const QString& text);

} // namespace propertyxml
} // namespace zv
