#pragma once

#include <QString>

namespace zv::files {

// Total size in bytes of the files in a folder and all its sub-folders
// (0 for a folder that does not exist).
qint64 folderSize(const QString& folder);

// The folder itself when it exists, else its nearest existing parent: the
// place whose drive a folder still to be made will lie on.
QString nearestExistingFolder(const QString& path);

// Bytes free for this user on the drive of `path` (a folder still to be
// made counts on the drive of its nearest existing parent); -1 when the
// drive cannot be read.
qint64 freeSpace(const QString& path);

} // namespace zv::files
