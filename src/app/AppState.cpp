/*
 * Owns the single process-wide state, built on first use, and answers path, environment file and
 * caption queries from its fields.
 */
#include "app/AppState.h"

#include "app/Version.h"
#include "platform/Files.h"

#include <memory>

namespace zv {
namespace {
std::unique_ptr<AppState> g_state;
}

AppState& appState()
{
    if (!g_state)
        g_state = std::make_unique<AppState>();
    return *g_state;
}

void resetAppState()
{
    // Destroys the previous object, so references obtained from appState() earlier must not be
    // used afterwards.
    g_state = std::make_unique<AppState>();
}

QString AppState::userFile(const QString& relative) const
{
    return files::join(userDataDir, relative);
}

QString AppState::programFile(const QString& relative) const
{
    return files::join(programDir, relative);
}

QString AppState::environmentFileFor(const QString& name) const
{
    for (const QString& entry : environmentEntries) {
        // Splitting at the last semicolon lets the name contain some itself: "A;B;x.env" is name
        // "A;B" and file "x.env".
        const int semi = entry.lastIndexOf(QLatin1Char(';'));
        if (semi < 0)
            continue;
        if (entry.left(semi) == name)
            return entry.mid(semi + 1);
    }
    return {};
}

QString AppState::caption() const
{
    return oem.title + QStringLiteral(" ") + version::caption();
}

} // namespace zv
