/*
 * Checks XML documents against a DTD with libxml2 and locates the DTD texts. The text overload of
 * validateAgainstDtd parses first and hands the tree to the other overload, which parses the DTD
 * from memory and runs the validation. While that runs, a Guard routes libxml2's errors into a
 * local Collector and turns external loads away, so an empty result means that nothing was
 * reported. readDtdText and programDtdPath serve callers that hold a DTD as a file or a name.
 */
#include "delivery/DeliveryValidation.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "xml/XmlHelpers.h"

#include <QRegularExpression>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>

namespace zv {

namespace {

// Nothing outside the texts given is ever read while validating.
xmlParserInputPtr refuseExternal(const char*, const char*, xmlParserCtxtPtr)
{
    // A null input makes libxml2 treat the entity as not loadable, so a DTD that refers to another
    // file gets no content from it.
    return nullptr;
}

struct Collector {
    QList<ValidationIssue> issues;
};

// Called by libxml2 for each report; data is the Collector that Guard registered. Warnings are
// dropped, because callers take any issue as a violation.
void collect(void* data, xmlErrorPtr error)
{
    if (!error || error->level == XML_ERR_NONE || error->level == XML_ERR_WARNING)
        return;
    auto* c = static_cast<Collector*>(data);
    ValidationIssue issue;
    const auto* node = static_cast<const xmlNode*>(error->node);
    if (node && node->type == XML_ELEMENT_NODE) {
        issue.element = fromXmlChar(node->name);
        issue.line = int(xmlGetLineNo(node));
    }
    // Used for reports without an element node and for nodes that carry no line number.
    if (issue.line <= 0)
        issue.line = error->line;
    issue.message = error->message ? QString::fromUtf8(error->message).trimmed() : QString();
    c->issues.append(issue);
}

// Scoped switch of libxml2's process-wide handlers.
class Guard {
public:
    // Do not nest guards: the destructor sets the error handler to none, not to an outer guard's
    // collector.
    explicit Guard(Collector* c)
        : m_loader(xmlGetExternalEntityLoader())
    {
        xmlSetExternalEntityLoader(refuseExternal);
        xmlSetStructuredErrorFunc(c, collect);
    }
    ~Guard()
    {
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        xmlSetExternalEntityLoader(m_loader);
    }

private:
    xmlExternalEntityLoader m_loader;
};

} // namespace

QList<ValidationIssue> validateAgainstDtd(const QString& xmlText, const QString& dtdText)
{
    ensureXmlInitialised();
    XmlParseError parseError;
    const XmlDocument doc = parseXml(xmlText, &parseError);
    // Without a root there is nothing to validate, so the parse error becomes the single issue,
    // with no element name.
    if (!doc.root())
        return {{QString(), parseError.line, parseError.reason}};
    return validateAgainstDtd(doc.get(), dtdText);
}

QList<ValidationIssue> validateAgainstDtd(const xmlDoc* doc, const QString& dtdText)
{
    if (!doc)
        return {};
    ensureXmlInitialised();
    // The texts are decoded already: the DTD's text declaration must not
    // switch the decoder again.
    static const QRegularExpression textDeclaration(QStringLiteral("^\\s*<\\?xml[^?]*\\?>"));
    QString dtd = dtdText;
    // The byte order mark has to go first, since the pattern below allows only white space before
    // the declaration.
    if (dtd.startsWith(QChar(0xFEFF)))
        dtd.remove(0, 1);
    dtd.remove(textDeclaration);
    const QByteArray dtdBytes = toXmlChar(dtd);

    Collector collector;
    // Declared after the collector, so it is destroyed first and libxml2 never holds a pointer to
    // a dead collector.
    Guard guard(&collector);
    xmlParserInputBufferPtr buffer =
        xmlParserInputBufferCreateMem(dtdBytes.constData(), int(dtdBytes.size()), XML_CHAR_ENCODING_UTF8);
    // xmlIOParseDTD frees the buffer itself, on failure too; freeing it here would be a double
    // free.
    xmlDtdPtr parsed = buffer ? xmlIOParseDTD(nullptr, buffer, XML_CHAR_ENCODING_UTF8) : nullptr;
    if (!parsed) {
        if (collector.issues.isEmpty())
            collector.issues.append({QString(), 0, QStringLiteral("DTDを読み込めません。")});
        return collector.issues;
    }
    // Reports from reading a DTD that was still usable are dropped, so that the result holds only
    // violations by the document.
    collector.issues.clear();
    xmlValidCtxtPtr valid = xmlNewValidCtxt();
    if (valid) {
        // libxml2 swaps the document's DTD subsets during the call and restores them afterwards,
        // hence the cast; no other thread may use the document meanwhile.
        xmlValidateDtd(valid, const_cast<xmlDocPtr>(doc), parsed);
        xmlFreeValidCtxt(valid);
    }
    xmlFreeDtd(parsed);
    return collector.issues;
}

// On failure the caller's text is left untouched.
bool readDtdText(const QString& path, QString* text)
{
    bool ok = false;
    const QByteArray bytes = files::readAll(path, &ok);
    if (!ok)
        return false;
    *text = decodeXmlBytes(bytes);
    return true;
}

QString programDtdPath(const QString& subFolder, const QString& sourceName)
{
    // The sub-folder is tested as one single name, so a nested path is refused as well.
    if (!files::isPlainName(sourceName) || (!subFolder.isEmpty() && !files::isPlainName(subFolder)))
        return QString();
    const QString relative = QStringLiteral("DTDFiles/") + (subFolder.isEmpty() ? QString() : subFolder + QLatin1Char('/'))
        + sourceName;
    return files::resolve(files::join(paths::programDir(), relative));
}

} // namespace zv
