#pragma once

#include <QString>

#include <libxml/tree.h>

namespace zv {

// How a node is turned into XML text. The program writes every XML file with
// this one serialiser, so the layout of its files does not depend on libxml2's
// output settings.
enum class XmlLayout {
    Compact,          // everything on one line
    BreakBetweenTags, // CR LF wherever a tag directly follows another tag, no indentation
    Indented,         // one element per line, one tab per level, CR LF between lines
};

// The XML text of a node (an element, or a document: its top-level nodes
// separated by CR LF, without an XML declaration). Element text escapes "&",
// "<", ">" and CR; attribute values also escape '"', tab and LF, so every
// value reads back unchanged. No trailing line break.
QString xmlText(const xmlNode* node, XmlLayout layout = XmlLayout::Compact);
QString xmlText(const xmlDoc* doc, XmlLayout layout = XmlLayout::Compact);

// "&", "<" and ">" as entity references.
QString escapeText(const QString& text);
// escapeText() plus '"' and character references for tab, LF and CR.
QString escapeAttribute(const QString& text);

} // namespace zv
