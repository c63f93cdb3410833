/*
 * Appends dated lines to a diagnostic log. The file is opened lazily by the first write(), and the
 * handle is then shared with copies made afterwards.
 */
#include "platform/StdoLog.h"

#include "platform/Paths.h"
#include "platform/LineFile.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace zv {

StdoLog::StdoLog(const QString& path)
    : m_path(path), m_pathSet(true)
{
}

QString StdoLog::defaultPath()
{
    return QDir(paths::userDataDir()).filePath(QStringLiteral("STDOLOG.LOG"));
}

QByteArray StdoLog::line(const QString& text)
{
    return linefile::logLine(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(':') + text);
}

void StdoLog::write(const QString& text)
{
    if (!m_file) {
        // m_pathSet separates an explicitly empty path, which disables the log, from no path at
        // all.
        const QString path = m_pathSet ? m_path : defaultPath();
        // Set even when opening fails or is skipped, so later lines do not try again.
        m_file = std::make_shared<QFile>(path);
        if (!path.isEmpty())
            m_file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    }
    if (m_file->isOpen())
        m_file->write(line(text));
}

void StdoLog::append(const QString& text)
{
    // The temporary object owns the file alone, so it closes at the end of this statement.
    StdoLog().write(text);
}

} // namespace zv
