#pragma once

#include <QString>

namespace zv {

// One standard's settings for a file of the delivery image (PHOTO.XML, or a
// management file), named after the attributes of the explanation files.
struct MakeImageSetting {
    QString genre;       // genre folder ("PHOTO")
    QString XMLName;     // "PHOTO.XML"
    QString XSLName;
    QString XSLBaseName;
    QString DTDFile;     // "PHOTO05.DTD", or "sub-folder;source name;written name"
    QString XMLVersion;  // "05"
    QString XMLRoot;
    QString UseFrame;
};

// Where the DTD of a setting comes from and the name it is written under.
struct DtdSource {
    QString subFolder;   // sub-folder of "DTDFiles" as given; empty for the folder itself
    QString sourceName;  // file name in that folder (upper case)
    QString targetName;  // name written into the image (upper case)
};

// Splits `DTDFile`: a plain name, or three ";"-separated fields. `defaultSubFolder`
// applies to a plain name (the road-company writer's "003201207JH").
DtdSource dtdSourceOf(const QString& dtdFile, const QString& defaultSubFolder = QString());

} // namespace zv
