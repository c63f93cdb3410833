/*
 * Derives the files folder and database path from an album document's path; only the database
 * lookup touches the disk.
 */
#include "model/AlbumFiles.h"

#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>

namespace zv::albumfiles {

bool isGeneralAlbumPath(const QString& albumPath)
{
    return files::hasExtension(albumPath, QStringLiteral("csb"));
}

static QString baseName(const QString& albumPath)
{
    const QString name = QFileInfo(albumPath).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Cuts at the last dot only: "a.b.csa" gives "a.b", and ".csa" gives an empty name.
    return dot < 0 ? name : name.left(dot);
}

QString filesFolder(const QString& albumPath)
{
    const QString dir = QFileInfo(albumPath).path();
    // Thus "site.csa" and "site.csb" in one directory get separate folders, "site.Files" and
    // "siteI.Files".
    const QString suffix = isGeneralAlbumPath(albumPath) ? QStringLiteral("I.Files")
                                                         : QStringLiteral(".Files");
    return QDir(dir).filePath(baseName(albumPath) + suffix);
}

QString databasePath(const QString& albumPath)
{
    const QString folder = filesFolder(albumPath);
    const QString accdb = QDir(folder).filePath(baseName(albumPath) + QStringLiteral(".accdb"));
    if (files::exists(accdb))
        return files::resolve(accdb);
    const QString mdb = QDir(folder).filePath(baseName(albumPath) + QStringLiteral(".mdb"));
    if (files::exists(mdb))
        return files::resolve(mdb);
    // With neither file present, the unresolved .accdb path is returned.
    return accdb;
}

} // namespace zv::albumfiles
