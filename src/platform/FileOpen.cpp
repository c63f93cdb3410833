/*
 * Opens files with POSIX calls and checks the descriptor rather than the path, so the file tested
 * is the one later read, even if the name changes meanwhile. The QFile overload builds on the
 * descriptor version.
 */
#include "platform/FileOpen.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv::files {

namespace {

QString refusal(const QString& path, const QString& reason)
{
    return QStringLiteral("ファイルを開けません：%1（%2）").arg(path, reason);
}

} // namespace

int openForReading(const QString& path, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        // Saved at once, because lstat() below may overwrite errno.
        const int err = errno;
        struct stat st {};
        if (error) {
            // ELOOP can also come from too many links among the parent folders, so lstat()
            // confirms that the last component itself is a link.
            if (err == ELOOP && ::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode))
                *error = refusal(path, QStringLiteral("シンボリックリンクは開きません"));
            else
                *error = refusal(path, QString::fromLocal8Bit(std::strerror(err)));
        }
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = refusal(path, QStringLiteral("通常のファイルではありません"));
        return -1;
    }
    // Non-blocking mode served only the opening; callers get an ordinary blocking descriptor.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int err = errno;
        ::close(fd);
        if (error)
            *error = refusal(path, QString::fromLocal8Bit(std::strerror(err)));
        return -1;
    }
    return fd;
}

bool openForReading(QFile& file, const QString& path, QString* error)
{
    const int fd = openForReading(path, error);
    if (fd < 0)
        return false;
    // AutoCloseHandle makes the QFile close the descriptor, but only once open() has succeeded;
    // until then it is still owned here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = refusal(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace zv::files
