#pragma once

// The XML routines every reader and writer of the program's XML files uses.
//
// Conventions:
// - Documents are owned by zv::XmlDocument (frees itself); elements are plain
//   xmlNodePtr handles into a document (see XmlDocument.h). LoadXml and
//   SetEnvironEx hand back the document; its root() is the element the
//   routines start from.
// - Files are read as CP932 whatever they declare, except files that declare
//   UTF-8 (or start with a byte-order mark); libxml2 only ever parses UTF-8
//   from memory, never fetches anything and never expands external entities.
// - Files are written with our own declaration, CR LF line ends and layout, in
//   CP932; a character CP932 cannot hold fails the save (never a "?").
// - Each routine reports its own failure through zv::interaction() — the error
//   text, a blank, the error number (XmlErrorCode) and the routine's name in
//   brackets — and returns its failure value (false, a null document, the
//   empty text). Reading an attribute or a text that is not there is not a
//   failure.

#include "platform/Files.h"
#include "xml/XmlDocument.h"
#include "xml/XmlText.h"

#include <QHash>
#include <QList>
#include <QString>

namespace zv {

// Error numbers shown in the routines' failure messages.
enum class XmlErrorCode : int {
    NoNode = 1,         // a null element or document was passed
    InvalidName = 2,    // not a valid XML element name
    Unencodable = 3,    // a character without a CP932 form
    WriteFailed = 4,    // the file could not be written
    XPathFailed = 5,    // the XPath expression is not valid
    CopyFailed = 6,     // a node or a file could not be copied
};

// `<?xml version="1.0" encoding="shift_jis" ?>`, the declaration of every file
// the save routines write.
QString shiftJisDeclaration();

// ---- reading --------------------------------------------------------------

// Decodes the bytes of an XML file: UTF-8 (or UTF-16) when a byte-order mark
// or the declaration says so, CP932 otherwise; a file without declaration is
// UTF-8 when its bytes are valid UTF-8, else CP932.
QString decodeXmlBytes(const QByteArray& bytes);

struct XmlParseError {
    QString reason;     // the parser's message
    QString sourceText; // the line of the text where parsing stopped
    int line = 0;
};

// Parses XML text (no network, no DTD loading, no entity expansion;
// whitespace-only text between elements is dropped). Null on failure, also for
// a document whose DOCTYPE declares an entity: no file of the program needs
// one, and expanding them is the way a small file takes unbounded memory.
XmlDocument parseXml(const QString& text, XmlParseError* error = nullptr, const QString& url = QString());

// Reads and parses a file without a word: no message, no file-coding
// component. Null when the file cannot be read (`read` false; `error` says
// so) or does not parse (`error` says why).
XmlDocument loadXmlQuietly(const QString& path, XmlParseError* error = nullptr, bool* read = nullptr);

// LoadXml: loads the file; when it does not parse, asks the file-coding
// component to decode it into the working folder and loads that copy. On
// failure shows path + "の読み込みに失敗しました。"... (warning) and returns null.
XmlDocument LoadXml(const QString& path);

// GetAttribute: the attribute's value; empty when the element or the
// attribute is missing. Never shows a message.
QString GetAttribute(const xmlNode* element, const QString& name);

// GetChildAttribute: the `resultAttribute` of the first child element whose
// `keyAttribute` equals `keyValue`; empty otherwise.
QString GetChildAttribute(const xmlNode* parent, const QString& keyAttribute,
                          const QString& resultAttribute, const QString& keyValue);

// GetNodeText: the text of the first node that `xpath` (evaluated from
// `element`) selects, or empty. `xpath` is program text; data goes into
// `variables`, referenced as $name.
QString GetNodeText(const xmlNode* element, const QString& xpath,
                    const QHash<QString, QString>& variables = {});

// FindNodeNameByText: the name of the first element, `element` itself or any
// below it in document order, that has a text child equal to `text`; empty
// when there is none. Compares in code, so any text (apostrophes too) works.
QString FindNodeNameByText(const xmlNode* element, const QString& text);

// HasChildElements: more than one child node, or exactly one that is an element.
bool HasChildElements(const xmlNode* element);

// IsVisibleNode: attribute "visible" empty or missing, or its first
// ";"-separated field is "1".
bool IsVisibleNode(const xmlNode* element);

// XPath selection from `context` (an element or a document); `variables` bind
// $name references. Invalid expressions give an empty result.
QList<xmlNodePtr> selectNodes(const xmlNode* context, const QString& xpath,
                              const QHash<QString, QString>& variables = {});
xmlNodePtr selectSingleNode(const xmlNode* context, const QString& xpath,
                            const QHash<QString, QString>& variables = {});
inline QList<xmlNodePtr> selectNodes(const xmlDoc* doc, const QString& xpath,
                                     const QHash<QString, QString>& variables = {})
{
    return selectNodes(reinterpret_cast<const xmlNode*>(doc), xpath, variables);
}
inline xmlNodePtr selectSingleNode(const xmlDoc* doc, const QString& xpath,
                                   const QHash<QString, QString>& variables = {})
{
    return selectSingleNode(reinterpret_cast<const xmlNode*>(doc), xpath, variables);
}

// ---- building ---------------------------------------------------------------

// AppendNode: appends a new element `name` to `parent` (an element, or a
// document node for the document element) in the parent's document. Its text
// is `text` with CR and LF removed; "$$$" (or an empty text) gives no text.
// Failure: node error message ending " (AppendNode)", false.
bool AppendNode(xmlNodePtr parent, const QString& name, const QString& text);

// AppendNode2: as AppendNode but keeps line breaks, and hands the new
// element back through `created` (when not null).
bool AppendNode2(xmlNodePtr parent, const QString& name, const QString& text,
                 xmlNodePtr* created = nullptr);

// ClearLF: removes every CR LF, then every CR, then every LF.
QString ClearLF(const QString& text);

// RelaceNode: replaces `target` in its parent by a copy of `source` (deep;
// a shallow copy with attributes when the source has no children). The
// target node is freed: its handle is invalid afterwards.
bool RelaceNode(const xmlNode* source, xmlNodePtr target);

// GetLocalePath: "./" + the names of the element's ancestors below the
// nearest ancestor named `stopName` (all ancestors below the document when
// there is none), joined by "/", ending with the element's own name.
QString GetLocalePath(const xmlNode* element, const QString& stopName);
// The same names as a list (empty for no element).
QStringList localePathNames(const xmlNode* element, const QString& stopName);

// ---- adjusting shared files by the standard's definition -------------------

// The definition document of the chosen standard, set by start-up. An empty
// path (or a file that does not load) clears it; returns whether one is set.
bool setDefinitionFile(const QString& path);
void setDefinitionDocument(XmlDocument definition);
xmlDocPtr definitionDocument();

// SetEnvironEx: loads the file with LoadXml and replaces its elements by the
// leaf elements of the definition's Diff set for this file name (see the
// .cpp). Without a definition or a set the file is returned unchanged.
XmlDocument SetEnvironEx(const QString& path);

// ---- saving -----------------------------------------------------------------

// CreateXML: declaration + the element's XML text (one line) + CR LF.
bool CreateXML(const xmlNode* element, const QString& path);

// SaveXML: declaration, CR LF, the element's XML text with a CR LF wherever a
// tag follows a tag, CR LF. Failure message ends " (SaveXML)" + CR + path.
bool SaveXML(const QString& path, const xmlNode* element);

// SaveXML2: copies the element into a new document, then as SaveXML.
bool SaveXML2(const QString& path, const xmlNode* element);

// MakeXmlCrLf: `<?xml version="1.0" encoding="UTF-16" standalone="yes"?>`,
// CR LF, then the document indented (one element per line, a tab per level,
// CR LF between lines). Empty for a null document.
QString MakeXmlCrLf(const xmlDoc* doc);

// Encodes `text` (CP932, or UTF-8 when `utf8`) and writes it atomically,
// flushed as `flush` says. On failure `error`/`code` say why; nothing is shown.
bool writeXmlFile(const QString& path, const QString& text, bool utf8 = false,
                  QString* error = nullptr, XmlErrorCode* code = nullptr,
                  files::Flush flush = files::Flush::Now);

} // namespace zv

#include "xml/NohinXml.h"
