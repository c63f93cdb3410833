#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace zv::ui {

// The main window's commands as plain data: the menu tree, the tool bar with
// its button menus, which pane receives which command, and what the editions
// hide. The window builds its menus and tool bar from these tables only, so
// tests can read them without any widget.

enum class MenuKind { Menu, Item, Separator };

// What the edition set-up of the window does to an entry.
enum class EditionRule {
    None,
    HiddenInGeneral,          // "一般": hidden
    HiddenInPlainGeneral,     // "一般" outside Torima mode: hidden
    DisabledInTorimaGeneral,  // "一般" in Torima mode: shown but disabled
    OnlyTorimaGeneral,        // shown only for "一般" in Torima mode
    HiddenOnceSetUp,          // hidden by the set-up of every known edition
};

struct MenuEntry {
    QString command;        // object name; the name given to the dispatcher
    QString caption;        // the program's text, byte for byte
    QString parent;         // command of the enclosing menu; empty for the menu bar
    MenuKind kind = MenuKind::Item;
    QString shortcut;       // QKeySequence text ("Ctrl+N"), empty for none
    bool hidden = false;    // never shown (unless the edition set-up shows it)
    bool alwaysDisabled = false;
    bool checkable = false;
    EditionRule rule = EditionRule::None;
    QString dispatch;       // the command actually run when it differs (a second way to one action)

    QString runs() const { return dispatch.isEmpty() ? command : dispatch; }
};

struct ButtonMenuItem {
    QString caption;
    QString command;
    EditionRule rule = EditionRule::None;
};

struct ToolButtonEntry {
    QString key;            // the command name of the button
    QString caption;
    QString toolTip;
    QVector<ButtonMenuItem> menu;
    bool checkable = false;
    EditionRule rule = EditionRule::None;
};

enum class Edition { Unknown, Construction, General };

// "工事" and "設計" give Construction, "一般" gives General, anything else Unknown.
Edition editionFromText(const QString& edition);

// The panes, by the names the window keeps for the focused pane.
enum class PaneId { TempPhotoFolder = 0, SortPhotoFolder = 1, ListPhotoFolder = 2 };
QString paneName(PaneId pane);
constexpr int kPaneCount = 3;

// Receivers of a pane command as a bit set: bit (int)PaneId.
using PaneMask = unsigned;
constexpr PaneMask paneBit(PaneId pane) { return 1u << unsigned(pane); }

struct PaneRoute {
    QString command;
    PaneMask receivers;
};

const QVector<MenuEntry>& menuEntries();
const QVector<ToolButtonEntry>& toolButtons();
const QVector<PaneRoute>& paneRoutes();

// The commands the window runs itself.
const QStringList& windowCommands();

// Receivers of a pane command; 0 for names that go to no pane.
PaneMask paneReceivers(const QString& command);
bool isWindowCommand(const QString& command);

// The menu entry with that object name; nullptr when none.
const MenuEntry* findMenuEntry(const QString& command);

// Commands enabled while an album is open and disabled when it is closed.
const QStringList& albumCommands();
// Of those, the ones that need a default printer besides.
const QStringList& printerCommands();

// Where a change of a command's availability lands on the tool bar: the first
// button whose key is the command, else the first button-menu item with that
// command (searched button by button). -1 / -1 when nowhere.
struct ToolTarget {
    int button = -1;
    int menuItem = -1; // -1: the button itself
};
ToolTarget toolTargetFor(const QString& command);

// What an edition makes of an entry.
struct EntryState {
    bool visible = true;
    bool forcedDisabled = false;
};
EntryState applyRule(EditionRule rule, bool designHidden, Edition edition, bool torima);

// Caption and tool tip of "FilePropEdit" for an edition (empty for Unknown:
// the table's texts stay).
QString propEditCaption(Edition edition);
QString propEditToolTip(Edition edition);

// Tool tips of the "TmpVisible" button for the two states of the unsorted box.
QString tmpVisibleToolTip(bool boxShown);

} // namespace zv::ui
