/*
 * Turns an album into its XML document and writes that to a file. build() creates the elements in
 * a fixed order, text() renders them behind the Shift_JIS declaration, and write() runs both. The
 * form decides what is filled in: Document leaves the folder, photo and drawing lists empty but
 * adds the photo item names, and Initial leaves out the label data. Report style, index and label
 * data kept on the album from an earlier read are deep-copied, since a libxml2 node belongs to one
 * document. A process-wide codec can take over the report style.
 */
#include "store/AlbumDocument.h"

#include "model/Album.h"
#include "model/PropertyXml.h"
#include "platform/Files.h"
#include "xml/XmlHelpers.h"

#include <QFileInfo>

namespace zv {
namespace {

// Built on first use, so a module may register its codec at any point of start-up. Replacing the
// codec swaps both functions, and references handed out earlier see the new ones.
ReportStyleXmlCodec& codecSlot()
{
    static ReportStyleXmlCodec codec;
    return codec;
}

QString boolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// The new node belongs to the parent's document and is released with it, so callers never free it.
xmlNodePtr addElement(xmlNodePtr parent, const char* name)
{
    return xmlNewChild(parent, nullptr, reinterpret_cast<const xmlChar*>(name), nullptr);
}

// Deep copy of `source` (an element of another document) appended to `parent`.
xmlNodePtr appendCopy(xmlNodePtr parent, const xmlNode* source)
{
    // The cast only satisfies the libxml2 signature; the source is not changed. The last argument
    // asks for a recursive copy, attributes included.
    xmlNodePtr copy = xmlDocCopyNode(const_cast<xmlNodePtr>(source), parent->doc, 1);
    if (copy)
        xmlAddChild(parent, copy);
    return copy;
}

// Key and value are always written; the definition attributes follow only for items whose
// definition must travel with the album.
void writeProperty(xmlNodePtr list, const Property& p, bool general)
{
    xmlNodePtr e = addElement(list, "Property");
    setAttribute(e, QStringLiteral("Key"), p.Key());
    setAttribute(e, QStringLiteral("Value"), p.Value());
    if (albumdocument::writesDefinition(p, general))
        propertyxml::write(e, p, propertyxml::albumDefinitionAttributes());
}

// Sub-folders are nested inside their parent's element, so the tree is expressed by nesting and
// the order of siblings by their position.
void writeFolders(xmlNodePtr parent, const FolderList& node)
{
    for (const FolderList& child : node) {
        xmlNodePtr e = addElement(parent, "Folder");
        setAttribute(e, QStringLiteral("Key"), child.key());
        setAttribute(e, QStringLiteral("FolderType"), child.FolderType());
        setAttribute(e, QStringLiteral("FolderNo"), QString::number(child.FolNumber()));
        writeFolders(e, child);
    }
}

// Text and comments do not count, so an element holding only line breaks is empty here. Null gives
// false.
bool hasElementChildren(const xmlNode* n)
{
    for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return true;
    return false;
}

} // namespace

void setReportStyleXmlCodec(ReportStyleXmlCodec codec)
{
    codecSlot() = std::move(codec);
}

const ReportStyleXmlCodec& reportStyleXmlCodec()
{
    return codecSlot();
}

namespace albumdocument {

// A multi-value item whose key ends in 001 gets no definition unless it may be customised, while
// one ending in 002 does.
bool writesDefinition(const Property& p, bool generalAlbum)
{
    if (generalAlbum || p.AllowCustomize())
        return true;
    return p.MultiValue() && !p.Key().endsWith(QLatin1String("001"));
}

// Every early return hands back the bare Index element, so the caller has a root to copy even
// without a usable works file.
XmlDocument buildIndex(const QString& programDir, const QString& worksFile)
{
    XmlDocument doc = XmlDocument::create(QStringLiteral("Index"));
    xmlNodePtr index = doc.root();
    setAttribute(index, QStringLiteral("width"), QString());
    // The name is joined to the Yoryo folder below, so one that fails the plain-name check is
    // treated like no name at all.
    if (worksFile.isEmpty() || !files::isPlainName(worksFile))
        return doc;
    const QString path = files::resolve(files::join(files::join(programDir, QStringLiteral("Yoryo")), worksFile));
    if (!QFileInfo(path).isFile())
        return doc;
    XmlDocument source = loadXmlQuietly(path);
    if (source.isNull())
        return doc;
    const xmlNodePtr explanation = selectSingleNode(source.get(), QStringLiteral("//explanation"));
    if (explanation) {
        setAttribute(index, QStringLiteral("Caption"), GetAttribute(explanation, QStringLiteral("Caption")));
        setAttribute(index, QStringLiteral("UseFrame"), GetAttribute(explanation, QStringLiteral("UseFrame")));
    }
    const xmlNodePtr frame = selectSingleNode(source.get(), QStringLiteral("//Detail/Frame"));
    for (xmlNodePtr c : childElements(frame)) {
        if (!IsVisibleNode(c))
            continue;
        // The direct children of Frame leave no element of their own; the level below them
        // supplies the entries. An entry with child elements becomes an s-category holding one
        // Property per visible child, any other a single Property directly under Index. Values
        // start out empty.
        for (xmlNodePtr e : childElements(c)) {
            if (!IsVisibleNode(e))
                continue;
            if (HasChildElements(e) && hasElementChildren(e)) {
                xmlNodePtr category = addElement(index, "s-category");
                setAttribute(category, QStringLiteral("name"), GetAttribute(e, QStringLiteral("name")));
                for (xmlNodePtr item : childElements(e)) {
                    if (!IsVisibleNode(item))
                        continue;
                    xmlNodePtr p = addElement(category, "Property");
                    setAttribute(p, QStringLiteral("komoku"), GetAttribute(item, QStringLiteral("komoku")));
                    setAttribute(p, QStringLiteral("Value"), QString());
                }
            } else {
                xmlNodePtr p = addElement(index, "Property");
                setAttribute(p, QStringLiteral("komoku"), GetAttribute(e, QStringLiteral("komoku")));
                setAttribute(p, QStringLiteral("Value"), QString());
            }
        }
    }
    return doc;
}

XmlDocument build(Album& album, AlbumDocumentForm form, const AlbumStandardInfo& info)
{
    const bool general = album.context().generalAlbum;
    const bool documentOnly = form == AlbumDocumentForm::Document;
    XmlDocument doc = XmlDocument::create(RootName);
    xmlNodePtr root = doc.root();

    // Only the version is left out when empty; the other root attributes are written even without
    // a value.
    if (!album.Version().isEmpty())
        setAttribute(root, QStringLiteral("Version"), album.Version());
    setAttribute(root, QStringLiteral("Key"), QString());
    setAttribute(root, QStringLiteral("TemplateName"), album.TemplateName());
    setAttribute(root, QStringLiteral("KENSAMODE"), info.definitionFile);
    setAttribute(root, QStringLiteral("RQMode"), info.kind);

    xmlNodePtr items = addElement(root, "AlbumPropertyList");
    for (const Property& p : album.PropertyList())
        writeProperty(items, p, general);

    // The three lists are created for every form, so a Document album has them as empty elements.
    xmlNodePtr folders = addElement(root, "FolderList");
    xmlNodePtr photos = addElement(root, "PhotoList");
    xmlNodePtr drafts = addElement(root, "DraftList");
    if (!documentOnly) {
        writeFolders(folders, album.FolderList());
        for (const Photo& photo : album.PhotoList()) {
            xmlNodePtr e = addElement(photos, "Photo");
            setAttribute(e, QStringLiteral("Key"), photo.key());
            setAttribute(e, QStringLiteral("FolderKey"), photo.FolderKey());
            setAttribute(e, QStringLiteral("PhotoFileName"), photo.PhotoFileName());
            setAttribute(e, QStringLiteral("StampFileName"), photo.StampFileName());
            xmlNodePtr list = addElement(e, "PropertyList");
            for (const Property& p : photo.propertyList())
                writeProperty(list, p, general);
        }
        for (const Draft& d : album.PhotoList().DraftList()) {
            xmlNodePtr e = addElement(drafts, "Draft");
            setAttribute(e, QStringLiteral("Key"), d.key());
            setAttribute(e, QStringLiteral("DraftFileName"), d.DraftFileName());
        }
    }

    // Sources in order of preference: the registered codec, the data kept from reading, an empty
    // element. `style` is also null when the copy fails, and the empty element then takes its
    // place.
    xmlNodePtr style = nullptr;
    if (reportStyleXmlCodec().write) {
        style = addElement(root, "ReportStyle");
        reportStyleXmlCodec().write(album, style);
    } else if (!album.reportStyleData().isNull() && album.reportStyleData().root()) {
        style = appendCopy(root, album.reportStyleData().root());
    }
    if (!style)
        addElement(root, "ReportStyle");

    xmlNodePtr setFolder = addElement(root, "SetFolder");
    setAttribute(setFolder, QStringLiteral("SetFolderMoveEnabled"),
                 boolText(album.SetFolder().SetFolderMoveEnabled()));
    for (const Property& p : album.SetFolder().PhotoPropertyList()) {
        xmlNodePtr e = addElement(setFolder, "Property");
        setAttribute(e, QStringLiteral("Key"), p.Key());
        setAttribute(e, QStringLiteral("Caption"), p.Caption());
        setAttribute(e, QStringLiteral("Value"), p.Value());
    }

    xmlNodePtr exportXml = addElement(root, "ExportXML");
    setAttribute(exportXml, QStringLiteral("DataCheckEnabled"), boolText(album.ExportXML().DataCheckEnabled));
    setAttribute(exportXml, QStringLiteral("StyleSheetEnabled"), boolText(album.ExportXML().StyleSheetEnabled));

    // This form has no Photo elements that could carry the photo items, so their keys, captions
    // and values are listed here.
    if (documentOnly) {
        xmlNodePtr names = addElement(root, "PhotoFieldName");
        for (const Property& p : album.PhotoList().PhotoPropertyList()) {
            xmlNodePtr e = addElement(names, "Property");
            setAttribute(e, QStringLiteral("Key"), p.Key());
            setAttribute(e, QStringLiteral("Caption"), p.Caption());
            setAttribute(e, QStringLiteral("Value"), p.Value());
        }
    }

    // The index data is written back as read when it has content, rebuilt
    // from the works explanation file otherwise.
    const xmlNodePtr kept = album.indexData().isNull() ? nullptr : album.indexData().root();
    if (kept && hasElementChildren(kept)) {
        // Without kept data, a Document album that has no works file gets no Index element at all,
        // whereas the other forms get at least the bare one.
        appendCopy(root, kept);
    } else if (!documentOnly || !info.worksFile.isEmpty()) {
        XmlDocument index = buildIndex(info.programDir, info.worksFile);
        appendCopy(root, index.root());
    }

    if (form != AlbumDocumentForm::Initial) {
        const xmlNodePtr label = album.printLabelData().isNull() ? nullptr : album.printLabelData().root();
        if (label && hasElementChildren(label)) {
            // The children are copied under a new element, so neither the name nor the attributes
            // of the kept root are carried over.
            xmlNodePtr e = addElement(root, "PrintLabelData");
            for (xmlNodePtr c = label->children; c; c = c->next)
                appendCopy(e, c);
        }
    }
    return doc;
}

// Renders from the root element down and supplies the declaration itself; anything outside the
// root is not part of the text.
QString text(const XmlDocument& document)
{
    return shiftJisDeclaration() + QStringLiteral("\r\n")
        + xmlText(document.root(), XmlLayout::BreakBetweenTags) + QStringLiteral("\r\n");
}

bool write(const QString& path, Album& album, AlbumDocumentForm form, const AlbumStandardInfo& info,
           QString* error)
{
    // The whole tree is built in memory before the file is touched.
    const XmlDocument doc = build(album, form, info);
    return writeXmlFile(path, text(doc), false, error);
}

} // namespace albumdocument
} // namespace zv
