#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFile;
class QIODevice;

namespace zv::files {

struct WriteResult {
    bool ok = false;
    QString error; // Japanese description of the failure, empty on success
};

// When the bytes of a written file are on disk.
enum class Flush {
    // Before the call returns: the file is flushed before it takes the old
    // one's place, and its folder after the rename.
    Now,
    // Left to the system's write-back; whoever writes a batch of files flushes
    // them together at the end (FileSystemFlush), and only then is the batch
    // complete. A file that does not exist yet is written straight under its
    // name (removed again after a failure); one that exists is replaced as
    // always, through a temporary file.
    Later,
};

// Writes `data` to a temporary file in the target's folder and renames it
// over `path`. Every write, the flush and the rename are checked; after any
// failure the temporary file is removed and the old file stays as it was.
// A symbolic link at `path` is written through (its target is replaced); an
// existing file that may not be written is refused.
WriteResult writeAtomic(const QString& path, const QByteArray& data, Flush flush = Flush::Now);

// A file written in pieces (a PDF page by page, an archive by a library
// that wants a path): the data go to a temporary file in the target's folder,
// which commit() flushes to disk and renames over the target. Discarding it,
// or destroying it before commit(), removes the temporary file and leaves
// the target (an existing file too) as it was.
class PendingFile {
public:
    explicit PendingFile(const QString& target);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Creates the temporary file; false with error() set when it cannot.
    bool open();
    // The open temporary file, for writers that stream into a device.
    QIODevice* device();
    // Its path, for writers that write the file themselves; close the device
    // first (closeDevice) when another writer replaces the file.
    QString temporaryPath() const { return m_temp; }
    void closeDevice();
    // Flushes the temporary file and renames it over the target.
    WriteResult commit();
    void discard();
    const QString& target() const { return m_target; }
    const QString& error() const { return m_error; }

private:
    QString m_target;
    QString m_temp;
    QString m_error;
    std::unique_ptr<QFile> m_file;
    bool m_done = false;
};

// Copies `source` byte for byte in the same way: the bytes are streamed into
// a temporary file beside `target`, which gets the source's modification
// time and is then renamed over the target (a symbolic link there is replaced,
// not followed). A failed copy leaves the target as it was.
WriteResult copyAtomic(const QString& source, const QString& target, Flush flush = Flush::Now);

// The flush of a run that wrote many files with Flush::Later: one syncfs() of
// the file system they are on. Made before the run, so that a write-back
// error of that file system from then on is reported by finish().
class FileSystemFlush {
public:
    // `folder` (or, while it does not exist yet, its nearest existing parent)
    // names the file system.
    explicit FileSystemFlush(const QString& folder);
    ~FileSystemFlush();
    FileSystemFlush(const FileSystemFlush&) = delete;
    FileSystemFlush& operator=(const FileSystemFlush&) = delete;

    // Writes out everything the file system holds in memory and waits for it.
    WriteResult finish();

private:
    QString m_folder;
    int m_fd = -1;
    int m_openError = 0;
};

// Flushes everything written so far to the file system that holds `path`,
// in one call (FileSystemFlush made and finished at once).
WriteResult syncFileSystem(const QString& path);

// Flushes one folder's own entries (names added, renamed or removed in it),
// not what lies below.
WriteResult syncFolder(const QString& folder);

// Copies every file of `source` and of its sub-folders into `target` (made
// when missing) byte for byte, each through copyAtomic with `flush`,
// replacing files of the same names. Symbolic links are not followed or
// copied. `onFile` runs after each copied file with its path relative to the
// source; when it returns false the copy stops there and `stopped` is set
// (the result is then not ok, without an error text).
WriteResult copyFolder(const QString& source, const QString& target, Flush flush = Flush::Now,
                       const std::function<bool(const QString& relative)>& onFile = {},
                       bool* stopped = nullptr);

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

// True when the file name ends in "." + `extension`, compared without regard
// to case ("X.CSA" is a ".csa" file).
bool hasExtension(const QString& path, const QString& extension);

// The names of the files in `folder` (looked up with resolve()) that have the
// extension, sorted by name.
QStringList filesWithExtension(const QString& folder, const QString& extension);

} // namespace zv::files
