#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zv {

// Compares dotted versions numerically, component by component; a missing
// or non-numeric component counts as 0 ("2" == "2.0.0", "1.10" > "1.9").
// Returns <0, 0 or >0.
int compareVersions(const QString& a, const QString& b);

// The install manifest "OstrelFiles.xml": one child of the document element
// per entry. An entry names a folder of the program folder (`path`, `ver`);
// without children every file of the folder is managed, with children each
// child's text is a managed file (`ver`, `default`, `Update`).
struct InstallManifest {
    struct File {
        QString name;
        QString ver;
        bool isDefault = false; // default="True": must exist; copied over the user's file
        bool update = false;    // Update="True": merged into the user's file
    };
    struct Entry {
        QString path;           // relative folder, "\" or "/" separated, no trailing separator
        QString ver;
        bool folderEntry = true;
        QList<File> files;
    };

    QList<Entry> entries;

    static QString fileName() { return QStringLiteral("OstrelFiles.xml"); }

    // Reads a manifest without showing anything; none when it does not load.
    static std::optional<InstallManifest> read(const QString& path);

    // A manifest path is usable when every component is a plain name.
    static bool isSafeRelativePath(const QString& path);
};

// The install check: the program folder's manifest loads, every entry's
// folder exists and every default file exists. On the first failure shows
// the "CheckInstallOstrelFile" message (error icon) and returns false.
bool checkInstall(const QString& programDir);

// The install copy: brings the user data folder up to the installed
// manifest. Versions the user's copy of the manifest records decide what is
// copied (only when the installed version is higher, or the user's file or
// its recorded version is missing).
class InstallCopy {
public:
    InstallCopy(const QString& programDir, const QString& userDataDir);

    // Copies "OstrelFiles.xml" into the user data folder when the user has
    // none yet, then runs every entry. Stops at the first error and returns
    // false with its description (the caller reports it as "SetOstrelFolder").
    bool run(QString* error);

    // Whether a file needs copying (exposed for tests).
    static bool needsCopy(const QString& installedVer, bool installedExists, bool userCopyExists,
                          const QString& recordedVer);

private:
    struct UserManifest;

    QString m_programDir;
    QString m_userDataDir;
};

} // namespace zv
