/*
 * Turns elements and documents into XML text and writes that text to files. CreateXML, SaveXML and
 * SaveXML2 put the declaration before the element's text and pass the result to writeXmlFile,
 * which shows nothing but hands back an error text and code; its callers here make the message
 * from them. SaveXML and SaveXML2 share saveWithBreaks, while MakeXmlCrLf returns its text without
 * writing a file.
 */
#include "xml/XmlHelpers.h"

#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "xml/XmlReport.h"

namespace zv {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString noNodeText(const QString& routine)
{
    return xmlreport::failureText(QStringLiteral("保存する要素がありません。"), XmlErrorCode::NoNode, routine);
}

// `routine` is the public caller's name and appears only in messages, which end with CR and the
// path.
bool saveWithBreaks(const QString& path, const xmlNode* element, const QString& routine)
{
    if (!element) {
        xmlreport::show(noNodeText(routine) + QLatin1Char('\r') + path);
        return false;
    }
    const QString text = shiftJisDeclaration() + kCrLf + xmlText(element, XmlLayout::BreakBetweenTags) + kCrLf;
    QString error;
    XmlErrorCode code = XmlErrorCode::WriteFailed;
    if (!writeXmlFile(path, text, false, &error, &code)) {
        xmlreport::show(xmlreport::failureText(error, code, routine) + QLatin1Char('\r') + path);
        return false;
    }
    return true;
}

} // namespace

// `error` and `code` may be null and are left untouched on success.
bool writeXmlFile(const QString& path, const QString& text, bool utf8, QString* error, XmlErrorCode* code,
                  files::Flush flush)
{
    QByteArray bytes;
    if (utf8) {
        bytes = text.toUtf8();
    } else {
        const cp932::Encoded encoded = cp932::encode(text);
        // The whole text is encoded before writing starts, so a character that does not fit leaves
        // an existing file as it was.
        if (!encoded.ok) {
            if (error)
                *error = QStringLiteral("Shift_JISで表せない文字があります：") + encoded.unencodable;
            if (code)
                *code = XmlErrorCode::Unencodable;
            return false;
        }
        bytes = encoded.bytes;
    }
    const files::WriteResult written = files::writeAtomic(path, bytes, flush);
    if (!written.ok) {
        if (error)
            *error = written.error;
        if (code)
            *code = XmlErrorCode::WriteFailed;
        return false;
    }
    return true;
}

bool CreateXML(const xmlNode* element, const QString& path)
{
    const QString routine = QStringLiteral("CreateXML");
    if (!element) {
        xmlreport::show(noNodeText(routine));
        return false;
    }
    // Unlike saveWithBreaks, no line break separates declaration and element.
    const QString text = shiftJisDeclaration() + xmlText(element, XmlLayout::Compact) + kCrLf;
    QString error;
    XmlErrorCode code = XmlErrorCode::WriteFailed;
    if (!writeXmlFile(path, text, false, &error, &code)) {
        xmlreport::show(xmlreport::failureText(error, code, routine));
        return false;
    }
    return true;
}

bool SaveXML(const QString& path, const xmlNode* element)
{
    return saveWithBreaks(path, element, QStringLiteral("SaveXML"));
}

bool SaveXML2(const QString& path, const xmlNode* element)
{
    const QString routine = QStringLiteral("SaveXML2");
    // Null and nodes other than elements skip the copy; saveWithBreaks reports the null.
    if (!element || element->type != XML_ELEMENT_NODE)
        return saveWithBreaks(path, element, routine);
    XmlDocument doc = XmlDocument::create();
    xmlNodePtr copy = xmlDocCopyNode(const_cast<xmlNodePtr>(element), doc.get(), 1);
    if (!copy) {
        xmlreport::show(xmlreport::failureText(QStringLiteral("要素を複写できません。"), XmlErrorCode::CopyFailed,
                                               routine)
                        + QLatin1Char('\r') + path);
        return false;
    }
    // From here the new document owns the copy and frees it on return, so the copy needs no
    // freeing of its own.
    xmlDocSetRootElement(doc.get(), copy);
    return saveWithBreaks(path, doc.root(), routine);
}

QString MakeXmlCrLf(const xmlDoc* doc)
{
    if (!doc) {
        xmlreport::show(xmlreport::failureText(QStringLiteral("文書がありません。"), XmlErrorCode::NoNode,
                                               QStringLiteral("MakeXmlCrLf")));
        return QString();
    }
    // No bytes are encoded here: the result is a QString, which holds UTF-16 in memory. The cast
    // works because xmlDoc begins with the same common fields as xmlNode.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>") + kCrLf
        + xmlText(reinterpret_cast<const xmlNode*>(doc), XmlLayout::Indented);
}

} // namespace zv
