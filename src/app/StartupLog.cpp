/*
 * Keeps a single log file for the whole process, held by a file-level pointer that is null while
 * no log is open. Callers may therefore write at any time without asking first.
 */
#include "app/StartupLog.h"

#include "platform/LineFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <memory>

namespace zv {
namespace {
std::unique_ptr<QFile> g_log;
}

bool StartupLog::open(const QString& folder)
{
    close();
    if (!QDir().mkpath(folder))
        return false;
    const QString name = QStringLiteral("Main_%1.log")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd-HHmmss")));
    auto f = std::make_unique<QFile>(QDir(folder).filePath(name));
    if (!f->open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // Set only once the file has opened, so a failed open() leaves the log closed.
    g_log = std::move(f);
    return true;
}

bool StartupLog::isOpen() { return g_log != nullptr; }

QString StartupLog::path() { return g_log ? g_log->fileName() : QString(); }

void StartupLog::write(const QString& text)
{
    if (!g_log)
        return;
    const QString line = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + text;
    g_log->write(linefile::logLine(line));
    // Flushed line by line, so earlier lines are not left in the buffer if the program crashes.
    g_log->flush();
}

void StartupLog::close()
{
    if (g_log) {
        g_log->close();
        g_log.reset();
    }
}

} // namespace zv
