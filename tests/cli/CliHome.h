#pragma once

// Runs the built zorvane-cli as a separate program in a private home.

#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <initializer_list>
#include <string>

namespace zvtest {

// What one run of the program left: its exit code (-1 when it did not end
// normally) and both output streams.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
    std::string why() const { return (out + err).toStdString(); }
};

// The environment of a private home below `dir`: the "config", "data" and
// "state" folders (made here, with any `moreFolders`) stand for the XDG
// folders, the program folder is the installed data and there is no display.
inline QProcessEnvironment cliHome(const TempDir& dir, std::initializer_list<const char*> moreFolders = {})
{
    for (const char* sub : {"config", "data", "state"})
        QDir().mkpath(dir.file(QString::fromLatin1(sub)));
    for (const char* sub : moreFolders)
        QDir().mkpath(dir.file(QString::fromLatin1(sub)));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZORVANE_PROGRAM_DIR"), installData());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.file(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.file(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), dir.file(QStringLiteral("state")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Runs zorvane-cli with `args` in `env` and waits up to two minutes for it.
inline CliRun runCli(const QProcessEnvironment& env, const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZORVANE_CLI_PATH), args);
    CliRun r;
    if (!p.waitForStarted() || !p.waitForFinished(120000)) {
        r.err = QStringLiteral("could not run zorvane-cli");
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace zvtest
