#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace zv::paths {
namespace {
QString g_programDir;
QString g_userDataDir;
QString g_productName = QStringLiteral("Zorvane");
int g_major = 18;

QString xdgHome(const char* var, const QString& fallbackBelowHome)
{
    QString v = qEnvironmentVariable(var);
    if (!v.isEmpty())
        return v;
    return QDir::homePath() + QLatin1Char('/') + fallbackBelowHome;
}

QString ensured(const QString& dir)
{
    QDir().mkpath(dir);
    return dir;
}
} // namespace

QString programDir()
{
    if (!g_programDir.isEmpty())
        return g_programDir;
    QString env = qEnvironmentVariable("ZORVANE_PROGRAM_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/installdata");
        if (QFileInfo::exists(beside))
            return beside;
        const QString shared = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zorvane");
        if (QFileInfo::exists(shared))
            return QDir::cleanPath(shared);
    }
#ifdef ZORVANE_INSTALLDATA_DIR
    if (QFileInfo::exists(QStringLiteral(ZORVANE_INSTALLDATA_DIR)))
        return QStringLiteral(ZORVANE_INSTALLDATA_DIR);
#endif
    return QStringLiteral("/usr/share/zorvane");
}

QString userDataDir()
{
    if (!g_userDataDir.isEmpty())
        return ensured(g_userDataDir);
    return ensured(xdgHome("XDG_DATA_HOME", QStringLiteral(".local/share")) +
                   QStringLiteral("/Ostrel/%1/%2").arg(g_productName).arg(g_major));
}

QString logDir()
{
    return ensured(xdgHome("XDG_STATE_HOME", QStringLiteral(".local/state")) +
                   QStringLiteral("/Ostrel/%1/%2/log").arg(g_productName).arg(g_major));
}

QString tempDir()
{
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zorvane-XXXXXX"));
        dir->setAutoRemove(true);
    }
    return dir->path();
}

void setProductName(const QString& name, int majorVersion)
{
    g_productName = name;
    g_major = majorVersion;
}

void setProgramDir(const QString& dir) { g_programDir = dir; }
void setUserDataDir(const QString& dir) { g_userDataDir = dir; }

} // namespace zv::paths
