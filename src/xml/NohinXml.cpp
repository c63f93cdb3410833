/*
 * Writes delivery XML files and fetches their companion files from the program's DTDFiles folder.
 * SaveNohinXML() settles the style sheet first, copying it beside the target for roots other than
 * "photodata", then joins header and element tree into one text and hands that to writeXmlFile().
 * Its failures pass through fail(), which shows the message and returns false, whereas the two
 * DTDFiles functions only fill the caller's error text.
 */
#include "xml/NohinXml.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "xml/XmlHelpers.h"
#include "xml/XmlReport.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace zv {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kRoutine = QStringLiteral("SaveNohinXML");

bool fail(const QString& description, XmlErrorCode code)
{
    xmlreport::show(xmlreport::failureText(description, code, kRoutine));
    return false;
}

} // namespace

QString doctypeLine(const QString& rootName, const QString& dtdName)
{
    return QStringLiteral("<!DOCTYPE ") + rootName + QStringLiteral(" SYSTEM \"") + dtdName + QStringLiteral("\">");
}

QString styleSheetInstruction(const QString& styleSheetName)
{
    return QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"") + styleSheetName + QStringLiteral("\"?>");
}

QString nohinHeader(const QString& rootName, const QString& dtdName, const QString& styleSheetName)
{
    QString header = shiftJisDeclaration() + kCrLf + doctypeLine(rootName, dtdName);
    if (!styleSheetName.isEmpty())
        header += kCrLf + styleSheetInstruction(styleSheetName);
    return header;
}

bool readFromDtdFiles(const QString& sourceName, QByteArray* bytes, QString* error)
{
    // Both slash kinds separate parts, and one rejected part refuses the whole name.
    // "003201207JH\PHOTO04.DTD" is rejoined as "DTDFiles/003201207JH/PHOTO04.DTD".
    const QStringList parts = sourceName.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    for (const QString& part : parts) {
        if (!files::isPlainName(part)) {
            if (error)
                *error = QStringLiteral("ファイル名が正しくありません：") + sourceName;
            return false;
        }
    }
    const QString source = files::resolve(
        files::join(paths::programDir(), QStringLiteral("DTDFiles/") + parts.join(QLatin1Char('/'))));
    bool read = false;
    *bytes = files::readAll(source, &read);
    if (!read) {
        if (error)
            *error = QStringLiteral("ファイルが見つかりません：") + source;
        return false;
    }
    return true;
}

bool copyFromDtdFiles(const QString& sourceName, const QString& targetPath, QString* error, files::Flush flush)
{
    QByteArray bytes;
    // The source is read completely before the target is written, so an unreadable source leaves
    // an existing target as it was.
    if (!readFromDtdFiles(sourceName, &bytes, error))
        return false;
    const files::WriteResult written = files::writeAtomic(targetPath, bytes, flush);
    if (!written.ok && error)
        *error = written.error;
    return written.ok;
}

bool SaveNohinXML(const QString& path, const xmlDoc* doc, const QString& rootName, const QString& dtdName,
                  const QString& styleSheetName, const NohinXmlOptions& options)
{
    // A null document and a document without a root element end in the same NoNode failure.
    const xmlNode* root = doc ? xmlDocGetRootElement(const_cast<xmlDocPtr>(doc)) : nullptr;
    if (!root)
        return fail(QStringLiteral("保存する文書がありません。"), XmlErrorCode::NoNode);

    // Stays empty when style sheets are off or no explanation name is given; nohinHeader() then
    // leaves out the instruction.
    QString sheet;
    if (rootName == QLatin1String("photodata")) {
        if (options.styleSheet)
            sheet = styleSheetName;
    } else if (options.styleSheet && !options.explanationXslName.isEmpty()) {
        if (!files::isPlainName(options.explanationXslName) || !files::isPlainName(options.explanationXslBaseName))
            return fail(QStringLiteral("スタイルシートのファイル名が正しくありません：")
                            + options.explanationXslBaseName + QStringLiteral(" → ") + options.explanationXslName,
                        XmlErrorCode::CopyFailed);
        QString error;
        const QString target = files::join(QFileInfo(path).absolutePath(), options.explanationXslName);
        // The copy comes before the XML is written, so a failed copy returns with `path`
        // untouched.
        if (!copyFromDtdFiles(options.explanationXslBaseName, target, &error, options.flush))
            return fail(error, XmlErrorCode::CopyFailed);
        sheet = options.explanationXslName;
    }

    QString header = nohinHeader(rootName, dtdName, sheet);
    // Relies on nohinHeader() starting with exactly the Shift_JIS declaration: that many
    // characters are swapped, and the DOCTYPE and style-sheet lines after them stay.
    if (options.utf8)
        header.replace(0, shiftJisDeclaration().size(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // Only the root element is turned into text, because the header above already supplies the
    // declaration and DOCTYPE.
    const QString body = xmlText(root, options.prettyPrint ? XmlLayout::Indented : XmlLayout::Compact);
    const QString text = header + kCrLf + body + kCrLf;

    QString error;
    // This code is reported unless writeXmlFile() sets another one.
    XmlErrorCode code = XmlErrorCode::WriteFailed;
    if (!writeXmlFile(path, text, options.utf8, &error, &code, options.flush))
        return fail(error, code);
    return true;
}

bool SaveNohinXML(const QString& path, const XmlDocument& doc, const QString& rootName, const QString& dtdName,
                  const QString& styleSheetName, const NohinXmlOptions& options)
{
    return SaveNohinXML(path, doc.get(), rootName, dtdName, styleSheetName, options);
}

} // namespace zv
