#include "platform/Files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace zv::files {

WriteResult writeAtomic(const QString& path, const QByteArray& data)
{
    WriteResult r;
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly)) {
        r.error = QStringLiteral("ファイルを書き込めません：%1（%2）").arg(path, f.errorString());
        return r;
    }
    if (f.write(data) != data.size()) {
        r.error = QStringLiteral("ファイルを書き込めません：%1（%2）").arg(path, f.errorString());
        f.cancelWriting();
        return r;
    }
    if (!f.commit()) {
        r.error = QStringLiteral("ファイルを書き込めません：%1（%2）").arg(path, f.errorString());
        return r;
    }
    r.ok = true;
    return r;
}

void startWriteBack(int fd)
{
    // Only a hint: a failure shows in the later flush.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

namespace {

// Opens the path read-only and runs `flush` on it; 0 or an errno value.
template <class Flush>
int withOpened(const QString& path, int extraFlags, Flush flush)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | extraFlags);
    if (fd < 0)
        return errno;
    const int error = flush(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace

WriteResult syncTree(const QString& folder)
{
    WriteResult r;
    QStringList fileList;
    QStringList folders{folder};
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            continue;
        if (info.isDir())
            folders << info.filePath();
        else if (info.isFile())
            fileList << info.filePath();
    }
    auto failed = [&](const QString& path, int error) {
        r.error = QStringLiteral("ファイルをディスクに書き込めません：%1（%2）").arg(path, qt_error_string(error));
        return r;
    };
    for (const QString& path : fileList)
        withOpened(path, 0, [](int fd) { startWriteBack(fd); return 0; });
    for (const QString& path : fileList) {
        if (const int error = withOpened(path, 0, [](int fd) { return ::fdatasync(fd); }))
            return failed(path, error);
    }
    // Deepest first, so that each folder is flushed after the entries below it.
    for (auto f = folders.crbegin(); f != folders.crend(); ++f) {
        if (const int error = withOpened(*f, O_DIRECTORY, [](int fd) { return ::fsync(fd); }))
            return failed(*f, error);
    }
    r.ok = true;
    return r;
}

WriteResult syncFolder(const QString& folder)
{
    WriteResult r;
    if (const int error = withOpened(folder, O_DIRECTORY, [](int fd) { return ::fsync(fd); })) {
        r.error = QStringLiteral("ファイルをディスクに書き込めません：%1（%2）").arg(folder, qt_error_string(error));
        return r;
    }
    r.ok = true;
    return r;
}

WriteResult syncFileSystem(const QString& path)
{
    WriteResult r;
    if (const int error = withOpened(path, 0, [](int fd) { return ::syncfs(fd); })) {
        r.error = QStringLiteral("ファイルをディスクに書き込めません：%1（%2）").arg(path, qt_error_string(error));
        return r;
    }
    r.ok = true;
    return r;
}

QByteArray readAll(const QString& path, bool* ok)
{
    QFile f(resolve(path));
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok) *ok = false;
        return {};
    }
    if (ok) *ok = true;
    return f.readAll();
}

bool isPlainName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

QString join(const QString& folder, const QString& relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (folder.isEmpty())
        return rel;
    if (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    if (folder.endsWith(QLatin1Char('/')))
        return folder + rel;
    return folder + QLatin1Char('/') + rel;
}

QString resolve(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo::exists(p))
        return p;
    const bool absolute = p.startsWith(QLatin1Char('/'));
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    QString built = absolute ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString next = built.isEmpty() || built.endsWith(QLatin1Char('/')) ? built + part : built + QLatin1Char('/') + part;
        if (!QFileInfo::exists(next)) {
            QDir dir(built.isEmpty() ? QStringLiteral(".") : built);
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QString match;
            for (const QString& e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    match = e;
                    break;
                }
            }
            if (match.isEmpty())
                return path;
            next = built.isEmpty() || built.endsWith(QLatin1Char('/')) ? built + match : built + QLatin1Char('/') + match;
        }
        built = next;
    }
    Q_UNUSED(current);
    return built;
}

bool exists(const QString& path)
{
    return QFileInfo::exists(resolve(path));
}

} // namespace zv::files
