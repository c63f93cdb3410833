#pragma once

#include "xml/XmlDocument.h"

#include <QString>

#include <functional>

namespace zv {

class Album;
class Property;

// The three forms of the album document.
enum class AlbumDocumentForm {
    Document, // SavePro: album-level data only; folders, photos and drawings live in the database
    Initial,  // InitSave: the first save of a new album, with folders, photos and drawings
    Full,     // saveAlbum: as Initial, plus the label data
};

// Facts of the album's standard that the document records and that the album
// object itself does not hold.
struct AlbumStandardInfo {
    QString definitionFile; // KENSAMODE: the standard definition's file name
    QString kind;           // RQMode: "koji..." / "sekkei..."
    QString worksFile;      // works explanation file of the standard (Yoryo folder); may be empty
    QString programDir;     // program folder holding Yoryo/
};

// Reads and writes the "ReportStyle" element. Registered by the printing
// module; without one the element is kept as read (Album::reportStyleData).
struct ReportStyleXmlCodec {
    std::function<void(Album& album, xmlNodePtr element)> read;
    std::function<void(const Album& album, xmlNodePtr element)> write;
};
void setReportStyleXmlCodec(ReportStyleXmlCodec codec);
const ReportStyleXmlCodec& reportStyleXmlCodec();

// Builds the album document ("ZorvaneAlbum") of an album.
namespace albumdocument {

inline const QString RootName = QStringLiteral("ZorvaneAlbum");

XmlDocument build(Album& album, AlbumDocumentForm form, const AlbumStandardInfo& info);

// The bytes' text: the declaration, CR LF, one tag per line, CR LF.
QString text(const XmlDocument& document);

// Builds and writes the document through a temporary file renamed over the
// old one. `error` receives the reason of a failure (nothing is shown).
bool write(const QString& path, Album& album, AlbumDocumentForm form, const AlbumStandardInfo& info,
           QString* error = nullptr);

// Whether a "Property" element carries the full definition: a further
// instance of a multi-value item, an item the user may customise, or any
// item of a general album.
bool writesDefinition(const Property& property, bool generalAlbum);

// The index data of a new album, from the works explanation file
// `<programDir>/Yoryo/<worksFile>`; an "Index" element with only `width`
// when the file does not exist.
XmlDocument buildIndex(const QString& programDir, const QString& worksFile);

} // namespace albumdocument
} // namespace zv
