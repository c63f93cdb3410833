/*
 * Checks the tables behind the main window's menus, tool bar and command routing without building
 * a window. The menu entries are walked in order, and the pane routes and tool buttons are checked
 * against each other, so that a command offered to the user has a receiver and a routed one can be
 * given. The edition rules are tested as a plain function from rule, design state and edition to
 * what the user sees.
 */
#include "ui/CommandTable.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace zv::ui;

TEST(CommandTable, MenuTreeIsWellFormed)
{
    QSet<QString> seen;
    QSet<QString> menus;
    // One pass is enough because order is part of the rule: an entry whose parent menu comes later
    // in the list fails.
    for (const MenuEntry& e : menuEntries()) {
        SCOPED_TRACE(e.command.toStdString());
        EXPECT_FALSE(e.command.isEmpty());
        EXPECT_FALSE(seen.contains(e.command)) << "object names are unique";
        seen.insert(e.command);
        if (e.kind != MenuKind::Separator)
            EXPECT_FALSE(e.caption.isEmpty());
        // A parent is a menu listed before its entries; only menus sit on the bar.
        if (e.parent.isEmpty())
            EXPECT_EQ(e.kind, MenuKind::Menu);
        else
            EXPECT_TRUE(menus.contains(e.parent));
        // Added only after the parent check, so a menu that names itself as its parent fails as
        // well.
        if (e.kind == MenuKind::Menu)
            menus.insert(e.command);
    }
}

TEST(CommandTable, EveryRoutedCommandCanBeGiven)
{
    // A pane command that no menu item and no tool bar element gives could
    // never reach its pane.
    for (const PaneRoute& r : paneRoutes()) {
        SCOPED_TRACE(r.command.toStdString());
        EXPECT_TRUE(findMenuEntry(r.command) || toolTargetFor(r.command).button >= 0);
        // A command belongs either to the window or to panes. One found in both places would have
        // two handlers.
        EXPECT_FALSE(isWindowCommand(r.command));
        EXPECT_NE(r.receivers, 0u);
    }
    // The opposite direction: a button whose command neither the window nor a pane takes would do
    // nothing when pressed.
    for (const ToolButtonEntry& b : toolButtons()) {
        SCOPED_TRACE(b.key.toStdString());
        EXPECT_TRUE(isWindowCommand(b.key) || paneReceivers(b.key) != 0);
    }
}

TEST(CommandTable, ToolTargetTakesTheFirstElementInButtonOrder)
{
    // A menuItem of -1 means the button itself, otherwise it is the position in that button's
    // drop-down: FilePrintDirect is item 1 of button 14. When button is -1 too, the tool bar does
    // not offer the command.
    struct Case {
        const char* command;
        int button;
        int menuItem;
    } cases[] = {
        {"FileNew", 0, -1},
        {"EditPhotoInportFile", 3, -1},      // the button, not its own menu item
        {"FileInportAlbum", 4, -1},
        {"FileInportXml", 4, 1},
        {"FileInportMail", 4, 2},
        {"FilePrintSetting", 14, -1},
        {"FilePrintDirect", 14, 1},
        {"FilePrintPhoto", 14, 3},
        {"JpegXMP_Inport", 19, -1},
        {"EditRename", -1, -1},
        {"NoSuchCommand", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const ToolTarget t = toolTargetFor(QString::fromUtf8(c.command));
        EXPECT_EQ(t.button, c.button);
        EXPECT_EQ(t.menuItem, c.menuItem);
    }
}

TEST(CommandTable, EditionRules)
{
    using R = EditionRule;
    using E = Edition;
    // The rule can override the design state: OnlyTorimaGeneral shows an entry hidden by design
    // when the edition is General and torima is set. A disabled entry stays visible, as in the
    // first DisabledInTorimaGeneral row.
    struct Case {
        R rule;
        bool designHidden;
        E edition;
        bool torima;
        bool visible;
        bool disabled;
    } cases[] = {
        {R::None, false, E::General, false, true, false},
        {R::None, true, E::Construction, false, false, false},
        {R::HiddenInGeneral, false, E::Construction, false, true, false},
        {R::HiddenInGeneral, false, E::General, true, false, false},
        {R::HiddenInGeneral, false, E::Unknown, false, true, false},
        {R::HiddenInPlainGeneral, false, E::General, false, false, false},
        {R::HiddenInPlainGeneral, false, E::General, true, true, false},
        {R::HiddenInPlainGeneral, false, E::Construction, false, true, false},
        {R::DisabledInTorimaGeneral, false, E::General, true, true, true},
        {R::DisabledInTorimaGeneral, false, E::Construction, true, true, false},
        {R::OnlyTorimaGeneral, true, E::General, true, true, false},
        {R::OnlyTorimaGeneral, false, E::General, false, false, false},
        {R::OnlyTorimaGeneral, false, E::Construction, false, false, false},
        {R::OnlyTorimaGeneral, true, E::Unknown, false, false, false},
        {R::HiddenOnceSetUp, false, E::Construction, false, false, false},
        {R::HiddenOnceSetUp, false, E::General, false, false, false},
        {R::HiddenOnceSetUp, false, E::Unknown, false, true, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        // The rows have no text of their own, so a failure is traced by the row's index, counted
        // from 0.
        SCOPED_TRACE(i++);
        const EntryState s = applyRule(c.rule, c.designHidden, c.edition, c.torima);
        EXPECT_EQ(s.visible, c.visible);
        EXPECT_EQ(s.forcedDisabled, c.disabled);
    }
}

TEST(CommandTable, EditionFromEnvironmentText)
{
    EXPECT_EQ(editionFromText(QStringLiteral("工事")), Edition::Construction);
    EXPECT_EQ(editionFromText(QStringLiteral("設計")), Edition::Construction);
    EXPECT_EQ(editionFromText(QStringLiteral("一般")), Edition::General);
    // Without a text the edition is Unknown, the one under which HiddenOnceSetUp entries remain
    // visible.
    EXPECT_EQ(editionFromText(QString()), Edition::Unknown);
}
