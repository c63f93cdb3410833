#pragma once

#include <QString>
#include <QStringList>

namespace zv::cli {

// Exit status of zorvane-cli and of every verb.
enum ExitStatus : int {
    Success = 0,
    Failure = 1,    // the verb ran and failed; the reason is on standard error
    UsageError = 2, // unknown verb, missing or wrong arguments
};

// "zorvane-cli 18.0.0".
QString versionText();

// Runs one command line (without the program name):
//   [--quiet] [--progress] [--answer TEXT=yes|no|ok|cancel]... <verb> [args...]
//   --version | -h | --help
// The global options set up the console interaction that the command runs
// with: --answer answers the questions whose title or text contains TEXT.
int run(const QStringList& arguments);

// Whether the command line runs a verb that paints (print): it needs a
// QGuiApplication instead of a QCoreApplication.
bool needsGui(const QStringList& arguments);

// Output of verbs: results to standard output, reports to standard error,
// both UTF-8, each followed by a line end.
void out(const QString& text);
void err(const QString& text);

// Prints "zorvane-cli: " + message to standard error and returns Failure.
int fail(const QString& message);

// Prints the message and the verb's usage line to standard error and returns
// UsageError.
int usage(const QString& verb, const QString& message = QString());

} // namespace zv::cli
