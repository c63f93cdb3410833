#pragma once

// Writing the XML files of a delivery image (PHOTO.XML and the management
// files): header, DOCTYPE, style-sheet instruction and the element tree.

#include "platform/Files.h"

#include <QByteArray>
#include <QString>

#include <libxml/tree.h>

namespace zv {

class XmlDocument;

struct NohinXmlOptions {
    bool styleSheet = false;  // "スタイルシートを使用する"
    bool prettyPrint = true;  // "管理ファイルを改行で整形"
    bool utf8 = false;        // the album's template declares the delivery encoding "utf-8"
    // Management files (roots other than "photodata"): XSLName and XSLBaseName
    // of the element `explanation` of the works explanation file.
    QString explanationXslName;
    QString explanationXslBaseName;
    // A run that writes a whole image flushes it at its end (files::FileSystemFlush).
    files::Flush flush = files::Flush::Now;
};

// `<!DOCTYPE root SYSTEM "dtd">`
QString doctypeLine(const QString& rootName, const QString& dtdName);
// `<?xml-stylesheet type="text/xsl" href="name"?>`
QString styleSheetInstruction(const QString& styleSheetName);

// The head of a delivery file: the Shift_JIS declaration, CR LF, the DOCTYPE
// line and, when `styleSheetName` is not empty, CR LF and the style-sheet
// instruction. No trailing line break.
QString nohinHeader(const QString& rootName, const QString& dtdName, const QString& styleSheetName);

// Reads the file `sourceName` of the folder "DTDFiles" of the program folder
// (`sourceName` may hold a sub-folder, e.g. "003201207JH/PHOTO04.DTD"; looked
// up without regard to case). False with `error` set when it cannot be read.
bool readFromDtdFiles(const QString& sourceName, QByteArray* bytes, QString* error = nullptr);

// Copies the file `sourceName` of the folder "DTDFiles" of the program folder
// (`sourceName` may hold a sub-folder, e.g. "003201207JH/PHOTO04.DTD"; looked
// up without regard to case) byte for byte to `targetPath`.
bool copyFromDtdFiles(const QString& sourceName, const QString& targetPath, QString* error = nullptr,
                      files::Flush flush = files::Flush::Now);

// SaveNohinXML: writes the document's element tree to `path` after
// nohinHeader(). "photodata" files get the instruction for `styleSheetName`
// when the style sheet is on (the writer copies that file itself); other
// roots copy explanationXslBaseName from "DTDFiles" beside the file as
// explanationXslName and name that one. Pretty-printed (MakeXmlCrLf layout) or
// on one line; final CR LF; CP932, or UTF-8 with a UTF-8 declaration.
// Failure: error text + " " + number + " (SaveNohinXML)", false.
bool SaveNohinXML(const QString& path, const xmlDoc* doc, const QString& rootName,
                  const QString& dtdName, const QString& styleSheetName,
                  const NohinXmlOptions& options = {});
bool SaveNohinXML(const QString& path, const XmlDocument& doc, const QString& rootName,
                  const QString& dtdName, const QString& styleSheetName,
                  const NohinXmlOptions& options = {});

} // namespace zv
