#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;
class QIODevice;

namespace zv::files {

struct WriteResult {
    bool ok = false;
    QString error; // Japanese description of the failure, empty on success
};

// Writes `data` to a temporary file in the target's folder, flushes it to disk
// and renames it over `path`. The old file stays untouched until the rename.
WriteResult writeAtomic(const QString& path, const QByteArray& data);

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

// Flushes to disk the files below `folder` and the folder entries that name
// them, for a run that wrote many files without flushing each one: the
// write-out of every file is started first, then each is waited for, then
// the folders, deepest first.
WriteResult syncTree(const QString& folder);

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
