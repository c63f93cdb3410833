/*
 * Path helpers that accept backslashes and differing letter case on a case-sensitive file system.
 * readAll(), exists() and filesWithExtension() send their paths through resolve(), while
 * isPlainName(), join() and hasExtension() work on the text alone.
 */
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zv::files {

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
    // The backslash is refused too, because join() and resolve() turn it into a separator.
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
    // Folder "/album" with "\a.jpg" gives "/album/a.jpg", without a doubled slash. With an empty
    // folder the leading slash has already been returned untouched.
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
    // Rebuilds the path one component at a time, listing a folder only where the spelled name is
    // missing. If the disk holds "/data/Photo/A.BMP", then "/data/PHOTO/a.bmp" grows through
    // "/data" and "/data/Photo" to the real name. A component once chosen is not reconsidered.
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString next = built.isEmpty() || built.endsWith(QLatin1Char('/')) ? built + part : built + QLatin1Char('/') + part;
        if (!QFileInfo::exists(next)) {
            QDir dir(built.isEmpty() ? QStringLiteral(".") : built);
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QString match;
            // When several entries differ only in case, the first one listed is taken.
            for (const QString& e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    match = e;
                    break;
                }
            }
            // One component without a match gives back the caller's own spelling, not a
            // half-corrected path.
            if (match.isEmpty())
                return path;
            next = built.isEmpty() || built.endsWith(QLatin1Char('/')) ? built + match : built + QLatin1Char('/') + match;
        }
        built = next;
    }
    Q_UNUSED(current);
    return built;
}

bool hasExtension(const QString& path, const QString& extension)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // The dot must follow the last separator, so "a.b/file" has no extension. With neither present
    // both positions are -1 and the test fails.
    return dot > slash && QStringView(path).mid(dot + 1).compare(extension, Qt::CaseInsensitive) == 0;
}

QStringList filesWithExtension(const QString& folder, const QString& extension)
{
    QStringList out;
    for (const QString& name : QDir(resolve(folder)).entryList(QDir::Files, QDir::Name)) {
        if (hasExtension(name, extension))
            out << name;
    }
    return out;
}

bool exists(const QString& path)
{
    return QFileInfo::exists(resolve(path));
}

} // namespace zv::files
