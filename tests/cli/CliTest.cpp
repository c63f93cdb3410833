/*
 * Tests the command line behaviour of the built zorvane-cli and the verb table behind it. The
 * CliBinary tests start the program through runCli, a new process per call, and look at its exit
 * code and both output streams. The CliVerbs test reads the table directly and needs no process.
 * The two meet in the help test, which takes the expected texts from cli::verbs() in the test's
 * own build and looks for them in the program's output.
 */
#include "cli/Cli.h"
#include "cli/Verbs.h"

#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

using namespace zv;

namespace {

struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

CliRun runCli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(ZORVANE_CLI_PATH), args);
    CliRun r;
    // After a failed start, or a minute without an end, the status stays -1, which matches neither
    // the 0 nor the 2 that the tests expect.
    if (!p.waitForStarted() || !p.waitForFinished(60000)) {
        r.err = QStringLiteral("could not run ") + QStringLiteral(ZORVANE_CLI_PATH);
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

TEST(CliBinary, PrintsItsVersion)
{
    const CliRun r = runCli({QStringLiteral("--version")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("zorvane-cli 18.0.0\n"));
    EXPECT_TRUE(r.err.isEmpty());
}

TEST(CliBinary, HelpListsEveryVerbWithItsUsage)
{
    for (const QStringList& args : {QStringList{QStringLiteral("help")}, QStringList{QStringLiteral("--help")}}) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        for (const cli::Verb& v : cli::verbs()) {
            EXPECT_TRUE(r.out.contains(QString::fromUtf8(v.usage))) << v.name;
            EXPECT_TRUE(r.out.contains(QString::fromUtf8(v.summary))) << v.name;
        }
    }
    const CliRun one = runCli({QStringLiteral("help"), QStringLiteral("help")});
    EXPECT_EQ(one.status, 0);
    EXPECT_TRUE(one.out.startsWith(QStringLiteral("zorvane-cli help [verb]\n")));
}

TEST(CliBinary, UsageErrorsExitWithTwoAndExplainOnStandardError)
{
    // `mentioned` must turn up in the error text: the offending word, or the usage where a word is
    // missing or one too many, as with "help a b".
    struct Case { QStringList args; const char* mentioned; } cases[] = {
        {{QStringLiteral("no-such-verb")}, "no-such-verb"},
        {{}, "zorvane-cli help"},
        {{QStringLiteral("--bogus"), QStringLiteral("help")}, "--bogus"},
        {{QStringLiteral("--answer"), QStringLiteral("確認=maybe"), QStringLiteral("help")}, "確認=maybe"},
        {{QStringLiteral("--answer")}, "--answer"},
        {{QStringLiteral("help"), QStringLiteral("no-such-verb")}, "no-such-verb"},
        {{QStringLiteral("help"), QStringLiteral("a"), QStringLiteral("b")}, "help [verb]"},
    };
    for (const auto& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.status, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.mentioned))) << r.err.toStdString();
    }
}

TEST(CliBinary, GlobalOptionsComeBeforeTheVerb)
{
    // The answer is joined to its option here, so the first "=" ends the option name and the value
    // is 削除=no. The cases above pass it as a separate argument.
    const CliRun r = runCli({QStringLiteral("--quiet"), QStringLiteral("--answer=削除=no"),
                          QStringLiteral("--progress"), QStringLiteral("help")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("help [verb]")));
}

TEST(CliVerbs, TableIsWellFormed)
{
    QSet<QString> names;
    for (const cli::Verb& v : cli::verbs()) {
        const QString name = QString::fromUtf8(v.name);
        EXPECT_FALSE(name.isEmpty());
        EXPECT_FALSE(name.startsWith(QLatin1Char('-'))) << v.name;
        EXPECT_FALSE(names.contains(name)) << "duplicate verb " << v.name;
        names.insert(name);
        const QString usage = QString::fromUtf8(v.usage);
        EXPECT_TRUE(usage == name || usage.startsWith(name + QLatin1Char(' '))) << v.usage;
        EXPECT_FALSE(QString::fromUtf8(v.summary).isEmpty()) << v.name;
        EXPECT_NE(v.run, nullptr) << v.name;
        // Compares addresses: the lookup has to return the table's own entry, not an equal copy.
        EXPECT_EQ(cli::findVerb(name), &v);
    }
    // Verb names are matched with their case.
    EXPECT_EQ(cli::findVerb(QStringLiteral("HELP")), nullptr);
}
