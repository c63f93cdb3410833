#pragma once

#include "ui/AlbumPane.h"

#include <QHash>
#include <QList>
#include <QString>

class QAction;

namespace zv::ui {

// The availability of a pane's commands, kept the same way by the three
// panes: every pop-up menu item and tool bar button of a command follows it,
// and the main window hears of each change. The window takes the whole table
// of the pane that has the focus (AlbumPane::isCommandEnabled), so a pane
// that gains the focus only has to say so.
class PaneCommands {
public:
    // The window the pane reports to; it hears the whole table at once.
    void setEvents(PaneEvents* events);

    // A menu item or button that runs the command (several per command).
    void addAction(const QString& command, QAction* action);

    // Sets the command's availability; its actions follow, the window hears
    // of a change.
    void set(const QString& command, bool enabled);
    bool isEnabled(const QString& command) const { return m_enabled.value(command, false); }

    // The actions of a command (for pop-up refinements that last while a menu is open).
    QList<QAction*> actions(const QString& command) const { return m_actions.values(command); }

private:
    PaneEvents* m_events = nullptr;
    QHash<QString, bool> m_enabled;
    QMultiHash<QString, QAction*> m_actions;
};

} // namespace zv::ui
