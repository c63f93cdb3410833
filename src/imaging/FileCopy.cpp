/*
 * Copies files byte for byte so that the target name leads either to its old content or to the
 * complete new one. copyFileExact() opens the source, lets copyBytes() fill a temporary file
 * beside the target, sets the time and renames it into place; a failure after the temporary file
 * exists closes and removes it. copyFolderExact() walks a folder tree and sends its regular files
 * through that same path, stopping at the first failure.
 */
#include "imaging/FileCopy.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv::imaging {

namespace {

// Closes a descriptor on every way out.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Gives up ownership, so the caller closes the descriptor itself and can check the result; the
    // destructor then finds -1 and does nothing.
    int release()
    {
        const int f = fd;
        fd = -1;
        return f;
    }
};

QString errnoText(int error)
{
    return qt_error_string(error);
}

QString writeError(const QString& target, int error)
{
    return QStringLiteral("ファイルを書き込めません：%1（%2）").arg(target, errnoText(error));
}

// Creates a new file beside `target` under a name no other copy uses; the
// mode follows the process's umask like any new file.
int createTemporary(const QString& target, QByteArray* tempPath, int* error)
{
    // Shared by all threads, so copies running at once in this process get different names; the
    // pid separates processes.
    static std::atomic<unsigned> counter{0};
    const QByteArray base = QFile::encodeName(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = base + ".zvcopy" + QByteArray::number(qint64(::getpid())) + '-'
            + QByteArray::number(counter.fetch_add(1));
        // O_EXCL makes open() fail with EEXIST when the name is taken, even by a left-over file;
        // the next counter value is then tried.
        const int fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *tempPath = candidate;
            return fd;
        }
        if (errno != EEXIST) {
            *error = errno;
            return -1;
        }
    }
    *error = EEXIST;
    return -1;
}

// Streams the source from `in` to `out`: in the kernel where the file
// systems allow it, else through a buffer. Returns 0 or an errno value.
int copyBytes(int in, int out, off_t size)
{
    off_t done = 0;
    while (done < size) {
        // The null offsets make the kernel advance both descriptors' own positions, so the buffer
        // loop below carries on where this one breaks off.
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(size - done), 0);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n == 0)
            return 0; // the source got shorter: it is copied up to its end
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
            break; // no copy in the kernel between these files
        return errno;
    }
    if (done >= size)
        return 0;
    constexpr qsizetype kBuffer = 1 << 20;
    QByteArray buffer(kBuffer, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), size_t(kBuffer));
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        ssize_t written = 0;
        while (written < n) {
            const ssize_t w = ::write(out, buffer.constData() + written, size_t(n - written));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            written += w;
        }
    }
}

} // namespace

files::WriteResult copyFileExact(const QString& source, const QString& target, CopyDurability durability)
{
    files::WriteResult r;
    const QString from = files::resolve(source);
    Fd in{::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC)};
    struct stat st {};
    // The type is checked on the open descriptor, so it is that of the file read below; a folder
    // or device is refused.
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.error = QStringLiteral("コピー元のファイルを読み込めません：%1").arg(source);
        return r;
    }

    QByteArray tempPath;
    int error = 0;
    Fd out{createTemporary(target, &tempPath, &error)};
    if (out.fd < 0) {
        r.error = writeError(target, error);
        return r;
    }
    // The error arrives by value, so close() and unlink() cannot overwrite errno before it is
    // reported.
    auto abandon = [&](int err) {
        ::close(out.release());
        ::unlink(tempPath.constData());
        r.error = writeError(target, err);
        return r;
    };

    if (const int err = copyBytes(in.fd, out.fd, st.st_size))
        return abandon(err);
    if (durability == CopyDurability::FlushEachFile) {
        // Done before the rename, so that the target name does not point at data the disk lacks.
        if (::fsync(out.fd) != 0)
            return abandon(errno);
    } else {
        files::startWriteBack(out.fd);
    }
    // Set after the last write, which would change the time again; UTIME_OMIT leaves the access
    // time alone.
    const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    ::futimens(out.fd, times); // the time is a courtesy; the copy stands without it
    // close() can be the first call to report a write error, so its result is checked before the
    // rename.
    if (::close(out.release()) != 0) {
        const int err = errno;
        ::unlink(tempPath.constData());
        r.error = writeError(target, err);
        return r;
    }
    // rename() replaces the target in a single step only within one file system, which is why the
    // temporary file sits in the target's folder.
    if (::rename(tempPath.constData(), QFile::encodeName(target).constData()) != 0) {
        const int err = errno;
        ::unlink(tempPath.constData());
        r.error = writeError(target, err);
        return r;
    }
    r.ok = true;
    return r;
}

files::WriteResult copyFolderExact(const QString& source, const QString& target, CopyDurability durability,
                                   const std::function<bool(const QString& relative)>& onFile, bool* stopped)
{
    if (stopped)
        *stopped = false;
    files::WriteResult r;
    const QDir from(source);
    if (!from.exists()) {
        r.error = QStringLiteral("コピー元のフォルダがありません：%1").arg(source);
        return r;
    }
    if (!QDir().mkpath(target)) {
        r.error = QStringLiteral("フォルダを作成できません：%1").arg(target);
        return r;
    }
    QSet<QString> made{QDir::cleanPath(target)};
    QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System
                                | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = from.relativeFilePath(info.filePath());
        const QString destination = QDir(target).filePath(relative);
        if (info.isDir()) {
            // Folders are made as they are listed, so empty ones are copied too.
            if (!QDir().mkpath(destination)) {
                r.error = QStringLiteral("フォルダを作成できません：%1").arg(destination);
                return r;
            }
            made.insert(QDir::cleanPath(destination));
            continue;
        }
        // QDir::System also lists sockets, pipes and devices; these are passed over without an
        // error.
        if (!info.isFile())
            continue;
        const QString parent = QFileInfo(destination).path();
        if (!made.contains(QDir::cleanPath(parent))) {
            QDir().mkpath(parent);
            made.insert(QDir::cleanPath(parent));
        }
        const files::WriteResult one = copyFileExact(info.filePath(), destination, durability);
        if (!one.ok)
            return one;
        // Asked after the copy, so the file named here is already in place even when the answer is
        // to stop.
        if (onFile && !onFile(relative)) {
            if (stopped)
                *stopped = true;
            return r;
        }
    }
    r.ok = true;
    return r;
}

} // namespace zv::imaging
