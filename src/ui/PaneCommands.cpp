/*
 * Keeps one availability flag per command and passes each change to the command's actions and to
 * the pane's event receiver. A command that was never set counts as disabled.
 */
#include "ui/PaneCommands.h"

#include <QAction>

namespace zv::ui {

void PaneCommands::setEvents(PaneEvents* events)
{
    m_events = events;
    if (m_events)
        for (auto it = m_enabled.constBegin(); it != m_enabled.constEnd(); ++it)
            m_events->changeCommandEnabled(it.key(), it.value());
}

void PaneCommands::addAction(const QString& command, QAction* action)
{
    m_actions.insert(command, action);
    action->setEnabled(isEnabled(command));
}

void PaneCommands::set(const QString& command, bool enabled)
{
    const auto it = m_enabled.constFind(command);
    // A first set counts as a change even when it stores false.
    const bool changed = it == m_enabled.constEnd() || it.value() != enabled;
    m_enabled.insert(command, enabled);
    for (QAction* action : m_actions.values(command))
        action->setEnabled(enabled);
    if (changed && m_events)
        m_events->changeCommandEnabled(command, enabled);
}

} // namespace zv::ui
