/*
 * Holds the process-wide Interaction in one slot and routes the message shorthands through
 * whichever one is current at the call.
 */
#include "platform/Interaction.h"

#include "platform/ConsoleInteraction.h"
#include "platform/ServiceSlot.h"

namespace zv {
namespace {
ServiceSlot<Interaction, ConsoleInteraction> g_interaction;
}

Interaction& interaction()
{
    return g_interaction.get();
}

Interaction* setInteraction(Interaction* impl)
{
    return g_interaction.set(impl);
}

QString displayText(const QString& text)
{
    QString t = text;
    // Pairs must go first: replacing lone CRs first would turn each CR LF into two line breaks.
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
