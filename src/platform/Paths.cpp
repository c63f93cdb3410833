/*
 * Works out where the program finds its data and keeps user data, logs and temporary files.
 * Overrides live in the file's globals and win over environment variables, which in turn win over
 * built-in defaults. Paths are computed anew on each call, so a setter takes effect at once; the
 * temporary folder is the exception, being fixed at its first use. The globals have no lock.
 */
#include "platform/Paths.h"

#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace zv::paths {
namespace {
// An empty string in either folder variable means that no override is set.
QString g_programDir;
QString g_userDataDir;
QString g_productName = QStringLiteral("Zorvane");
int g_major = 18;

// An XDG base folder: the variable when it holds an absolute path (the XDG
// rules ignore a relative one), else its default below the home folder.
QString xdgHome(const char* var, const QString& fallbackBelowHome)
{
    const QString v = qEnvironmentVariable(var).trimmed();
    if (!v.isEmpty() && QDir::isAbsolutePath(v))
        return QDir::cleanPath(v);
    return QDir::homePath() + QLatin1Char('/') + fallbackBelowHome;
}

// The result of mkpath() is not reported: the path comes back even when the folder could not be
// created, so callers learn of it when they use the folder.
QString ensured(const QString& dir)
{
    QDir().mkpath(dir);
    return dir;
}

QString cleanFolder(const QString& dir)
{
    return QDir::cleanPath(dir.trimmed());
}

// Owns the process's temporary folder. The system's temporary location is tried first, then "Temp"
// below the user data folder.
class PrivateTemp {
public:
    PrivateTemp()
    {
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zorvane-XXXXXX"));
        if (!m_dir->isValid()) {
            const QString fallback = userDataDir() + QStringLiteral("/Temp");
            QDir().mkpath(fallback);
            m_dir = std::make_unique<QTemporaryDir>(fallback + QStringLiteral("/zorvane-XXXXXX"));
        }
        m_dir->setAutoRemove(true);
    }
    // Empty when both places failed, so a caller must test for it before building a file name.
    QString path() const { return m_dir->isValid() ? m_dir->path() : QString(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};
} // namespace

QString programDir()
{
    if (!g_programDir.isEmpty())
        return g_programDir;
    const QString env = qEnvironmentVariable("ZORVANE_PROGRAM_DIR").trimmed();
    if (!env.isEmpty())
        return cleanFolder(env);
    // applicationDirPath() needs an application object; before there is one, an empty folder skips
    // the lookups beside the executable.
    return programDirForExecutable(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                                : QString());
}

QString programDirForExecutable(const QString& executableDir)
{
    if (!executableDir.isEmpty()) {
        for (const auto* below : {"/installdata", "/../share/zorvane"}) {
            // For "/opt/z/bin" the second candidate is "/opt/z/bin/../share/zorvane", which
            // cleanFolder() shortens to "/opt/z/share/zorvane".
            const QString dir = executableDir + QLatin1String(below);
            if (QFileInfo(dir).isDir())
                return cleanFolder(dir);
        }
    }
#ifdef ZORVANE_INSTALLDATA_DIR
    if (QFileInfo(QStringLiteral(ZORVANE_INSTALLDATA_DIR)).isDir())
        return cleanFolder(QStringLiteral(ZORVANE_INSTALLDATA_DIR));
#endif
    // The last resort is returned without checking that it exists.
    return QStringLiteral("/usr/share/zorvane");
}

QString defaultUserDataDir()
{
    // With the default name and version and no XDG_DATA_HOME this gives
    // ".local/share/Ostrel/Zorvane/18" below the home folder.
    return xdgHome("XDG_DATA_HOME", QStringLiteral(".local/share")) +
           QStringLiteral("/Ostrel/%1/%2").arg(g_productName).arg(g_major);
}

QString userDataDir()
{
    return ensured(g_userDataDir.isEmpty() ? defaultUserDataDir() : g_userDataDir);
}

QString logDir()
{
    return xdgHome("XDG_STATE_HOME", QStringLiteral(".local/state")) +
           QStringLiteral("/Ostrel/Zorvane%1%2/Main").arg(g_major).arg(SettingsStore::suffix());
}

QString tempDir()
{
    // Created on the first call and removed when statics are destroyed at normal exit. A later
    // setUserDataDir() does not move it.
    static PrivateTemp dir;
    return dir.path();
}

void setProductName(const QString& name, int majorVersion)
{
    // A blank name falls back to the default, so the user data path keeps its name level.
    g_productName = name.trimmed().isEmpty() ? QStringLiteral("Zorvane") : name.trimmed();
    g_major = majorVersion;
}

QString productName() { return g_productName; }
int majorVersion() { return g_major; }

void setProgramDir(const QString& dir) { g_programDir = dir.isEmpty() ? QString() : cleanFolder(dir); }
void setUserDataDir(const QString& dir) { g_userDataDir = dir.isEmpty() ? QString() : cleanFolder(dir); }

} // namespace zv::paths
