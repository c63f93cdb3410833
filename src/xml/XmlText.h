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
// value reads back unchanged; characters XML 1.0 does not allow are left out.
// No trailing line break.
QString xmlText(const xmlNode* node, XmlLayout layout = XmlLayout::Compact);
QString xmlText(const xmlDoc* doc, XmlLayout layout = XmlLayout::Compact);

// "&", "<" and ">" as entity references. A character that XML 1.0 does not
// allow (see isXmlCharacter) is left out: no XML text the program writes can
// hold one, not even as a character reference.
QString escapeText(const QString& text);
// escapeText() plus '"' and character references for tab, LF and CR.
QString escapeAttribute(const QString& text);

// Whether XML 1.0 allows the character: tab, LF, CR, and U+0020 to U+10FFFF
// without the surrogates, U+FFFE and U+FFFF.
bool isXmlCharacter(char32_t c);
// The index of the first character of the text that XML 1.0 does not allow
// (an unpaired surrogate counts as one), or -1 when there is none.
qsizetype firstNonXmlCharacter(const QString& text);

} // namespace zv
