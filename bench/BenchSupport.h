#pragma once

// What every benchmark program shares: its sizes from the environment and a
// working folder that also holds the settings and the user data it writes.

#include "platform/Paths.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace zvbench {

// A positive whole number from the environment variable `name`, else `fallback`.
inline int envInt(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

// The folder named by the environment variable `name`, else `temp`'s. It is
// made, and the settings (XDG_CONFIG_HOME) and the user data folder (logs)
// go below it, so that a run leaves nothing in the user's home.
inline QString prepareWorkFolder(const char* name, const QTemporaryDir& temp)
{
    const QString work = qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : temp.path();
    QDir().mkpath(work);
    qputenv("XDG_CONFIG_HOME", QDir(work).filePath(QStringLiteral("config")).toUtf8());
    zv::paths::setUserDataDir(QDir(work).filePath(QStringLiteral("user")));
    QDir().mkpath(QDir(work).filePath(QStringLiteral("user")));
    return work;
}

} // namespace zvbench
