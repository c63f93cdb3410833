/*
 * Measures folder sizes and free drive space through Qt, climbing to an existing folder before
 * asking about a drive.
 */
#include "platform/DiskSpace.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStorageInfo>

namespace zv::files {

qint64 folderSize(const QString& folder)
{
    qint64 total = 0;
    // Hidden and system files need their own flags to be counted. Without FollowSymlinks the
    // iterator does not descend into linked folders.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

QString nearestExistingFolder(const QString& path)
{
    QString existing = QFileInfo(path).absoluteFilePath();
    while (!existing.isEmpty() && !QFileInfo(existing).isDir()) {
        const QString parent = QFileInfo(existing).path();
        // The root is its own parent, so the climb must stop here or loop forever.
        if (parent == existing)
            break;
        existing = parent;
    }
    return existing;
}

qint64 freeSpace(const QString& path)
{
    const QStorageInfo storage(nearestExistingFolder(path));
    if (!storage.isValid() || !storage.isReady())
        return -1;
    return storage.bytesAvailable();
}

} // namespace zv::files
