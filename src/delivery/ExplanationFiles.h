#pragma once

#include "delivery/MakeImageSetting.h"

#include <QString>

#include <libxml/tree.h>

namespace zv {

// The explanation files a standard's definition names in its element
// `Combination`: the child "photo" (any case) and the child "koji" or "doboku".
struct ExplanationFileNames {
    QString photo;
    QString works;
};

// Reads them from `definition` (the root element or document of a standard's
// definition); the process-wide definition document when null.
ExplanationFileNames explanationFileNames(const xmlNode* definition = nullptr);

// The folder "Yoryo" of the program folder + the file name (case-insensitive lookup).
QString explanationFilePath(const QString& fileName);

// What GetMakeImageSetting reads.
struct ExplanationSettings {
    MakeImageSetting photo;       // for PHOTO.XML
    MakeImageSetting management;  // for the management files (explanation_JS)
    QString rootName;             // root element of the photo explanation file
    QString combinedStandard;     // the combined 適用要領基準; empty when none applies
    bool loaded = false;          // the photo explanation file was read
};

// GetMakeImageSetting: reads the photo explanation file `photoFileName` (and,
// for the combined 適用要領基準, the works explanation file `worksFileName`)
// from the folder "Yoryo". A file that cannot be read, and a DTD or style
// sheet name that is not a plain file name, show a warning titled
// "GetMakeImageSetting"; what was read so far stays.
ExplanationSettings GetMakeImageSetting(const QString& photoFileName, const QString& worksFileName);

// The combined 適用要領基準 of the photo file's value `p` and the works
// file's value `w`: empty when they are equal, `p` when `w` is empty, else
// `p` with its leading non-digit part overwritten by that of `w` (never
// changing the length of `p`).
QString combineStandardValues(const QString& p, const QString& w);

} // namespace zv
