#pragma once

#include "delivery/MakeImageSetting.h"

#include <QList>
#include <QString>

namespace zv {

// The PHOTO.XML writer a standard is served by.
enum class PhotoXmlWriterKind {
    None,
    CreatePXml,         // generation 01, text lines
    CreatePXml2,        // generation 02, text lines
    CreatePXml2NoWorks, // generation 02 writer without 工事情報 (road company 2006/07)
    CreatePXml3,        // generation 02_200304, text lines
    CreatePXml4,        // generation 03, element tree
    CreatePXml5,        // generation 04, element tree
    CreatePXml5Road,    // generation 04, road-company tree
    CreatePXml6,        // generation 05, element tree
};

// The writer's name as its messages show it ("CreatePXml6"); the variants
// carry the name of the writer they belong to.
QString writerName(PhotoXmlWriterKind kind);

// One standard the delivery output knows by name.
struct StandardEntry {
    int number = 0;          // 1-based position in the catalogue
    QString name;
    PhotoXmlWriterKind writer = PhotoXmlWriterKind::None;
    QString xmlVersion;      // built-in XMLVersion
    QString dtdFile;         // built-in DTDFile
    QString xslName;         // built-in XSLName
    QString styleSheet;      // StyleSheetFor; empty: no style-sheet option
    bool omitEmptyWorkTypes = false; // leave out empty 工種, 種別, 細別 (02 writer)
    bool omitWorksBlock = false;     // leave out 工事情報 (02 writer)
};

class StandardCatalogue {
public:
    // The catalogue in recognition order.
    static const QList<StandardEntry>& entries();

    // The entry of that exact standard name (also the design variant of
    // entry 30); nullptr when the name is not in the catalogue.
    static const StandardEntry* find(const QString& standardName);
    static const StandardEntry* entry(int number);
};

// ResolveStandardName: the first catalogue name that occurs anywhere in the
// template name; empty when none does.
QString ResolveStandardName(const QString& templateName);

// BuiltInMakeImageSetting: genre "PHOTO", XMLName "PHOTO.XML" and the entry's
// XMLVersion, DTDFile and XSLName (empty for a name without built-in setting).
MakeImageSetting BuiltInMakeImageSetting(const QString& standardName);

// StyleSheetFor: the style sheet of the standard whose name equals the
// template name exactly; empty when there is none.
QString StyleSheetFor(const QString& templateName);

// The writer of a standard name (exact); None when the catalogue does not know it.
PhotoXmlWriterKind writerFor(const QString& standardName);

} // namespace zv
