/*
 * Derives the names and places of an album's parts from the path of its album file, and compares
 * paths for the checks made before a copy or merge. A layout stores names and joins full paths on
 * request, so changing its folder moves everything derived from it. Comparisons resolve symbolic
 * links first, so two spellings of one place match.
 */
#include "backup/AlbumLayout.h"

#include "model/AlbumFiles.h"
#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>

namespace zv::backup {
namespace {

// The path with every existing part's symbolic links resolved.
QString realPath(const QString& path)
{
    // canonicalFilePath() is empty for a path that does not exist, so the missing tail is taken
    // off part by part and put back after the rest is resolved. If /a/link points to /b, then
    // /a/link/new/x gives /b/new/x.
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        rest = rest.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + rest;
        const QString parent = info.path();
        // A root is its own parent; without this break a missing drive would loop forever.
        if (parent == existing)
            break;
        existing = parent;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    const QString base = canonical.isEmpty() ? existing : canonical;
    return rest.isEmpty() ? base : QDir::cleanPath(base + QLatin1Char('/') + rest);
}

} // namespace

AlbumLayout AlbumLayout::of(const QString& albumFile, bool torima)
{
    const QFileInfo info(albumFile);
    AlbumLayout l;
    l.folder = info.absolutePath();
    const QString fileName = info.fileName();
    // The last dot splits the name: "Site.2.csa" gives "Site.2" and ".csa".
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    l.name = dot < 0 ? fileName : fileName.left(dot);
    l.extension = dot < 0 ? QString() : fileName.mid(dot);
    l.filesFolderName = torima ? l.name + QStringLiteral("I.Files")
                               : QFileInfo(albumfiles::filesFolder(info.absoluteFilePath())).fileName();
    l.databaseName = QFileInfo(albumfiles::databasePath(info.absoluteFilePath())).fileName();
    if (torima) {
        const QString files = QDir(l.folder).filePath(l.filesFolderName);
        const QString mdb = QDir(files).filePath(l.name + QStringLiteral(".mdb"));
        // With both databases present, or neither, the name ends in .accdb.
        const bool onlyMdb = files::exists(mdb) && !files::exists(QDir(files).filePath(l.name + QStringLiteral(".accdb")));
        l.databaseName = l.name + (onlyMdb ? QStringLiteral(".mdb") : QStringLiteral(".accdb"));
    }
    return l;
}

QString AlbumLayout::albumFile() const
{
    return QDir(folder).filePath(albumFileName());
}

QString AlbumLayout::filesFolder() const
{
    return QDir(folder).filePath(filesFolderName);
}

QString AlbumLayout::databaseFile() const
{
    return files::resolve(QDir(filesFolder()).filePath(databaseName));
}

QString AlbumLayout::subFolder(const QString& canonicalName) const
{
    return files::resolve(QDir(filesFolder()).filePath(canonicalName));
}

AlbumLayout AlbumLayout::in(const QString& otherFolder) const
{
    AlbumLayout l = *this;
    l.folder = QDir::cleanPath(QFileInfo(otherFolder).absoluteFilePath());
    return l;
}

AlbumLayout AlbumLayout::renamedTo(const QString& otherAlbumFile, bool torima) const
{
    AlbumLayout l = of(otherAlbumFile, torima);
    // Overrules the kind of() chose for the other album file, so a source "A.mdb" copied to B
    // gives "B.mdb".
    const QString kind = databaseName.mid(databaseName.lastIndexOf(QLatin1Char('.')));
    l.databaseName = l.name + kind;
    return l;
}

bool isSameOrInside(const QString& path, const QString& folder)
{
    const QString p = realPath(path);
    const QString f = realPath(folder);
    // The added slash keeps /a/Album2 from counting as inside /a/Album; a root already ends in
    // one.
    return p == f || p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

bool samePath(const QString& a, const QString& b)
{
    return realPath(a) == realPath(b);
}

} // namespace zv::backup
