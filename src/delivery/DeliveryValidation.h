#pragma once

#include <QList>
#include <QString>

#include <libxml/tree.h>

namespace zv {

// One violation of a document against its DTD.
struct ValidationIssue {
    QString element; // the element concerned (empty when the parser names none)
    int line = 0;
    QString message; // the parser's message
};

// Validates the XML text against the DTD text, both already decoded. Nothing
// is fetched: no network, no external entity, no other file; the DTD's
// own text declaration is ignored. A document that does not parse gives one
// issue with the parser's reason.
QList<ValidationIssue> validateAgainstDtd(const QString& xmlText, const QString& dtdText);
// The same for a document parsed already (null: no issue is possible and
// none is given; callers check the parse themselves).
QList<ValidationIssue> validateAgainstDtd(const xmlDoc* doc, const QString& dtdText);

// The decoded text of a DTD file on local disk (CP932 unless it declares
// UTF-8); false when it cannot be read.
bool readDtdText(const QString& path, QString* text);

// The path of a DTD in the program folder's "DTDFiles": `sourceName` with an
// optional sub-folder ("003201207JH/PHOTO04.DTD"); empty unless every
// component is a plain name.
QString programDtdPath(const QString& subFolder, const QString& sourceName);

} // namespace zv
