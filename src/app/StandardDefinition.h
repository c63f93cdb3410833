#pragma once

#include <QString>

#include <optional>

namespace zv {

// A standard definition file of the program's "Def" folder: the standard's
// display name, its kind ("koji..." construction, "sekkei..." design work)
// and the explanation files of its "Combination".
struct StandardDefinition {
    QString fileName;   // the definition file's name (KENSAMODE of an album)
    QString name;       // "Name"
    QString kind;       // "Kind" (RQMode of an album)
    QString photoFile;  // Combination/photo: photo explanation file
    QString worksFile;  // Combination/koji or doboku: works explanation file
    QString checkRuleFile; // Check/@XMLFile: rule file of the index data check (Def folder)

    // Reads `<programDir>/Def/<fileName>`. None when the name is not a plain
    // file name or the file does not load.
    static std::optional<StandardDefinition> read(const QString& programDir, const QString& fileName);
};

// The standard chosen for the album being made or opened.
struct SelectedStandard {
    QString sectionText;     // section name + three blanks + display name
    QString definitionFile;
    QString kind;
    QString displayName;
    QString photoFile;
    QString worksFile;
    QString templateName;
    QString environmentFile;

    void clear() { *this = SelectedStandard(); }
    bool isEmpty() const { return definitionFile.isEmpty() && displayName.isEmpty(); }
    void setDefinition(const StandardDefinition& d)
    {
        definitionFile = d.fileName;
        kind = d.kind;
        displayName = d.name;
        photoFile = d.photoFile;
        worksFile = d.worksFile;
    }
};

// "ykf_template.ini" of the program's "IniFiles" folder: the template name of
// the first line whose first field equals `photoFile` (without regard to
// case); empty when there is none.
QString templateForPhotoFile(const QString& programDir, const QString& photoFile);

} // namespace zv
