/*
 * Checks how the main window routes commands to its panes and keeps menus, tool bar, settings and
 * open album in step. Placeholder panes record what they receive, a fake session stands for the
 * album files, and a scripted interaction answers questions from a queue. Answers must be queued
 * before the action that asks, since the question is answered during the call. The fixture starts
 * each test with fresh settings, so the expected defaults hold.
 */
#include "UiTestSupport.h"

#include "app/AppState.h"
#include "app/StartUp.h"
#include "board/BlackboardRetrieval.h"
#include "import/PhotoListManager.h"
#include "model/Album.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "platform/TextCodec.h"
#include "editing/PhotoClipboard.h"
#include "support/TestSupport.h"
#include "ui/AlbumUI.h"
#include "ui/AlbumUIStartUpHost.h"
#include "ui/FrmCheck.h"
#include "ui/PlaceholderPane.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPointer>

#include <functional>
#include <QMenu>
#include <QMenuBar>

using namespace zv::ui;

namespace {

// An album session that opens and closes an empty album in memory.
class FakeSession : public AlbumSession {
public:
    // The album object exists as long as the session, but is handed out just while open, so
    // callers see null after a close as with a real one.
    zv::Album* album() const override { return m_open ? m_album.get() : nullptr; }
    QString albumPath() const override { return m_path; }
    QString templateName() const override { return QStringLiteral("T.cst"); }
    bool createAlbum(const NewAlbumRequest& r) override
    {
        ++creates;
        m_path = r.albumPath;
        m_open = true;
        return true;
    }
    bool openAlbum(const QString& path) override
    {
        m_path = path;
        m_open = true;
        return true;
    }
    bool save() override
    {
        ++saves;
        return saveResult;
    }
    bool close() override
    {
        ++closes;
        // Runs before the flag is cleared, so album() still returns the album inside the callback.
        if (onClose)
            onClose();
        m_open = false;
        return true;
    }

    std::function<void()> onClose; // runs while the album still exists

    int creates = 0;
    int saves = 0;
    int closes = 0;
    // Set to false by a test to make the next save fail.
    bool saveResult = true;

private:
    std::unique_ptr<zv::Album> m_album = std::make_unique<zv::Album>();
    QString m_path;
    bool m_open = false;
};

class AlbumUITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first: Qt widgets cannot be created without an application object.
        zvtest::uiApp();
        // The folder is set before the settings are loaded. They are then read from an empty
        // place, which gives the defaults the tests count on, such as a hidden unsorted box.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        zv::resetAppState();
        zv::appState().userDataDir = m_data.path();
        zv::appState().settings.load();
        window = std::make_unique<AlbumUI>();
        AlbumUIHooks hooks;
        // Counts the calls and returns an empty choice, so no menu opens and waits for input.
        hooks.startMenu = [this] {
            ++startMenus;
            return StartChoice{};
        };
        hooks.defaultPrinterInstalled = [] { return false; };
        hooks.openExternal = [this](const QString& t) {
            opened << t;
            return true;
        };
        window->setHooks(hooks);
        auto s = std::make_unique<FakeSession>();
        // The window owns the session from the next line on; this pointer stays usable as long as
        // the window keeps it.
        session = s.get();
        window->setSession(std::move(s));
    }

    PlaceholderPane* placeholder(PaneId id)
    {
        // The cast is unchecked and relies on the window still having its placeholder panes; a
        // test that installs other panes must not use it.
        return static_cast<PlaceholderPane*>(window->pane(id));
    }

    void openFakeAlbum()
    {
        NewAlbumRequest r;
        // The name "site.csa" turns up again in the expected window title and in the close
        // question.
        r.albumPath = m_data.file(QStringLiteral("site.csa"));
        ASSERT_TRUE(window->newAlbum(r));
    }

    zvtest::TempDir m_config;
    zvtest::TempDir m_data;
    zv::ScriptedInteraction interaction;
    // Members are destroyed in reverse order, so the window goes before the interaction and the
    // two folders it may still use.
    std::unique_ptr<AlbumUI> window;
    FakeSession* session = nullptr;
    int startMenus = 0;
    QStringList opened;
};

const PaneId kPanes[] = {PaneId::TempPhotoFolder, PaneId::SortPhotoFolder, PaneId::ListPhotoFolder};

} // namespace

TEST_F(AlbumUITest, PaneCommandsReachOnlyTheFocusedReceiver)
{
    window->doCommand(QStringLiteral("TmpVisible")); // "miseiri" "1" hid the box
    QStringList commands;
    // Takes the commands from the program's own table, so a new route is covered without a change
    // here; the three added below have no route to rely on or are handled apart.
    for (const PaneRoute& r : paneRoutes())
        commands << r.command;
    commands << QStringLiteral("FileExit") << QStringLiteral("NoSuchCommand")
             << QStringLiteral("ToolCheck");

    for (PaneId focused : kPanes) {
        for (const QString& command : commands) {
            SCOPED_TRACE((paneName(focused) + QLatin1Char(' ') + command).toStdString());
            // Cleared for all three panes before each command, as a leftover entry would look like
            // a wrong delivery.
            for (PaneId p : kPanes)
                placeholder(p)->clearReceived();
            window->setFocusedPane(focused);
            if (command == QLatin1String("FileExit"))
                continue; // closes the window: checked below
            window->doCommand(command);
            // A bit mask with one bit per pane. For a command with the bits of box and list, the
            // tree's bit gives zero, and then no pane may receive it even though the tree has the
            // focus.
            const bool receives = paneReceivers(command) & paneBit(focused);
            for (PaneId p : kPanes) {
                const QStringList expected =
                    (p == focused && receives) ? QStringList{command} : QStringList{};
                // Compares the whole list, so a command delivered twice fails as well as one sent
                // to the wrong pane.
                EXPECT_EQ(placeholder(p)->receivedCommands(), expected) << paneName(p).toStdString();
            }
        }
    }
}

TEST_F(AlbumUITest, TheNamedPanesReceiveTheCommandsOfTheTable)
{
    window->doCommand(QStringLiteral("TmpVisible"));
    // Written out by hand on purpose of comparison: the test above reads the routes from the
    // program and would agree with a wrong entry, while this one would not.
    struct Case {
        const char* command;
        bool box, tree, list;
    } cases[] = {
        {"EditPhotoInportFile", true, true, true}, {"EditPhotoCopy", true, true, true},
        {"EditPhotoPaste", true, true, true},      {"EditDelete", true, true, true},
        {"EditPhotoExportClipboard", true, false, true},
        {"EditPhotoJoinPhoto", true, false, false}, {"EditFolderNew", false, true, false},
        {"EditFolderCopy", false, true, false},    {"EditFolderPaste", false, true, false},
        {"EditFolderInportFile", false, true, false}, {"EditRename", false, true, false},
        {"EditCopy", false, false, true},          {"EditPaste", false, false, true},
        {"ToolSendMail", false, true, true},
    };
    for (const Case& c : cases) {
        const QString command = QString::fromUtf8(c.command);
        const bool expected[] = {c.box, c.tree, c.list};
        for (PaneId focused : kPanes) {
            SCOPED_TRACE((paneName(focused) + QLatin1Char(' ') + command).toStdString());
            placeholder(focused)->clearReceived();
            window->setFocusedPane(focused);
            window->doCommand(command);
            // The enum value serves as index, so the panes must keep the values 0, 1 and 2 in the
            // order box, tree, list. "EditCopy" expects one delivery with the list focused and
            // none with the others.
            EXPECT_EQ(placeholder(focused)->receivedCommands().size(), expected[int(focused)] ? 1 : 0);
        }
    }
}

TEST_F(AlbumUITest, FocusInAPaneMakesItTheFocusedPane)
{
    window->show();
    window->activateWindow();
    for (PaneId p : {PaneId::ListPhotoFolder, PaneId::SortPhotoFolder}) {
        // Qt gives no keyboard focus to a disabled widget, and the panes are off while no album is
        // open.
        placeholder(p)->setPaneEnabled(true);
        placeholder(p)->setFocus();
        QCoreApplication::processEvents();
        window->paneFocused(p); // the pane's own report, as a real pane sends it
        EXPECT_EQ(window->focusedPane(), p);
    }
}

TEST_F(AlbumUITest, MenuTreeEqualsTheTable)
{
    struct Row {
        QString name, text, parent;
        bool operator==(const Row& o) const { return name == o.name && text == o.text && parent == o.parent; }
    };
    QVector<Row> built;
    // A std::function, because a lambda needs a name it can capture to call itself.
    std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& parent) {
        for (QAction* a : menu->actions()) {
            // Each entry is recorded before its submenu is entered, so the rows come out parent
            // first; the table must list them in the same order.
            built << Row{a->objectName(), a->text(), parent};
            if (a->menu())
                walk(a->menu(), a->objectName());
        }
    };
    for (QAction* a : window->menuBar()->actions()) {
        built << Row{a->objectName(), a->text(), QString()};
        // Expects every entry of the menu bar to carry a menu, since walk uses the pointer
        // directly.
        walk(a->menu(), a->objectName());
    }
    QVector<Row> expected;
    // Separators show no text, so whatever caption the table holds for them is left out of the
    // comparison.
    for (const MenuEntry& e : menuEntries())
        expected << Row{e.command, e.kind == MenuKind::Separator ? QString() : e.caption, e.parent};
    // Stops on a difference in size, because the loop below indexes both lists with one counter.
    ASSERT_EQ(built.size(), expected.size());
    for (int i = 0; i < built.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(built[i].name, expected[i].name);
        EXPECT_EQ(built[i].text, expected[i].text);
        EXPECT_EQ(built[i].parent, expected[i].parent);
    }

    // The tool bar: one element per button, its menu items in order.
    const auto& buttons = toolButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        QAction* a = window->toolButtonAction(i);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->objectName(), buttons[i].key);
        EXPECT_EQ(a->text(), buttons[i].caption);
        if (buttons[i].key != QLatin1String("TmpVisible")) // follows the box's state
            EXPECT_EQ(a->toolTip(), buttons[i].toolTip);
        // A button without a menu leaves this list empty, which must match an empty menu in the
        // table.
        QStringList items;
        if (a->menu())
            for (QAction* m : a->menu()->actions())
                items << m->objectName();
        QStringList want;
        for (const ButtonMenuItem& m : buttons[i].menu)
            want << m.command;
        EXPECT_EQ(items, want);
    }
}

TEST_F(AlbumUITest, EditionsHideWhatTheyHide)
{
    auto visible = [&](const char* command) {
        return window->menuAction(QString::fromUtf8(command))->isVisible();
    };
    auto buttonVisible = [&](const char* key) {
        return window->toolAction(QString::fromUtf8(key))->isVisible();
    };

    // The editions are applied to one window in turn, so each call must also undo the one before.
    // "FileInportCsv" is shown, then hidden, then shown again.
    window->applyEdition(QStringLiteral("工事"), false);
    for (const char* c : {"MenuMake", "FileInport", "FileExport", "FileInportXml", "FileExportXML",
                          "FileExportCsv", "FileExportCsvPlusJpg", "FileInportCsv", "ToolCheck"})
        EXPECT_TRUE(visible(c)) << c;
    for (const char* c : {"ToolItemEdit", "ToolReceiveMail", "ToolUnsentMail", "FileInportVer3"})
        EXPECT_FALSE(visible(c)) << c;
    EXPECT_TRUE(buttonVisible("ToolCheck"));
    EXPECT_TRUE(buttonVisible("FileExportXML"));
    EXPECT_TRUE(buttonVisible("FileInportXml"));
    EXPECT_EQ(window->menuAction(QStringLiteral("FilePropEdit"))->text(), QStringLiteral("工事情報入力..."));
    EXPECT_EQ(window->toolAction(QStringLiteral("FilePropEdit"))->toolTip(),
              QStringLiteral("工事情報の入力をします"));

    window->applyEdition(QStringLiteral("一般"), false);
    for (const char* c : {"MenuMake", "ToolCheck", "ToolCheckSeparator", "ToolItemEdit", "FileInportXml",
                          "FileExport", "FileInportCsv", "ToolReceiveMail", "ToolUnsentMail"})
        EXPECT_FALSE(visible(c)) << c;
    EXPECT_FALSE(buttonVisible("ToolCheck"));
    EXPECT_FALSE(buttonVisible("FileExportXML"));
    EXPECT_FALSE(buttonVisible("FileInportXml"));
    // Importing mail stays on the tool bar here, although the receive and unsent mail menu entries
    // are hidden.
    EXPECT_TRUE(buttonVisible("FileInportMail"));
    EXPECT_EQ(window->menuAction(QStringLiteral("FilePropEdit"))->text(), QStringLiteral("ｱﾙﾊﾞﾑ情報入力..."));
    EXPECT_EQ(window->toolAction(QStringLiteral("FilePropEdit"))->toolTip(),
              QStringLiteral("ｱﾙﾊﾞﾑ情報の入力をします"));

    // Same edition with the second argument set: the CSV and mail entries come back, but the XML
    // output does not.
    window->applyEdition(QStringLiteral("一般"), true);
    for (const char* c : {"FileExport", "FileExportCsv", "FileExportCsvPlusJpg", "FileInportCsv",
                          "ToolReceiveMail", "ToolUnsentMail"})
        EXPECT_TRUE(visible(c)) << c;
    EXPECT_FALSE(visible("FileExportXML"));
    // The CSV output items stay disabled in Torima mode whatever the panes say.
    window->registerCommand(QStringLiteral("FileExportCsv"), [] {});
    // The command now has a handler and is reported as enabled, the two things that would
    // otherwise switch it on.
    window->setCommandEnabled(QStringLiteral("FileExportCsv"), true);
    EXPECT_FALSE(window->menuAction(QStringLiteral("FileExportCsv"))->isEnabled());
}

TEST_F(AlbumUITest, PaneAvailabilityReachesMenuAndToolBar)
{
    // Before any report, pane commands are off.
    EXPECT_FALSE(window->menuAction(QStringLiteral("EditDelete"))->isEnabled());
    // Chosen before the report, because a report counts at once just for the focused pane.
    window->setFocusedPane(PaneId::ListPhotoFolder);
    placeholder(PaneId::ListPhotoFolder)->reportCommandEnabled(QStringLiteral("EditDelete"), true);
    EXPECT_TRUE(window->menuAction(QStringLiteral("EditDelete"))->isEnabled());
    EXPECT_TRUE(window->toolAction(QStringLiteral("EditDelete"))->isEnabled());
    // Another pane's report does not touch the focused pane's commands...
    placeholder(PaneId::SortPhotoFolder)->reportCommandEnabled(QStringLiteral("EditDelete"), false);
    EXPECT_TRUE(window->menuAction(QStringLiteral("EditDelete"))->isEnabled());
    // ...until it gains the focus: then its whole table counts.
    window->paneFocused(PaneId::SortPhotoFolder);
    EXPECT_FALSE(window->menuAction(QStringLiteral("EditDelete"))->isEnabled());
    EXPECT_FALSE(window->toolAction(QStringLiteral("EditDelete"))->isEnabled());
    // A hidden unsorted box is never the target, whatever it reports.
    placeholder(PaneId::TempPhotoFolder)->reportCommandEnabled(QStringLiteral("EditDelete"), true);
    window->paneFocused(PaneId::TempPhotoFolder);
    EXPECT_FALSE(window->unsortedBoxVisible());
    EXPECT_FALSE(window->isCommandEnabled(QStringLiteral("EditDelete")));
    // The command is also sent directly, to show that the hidden box gets nothing even when the
    // disabled state is bypassed.
    window->doCommand(QStringLiteral("EditDelete"));
    EXPECT_TRUE(placeholder(PaneId::TempPhotoFolder)->receivedCommands().isEmpty());

    // The status text is passed on although the focus was last given to another pane.
    placeholder(PaneId::ListPhotoFolder)->reportStatus(QStringLiteral("状態"));
    EXPECT_EQ(window->statusText(), QStringLiteral("状態"));
}

TEST_F(AlbumUITest, AlbumCommandsFollowTheAlbum)
{
    EXPECT_FALSE(window->isCommandEnabled(QStringLiteral("FileSave")));
    EXPECT_FALSE(window->isCommandEnabled(QStringLiteral("FileExport")));
    openFakeAlbum();
    // Shows the change caused by opening: the same command was off a few lines above.
    EXPECT_TRUE(window->isCommandEnabled(QStringLiteral("FileSave")));
    EXPECT_TRUE(window->toolAction(QStringLiteral("FileSave"))->isEnabled());
    EXPECT_TRUE(window->isCommandEnabled(QStringLiteral("FileInport")));
    EXPECT_TRUE(window->isCommandEnabled(QStringLiteral("FileExport")));
    // No default printer: the print menu stays off.
    EXPECT_FALSE(window->isCommandEnabled(QStringLiteral("FilePrint")));
    // Save as would write the document without the database: kept off.
    EXPECT_FALSE(window->isCommandEnabled(QStringLiteral("FileSaveAs")));
    for (PaneId p : kPanes) {
        EXPECT_TRUE(window->pane(p)->paneEnabled());
        // The panes must hold the very album the session gives out, not merely some album.
        EXPECT_EQ(placeholder(p)->binding().album, session->album());
    }
    // "miseiri" "1": the box is hidden, the tree takes the commands first.
    EXPECT_EQ(window->focusedPane(), PaneId::SortPhotoFolder);
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("【アルバム名】site - ")));

    interaction.queueAnswer(zv::Answer::Yes);
    ASSERT_TRUE(window->closeAlbum());
    EXPECT_FALSE(window->isCommandEnabled(QStringLiteral("FileSave")));
    for (PaneId p : kPanes) {
        EXPECT_FALSE(window->pane(p)->paneEnabled());
        // After closing, a binding left in place would point to an album the session no longer
        // hands out.
        EXPECT_EQ(placeholder(p)->binding().album, nullptr);
    }
}

TEST_F(AlbumUITest, OpeningAndClosingRebindsThePanesAndTheImporter)
{
    zv::PhotoListManager manager;
    window->setPhotoListManager(&manager);
    // Puts a photo key on the shared clipboard beforehand, so that its absence after opening
    // proves a clearing and not an empty start.
    zv::PhotoClipboard::instance().setKeys({QStringLiteral("P0000001")});
    openFakeAlbum();
    // Keys on the clipboard named photos of the album open before.
    EXPECT_TRUE(zv::PhotoClipboard::instance().keys().isEmpty());
    EXPECT_EQ(manager.album(), session->album());

    // When the session lets go of the album, nothing holds it any more.
    bool boundAtClose = true;
    // The flag starts as true, so the test also fails if this callback is not run. The manager and
    // the three panes are looked at while the session still has its album.
    session->onClose = [&] {
        boundAtClose = manager.album() != nullptr;
        for (PaneId p : kPanes)
            boundAtClose = boundAtClose || placeholder(p)->binding().album != nullptr;
    };
    interaction.queueAnswer(zv::Answer::Yes);
    ASSERT_TRUE(window->closeAlbum());
    EXPECT_FALSE(boundAtClose);
    // The manager is a local of this test and the window outlives it, so the window has to let go
    // of it first.
    window->setPhotoListManager(nullptr);
}

TEST_F(AlbumUITest, DeliveryOutputOpensForTheWholeAlbumFromMenuAndToolBar)
{
    QList<std::pair<bool, QString>> runs;
    AlbumUIHooks hooks;
    // Records the request instead of opening the dialog, and checks that the session's own album
    // is passed.
    hooks.exportXml = [&](zv::Album& album, bool isAllAlbum, const QString& folder) {
        EXPECT_EQ(&album, session->album());
        runs.append({isAllAlbum, folder});
    };
    window->setHooks(hooks);
    EXPECT_FALSE(window->isCommandEnabled(QStringLiteral("FileExportXML")));
    openFakeAlbum();
    ASSERT_TRUE(window->isCommandEnabled(QStringLiteral("FileExportXML")));
    window->toolAction(QStringLiteral("FileExportXML"))->trigger();
    window->menuAction(QStringLiteral("MakeDeliveryImage"))->trigger();
    // The button and the menu entry ask for the whole album with an empty folder; this direct call
    // shows that a single folder and the false flag arrive unchanged.
    window->Command_FileXMLExport(false, QStringLiteral("A\\B"));
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0], std::make_pair(true, QString()));
    EXPECT_EQ(runs[1], std::make_pair(true, QString()));
    EXPECT_EQ(runs[2], std::make_pair(false, QStringLiteral("A\\B")));
}

TEST_F(AlbumUITest, DeliveryCheckOpensFromTheToolBarAndClosesWithTheAlbum)
{
    EXPECT_FALSE(window->isCommandEnabled(QStringLiteral("ToolCheck")));
    openFakeAlbum();
    ASSERT_TRUE(window->isCommandEnabled(QStringLiteral("ToolCheck")));
    EXPECT_TRUE(window->menuAction(QStringLiteral("ToolCheck"))->isEnabled());
    window->toolAction(QStringLiteral("ToolCheck"))->trigger();
    // Held in a QPointer, which turns null on destruction, so the last check can read it after the
    // window is deleted.
    QPointer<FrmCheck> check = window->checkWindow();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isVisible());
    EXPECT_EQ(check->check().album(), session->album());
    // Opened from the tool bar, the check covers the whole album and not a selected folder.
    EXPECT_TRUE(check->check().isAllAlbum());

    interaction.queueAnswer(zv::Answer::Yes);
    ASSERT_TRUE(window->closeAlbum());
    // Delivers the pending deleteLater event, which would otherwise wait for an event loop that
    // does not run here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(check.isNull());
}

TEST_F(AlbumUITest, CloseQuestionNoKeepsTheAlbumAndShowsNoStartMenu)
{
    openFakeAlbum();
    // The refusal has to stop the whole command: no close of the session and no start menu, as the
    // counters below show.
    interaction.queueAnswer(zv::Answer::No);
    window->doCommand(QStringLiteral("FileNew"));
    ASSERT_EQ(interaction.questions().size(), 1);
    const auto q = interaction.questions().first();
    EXPECT_EQ(q.title, QStringLiteral("編集完了確認"));
    EXPECT_EQ(q.text, QStringLiteral("現在編集中の[ site.csa ] を閉じてもいいですか？"));
    EXPECT_EQ(q.buttons, zv::Buttons::YesNo);
    EXPECT_TRUE(session->isOpen());
    EXPECT_EQ(session->closes, 0);
    EXPECT_EQ(startMenus, 0);

    // The same command with the other answer: one close, then one start menu.
    interaction.queueAnswer(zv::Answer::Yes);
    window->doCommand(QStringLiteral("FileNew"));
    EXPECT_FALSE(session->isOpen());
    EXPECT_EQ(session->closes, 1);
    EXPECT_EQ(startMenus, 1);
}

TEST_F(AlbumUITest, SaveReportsFailure)
{
    openFakeAlbum();
    session->saveResult = false;
    window->doCommand(QStringLiteral("FileSave"));
    // The save was tried exactly once; a failure brings the message and no second attempt.
    EXPECT_EQ(session->saves, 1);
    EXPECT_EQ(interaction.lastShown().text, QStringLiteral("アルバムの保存が出来ませんでした"));
}

TEST_F(AlbumUITest, WindowCloseAsksAndNoCancels)
{
    openFakeAlbum();
    window->show();
    interaction.queueAnswer(zv::Answer::No);
    // QWidget::close returns false when the close event is ignored, which is how the answer No
    // shows here.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(session->isOpen());
    interaction.queueAnswer(zv::Answer::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(session->isOpen());
}

TEST_F(AlbumUITest, UnsortedBoxButtonStoresTheSettingAndMovesSplitter2)
{
    // A fixed size and a shown window are needed, since the layout is compared with real widget
    // widths.
    window->resize(1200, 700);
    window->show();
    QCoreApplication::processEvents();
    // "miseiri" defaults to "1": the box starts hidden.
    EXPECT_FALSE(window->unsortedBoxVisible());
    EXPECT_FALSE(window->splitterWidget(0)->isVisible());
    const int before = window->paneLayout().splitter2Left();
    window->doCommand(QStringLiteral("TmpVisible"));
    EXPECT_TRUE(window->unsortedBoxVisible());
    EXPECT_EQ(zv::appState().settings.value(zv::UserSettings::Miseiri), QStringLiteral("0"));
    EXPECT_EQ(window->toolAction(QStringLiteral("TmpVisible"))->toolTip(),
              QStringLiteral("未整理箱を非表示にします"));
    const PaneLayout& l = window->paneLayout();
    // Showing the box pushes the second splitter right by the box's width plus one bar. With a box
    // of 200 and a bar of 4, a position of 300 becomes 504.
    EXPECT_EQ(l.splitter2Left(), before + l.splitter1Left() + l.splitterWidth());
    EXPECT_EQ(window->pane(PaneId::TempPhotoFolder)->widget()->width(), l.splitter1Left());

    window->doCommand(QStringLiteral("TmpVisible"));
    EXPECT_EQ(zv::appState().settings.value(zv::UserSettings::Miseiri), QStringLiteral("1"));
    EXPECT_EQ(window->toolAction(QStringLiteral("TmpVisible"))->toolTip(), QStringLiteral("未整理箱を表示します"));
    // Hiding the box takes off exactly what showing it added, so repeated switching does not let
    // the splitter drift.
    EXPECT_EQ(window->paneLayout().splitter2Left(), before);
}

TEST_F(AlbumUITest, PhotoWindowButtonStoresPhotoZoom)
{
    QAction* button = window->toolAction(QStringLiteral("PhotoWindow"));
    EXPECT_TRUE(button->isChecked()); // "PhotoZoom" defaults to "1"
    // The button toggles: going up stores "0" and sends nothing to the list, going down stores "1"
    // and sends the command once.
    button->trigger();                // up
    EXPECT_EQ(zv::appState().settings.value(zv::UserSettings::PhotoZoom), QStringLiteral("0"));
    EXPECT_TRUE(placeholder(PaneId::ListPhotoFolder)->receivedCommands().isEmpty());
    button->trigger(); // down
    EXPECT_EQ(zv::appState().settings.value(zv::UserSettings::PhotoZoom), QStringLiteral("1"));
    EXPECT_EQ(placeholder(PaneId::ListPhotoFolder)->receivedCommands(), QStringList{QStringLiteral("PhotoWindow")});
}

TEST_F(AlbumUITest, TreeAndListFollowEachOther)
{
    window->changeCurrentNode(PaneId::SortPhotoFolder, QStringLiteral("A\\B"));
    EXPECT_EQ(window->pane(PaneId::ListPhotoFolder)->currentFolder(), QStringLiteral("A\\B"));
    // The link works both ways: the tree moved the list above, and now the list moves the tree.
    window->changeCurrentNode(PaneId::ListPhotoFolder, QStringLiteral("C"));
    EXPECT_EQ(window->pane(PaneId::SortPhotoFolder)->currentFolder(), QStringLiteral("C"));
    // Puts the focus elsewhere first, so that the list having it afterwards is the work of
    // changeCurrentPhoto.
    window->setFocusedPane(PaneId::SortPhotoFolder);
    window->changeCurrentPhoto(QStringLiteral("P0000001"));
    EXPECT_EQ(window->focusedPane(), PaneId::ListPhotoFolder);
    EXPECT_EQ(window->pane(PaneId::ListPhotoFolder)->currentPhoto(), QStringLiteral("P0000001"));
}

TEST_F(AlbumUITest, SplittersAreClampedInTheWindow)
{
    // With the box hidden the first splitter is not in use, so the box is shown before dragging.
    window->doCommand(QStringLiteral("TmpVisible")); // show the box
    window->resize(1200, 700);
    window->show();
    QCoreApplication::processEvents();
    // A reference to the live layout, so the values compared after each drag are the new ones.
    const PaneLayout& l = window->paneLayout();
    // 5000 lies far beyond the 1200 wide window. The first splitter stops one margin before the
    // second, the second one margin before the right edge, and a drag to the left stops at one
    // margin.
    window->dragSplitter(0, 5000);
    EXPECT_EQ(l.splitter1Left(), l.splitter2Left() - l.margin());
    window->dragSplitter(1, 5000);
    EXPECT_EQ(l.splitter2Left(), l.clientWidth() - l.margin());
    window->dragSplitter(0, -5000);
    EXPECT_EQ(l.splitter1Left(), l.margin());
    QWidget* list = window->pane(PaneId::ListPhotoFolder)->widget();
    // The list starts right after the second bar and takes the rest of the width, without gap or
    // overlap.
    EXPECT_EQ(list->x(), l.splitter2Left() + l.splitterWidth());
    EXPECT_EQ(list->x() + list->width(), l.clientWidth());
}

// Step 16 of the start-up through the desktop's host: the blackboard search
// is initialised; without a retrieval library that fails and is logged.
TEST_F(AlbumUITest, StartUpInitialisesTheBlackboardSearchAndLogsAFailure)
{
    // Sends the log into the test's folder, where it is read back below; the path is global and is
    // reset at the end.
    zv::paths::setUserDataDir(m_data.path());
    zv::appState().programDir = zvtest::installData();
    zv::PhotoListManager importer;
    AlbumUIStartUpHost host(*window, importer);
    zv::StartUp startUp(host);

    zv::BlackboardSearch unavailable;
    // Keeps the search that was set before. The objects put in its place are locals, so it must be
    // restored before they go out of scope.
    zv::BlackboardSearch* previous = zv::setBlackboardSearch(&unavailable);
    startUp.initBlackboardSearch();
    EXPECT_FALSE(unavailable.isInitialised());
    // The log is stored as CP932 bytes and has to be decoded before the Japanese text can be found
    // in it.
    const QString log = zv::cp932::decode(zvtest::readFile(m_data.file(QStringLiteral("STDOLOG.LOG"))));
    EXPECT_TRUE(log.contains(QStringLiteral("Init_Clusterに失敗しました--1"))) << log.toStdString();

    // A library that finds its data: the search is on.
    struct Ready : zv::BlackboardRetrieval {
        QString dataFolder;
        int Init_Cluster(const QString& folder) override
        {
            // Notes the folder it is given, so the test can check the path built from the program
            // folder; returning 0 reports success.
            dataFolder = folder;
            return 0;
        }
        int Board_QueryImage(const QString&, const QString&) override { return 0; }
    };
    auto library = std::make_unique<Ready>();
    // Taken before the move, as the search owns the library afterwards.
    Ready* ready = library.get();
    zv::BlackboardSearch search(std::move(library));
    zv::setBlackboardSearch(&search);
    startUp.initBlackboardSearch();
    EXPECT_TRUE(search.isInitialised());
    EXPECT_EQ(ready->dataFolder, zvtest::installData() + QStringLiteral("/bdata/"));
    zv::setBlackboardSearch(previous);
    zv::paths::setUserDataDir(QString());
}
