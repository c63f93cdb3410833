#pragma once

#include <QString>

namespace zv {

// Branding texts of the installation, read from "oem.ini" of the program
// folder. Without the file every field keeps its default.
struct OemInfo {
    QString title;
    QString compName;
    QString address;
    QString tag;          // the product web page
    QString titleMake;
    QString compNameMake;
    QString addressMake;
    QString tagMake;
    QString qandaUrl;     // SETTING/QANDAURL
    QString name;         // SETTING/NAME: replaces "Zorvane" in the user data folder
    QString registry;     // SETTING/REGISTRY: suffix of the settings application and log folder

    static QString fileName() { return QStringLiteral("oem.ini"); }

    // The defaults of this build.
    static OemInfo defaults();

    // Reads `<programDir>/oem.ini`: first the keyed values, then the file's
    // "KEY;value" lines (TITLE, COMPNAME, ADDRESS, TAG set the field and its
    // _MAKE twin; the _MAKE keys set only themselves).
    static OemInfo read(const QString& programDir);

    // The name that makes up the user data folder ("Zorvane" unless NAME).
    QString productName() const;
};

} // namespace zv
