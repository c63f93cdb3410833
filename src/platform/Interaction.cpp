#include "platform/Interaction.h"

#include "platform/ConsoleInteraction.h"

namespace zv {
namespace {
Interaction* g_current = nullptr;
}

Interaction& interaction()
{
    if (g_current)
        return *g_current;
    static ConsoleInteraction fallback;
    return fallback;
}

Interaction* setInteraction(Interaction* impl)
{
    Interaction* previous = g_current;
    g_current = impl;
    return previous;
}

QString displayText(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void showMessage(const QString& title, const QString& text, MessageIcon icon)
{
    interaction().message(title, text, icon);
}

void showError(const QString& text, const QString& title)
{
    interaction().message(title, text, MessageIcon::Error);
}

} // namespace zv
