/*
 * Turns the bytes of an XML file into a libxml2 tree, answers queries on it and adds or replaces
 * elements. On reading, loadXmlQuietly fetches the bytes, decodeXmlBytes makes text of them and
 * parseXml hands that text to libxml2 as UTF-8; LoadXml adds a second try through the file coder
 * and the message. XPath queries meet in evaluate, and both append routines in appendElement.
 * While a parse runs, the entity callbacks report to parseXml through the thread-local pointer
 * declaredEntity.
 */
#include "xml/XmlHelpers.h"

#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/TextCodec.h"
#include "xml/FileCoder.h"
#include "xml/XmlReport.h"

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace zv {

namespace xmlreport {

QString failureText(const QString& description, XmlErrorCode code, const QString& routine)
{
    // InvalidName from AppendNode gives the description followed by " 2 (AppendNode)".
    return description + QLatin1Char(' ') + QString::number(int(code)) + QStringLiteral(" (") + routine
        + QLatin1Char(')');
}

void show(const QString& text, const QString& title)
{
    interaction().message(title, text, MessageIcon::Error);
}

} // namespace xmlreport

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kContainerMarker = QStringLiteral("$$$");

// The result points into the byte array and is no copy, so the array must be a named variable that
// outlives the libxml2 call.
const xmlChar* xc(const QByteArray& utf8)
{
    return reinterpret_cast<const xmlChar*>(utf8.constData());
}

QString decodeUtf8(const QByteArray& bytes, bool* valid = nullptr)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // decode returns a lazy object, and the assignment to a QString runs the conversion. With auto
    // here, hasError below would be asked before a byte had been read.
    QString text = decoder.decode(bytes);
    if (valid)
        *valid = !decoder.hasError();
    return text;
}

// The encoding named by the XML declaration at the start of the bytes, empty
// when there is no declaration or it names none.
QByteArray declaredEncoding(const QByteArray& bytes)
{
    // A declaration whose "?>" lies beyond the first 512 bytes counts as none.
    const QByteArray head = bytes.left(512);
    int start = 0;
    while (start < head.size() && QChar::isSpace(uchar(head.at(start))))
        ++start;
    if (!head.mid(start).startsWith("<?xml"))
        return QByteArray();
    const int end = head.indexOf("?>", start);
    if (end < 0)
        return QByteArray();
    static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    // Latin-1 maps each byte to one character, so this step cannot fail on CP932 bytes. A
    // declaration with encoding="Shift_JIS" gives "shift_jis"; the lower case lets decodeXmlBytes
    // compare names directly.
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(head.mid(start, end - start)));
    return m.hasMatch() ? m.captured(1).trimmed().toLatin1().toLower() : QByteArray();
}

// `ok` tells an expression that failed from one that selects nothing: GetNodeText shows a message
// for the first, while selectNodes drops the flag. It also stays false for a null context or one
// without a document.
struct XPathResult {
    bool ok = false;
    QList<xmlNodePtr> nodes;
};

// Installed as the context's error handler so that libxml2 does not print XPath errors to stderr.
void ignoreXPathError(void*, xmlErrorPtr) {}

// The program's documents never declare entities. A declaration stops the
// parse at once, before any reference could be expanded (an entity referenced
// thousands of times in attributes takes memory and time without bound).
thread_local QString* declaredEntity = nullptr;

// Later calls find the string no longer null, so the first declared name is kept. parseXml takes a
// non-null string as the sign that an entity was declared.
void stopAtEntity(xmlParserCtxtPtr ctxt, const xmlChar* name)
{
    if (declaredEntity && declaredEntity->isNull())
        *declaredEntity = fromXmlChar(name);
    xmlStopParser(ctxt);
}

// Takes the place of the SAX handler that would store the entity in the document. The cast holds
// because libxml2 passes the parser context itself as user data by default.
void refuseEntityDecl(void* ctx, const xmlChar* name, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    stopAtEntity(static_cast<xmlParserCtxtPtr>(ctx), name);
}

// Entities declared with NDATA arrive through a handler of their own, so both must be replaced.
void refuseUnparsedEntityDecl(void* ctx, const xmlChar* name, const xmlChar*, const xmlChar*, const xmlChar*)
{
    stopAtEntity(static_cast<xmlParserCtxtPtr>(ctx), name);
}

XPathResult evaluate(const xmlNode* context, const QString& xpath, const QHash<QString, QString>& variables)
{
    XPathResult result;
    if (!context || !context->doc)
        return result;
    ensureXmlInitialised();
    xmlXPathContextPtr ctx = xmlXPathNewContext(context->doc);
    if (!ctx)
        return result;
    // Relative paths start from this node; without it they would have no starting point.
    ctx->node = const_cast<xmlNodePtr>(context);
    ctx->error = ignoreXPathError;
    for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
        const QByteArray name = toXmlChar(it.key());
        const QByteArray value = toXmlChar(it.value());
        // The context takes over the value object and frees it later, so it must not be freed
        // here. Bound as a string, a value with quotes cannot upset the expression: key "id" is
        // reached as $id.
        xmlXPathRegisterVariable(ctx, xc(name), xmlXPathNewString(xc(value)));
    }
    const QByteArray expr = toXmlChar(xpath);
    xmlXPathObjectPtr obj = xmlXPathEvalExpression(xc(expr), ctx);
    if (obj) {
        result.ok = true;
        // An expression with a number, string or boolean result, such as count(*), is ok but
        // leaves the list empty.
        if (obj->type == XPATH_NODESET && obj->nodesetval) {
            for (int i = 0; i < obj->nodesetval->nodeNr; ++i) {
                xmlNodePtr n = obj->nodesetval->nodeTab[i];
                // Namespace entries are xmlNs structures behind a node pointer and are freed with
                // the result object, so keeping them would leave dangling handles.
                if (n && n->type != XML_NAMESPACE_DECL)
                    result.nodes.append(n);
            }
        }
        xmlXPathFreeObject(obj);
    }
    xmlXPathFreeContext(ctx);
    return result;
}

// Compares text and CDATA nodes one by one and does not join them: in `<a>x<b/>y</a>` both "x" and
// "y" match, "xy" does not.
bool hasTextChild(const xmlNode* element, const QString& text)
{
    for (const xmlNode* c = element->children; c; c = c->next) {
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && fromXmlChar(c->content) == text)
            return true;
    }
    return false;
}

// Tests a node before its children and goes down the first branch to its end before the next,
// which gives document order. `node` must not be null; a document node is searched but cannot
// match itself.
const xmlNode* findElementWithText(const xmlNode* node, const QString& text)
{
    if (node->type == XML_ELEMENT_NODE && hasTextChild(node, text))
        return node;
    for (const xmlNode* c = node->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (const xmlNode* found = findElementWithText(c, text))
            return found;
    }
    return nullptr;
}

QString nodeErrorText(const QString& name, const QString& text, const QString& description,
                      XmlErrorCode code, const QString& routine)
{
    return QStringLiteral("XMLノード設定エラーです。") + kCrLf + QStringLiteral("    NodeName : ") + name + kCrLf
        + QStringLiteral("    NodeText : ") + text + kCrLf + kCrLf
        + xmlreport::failureText(description, code, routine);
}

// All checks on parent and name come before the element is made, and it is linked in last, so a
// failure leaves the parent unchanged and `created` null.
bool appendElement(xmlNodePtr parent, const QString& name, const QString& text, bool clearLineBreaks,
                   xmlNodePtr* created, const QString& routine)
{
    if (created)
        *created = nullptr;
    // The marker is compared with the raw text. "$$$" followed by a line break is therefore no
    // marker and, with clearLineBreaks, becomes the text "$$$".
    const QString value = text == kContainerMarker ? QString() : (clearLineBreaks ? ClearLF(text) : text);
    auto fail = [&](const QString& description, XmlErrorCode code) {
        xmlreport::show(nodeErrorText(name, value, description, code, routine));
        return false;
    };
    if (!parent || !parent->doc)
        return fail(QStringLiteral("親の要素がありません。"), XmlErrorCode::NoNode);
    // A document node's `doc` points to itself, so it passes the check above and can take its one
    // root element.
    const bool toDocument = parent->type == XML_DOCUMENT_NODE;
    if (parent->type != XML_ELEMENT_NODE && !toDocument)
        return fail(QStringLiteral("この種類のノードには要素を追加できません。"), XmlErrorCode::NoNode);
    if (toDocument && xmlDocGetRootElement(parent->doc))
        return fail(QStringLiteral("文書の要素は一つしか置けません。"), XmlErrorCode::InvalidName);
    const QByteArray utf8Name = toXmlChar(name);
    // xmlValidateName returns 0 for a valid name. It lets colons through, so "a:b" is accepted and
    // stored as a plain name without a namespace.
    if (name.isEmpty() || xmlValidateName(xc(utf8Name), 0) != 0)
        return fail(QStringLiteral("要素名に使えない文字が含まれています。"), XmlErrorCode::InvalidName);

    ensureXmlInitialised();
    // The content argument stays null because libxml2 would read entity references in it. The text
    // node made below takes the value literally, so "A&B" stays as it is.
    xmlNodePtr element = xmlNewDocNode(parent->doc, nullptr, xc(utf8Name), nullptr);
    if (!element)
        return fail(QStringLiteral("要素を作成できません。"), XmlErrorCode::NoNode);
    if (!value.isEmpty()) {
        const QByteArray utf8Value = toXmlChar(value);
        xmlAddChild(element, xmlNewDocTextLen(parent->doc, xc(utf8Value), utf8Value.size()));
    }
    xmlAddChild(parent, element);
    if (created)
        *created = element;
    return true;
}

} // namespace

QString shiftJisDeclaration()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>");
}

// ---- reading ----------------------------------------------------------------

QString decodeXmlBytes(const QByteArray& bytes)
{
    // A byte-order mark outranks the declaration and is cut off before decoding, so it does not
    // end up as the first character of the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    const QByteArray encoding = declaredEncoding(bytes);
    if (encoding == "utf-8" || encoding == "utf8")
        return decodeUtf8(bytes);
    // Without a named encoding, UTF-8 is tried first. The CP932 bytes 83 41 fail that test, since
    // 83 cannot begin a UTF-8 character, and fall through to CP932. So does a file that names any
    // encoding other than UTF-8.
    if (encoding.isEmpty()) {
        bool valid = false;
        QString text = decodeUtf8(bytes, &valid);
        if (valid)
            return text;
    }
    return cp932::decode(bytes);
}

XmlDocument parseXml(const QString& text, XmlParseError* error, const QString& url)
{
    ensureXmlInitialised();
    const QByteArray utf8 = toXmlChar(text);
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        if (error)
            error->reason = QStringLiteral("XMLパーサを準備できません。");
        return XmlDocument();
    }
    // The handler table belongs to this context, so other parsers are unaffected. It must be
    // changed before the read call below.
    ctxt->sax->entityDecl = refuseEntityDecl;
    ctxt->sax->unparsedEntityDecl = refuseUnparsedEntityDecl;
    QString entity;
    declaredEntity = &entity;
    // XML_PARSE_IGNORE_ENC is needed because the text is UTF-8 by now, whatever its declaration
    // still says; a file marked shift_jis would otherwise be decoded a second time.
    const int options = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING
        | XML_PARSE_IGNORE_ENC | XML_PARSE_BIG_LINES;
    const QByteArray urlBytes = url.toUtf8();
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, utf8.constData(), utf8.size(),
                                      url.isEmpty() ? nullptr : urlBytes.constData(), "UTF-8", options);
    // The pointer refers to a local variable and must be cleared before this function returns.
    declaredEntity = nullptr;
    // A stopped parse can still hand back a partial tree, so the entity name decides and not the
    // document pointer alone.
    if (doc && (!entity.isNull() || !xmlDocGetRootElement(doc))) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    if (!doc && error) {
        // The error record lives in the parser context, so it must be read before the context is
        // freed.
        xmlErrorPtr e = xmlCtxtGetLastError(ctxt);
        if (!entity.isNull())
            error->reason = QStringLiteral("実体宣言（%1）を含む文書は読み込めません。").arg(entity);
        else
            error->reason = e && e->message ? QString::fromUtf8(e->message).trimmed()
                                            : QStringLiteral("XML文書ではありません。");
        // Stopping at an entity is not a syntax error with a line of its own, so the parser's
        // current position is used instead.
        error->line = !entity.isNull() && ctxt->input ? ctxt->input->line : (e ? e->line : 0);
        if (error->line > 0) {
            const QStringList lines = text.split(QLatin1Char('\n'));
            if (error->line <= lines.size()) {
                error->sourceText = lines.at(error->line - 1);
                if (error->sourceText.endsWith(QLatin1Char('\r')))
                    error->sourceText.chop(1);
            }
        }
    }
    xmlFreeParserCtxt(ctxt);
    return XmlDocument(doc);
}

XmlDocument loadXmlQuietly(const QString& path, XmlParseError* error, bool* read)
{
    bool ok = false;
    const QByteArray bytes = files::readAll(path, &ok);
    if (read)
        *read = ok;
    if (!ok) {
        if (error)
            error->reason = QStringLiteral("ファイルを読み込めません。");
        return XmlDocument();
    }
    // The path goes along as the document's URL.
    return parseXml(decodeXmlBytes(bytes), error, path);
}

// Any null from the first try, unreadable files included, leads to the second try when a coder is
// available. The decoded copy is looked for under the original file name in the working folder.
XmlDocument LoadXml(const QString& path)
{
    XmlParseError error;
    if (XmlDocument doc = loadXmlQuietly(path, &error))
        return doc;

    FileCoder& coder = fileCoder();
    if (coder.isAvailable()) {
        const QString work = fileCoderWorkFolder();
        QDir().mkpath(work);
        if (coder.decode(path, work)) {
            const QString copy = files::join(work, QFileInfo(path).fileName());
            bool read = false;
            XmlParseError copyError;
            if (XmlDocument doc = loadXmlQuietly(copy, &copyError, &read))
                return doc;
            // The copy's error replaces the first one only if the copy could be read; otherwise
            // the message keeps the reason for the original file.
            if (read)
                error = copyError;
        }
    }

    interaction().message(QString(),
                          path + QStringLiteral("の読み込みに失敗しました。") + kCrLf
                              + QStringLiteral("正しいXMLファイルかどうか確認してください。") + kCrLf
                              + QStringLiteral("ソーステキスト：") + error.sourceText + kCrLf + kCrLf
                              + QStringLiteral("エラー内容：") + error.reason,
                          MessageIcon::Warning);
    return XmlDocument();
}

QString GetAttribute(const xmlNode* element, const QString& name)
{
    if (!element || element->type != XML_ELEMENT_NODE || name.isEmpty())
        return QString();
    const QByteArray n = toXmlChar(name);
    xmlChar* value = xmlGetProp(element, xc(n));
    QString text = fromXmlChar(value);
    // xmlGetProp returns an allocated copy that the caller must free, here after its text has been
    // taken over.
    xmlFree(value);
    return text;
}

QString GetChildAttribute(const xmlNode* parent, const QString& keyAttribute, const QString& resultAttribute,
                          const QString& keyValue)
{
    if (!parent)
        return QString();
    for (const xmlNode* c = parent->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        const QByteArray n = toXmlChar(keyAttribute);
        xmlChar* value = xmlGetProp(c, xc(n));
        // A missing attribute never matches, so an empty keyValue finds only a child that has the
        // attribute with an empty value. The first match ends the search even when it lacks
        // resultAttribute.
        const bool match = value && fromXmlChar(value) == keyValue;
        xmlFree(value);
        if (match)
            return GetAttribute(c, resultAttribute);
    }
    return QString();
}

QString GetNodeText(const xmlNode* element, const QString& xpath, const QHash<QString, QString>& variables)
{
    if (!element)
        return QString();
    const XPathResult r = evaluate(element, xpath, variables);
    if (!r.ok) {
        xmlreport::show(xmlreport::failureText(QStringLiteral("XPath式が正しくありません：") + xpath,
                                               XmlErrorCode::XPathFailed, QStringLiteral("GetNodeText")));
        return QString();
    }
    // An expression such as string(@id) also ends here with the empty text, because evaluate
    // collects nodes and not string results.
    return r.nodes.isEmpty() ? QString() : nodeText(r.nodes.first());
}

QString FindNodeNameByText(const xmlNode* element, const QString& text)
{
    if (!element)
        return QString();
    const xmlNode* found = findElementWithText(element, text);
    return found ? nodeName(found) : QString();
}

bool HasChildElements(const xmlNode* element)
{
    if (!element || !element->children)
        return false;
    const xmlNode* first = element->children;
    // Two or more children count whatever their kind: text plus a comment gives true, a single
    // text gives false.
    if (first->next)
        return true;
    return first->type == XML_ELEMENT_NODE;
}

bool IsVisibleNode(const xmlNode* element)
{
    const QString visible = GetAttribute(element, QStringLiteral("visible"));
    if (visible.isEmpty())
        return true;
    // "1;0" is visible; "0;1" and ";1" are not. A null element has no attribute value and so
    // counts as visible above.
    return visible.section(QLatin1Char(';'), 0, 0) == QLatin1String("1");
}

QList<xmlNodePtr> selectNodes(const xmlNode* context, const QString& xpath, const QHash<QString, QString>& variables)
{
    return evaluate(context, xpath, variables).nodes;
}

xmlNodePtr selectSingleNode(const xmlNode* context, const QString& xpath, const QHash<QString, QString>& variables)
{
    const QList<xmlNodePtr> nodes = selectNodes(context, xpath, variables);
    // Null stands for an empty selection and for an invalid expression alike.
    return nodes.isEmpty() ? nullptr : nodes.first();
}

// ---- building -----------------------------------------------------------------

bool AppendNode(xmlNodePtr parent, const QString& name, const QString& text)
{
    return appendElement(parent, name, text, true, nullptr, QStringLiteral("AppendNode"));
}

bool AppendNode2(xmlNodePtr parent, const QString& name, const QString& text, xmlNodePtr* created)
{
    return appendElement(parent, name, text, false, created, QStringLiteral("AppendNode2"));
}

// Nothing is put in place of a break, so "a", CR LF, "b" becomes "ab".
QString ClearLF(const QString& text)
{
    QString out = text;
    out.remove(QStringLiteral("\r\n"));
    out.remove(QLatin1Char('\r'));
    out.remove(QLatin1Char('\n'));
    return out;
}

bool RelaceNode(const xmlNode* source, xmlNodePtr target)
{
    if (!source || !target || !target->parent) {
        xmlreport::show(xmlreport::failureText(QStringLiteral("置き換えるノードがありません。"),
                                               XmlErrorCode::NoNode, QStringLiteral("RelaceNode")));
        return false;
    }
    // The copy is made for the target's document, so the source may come from another one. It is
    // complete before the target is touched: a failed copy changes nothing, and the source may
    // even lie inside the target. Mode 1 copies the whole subtree, 2 only the node with its
    // attributes and namespaces.
    xmlNodePtr copy = xmlDocCopyNode(const_cast<xmlNodePtr>(source), target->doc, source->children ? 1 : 2);
    if (!copy) {
        xmlreport::show(xmlreport::failureText(QStringLiteral("ノードを複写できません。"),
                                               XmlErrorCode::CopyFailed, QStringLiteral("RelaceNode")));
        return false;
    }
    // This only unlinks the target, which then belongs to nobody and has to be freed here.
    xmlReplaceNode(target, copy);
    xmlFreeNode(target);
    return true;
}

QStringList localePathNames(const xmlNode* element, const QString& stopName)
{
    if (!element)
        return {};
    // The element's own name goes in without being compared to stopName; only ancestors can stop
    // the walk. For d in a/b/c/d, stopName "b" gives c, d, and an unknown name gives a, b, c, d.
    QStringList names{nodeName(element)};
    for (const xmlNode* p = element->parent; p && p->type == XML_ELEMENT_NODE; p = p->parent) {
        const QString name = nodeName(p);
        if (name == stopName)
            break;
        names.prepend(name);
    }
    return names;
}

QString GetLocalePath(const xmlNode* element, const QString& stopName)
{
    if (!element)
        return QString();
    return QStringLiteral("./") + localePathNames(element, stopName).join(QLatin1Char('/'));
}

} // namespace zv
