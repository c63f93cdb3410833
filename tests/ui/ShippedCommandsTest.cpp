// The command table walked over the program as zorvane builds it: every
// command a user can reach while it is enabled does something, and every
// command of a feature that is not there is disabled and silent.

#include "ShippedDesktop.h"

#include "app/AppState.h"
#include "app/UserSettings.h"
#include "editing/FolderOperations.h"
#include "editing/PhotoClipboard.h"
#include "editing/PhotoGridModel.h"
#include "import/PhotoListManager.h"
#include "model/Album.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "ui/AlbumPrintSettingUI.h"
#include "ui/FrmCheck.h"
#include "ui/AlbumUI.h"
#include "ui/CommandTable.h"
#include "ui/ListPhotoFolderCtl.h"
#include "ui/PhotoGridItemModel.h"
#include "ui/PhotoPopupWindow.h"
#include "ui/SortPhotoFolderCtl.h"
#include "ui/TempPhotoFolderCtl.h"

#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

using namespace zv::ui;

namespace {

// Lets the tables of plain `const char*` names and the Japanese literals below be compared with
// QString values as UTF-8.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// Starts each test with a new album and ten titled photos. trigger() takes fingerprint() before
// and after an action and files the action's name under `effective` or `silent`, so a command
// counts as working only through a change that fingerprint() can see.
class ShippedCommands : public zvtest::ShippedDesktop {
protected:
    void SetUp() override
    {
        // The base builds `ui`, `choosers` and `desktop`, which every following line relies on.
        ShippedDesktop::SetUp();
        ASSERT_EQ(startWithNewAlbum(), zv::StartUp::Outcome::Running) << ui->texts().join('|').toStdString();
        keys = addDemoPhotos();
        // addDemoPhotos() skips a photo it could not make, so a short list would shift the indexes
        // used below. A fatal failure in SetUp also keeps the test body from running.
        ASSERT_EQ(keys.size(), 10);
        // Drops what the start-up left in the interaction, so the test begins with an empty
        // record.
        ui->clear();
    }

    // What a user could see change: messages and questions, dialogs, the
    // choosers, the settings, the views, the clipboards, the album.
    QString fingerprint()
    {
        // The parts are joined into one text that is only ever compared for equality. A new kind
        // of visible effect has to be added here, or commands that cause nothing else will be
        // reported as silent.
        QStringList f;
        // The chooser calls and modal titles are appended and not cleared in this test, so a
        // command that opens a dialog and is then cancelled still leaves a trace.
        f << QString::number(ui->events().size()) << choosers.calls.join('|') << choosers.opened.join('|')
          << modals->seen().join('|');
        const zv::UserSettings& settings = zv::appState().settings;
        for (int i = 0; i < zv::UserSettings::kCount; ++i)
            f << settings.value(i);
        const zv::PhotoListManager& importer = desktop->importer();
        f << QString::number(importer.GetDate()) << QString::number(importer.GetBoard())
          << QString::number(tree().getFileCount()) << QString::number(window().unsortedBoxVisible())
          << QString::number(window().isVisible());
        // Shows a save even when the album's content is the same. prepare() sets this time far
        // back first, so the new time is sure to differ.
        f << QString::number(QFileInfo(album().albumPath()).lastModified().toMSecsSinceEpoch());
        // For an image only its presence is compared, not its pixels.
        f << QGuiApplication::clipboard()->text() << QString::number(QGuiApplication::clipboard()->image().isNull());
        f << zv::PhotoClipboard::instance().keys().join(',') << zv::FolderClipboard::instance().paths().join(',');
        f << QString::number(list().isTableView()) << QString::number(int(list().itemModel()->picture()))
          << QString::number(list().grid().rowCount()) << QString::number(list().grid().sortColumn())
          << list().tableView()->font().toString()
          << QString::number(list().photoWindow() && list().photoWindow()->isVisible());
        // Windows a command opens beside the main window (check results, print).
        QStringList windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (qobject_cast<FrmCheck*>(w) || qobject_cast<AlbumPrintSettingUI*>(w)))
                windows << w->metaObject()->className();
        // The order of topLevelWidgets() is not fixed, so the names are sorted to keep two equal
        // states equal.
        windows.sort();
        f << windows.join(',');
        int expanded = 0;
        // Visits the whole tree depth first and counts the expanded nodes. It is a std::function
        // because the lambda has to call itself. Only the number is kept: opening one node while
        // closing another would leave it unchanged.
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int r = 0; r < tree().model()->rowCount(parent); ++r) {
                const QModelIndex i = tree().model()->index(r, 0, parent);
                expanded += tree().view()->isExpanded(i);
                walk(i);
            }
        };
        walk(QModelIndex());
        int editors = 0; // a folder name open for editing
        for (const QLineEdit* e : tree().view()->viewport()->findChildren<QLineEdit*>())
            editors += e->isVisible();
        f << tree().nodeKeys().join('|') << QString::number(expanded) << QString::number(editors);
        // One entry per photo with its key, folder and all item values, so a move, a new title, an
        // added photo or a removed one each alters the text.
        for (const zv::Photo& p : album().PhotoList()) {
            QStringList items;
            for (const zv::Property& item : p.propertyList())
                items << item.Value();
            f << p.key() + p.FolderKey() + items.join(',');
        }
        f << zv::appState().inputHistory.entries().join('|');
        return f.join('\n');
    }

    void focusBox()
    {
        // The command is sent only while the box is hidden, because the test also expects it to
        // change something when the box is already shown.
        if (!window().unsortedBoxVisible())
            window().doCommand(QStringLiteral("TmpVisible"));
        // Index 8 is the first of the two demo photos left in the unsorted box.
        box().selectKeys({keys.value(8)});
        box().viewFocusChanged(true);
    }
    void focusTree()
    {
        tree().changeCurrentFolder(u8("施工状況写真"));
        tree().viewFocusChanged(true);
    }
    void focusList()
    {
        tree().changeCurrentFolder(u8("施工状況写真"));
        // The folder starts with three demo photos, so the second row has a neighbour on either
        // side.
        const int row = list().grid().firstPhotoRow() + 1;
        list().setActiveCell(row, zv::PhotoGridModel::kTitleColumn);
        list().viewFocused();
    }

    // Puts the state a command needs to show what it does.
    void prepare(const QString& command)
    {
        // Each branch makes sure that the command's result differs from the state before it.
        // Without that, a second run under another pane could repeat the same result and look
        // silent. Commands not named here need no preparation.
        zv::PhotoClipboard& photos = zv::PhotoClipboard::instance();
        if (command == QLatin1String("EditPhotoPaste") || command == QLatin1String("EditPhotoCutIns"))
            photos.setKeys({keys.value(9)});
        else if (command == QLatin1String("EditPhotoCopy") || command == QLatin1String("EditPhotoCut"))
            photos.clear();
        // A placeholder text, so that copying a cell changes the clipboard even if the same cell
        // was copied earlier.
        if (command == QLatin1String("EditCopy"))
            QGuiApplication::clipboard()->setText(QStringLiteral("-"));
        if (command == QLatin1String("EditPaste")) {
            // The title is set to something other than the text to be pasted; otherwise a second
            // paste would write the value that is already there.
            if (zv::Photo* p = list().grid().photoAt(list().activeRow()))
                p->propertyList().setValue(zv::photokeys::PhotoTitle, u8("元"));
            // Emptied so that the system clipboard's text is what is left to paste.
            zv::gridCellBuffer().clear();
            QGuiApplication::clipboard()->setText(u8("貼付試験\r")); // one line ends in CR
        }
        if (command == QLatin1String("EditFolderCopy"))
            zv::FolderClipboard::instance().clear();
        if (command == QLatin1String("EditFolderPaste"))
            zv::FolderClipboard::instance().setPaths({u8("品質管理写真")});
        // Stores the opposite value, so that switching on goes from 0 to 1 and shows in the
        // settings part of the fingerprint. The next branch does the reverse.
        if (command == QLatin1String("SettingAutoCompOn"))
            zv::appState().settings.store(zv::UserSettings::AutoComp, QStringLiteral("0"));
        if (command == QLatin1String("SettingAutoCompOff"))
            zv::appState().settings.store(zv::UserSettings::AutoComp, QStringLiteral("1"));
        // Puts one entry into the input history, so there is something to clear.
        if (command == QLatin1String("SettingAutoCompClear"))
            zv::appState().inputHistory.choose(u8("履歴"));
        // Blanks the shooting date so that reading it from the file fills it again; makePhoto()
        // writes an Exif date into each demo photo.
        if (command == QLatin1String("mnuPhotoExifget"))
            if (zv::Photo* p = list().grid().photoAt(list().activeRow()))
                p->propertyList().setValue(u8("撮影年月日"), QString());
        if (command == QLatin1String("FileSave")) {
            QFile doc(album().albumPath());
            // ReadWrite opens the document without truncating it, and setFileTime() needs an open
            // file. A failed ASSERT leaves only prepare(); trigger() carries on.
            ASSERT_TRUE(doc.open(QIODevice::ReadWrite));
            // 86400 seconds is one day after the epoch, 2 January 1970 UTC, which no save made now
            // can match.
            doc.setFileTime(QDateTime::fromSecsSinceEpoch(86400), QFileDevice::FileModificationTime);
        }
    }

    // Triggers the action; the command must have done something.
    void trigger(QAction* action, const QString& name, const QString& command, const std::function<void()>& focus)
    {
        // Focus and state are set before the first fingerprint, so their own changes are not
        // credited to the command.
        focus();
        prepare(command);
        const QString before = fingerprint();
        // A dialog run modally holds this call until ModalDriver's timer has handled and closed
        // it.
        action->trigger();
        // Lets work the command has queued take effect before the second fingerprint.
        QCoreApplication::processEvents();
        if (fingerprint() == before)
            silent << name;
        else
            effective << name;
        // A folder name left open for editing is closed again, and so are the
        // windows a command opened beside the main window.
        tree().view()->reset();
        // topLevelWidgets() returns its own list, so closing windows does not disturb the loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<FrmCheck*>(w) || qobject_cast<AlbumPrintSettingUI*>(w))
                w->close();
        QCoreApplication::processEvents();
    }

    // In the order of addDemoPhotos(): 0 and 1, 2 to 4 and 5 to 7 lie in three folders, 8 and 9 in
    // the unsorted box.
    QStringList keys;
    QStringList effective; // enabled commands that did something
    QStringList silent;    // enabled commands that did nothing
};

// The menus, the tool bar and the panes' own pop-up menus and tool bars of
// the desktop with a demo album open.
TEST_F(ShippedCommands, EveryEnabledCommandDoesSomething)
{
    // `set` is run again before every command, because the command before it may have moved the
    // focus, the folder or the selection.
    struct Focus {
        PaneId pane;
        std::function<void()> set;
        QWidget* paneWidget;
        QMenu* popup;
    };
    // The order matters: a window-wide command is run once, under the first pane where it is
    // enabled, and is named after that pane. The expected names further down, such as
    // "TempPhotoFolder:FileNew", depend on the box coming first.
    const QList<Focus> focuses = {
        {PaneId::TempPhotoFolder, [this] { focusBox(); }, &box(), box().popupMenu()},
        {PaneId::SortPhotoFolder, [this] { focusTree(); }, &tree(), tree().popupMenu()},
        {PaneId::ListPhotoFolder, [this] { focusList(); }, &list(), list().popupMenu()},
    };
    // Filled only once a command was found enabled, so one that is disabled under the first pane
    // is tried again under the next.
    QSet<QString> windowCommandsDone;
    QSet<QString> everEnabled;
    for (const Focus& focus : focuses) {
        // The main window's menus and tool bar: pane commands go to this pane.
        auto walkWindow = [&](QAction* action, const QString& command) {
            // Commands that a pane receives are run for every focus, since each pane may answer
            // them differently.
            const bool paneCommand = paneReceivers(command) != 0;
            if (!paneCommand && windowCommandsDone.contains(command))
                return;
            // Focus and preparation come before the enabled check because they can decide it: a
            // paste, for example, needs something on the photo clipboard.
            focus.set();
            prepare(command);
            if (!action || !action->isEnabled() || !action->isVisible())
                return;
            everEnabled.insert(command);
            if (!paneCommand)
                windowCommandsDone.insert(command);
            trigger(action, paneName(focus.pane) + QLatin1Char(':') + command, command, focus.set);
        };
        // The action is found by the entry's own name but recorded by the command it runs, so two
        // entries that run the same window-wide command count as one.
        for (const MenuEntry& e : menuEntries())
            if (e.kind == MenuKind::Item)
                walkWindow(window().menuAction(e.command), e.runs());
        // The index links an action to its table row, so both must keep the same order. Items of a
        // button's drop-down menu carry their command as object name.
        for (int b = 0; b < toolButtons().size(); ++b) {
            walkWindow(window().toolButtonAction(b), toolButtons()[b].key);
            if (QMenu* m = window().toolButtonAction(b)->menu())
                for (QAction* item : m->actions())
                    walkWindow(item, item->objectName());
        }
        // The pane's own pop-up menu and tool bar.
        QList<QAction*> own;
        // Descends into submenus and keeps only the entries without one. The cast to void gives
        // both branches of the conditional the same type.
        std::function<void(QMenu*)> collect = [&](QMenu* m) {
            for (QAction* a : m->actions())
                a->menu() ? collect(a->menu()) : void(own << a);
        };
        collect(focus.popup);
        for (QToolBar* bar : focus.paneWidget->findChildren<QToolBar*>())
            own += bar->actions();
        for (QAction* a : own) {
            // The object name is the command, so an action without one cannot be checked.
            if (a->objectName().isEmpty() || a->isSeparator())
                continue;
            focus.set();
            prepare(a->objectName());
            if (!a->isEnabled() || !a->isVisible())
                continue;
            // The " pane:" part keeps these apart from the window's own actions, as in
            // "ListPhotoFolder pane:mnuSortASC".
            trigger(a, paneName(focus.pane) + QStringLiteral(" pane:") + a->objectName(), a->objectName(), focus.set);
        }
    }

    EXPECT_TRUE(silent.isEmpty()) << "enabled and silent: " << silent.join(", ").toStdString();
    // What the shipped program offers with an album open.
    for (const char* c : {
             "TempPhotoFolder:EditPhotoInportFile", "TempPhotoFolder:EditDelete", "TempPhotoFolder:EditPhotoCopy",
             "TempPhotoFolder:EditPhotoExportClipboard", "SortPhotoFolder:EditFolderNew",
             "SortPhotoFolder:EditPhotoInportFile", "ListPhotoFolder:EditPhotoInportFile",
             "ListPhotoFolder:EditDelete", "TempPhotoFolder:FileNew", "TempPhotoFolder:FileOpen",
             "TempPhotoFolder:FileSave", "TempPhotoFolder:FileExportXML", "TempPhotoFolder:SettingGetDate",
             "TempPhotoFolder:SettingGetBoard", "TempPhotoFolder:SettingFont", "TempPhotoFolder:PhotoWindow",
             "TempPhotoFolder:TmpVisible", "ListPhotoFolder pane:EditPhotoInportFile",
             "ListPhotoFolder pane:EditPhotoExportDisk", "ListPhotoFolder pane:EditPhotoExportClipboard",
             "ListPhotoFolder pane:mnuSortASC", "ListPhotoFolder pane:mnuSortDESC",
             "SortPhotoFolder pane:EditFolderOrder", "TempPhotoFolder:FileSaveAs", "TempPhotoFolder:FileBackup",
             "TempPhotoFolder:FilePrintSetting", "TempPhotoFolder:ToolCheck",
             "TempPhotoFolder:FileInportAlbum", "TempPhotoFolder:FileInportXml"})
        EXPECT_TRUE(effective.contains(u8(c))) << c;

    // A command that was never enabled: a feature not built yet. Run by its
    // name it does nothing either.
    QStringList never;
    // Compares the tables with what the window walk found enabled under any of the three panes.
    for (const MenuEntry& e : menuEntries())
        if (e.kind == MenuKind::Item && !everEnabled.contains(e.runs()))
            never << e.runs();
    for (const ToolButtonEntry& b : toolButtons())
        if (!everEnabled.contains(b.key))
            never << b.key;
    // Fixed names, so that the check below cannot pass merely because the list is empty.
    for (const char* c : {"FileSaveTemplate", "EditSort", "EditPhotoJoinPhoto", "JpegXMP_Inport", "ToolMasterEdit"})
        EXPECT_TRUE(never.contains(u8(c))) << c << " is offered though it is not built";
    for (const Focus& focus : focuses) {
        for (const QString& command : never) {
            focus.set();
            const QString before = fingerprint();
            // Goes past the disabled action, whose trigger() would do nothing anyway, and tests
            // the command handling itself.
            window().doCommand(command);
            // Compared inside EXPECT_TRUE so that a failure prints the command's name instead of
            // two long fingerprints.
            EXPECT_TRUE(fingerprint() == before) << command.toStdString() << " did something while disabled";
        }
    }
}

} // namespace
