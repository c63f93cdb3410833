#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <libxml/tree.h>

namespace zv {

// An XML document owned by the caller. It frees the libxml2 document when it
// goes out of scope; move it to hand ownership on.
//
// Element handles are plain xmlNodePtr values pointing into a document. A
// handle stays valid while its document lives and the node is neither
// replaced (RelaceNode) nor removed. A null xmlNodePtr is "no element"; every
// helper accepts it and gives its failure value.
class XmlDocument {
public:
    XmlDocument() = default;
    explicit XmlDocument(xmlDocPtr doc) : m_doc(doc) {}
    ~XmlDocument();

    XmlDocument(XmlDocument&& other) noexcept : m_doc(other.m_doc) { other.m_doc = nullptr; }
    XmlDocument& operator=(XmlDocument&& other) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // A new empty document (version "1.0"), optionally with a root element.
    static XmlDocument create(const QString& rootName = QString());

    bool isNull() const { return m_doc == nullptr; }
    explicit operator bool() const { return m_doc != nullptr; }

    xmlDocPtr get() const { return m_doc; }
    // The document element, or null.
    xmlNodePtr root() const;
    // Replaces the document element by `element` (which must belong to this
    // document or be unlinked); the old one is freed.
    void setRoot(xmlNodePtr element);

    // A deep copy.
    XmlDocument clone() const;

    // Gives up ownership.
    xmlDocPtr release();

private:
    xmlDocPtr m_doc = nullptr;
};

// Makes sure libxml2 is initialised (done by every helper; cheap).
void ensureXmlInitialised();

// libxml2 strings are UTF-8.
QString fromXmlChar(const xmlChar* text);
QByteArray toXmlChar(const QString& text);

// Qualified name of a node ("prefix:name" or "name"); empty for null.
QString nodeName(const xmlNode* node);
// Text content of a node with all its descendants, empty for null.
QString nodeText(const xmlNode* node);
// Child elements of `node`, all of them or only those with the given name.
QList<xmlNodePtr> childElements(const xmlNode* node, const QString& name = QString());
// The first child element with the given name (any name when empty), or null.
xmlNodePtr firstChildElement(const xmlNode* node, const QString& name = QString());
// Sets (adds or replaces) an attribute; false for a null node or a bad name.
bool setAttribute(xmlNodePtr node, const QString& name, const QString& value);

} // namespace zv
