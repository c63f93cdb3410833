#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zv::cli {

using VerbFunction = int (*)(const QStringList& args);

// One verb of zorvane-cli: `zorvane-cli <name> args...` calls `run` with the
// arguments after the name; it returns an ExitStatus (Cli.h).
struct Verb {
    const char* name;
    const char* usage;   // the usage line, starting with the name
    const char* summary; // one line
    VerbFunction run;
};

// Every verb, in the order `help` lists them (the table is in Verbs.cpp).
const QList<Verb>& verbs();

// The verb of that name, or nullptr.
const Verb* findVerb(const QString& name);

} // namespace zv::cli
