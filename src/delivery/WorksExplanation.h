#pragma once

#include "delivery/MakeImageSetting.h"
#include "xml/XmlDocument.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zv {

class Album;

// The standard of an album as the check and the management files need it:
// from the standard definition the album document names (KENSAMODE), else
// from the process-wide definition of the chosen standard.
struct AlbumStandard {
    QString definitionFile;
    QString kind;       // "koji..." / "sekkei..."
    QString photoFile;  // photo explanation file (Yoryo)
    QString worksFile;  // works explanation file (Yoryo); empty when none
    QString ruleFile;   // rule file of the index data check (Def)

    static AlbumStandard of(const Album& album);
};

// One index item's definition in the works explanation file (`ListSetting`).
struct IndexItemSetting {
    QString komoku;
    int length = 0;        // 0: no limit
    QString characterClass;
    bool essential = false;
    bool isFile = false;   // the value names a file below the album folder
    QStringList codeLists; // IniFile1..IniFile4
};

// A works explanation file of the folder "Yoryo": the settings of the first
// (`explanation`) and second (`explanation_JS`) management file, their
// templates `Nohin` and `Nohin_JS`, the default record `Detail/Frame` and the
// index item definitions `ListSetting`.
struct WorksExplanation {
    QString fileName;
    XmlDocument document;
    MakeImageSetting first;
    MakeImageSetting second;
    QString caption;
    xmlNodePtr nohin = nullptr;
    xmlNodePtr nohinJs = nullptr;
    QList<IndexItemSetting> items;

    // Loads the file with the standard's adjustments (SetEnvironEx). None
    // when it is missing or does not load, or when a file name it gives
    // (XMLName, DTDFile fields, XSLName, XSLBaseName) is not a plain name;
    // `error` says why.
    static std::optional<WorksExplanation> load(const QString& fileName, QString* error = nullptr);

    const IndexItemSetting* item(const QString& komoku) const;
};

} // namespace zv
