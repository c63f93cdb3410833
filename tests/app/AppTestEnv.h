#pragma once

#include "app/AppState.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace zvtest {

// Copies a folder tree.
inline void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString rel = QDir(from).relativeFilePath(it.filePath());
        if (it.fileInfo().isDir())
            QDir().mkpath(to + QLatin1Char('/') + rel);
        else
            QFile::copy(it.filePath(), to + QLatin1Char('/') + rel);
    }
}

// A private home: HOME and the XDG folders point into a fresh folder, the
// process-wide state is fresh, and the program folder is the installed data
// (or a private copy of it that a test may change).
class AppTestEnv {
public:
    explicit AppTestEnv(bool privateProgramCopy = false)
    {
        for (const char* var : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
            m_saved.append({var, qgetenv(var)});
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/.local/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/.config")).toUtf8());
        qputenv("XDG_STATE_HOME", (m_home.path() + QStringLiteral("/.local/state")).toUtf8());
        if (privateProgramCopy) {
            m_programDir = m_home.path() + QStringLiteral("/program");
            copyTree(installData(), m_programDir);
        } else {
            m_programDir = installData();
        }
        zv::paths::setProgramDir(m_programDir);
        zv::paths::setUserDataDir(QString());
        zv::paths::setProductName(QStringLiteral("Zorvane"), 18);
        zv::SettingsStore::setSuffix(QString());
        zv::resetAppState();
    }
    ~AppTestEnv()
    {
        zv::resetAppState();
        zv::paths::setProgramDir(QString());
        zv::paths::setUserDataDir(QString());
        for (const auto& [var, value] : m_saved) {
            if (value.isNull())
                qunsetenv(var);
            else
                qputenv(var, value);
        }
    }

    QString home() const { return m_home.path(); }
    QString programDir() const { return m_programDir; }
    QString userDataDir() const { return m_home.path() + QStringLiteral("/.local/share/Ostrel/Zorvane/18"); }
    QString programFile(const QString& rel) const { return m_programDir + QLatin1Char('/') + rel; }
    QString userFile(const QString& rel) const { return userDataDir() + QLatin1Char('/') + rel; }

    // Sets the folders of the process-wide state as start-up does, without
    // running it.
    void useFolders() const
    {
        QDir().mkpath(userDataDir());
        zv::appState().programDir = m_programDir;
        zv::appState().userDataDir = userDataDir();
        zv::paths::setUserDataDir(userDataDir());
    }

private:
    TempDir m_home;
    QString m_programDir;
    QList<QPair<const char*, QByteArray>> m_saved;
};

// Text of a CP932 file.
QString readCp932(const QString& path);

} // namespace zvtest
