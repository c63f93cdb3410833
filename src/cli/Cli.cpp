/*
 * Turns one command line into one verb call and gives the verbs their common output. run()
 * installs the console interaction, registers the print settings, reads the global options up to
 * the first argument that is not an option and hands what follows the verb's name to the verb,
 * whose return value becomes the exit status. needsGui() walks the same arguments without running
 * anything, so both must agree on which argument is the verb. Text leaves through out() and err();
 * fail() and usage() add the matching status to a message.
 */
#include "cli/Cli.h"

#include "app/Version.h"
#include "cli/Verbs.h"
#include "platform/ConsoleInteraction.h"
#include "print/ReportStyleXml.h"

#include <cstdio>

namespace zv::cli {
namespace {

// Flushes after each line, so that results and reports keep their order when both streams go to
// the same place.
void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// Ignores case. For any other word it returns false and leaves `answer` unset, so the caller must
// test the result first.
bool parseAnswer(const QString& text, Answer* answer)
{
    const QString t = text.toLower();
    if (t == QLatin1String("yes")) *answer = Answer::Yes;
    else if (t == QLatin1String("no")) *answer = Answer::No;
    else if (t == QLatin1String("ok")) *answer = Answer::Ok;
    else if (t == QLatin1String("cancel")) *answer = Answer::Cancel;
    else return false;
    return true;
}

int generalUsage(const QString& message)
{
    if (!message.isEmpty())
        err(QStringLiteral("zorvane-cli: ") + message);
    err(QStringLiteral("使い方: zorvane-cli [オプション] <コマンド> [引数...]（一覧は zorvane-cli help）"));
    return UsageError;
}

} // namespace

QString versionText()
{
    return QStringLiteral("zorvane-cli %1.%2.%3")
        .arg(version::kMajor)
        .arg(version::kMinor)
        .arg(version::kRevision);
}

void out(const QString& text) { print(stdout, text); }
void err(const QString& text) { print(stderr, text); }

int fail(const QString& message)
{
    err(QStringLiteral("zorvane-cli: ") + message);
    return Failure;
}

int usage(const QString& verb, const QString& message)
{
    if (!message.isEmpty())
        err(QStringLiteral("zorvane-cli %1: %2").arg(verb, message));
    // A name that findVerb() does not know simply gets no usage line; the status is UsageError
    // either way.
    if (const Verb* v = findVerb(verb))
        err(QStringLiteral("使い方: zorvane-cli ") + QString::fromUtf8(v->usage));
    return UsageError;
}

bool needsGui(const QStringList& arguments)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Without this skip the value would pass for the verb: in `--answer print=yes dump` the
        // verb is dump. The form --answer=... is a single argument and needs no skip.
        if (a == QLatin1String("--answer"))
            ++i; // its value
        else if (!a.startsWith(QLatin1Char('-')))
            return a == QLatin1String("print");
    }
    return false;
}

int run(const QStringList& arguments)
{
    // Declared before the scope that refers to it, so it is destroyed after the scope has ended.
    ConsoleInteraction console;
    InteractionScope scope(console);
    // Album documents are read and written with their print settings.
    reportstyle::registerWithAlbum();

    int i = 0;
    for (; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--version")) {
            out(versionText());
            return Success;
        }
        if (a == QLatin1String("-h") || a == QLatin1String("--help"))
            return findVerb(QStringLiteral("help"))->run({});
        if (a == QLatin1String("--quiet")) {
            console.setQuiet(true);
        } else if (a == QLatin1String("--progress")) {
            console.setShowProgress(true);
        } else if (a == QLatin1String("--answer") || a.startsWith(QLatin1String("--answer="))) {
            QString given;
            if (a == QLatin1String("--answer")) {
                if (++i >= arguments.size())
                    return generalUsage(QStringLiteral("--answer の値がありません"));
                given = arguments[i];
            } else {
                given = a.mid(9); // after "--answer="
            }
            // The last equals sign separates the answer, so the text may contain some itself:
            // "a=b=yes" answers yes to "a=b". A position of 0 or -1 means an empty text or no sign
            // at all, and both are refused.
            const qsizetype eq = given.lastIndexOf(QLatin1Char('='));
            Answer answer;
            if (eq <= 0 || !parseAnswer(given.mid(eq + 1), &answer))
                return generalUsage(QStringLiteral("--answer は 文字列=yes|no|ok|cancel の形で指定します：%1").arg(given));
            console.setAnswer(given.left(eq), answer);
        } else if (a.startsWith(QLatin1String("-"))) {
            return generalUsage(QStringLiteral("不明なオプションです：%1").arg(a));
        } else {
            break;
        }
    }
    if (i >= arguments.size())
        return generalUsage(QStringLiteral("コマンドがありません"));

    const QString name = arguments[i];
    const Verb* verb = findVerb(name);
    if (!verb)
        return generalUsage(QStringLiteral("不明なコマンドです：%1").arg(name));
    // Everything after the name goes to the verb unread, so a global option such as --quiet works
    // only in front of the verb.
    return verb->run(arguments.mid(i + 1));
}

} // namespace zv::cli
