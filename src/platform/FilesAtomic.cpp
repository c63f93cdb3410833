// The one way files are replaced: a temporary file beside the target, filled
// with plain POSIX calls whose every result is checked, flushed when asked,
// then renamed over the target. Nothing is renamed after an error, so a full
// disk or a failing device leaves the old file whole.

#include "platform/Files.h"
#include "platform/FileOpen.h"
#include "platform/WriteTemporaries.h"

#include <QDir>
#include <QSet>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv::files {

namespace {

// Closes a descriptor on every way out.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int release()
    {
        const int f = fd;
        fd = -1;
        return f;
    }
};

QString writeError(const QString& target, int error)
{
    return QStringLiteral("ファイルを書き込めません：%1（%2）").arg(target, qt_error_string(error));
}

QString flushError(const QString& path, int error)
{
    return QStringLiteral("ファイルをディスクに書き込めません：%1（%2）").arg(path, qt_error_string(error));
}

WriteResult failed(const QString& error)
{
    WriteResult r;
    r.error = error;
    return r;
}

// Writes all of `size` bytes; 0 or an errno value. A short write is
// continued; the error that stops it (ENOSPC on a full disk) is returned.
int writeAll(int fd, const char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC; // no progress: the device takes nothing more
        done += n;
    }
    return 0;
}

// Streams the source from `in` to `out`: in the kernel where the file
// systems allow it, else through a buffer. 0 or an errno value.
int copyBytes(int in, int out, off_t size)
{
    off_t done = 0;
    while (done < size) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(size - done), 0);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n == 0)
            return 0; // the source got shorter: it is copied up to its end
        if (errno == EINTR)
            continue;
        if (done == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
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
        if (const int error = writeAll(out, buffer.constData(), n))
            return error;
    }
}

const char kTemporaryMark[] = ".zvtmp";

// Creates a new file beside `target` under a name no other write uses.
int createTemporary(const QByteArray& target, QByteArray* tempPath, int* error)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = target + kTemporaryMark + QByteArray::number(qint64(::getpid())) + '-'
            + QByteArray::number(counter.fetch_add(1));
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

// Flushes the folder entry of a renamed file. File systems that cannot flush
// a folder say so with EINVAL; their entries need no flush of their own.
int flushFolderOf(const QByteArray& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    Fd dir{::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0)
        return errno;
    if (::fsync(dir.fd) != 0 && errno != EINVAL && errno != EOPNOTSUPP)
        return errno;
    return 0;
}

// The common part of every replacement: `fill` writes the content into the
// open temporary file (0 or an errno value); the file then takes the target's
// place. `target` is shown in every message, never the temporary name. After
// a failure the file written is removed.
WriteResult replace(const QString& target, Flush flush, const std::function<int(int fd)>& fill)
{
    const QByteArray name = QFile::encodeName(target);
    struct stat old {};
    const bool exists = ::stat(name.constData(), &old) == 0;
    if (exists && S_ISREG(old.st_mode) && ::access(name.constData(), W_OK) != 0)
        return failed(writeError(target, errno));

    // A batch writes a new file straight under its name: nothing is replaced,
    // and the batch is not done before its flush at the end anyway.
    QByteArray tempPath;
    int error = 0;
    Fd out;
    if (flush == Flush::Later && !exists) {
        out.fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (out.fd >= 0)
            tempPath = name;
        else if (errno != EEXIST)
            return failed(writeError(target, errno));
    }
    if (out.fd < 0)
        out.fd = createTemporary(name, &tempPath, &error);
    if (out.fd < 0)
        return failed(writeError(target, error));
    const bool inPlace = tempPath == name;
    auto abandon = [&](const QString& message) {
        if (out.fd >= 0)
            ::close(out.release());
        ::unlink(tempPath.constData());
        return failed(message);
    };

    // A replaced file keeps its permissions; the change is a courtesy that
    // file systems without them refuse.
    if (exists && S_ISREG(old.st_mode))
        ::fchmod(out.fd, old.st_mode & 07777);
    if (const int err = fill(out.fd))
        return abandon(writeError(target, err));
    if (flush == Flush::Now && ::fdatasync(out.fd) != 0)
        return abandon(flushError(target, errno));
    if (::close(out.release()) != 0)
        return abandon(writeError(target, errno));
    if (!inPlace && ::rename(tempPath.constData(), name.constData()) != 0)
        return abandon(writeError(target, errno));
    if (flush == Flush::Now) {
        if (const int err = flushFolderOf(name))
            return failed(flushError(target, err));
    }
    WriteResult r;
    r.ok = true;
    return r;
}

// The file a write to `path` ends in: symbolic links followed to their final
// target (also when that does not exist yet).
QString followLinks(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

} // namespace

bool isWriteTemporary(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^.+") + QRegularExpression::escape(QLatin1String(kTemporaryMark))
                                            + QStringLiteral("\\d+-\\d+$"));
    return pattern.match(fileName).hasMatch();
}

WriteResult writeAtomic(const QString& path, const QByteArray& data, Flush flush)
{
    return replace(followLinks(path), flush,
                   [&data](int fd) { return writeAll(fd, data.constData(), data.size()); });
}

WriteResult copyAtomic(const QString& source, const QString& target, Flush flush)
{
    const QString from = resolve(source);
    QString openError;
    Fd in{openForReading(from, &openError)};
    struct stat st {};
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0) {
        QString error = QStringLiteral("コピー元のファイルを読み込めません：%1").arg(source);
        if (!openError.isEmpty())
            error += QStringLiteral("\r\n") + openError;
        return failed(error);
    }
    return replace(target, flush, [&](int fd) {
        if (const int err = copyBytes(in.fd, fd, st.st_size))
            return err;
        const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
        ::futimens(fd, times); // the time is a courtesy; the copy stands without it
        return 0;
    });
}

FileSystemFlush::FileSystemFlush(const QString& folder) : m_folder(folder)
{
    QString existing = QFileInfo(folder).absoluteFilePath();
    while (!QFileInfo(existing).isDir() && QFileInfo(existing).absolutePath() != existing)
        existing = QFileInfo(existing).absolutePath();
    m_fd = ::open(QFile::encodeName(existing).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        m_openError = errno;
}

FileSystemFlush::~FileSystemFlush()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

WriteResult FileSystemFlush::finish()
{
    if (m_fd < 0)
        return failed(flushError(m_folder, m_openError));
    // syncfs() also reports a write-back error of any file of the file
    // system since the folder was opened above.
    if (::syncfs(m_fd) != 0)
        return failed(flushError(m_folder, errno));
    WriteResult r;
    r.ok = true;
    return r;
}

PendingFile::PendingFile(const QString& target) : m_target(target)
{
}

PendingFile::~PendingFile()
{
    discard();
}

bool PendingFile::open()
{
    const QFileInfo info(m_target);
    QByteArray pattern = QFile::encodeName(QDir(info.absolutePath()).filePath(
        QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX")));
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        m_error = QStringLiteral("ファイルを書き込めません：%1（%2）").arg(m_target, qt_error_string(errno));
        return false;
    }
    ::fchmod(fd, 0644);
    m_temp = QFile::decodeName(pattern);
    m_file = std::make_unique<QFile>();
    if (!m_file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_error = QStringLiteral("ファイルを書き込めません：%1（%2）").arg(m_target, m_file->errorString());
        discard();
        return false;
    }
    return true;
}

QIODevice* PendingFile::device()
{
    return m_file.get();
}

void PendingFile::closeDevice()
{
    if (m_file && m_file->isOpen())
        m_file->close();
}

WriteResult PendingFile::commit()
{
    WriteResult r;
    auto failed = [&](const QString& reason) {
        r.error = QStringLiteral("ファイルを書き込めません：%1（%2）").arg(m_target, reason);
        m_error = r.error;
        discard();
        return r;
    };
    if (m_temp.isEmpty() || m_done)
        return failed(QStringLiteral("一時ファイルがありません"));
    if (m_file && m_file->isOpen()) {
        // A failed write of the writer stays in error() until close() clears it.
        if (m_file->error() != QFileDevice::NoError || !m_file->flush())
            return failed(m_file->errorString());
        m_file->close();
    }
    // Flushed by path: a writer may have replaced the file behind the device.
    const int fd = ::open(QFile::encodeName(m_temp).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failed(qt_error_string(errno));
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (synced)
        return failed(qt_error_string(synced));
    if (::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0)
        return failed(qt_error_string(errno));
    const int dir = ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    m_done = true;
    r.ok = true;
    return r;
}

void PendingFile::discard()
{
    if (m_file && m_file->isOpen())
        m_file->close();
    m_file.reset();
    if (!m_done && !m_temp.isEmpty())
        ::unlink(QFile::encodeName(m_temp).constData());
    m_done = true;
}

WriteResult syncFileSystem(const QString& path)
{
    return FileSystemFlush(path).finish();
}

WriteResult syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int error = fd < 0 ? errno : (::fsync(fd) == 0 ? 0 : errno);
    if (fd >= 0)
        ::close(fd);
    if (error)
        return failed(flushError(folder, error));
    WriteResult r;
    r.ok = true;
    return r;
}

WriteResult copyFolder(const QString& source, const QString& target, Flush flush,
                       const std::function<bool(const QString& relative)>& onFile, bool* stopped)
{
    if (stopped)
        *stopped = false;
    WriteResult r;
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
            if (!QDir().mkpath(destination)) {
                r.error = QStringLiteral("フォルダを作成できません：%1").arg(destination);
                return r;
            }
            made.insert(QDir::cleanPath(destination));
            continue;
        }
        if (!info.isFile())
            continue;
        const QString parent = QFileInfo(destination).path();
        if (!made.contains(QDir::cleanPath(parent))) {
            QDir().mkpath(parent);
            made.insert(QDir::cleanPath(parent));
        }
        const WriteResult one = copyAtomic(info.filePath(), destination, flush);
        if (!one.ok)
            return one;
        if (onFile && !onFile(relative)) {
            if (stopped)
                *stopped = true;
            return r;
        }
    }
    r.ok = true;
    return r;
}

} // namespace zv::files
