/*
 * Wraps a libxml2 document in an owner that frees it, and offers helpers that convert between
 * QString and libxml2's UTF-8 text and read or change nodes. Node pointers handed out by root()
 * and the child lookups still belong to their document, so they must not outlive it. release()
 * passes the document to the caller, who then has to free it.
 */
#include "xml/XmlDocument.h"

#include <libxml/parser.h>

#include <mutex>

namespace zv {

void ensureXmlInitialised()
{
    static std::once_flag once;
    // call_once makes threads that arrive together wait until the parser is initialised.
    std::call_once(once, [] { xmlInitParser(); });
}

XmlDocument::~XmlDocument()
{
    if (m_doc)
        xmlFreeDoc(m_doc);
}

XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept
{
    // Without this test, assigning a document to itself would free the tree it is about to keep.
    if (this != &other) {
        if (m_doc)
            xmlFreeDoc(m_doc);
        m_doc = other.m_doc;
        other.m_doc = nullptr;
    }
    return *this;
}

XmlDocument XmlDocument::create(const QString& rootName)
{
    ensureXmlInitialised();
    XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    // With an empty name the document has no root element, and root() returns null until setRoot()
    // is called.
    if (!rootName.isEmpty()) {
        const QByteArray name = toXmlChar(rootName);
        xmlNodePtr root = xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>(name.constData()), nullptr);
        xmlDocSetRootElement(doc.get(), root);
    }
    return doc;
}

xmlNodePtr XmlDocument::root() const
{
    return m_doc ? xmlDocGetRootElement(m_doc) : nullptr;
}

void XmlDocument::setRoot(xmlNodePtr element)
{
    if (!m_doc || !element)
        return;
    // libxml2 unlinks the former root but doesn't free it, so that is done here. Pointers into the
    // old tree become invalid.
    xmlNodePtr old = xmlDocSetRootElement(m_doc, element);
    if (old && old != element)
        xmlFreeNode(old);
}

XmlDocument XmlDocument::clone() const
{
    return XmlDocument(m_doc ? xmlCopyDoc(m_doc, 1) : nullptr);
}

xmlDocPtr XmlDocument::release()
{
    xmlDocPtr doc = m_doc;
    m_doc = nullptr;
    return doc;
}

QString fromXmlChar(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

QByteArray toXmlChar(const QString& text)
{
    return text.toUtf8();
}

QString nodeName(const xmlNode* node)
{
    if (!node || !node->name)
        return QString();
    QString name = fromXmlChar(node->name);
    // libxml2 keeps the prefix apart from the local name, so "xsl" and "template" are joined to
    // "xsl:template". The type is tested first because other node kinds may not have a valid ns
    // field.
    if ((node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE) && node->ns && node->ns->prefix)
        name = fromXmlChar(node->ns->prefix) + QLatin1Char(':') + name;
    return name;
}

QString nodeText(const xmlNode* node)
{
    if (!node)
        return QString();
    // Gathers the text of all descendants too, in a newly allocated buffer that must be released
    // with xmlFree().
    xmlChar* content = xmlNodeGetContent(node);
    QString text = fromXmlChar(content);
    xmlFree(content);
    return text;
}

QList<xmlNodePtr> childElements(const xmlNode* node, const QString& name)
{
    QList<xmlNodePtr> result;
    if (!node)
        return result;
    for (xmlNodePtr child = node->children; child; child = child->next) {
        // Names are compared with their prefix, and an empty name accepts every child element.
        if (child->type == XML_ELEMENT_NODE && (name.isEmpty() || nodeName(child) == name))
            result.append(child);
    }
    return result;
}

xmlNodePtr firstChildElement(const xmlNode* node, const QString& name)
{
    if (!node)
        return nullptr;
    for (xmlNodePtr child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && (name.isEmpty() || nodeName(child) == name))
            return child;
    }
    return nullptr;
}

bool setAttribute(xmlNodePtr node, const QString& name, const QString& value)
{
    if (!node || node->type != XML_ELEMENT_NODE)
        return false;
    const QByteArray n = toXmlChar(name);
    // Zero means a valid name; the second argument 0 allows no blanks around it.
    if (xmlValidateName(reinterpret_cast<const xmlChar*>(n.constData()), 0) != 0)
        return false;
    const QByteArray v = toXmlChar(value);
    return xmlSetProp(node, reinterpret_cast<const xmlChar*>(n.constData()),
                      reinterpret_cast<const xmlChar*>(v.constData())) != nullptr;
}

} // namespace zv
