/*
 * Turns libxml2 node trees into XML text; only a DOCTYPE is left to libxml2's own writer.
 * xmlText() picks the path: Indented goes through indented(), which lays out lines and hands nodes
 * to an Emitter, while the other layouts use an Emitter directly, a fresh one for each top-level
 * node of a document. Emitter and Lines append to a QString they hold by reference, so that string
 * must outlive them. Element text and attribute values pass through escaped(), which drops
 * characters XML cannot hold and writes references for those that need one.
 */
#include "xml/XmlText.h"

#include "xml/XmlDocument.h"

#include <libxml/entities.h>
#include <libxml/xmlsave.h>

#include <QStringList>

#include <algorithm>

namespace zv {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString escapeTextContent(const QString& text)
{
    QString out = escapeText(text);
    // An XML parser turns a plain CR into LF, so it is written as a reference. This has to follow
    // escapeText(), which would turn the "&" of "&#13;" into "&amp;".
    out.replace(QLatin1Char('\r'), QStringLiteral("&#13;"));
    return out;
}

QString attributes(const xmlNode* node)
{
    QString out;
    // libxml2 keeps namespace declarations in nsDef, apart from the attributes in properties, so
    // both lists must be walked. A null prefix is the default namespace.
    for (const xmlNs* ns = node->nsDef; ns; ns = ns->next) {
        out += ns->prefix ? QStringLiteral(" xmlns:") + fromXmlChar(ns->prefix) : QStringLiteral(" xmlns");
        out += QStringLiteral("=\"") + escapeAttribute(fromXmlChar(ns->href)) + QLatin1Char('"');
    }
    for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
        out += QLatin1Char(' ') + nodeName(reinterpret_cast<const xmlNode*>(attr)) + QStringLiteral("=\"");
        // A value can be spread over several child nodes, entity references among them.
        // xmlNodeGetContent() joins them into a newly allocated string, which has to be released
        // with xmlFree().
        xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attr));
        out += escapeAttribute(fromXmlChar(value));
        xmlFree(value);
        out += QLatin1Char('"');
    }
    return out;
}

QString dtdText(const xmlNode* node)
{
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL);
    xmlSaveTree(save, const_cast<xmlNodePtr>(node));
    // Closing the save context flushes it, so the buffer is complete only after this call;
    // fromUtf8() copies the bytes before the buffer is freed.
    xmlSaveClose(save);
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return text.trimmed();
}

// Writes markup and character data onto the end of a text; in
// BreakBetweenTags mode a line break goes between two pieces of markup that meet.
class Emitter {
public:
    Emitter(QString& out, bool breakTags) : m_out(out), m_breakTags(breakTags) {}

    void node(const xmlNode* n)
    {
        switch (n->type) {
        case XML_ELEMENT_NODE: {
            const QString name = nodeName(n);
            openMarkup();
            m_out += QLatin1Char('<');
            m_out += name;
            m_out += attributes(n);
            // The short form depends on there being no child node at all: an element with an empty
            // text child is written as a start and an end tag.
            if (!n->children) {
                m_out += QStringLiteral("/>");
                break;
            }
            m_out += QLatin1Char('>');
            for (const xmlNode* c = n->children; c; c = c->next)
                node(c);
            openMarkup();
            m_out += QStringLiteral("</");
            m_out += name;
            m_out += QLatin1Char('>');
            break;
        }
        case XML_TEXT_NODE:
            chars(escapeTextContent(fromXmlChar(n->content)));
            break;
        case XML_CDATA_SECTION_NODE:
            markup(QStringLiteral("<![CDATA[") + fromXmlChar(n->content) + QStringLiteral("]]>"));
            break;
        case XML_ENTITY_REF_NODE:
            entityReference(n);
            break;
        case XML_COMMENT_NODE:
            markup(QStringLiteral("<!--") + fromXmlChar(n->content) + QStringLiteral("-->"));
            break;
        case XML_PI_NODE: {
            QString pi = QStringLiteral("<?") + fromXmlChar(n->name);
            // The blank after the target is written only when there is content, so an instruction
            // without any becomes "<?name?>".
            if (n->content && *n->content)
                pi += QLatin1Char(' ') + fromXmlChar(n->content);
            markup(pi + QStringLiteral("?>"));
            break;
        }
        case XML_DTD_NODE:
            markup(dtdText(n));
            break;
        default:
            break;
        }
    }

private:
    // Before a piece of markup: the break between two that meet.
    void openMarkup()
    {
        // With breaks on, <a><b/>x</a> gets one break, between "<a>" and "<b/>"; the "x" clears
        // the flag, so "</a>" follows it directly.
        if (m_breakTags && m_lastWasMarkup)
            m_out += kCrLf;
        m_lastWasMarkup = true;
    }
    void markup(const QString& s)
    {
        openMarkup();
        m_out += s;
    }
    void chars(const QString& s)
    {
        // An empty text must leave the flag alone, or the tags on either side of it would meet
        // without their break.
        if (s.isEmpty())
            return;
        m_out += s;
        m_lastWasMarkup = false;
    }

    // The text is written without its DOCTYPE, so a reference is written as
    // what it stands for: the content of an internal entity; an external
    // entity is never loaded and stands for nothing.
    void entityReference(const xmlNode* n)
    {
        // libxml2 hangs the entity's declaration below the reference node. The type is tested
        // before etype because only a declaration has that field.
        const auto* entity = reinterpret_cast<const xmlEntity*>(n->children);
        if (!entity || entity->type != XML_ENTITY_DECL || entity->etype != XML_INTERNAL_GENERAL_ENTITY)
            return;
        // Parsed children go through node(), so tags inside the entity come out as tags; the plain
        // string is written as character data.
        if (entity->children) {
            for (const xmlNode* c = entity->children; c; c = c->next)
                node(c);
        } else {
            chars(escapeTextContent(fromXmlChar(entity->content)));
        }
    }

    QString& m_out;
    bool m_breakTags;
    bool m_lastWasMarkup = false;
};

bool holdsCharacterData(const xmlNode* element)
{
    // Only direct children count, but blank text nodes count too: an element parsed with the white
    // space between its tags stays on one line.
    for (const xmlNode* c = element->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE || c->type == XML_ENTITY_REF_NODE)
            return true;
    }
    return false;
}

// Lines joined by CR LF, written one after the other onto the end of a text.
class Lines {
public:
    explicit Lines(QString& out) : m_out(out) {}
    // Starts a line; the line's text is appended to the text returned.
    QString& line()
    {
        // The break goes before every line but the first, so none trails. Calling line() already
        // starts a line, so callers test for empty text first.
        if (m_any)
            m_out += kCrLf;
        m_any = true;
        return m_out;
    }

private:
    QString& m_out;
    bool m_any = false;
};

// One element per line; an element holding text keeps its content on its line.
void indented(const xmlNode* node, int level, Lines& lines)
{
    const QString indent(level, QLatin1Char('\t'));
    if (node->type != XML_ELEMENT_NODE) {
        QString text;
        Emitter(text, false).node(node);
        if (!text.isEmpty())
            lines.line() += indent + text;
        return;
    }
    // Breaks added here would become part of the element's text, so the whole subtree is written
    // compactly.
    if (!node->children || holdsCharacterData(node)) {
        QString& out = lines.line();
        out += indent;
        Emitter(out, false).node(node);
        return;
    }
    const QString name = nodeName(node);
    lines.line() += indent + QLatin1Char('<') + name + attributes(node) + QLatin1Char('>');
    for (const xmlNode* c = node->children; c; c = c->next)
        indented(c, level + 1, lines);
    lines.line() += indent + QStringLiteral("</") + name + QLatin1Char('>');
}

} // namespace

namespace {

// The reference a character is written as; nullptr when it is written as it is.
const char* referenceOf(char16_t c, bool attribute)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    // Escaping ">" also keeps "]]>" out of character data, where XML forbids it.
    case '>': return "&gt;";
    }
    // A parser replaces plain tabs and line breaks in attribute values with blanks; references
    // keep them.
    if (attribute) {
        switch (c) {
        case '"': return "&quot;";
        case '\t': return "&#9;";
        case '\n': return "&#10;";
        case '\r': return "&#13;";
        }
    }
    return nullptr;
}

QString escaped(const QString& text, bool attribute)
{
    // Most texts are written as they are (a surrogate, even of a pair, is
    // looked at below).
    if (std::all_of(text.cbegin(), text.cend(), [attribute](QChar c) {
            return isXmlCharacter(c.unicode()) && !referenceOf(c.unicode(), attribute);
        }))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // isXmlCharacter() rejects every surrogate, so a pair must be copied before that test. For
        // U+1F600 both D83D and DE00 are added and the index moves past them; a lone surrogate
        // falls through and is dropped.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        if (!isXmlCharacter(c.unicode()))
            continue;
        if (const char* reference = referenceOf(c.unicode(), attribute))
            out += QLatin1String(reference);
        else
            out += c;
    }
    return out;
}

} // namespace

bool isXmlCharacter(char32_t c)
{
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\r';
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

qsizetype firstNonXmlCharacter(const QString& text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // The index counts UTF-16 units: U+1F600 followed by U+0001 gives 2, not 1.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (!isXmlCharacter(c.unicode()))
            return i;
    }
    return -1;
}

QString escapeText(const QString& text)
{
    return escaped(text, false);
}

QString escapeAttribute(const QString& text)
{
    return escaped(text, true);
}

QString xmlText(const xmlNode* node, XmlLayout layout)
{
    if (!node)
        return QString();
    const bool isDocument = node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE;
    QString out;
    if (layout == XmlLayout::Indented) {
        Lines lines(out);
        if (isDocument) {
            for (const xmlNode* c = node->children; c; c = c->next)
                indented(c, 0, lines);
        } else {
            indented(node, 0, lines);
        }
        return out;
    }
    const bool breakTags = layout == XmlLayout::BreakBetweenTags;
    if (isDocument) {
        // Each part has its own Emitter, whose flag starts cleared, so the break between parts
        // comes from Lines alone. Building the part separately shows whether it is empty before a
        // line is started.
        Lines parts(out);
        for (const xmlNode* c = node->children; c; c = c->next) {
            QString part;
            Emitter(part, breakTags).node(c);
            if (!part.isEmpty())
                parts.line() += part;
        }
        return out;
    }
    Emitter(out, breakTags).node(node);
    return out;
}

QString xmlText(const xmlDoc* doc, XmlLayout layout)
{
    // xmlDoc starts with the same fields as xmlNode, type and children included, which is what the
    // node overload reads first; it also handles a null document.
    return xmlText(reinterpret_cast<const xmlNode*>(doc), layout);
}

} // namespace zv
