#pragma once

#include <QByteArray>
#include <QString>

namespace zv::files {

struct WriteResult {
    bool ok = false;
    QString error; // Japanese description of the failure, empty on success
};

// Writes `data` to a temporary file in the target's folder, flushes it to disk
// and renames it over `path`. The old file stays untouched until the rename.
WriteResult writeAtomic(const QString& path, const QByteArray& data);

// Flushes to disk the files below `folder` and the folder entries that name
// them, for a run that wrote many files without flushing each one: the
// write-out of every file is started first, then each is waited for, then
// the folders, deepest first.
WriteResult syncTree(const QString& folder);

// Flushes one folder's own entries (names added, renamed or removed in it),
// not what lies below.
WriteResult syncFolder(const QString& folder);

// Flushes everything written so far to the file system that holds `path`,
// in one call: for a run that wrote thousands of files, far cheaper than
// flushing them one by one (each of which commits the file system's journal).
WriteResult syncFileSystem(const QString& path);

// Starts writing a file's data to disk without waiting for it, so that the
// disk works while the next files are written (a later syncTree waits).
void startWriteBack(int fd);

// Reads a whole file; `ok` is false when it cannot be read.
QByteArray readAll(const QString& path, bool* ok = nullptr);

// A name that comes from outside data (XML, CSV, album documents, databases)
// may become a file or folder name only when it is one plain component:
// not empty, no "/" or "\", not "." or "..", no NUL and no control character.
bool isPlainName(const QString& name);

// Looks a path up ignoring the case of each component that does not exist as
// spelled (the installed data mixes ".BMP"/".bmp", "Photo"/"PHOTO").
// Returns the path as it exists on disk, or the given path when nothing matches.
QString resolve(const QString& path);

// True when the path (looked up with resolve()) exists.
bool exists(const QString& path);

// Joins a folder and a relative path whose separators may be "\" or "/".
QString join(const QString& folder, const QString& relative);

} // namespace zv::files
