/*
 * Reads, searches and rewrites the display list as whole lines of text, taking a line apart only
 * when one of its fields is needed. The functions are static and share no state, so a caller holds
 * the lines between reading, finding and writing them back. Whether the user's list could be read
 * decides if the start menu offers that selection or the installed files.
 */
#include "app/YStatus.h"

#include "platform/Files.h"
#include "platform/LineFile.h"

#include <QDir>
#include <QFileInfo>

namespace zv {

YStatus::Line YStatus::parseLine(const QString& line)
{
    const QStringList f = line.split(QLatin1Char(','));
    Line l;
    // value() gives an empty string past the end, so a short line such as "a.env,1" is accepted
    // with an empty tab.
    l.file = f.value(0).trimmed();
    l.shown = f.value(1).trimmed();
    l.tab = f.value(2).trimmed();
    return l;
}

int YStatus::tabIndex(const QString& tabField)
{
    bool ok = false;
    const int t = tabField.trimmed().toInt(&ok);
    // "2" gives tab 2, while "7", "-1", "" and "x" all give 4.
    return ok && t >= 0 && t <= 3 ? t : 4;
}

QStringList YStatus::readLines(const QString& path, bool* exists)
{
    const linefile::Content file = linefile::read(path);
    if (exists)
        *exists = file.ok;
    return file.lines;
}

bool YStatus::writeLines(const QString& path, const QStringList& lines, QString* error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const files::WriteResult w = linefile::write(path, lines);
    if (!w.ok && error)
        *error = w.error;
    return w.ok;
}

int YStatus::find(const QStringList& lines, const QString& envFile)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (parseLine(lines[i]).file.compare(envFile, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QStringList YStatus::installedEnvironmentFiles(const QString& programDir)
{
    return files::filesWithExtension(files::join(programDir, QStringLiteral("Env")), QStringLiteral("env"));
}

QStringList YStatus::offeredEnvironmentFiles(const QString& userYstatusPath, const QString& programDir)
{
    bool exists = false;
    const QStringList lines = readLines(userYstatusPath, &exists);
    // A list that exists but shows nothing offers nothing; the installed files stand in only when
    // the list could not be read.
    if (!exists)
        return installedEnvironmentFiles(programDir);
    QStringList out;
    for (const QString& l : lines) {
        const Line p = parseLine(l);
        if (!p.file.isEmpty() && p.shown == QLatin1String("1"))
            out << p.file;
    }
    return out;
}

} // namespace zv
