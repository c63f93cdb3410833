// The backup commands of the main window: the generation copy when an album
// is opened, the backup window, save-as and the import of another album,
// with the window built as the program builds it and only the dialogs scripted.

#include "UiTestSupport.h"

#include "app/AppState.h"
#include "app/UserSettings.h"
#include "backup/BackupTexts.h"
#include "backup/Generations.h"
#include "backup/MergeTexts.h"
#include "model/Album.h"
#include "model/AlbumFiles.h"
#include "model/PhotoList.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "support/TestSupport.h"
#include "ui/AlbumUI.h"
#include "ui/BackupCommands.h"
#include "ui/BackupDialog.h"
#include "ui/CsaAlbumSession.h"
#include "ui/DriveFolderChooser.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace zv::ui;

namespace {

// Runs each test against a real AlbumUI whose settings, user data and albums lie under one
// temporary directory. The hooks installed in SetUp read chosenFile and onBackupWindow at the
// moment a dialog is due, so a test can change them at any time before the command that needs
// them.
class BackupWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        zvtest::uiApp();
        // Qt derives its per-user configuration folder from this variable on Linux, so it is
        // pointed into the temporary directory before the settings are loaded further down.
        qputenv("XDG_CONFIG_HOME", dir.file(QStringLiteral("config")).toUtf8());
        zv::paths::setProgramDir(zvtest::installData());
        zv::paths::setUserDataDir(dir.file(QStringLiteral("user")));
        QDir().mkpath(dir.file(QStringLiteral("user")));
        // The application state is shared by the whole process. It is reset first and filled in
        // afterwards, because a reset after the assignments would discard them.
        zv::resetAppState();
        zv::AppState& s = zv::appState();
        s.programDir = zvtest::installData();
        s.userDataDir = dir.file(QStringLiteral("user"));
        s.standard.kind = QStringLiteral("koji");
        s.settings.load();
        window = std::make_unique<AlbumUI>();
        window->setSession(std::make_unique<CsaAlbumSession>());
        AlbumUIHooks hooks;
        // A fixed answer keeps the tests independent of the printers on the machine that runs
        // them.
        hooks.defaultPrinterInstalled = [] { return false; };
        window->setHooks(hooks);
        BackupCommandHooks backupHooks;
        // Records the title of each request in asked and returns whatever chosenFile holds at that
        // moment. An empty chosenFile plays the part of a cancelled dialog.
        backupHooks.openFile = [this](const QString& title, const QString&, const QString&) {
            asked << title;
            return chosenFile;
        };
        backupHooks.chooseSaveAs = [this](const QString&) { return chosenFile; };
        // The call goes through the member instead of a copy of it, so a function assigned after
        // SetUp is the one that runs.
        backupHooks.showBackup = [this](BackupDialog& dialog) { onBackupWindow(dialog); };
        installBackupCommands(*window, backupHooks);
    }

    void TearDown() override
    {
        // The window goes first, while the program and user paths are still set, so that its
        // destruction does not run with empty paths.
        window.reset();
        zv::paths::setProgramDir(QString());
        zv::paths::setUserDataDir(QString());
    }

    // Creates the album and leaves it open in the window. The path is returned even if creation
    // fails, because a fatal assertion cannot be used in a function that returns a value.
    QString newAlbum(const QString& name)
    {
        NewAlbumRequest r;
        r.albumPath = dir.file(name);
        r.templateName = QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版");
        EXPECT_TRUE(window->newAlbum(r));
        return r.albumPath;
    }

    // Declared first and so destroyed last: the directory outlives the window and the scripted
    // dialogs.
    zvtest::TempDir dir;
    zv::ScriptedInteraction ui;
    std::unique_ptr<AlbumUI> window;
    QString chosenFile;
    QStringList asked;
    std::function<void(BackupDialog&)> onBackupWindow = [](BackupDialog&) {};
};

} // namespace

TEST_F(BackupWindows, EveryOpeningKeepsAGenerationUpToTheSetting)
{
    // Stored before the album is made, so the limit of 2 already holds for each opening in the
    // test.
    ASSERT_TRUE(zv::appState().settings.store(zv::UserSettings::BackUp, QStringLiteral("2")));
    const QString path = newAlbum(QStringLiteral("site.csa"));
    const QString generations =
        QDir(zv::albumfiles::filesFolder(path)).filePath(QStringLiteral("BackUp"));
    // Three openings against a limit of 2 make at least one generation too many, so a count of
    // exactly 2 shows that surplus ones are removed.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(window->closeAlbum(true));
        ASSERT_TRUE(window->openAlbum(path)) << ui.texts().join('|').toStdString();
    }
    const QStringList kept = zv::backup::generationsIn(generations);
    EXPECT_EQ(kept.size(), 2);
    for (const QString& g : kept) {
        // A generation is a subfolder of BackUp, and both files must be in each one that was kept,
        // not just in the newest.
        EXPECT_TRUE(QFileInfo::exists(QDir(generations).filePath(g + QStringLiteral("/site.b00"))));
        EXPECT_TRUE(QFileInfo::exists(QDir(generations).filePath(g + QStringLiteral("/site.m00"))));
    }
    EXPECT_FALSE(ui.texts().contains(zv::backuptexts::GenerationFailed));
}

TEST_F(BackupWindows, CommandsAreEnabledWithAnAlbumAndTheBackupWindowWritesABackup)
{
    EXPECT_FALSE(window->isCommandEnabled(QStringLiteral("FileSaveAs")));
    newAlbum(QStringLiteral("site.csa"));
    for (const char* command : {"FileBackup", "FileSaveAs", "FileInportAlbum", "FileInportXml"})
        EXPECT_TRUE(window->isCommandEnabled(QString::fromLatin1(command))) << command;

    const QString target = dir.file(QStringLiteral("backup"));
    QDir().mkpath(target);
    bool shown = false;
    // Runs inside doCommand below, which is why it may capture locals by reference. The shown flag
    // proves that the expectations in here were reached.
    onBackupWindow = [&](BackupDialog& dialog) {
        shown = true;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("アルバム　バックアップ"));
        EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("lblAlbumSize"))->text().startsWith(QStringLiteral("アルバムサイズ：　")));
        // The free space label is read only after this call, since it describes the chosen folder.
        dialog.chooser()->setFolder(target);
        EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("lblFreeSpace"))->text().endsWith(QStringLiteral(" MB")));
        // A split size under 5 is refused.
        dialog.findChild<QRadioButton*>(QStringLiteral("optSize"))->setChecked(true);
        EXPECT_FALSE(dialog.startBackup());
        EXPECT_EQ(ui.lastShown().text, zv::backuptexts::BadSplitSize);
        // The same dialog is used again after the refusal, so a rejected start must leave it ready
        // for another try.
        dialog.findChild<QRadioButton*>(QStringLiteral("optAll"))->setChecked(true);
        EXPECT_TRUE(dialog.startBackup());
    };
    window->doCommand(QStringLiteral("FileBackup"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(ui.lastShown().text, zv::backuptexts::Done);
    EXPECT_TRUE(QFileInfo::exists(QDir(target).filePath(QStringLiteral("site.csa"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(target).filePath(QStringLiteral("site.Files/site.accdb"))));
}

TEST_F(BackupWindows, SaveAsCopiesAndTheAlbumStaysOpen)
{
    const QString path = newAlbum(QStringLiteral("site.csa"));
    // The base name changes from site to 別名, and the files folder and the database inside it must
    // follow: 別名.Files/別名.accdb.
    chosenFile = dir.file(QStringLiteral("copies/別名.csa"));
    window->doCommand(QStringLiteral("FileSaveAs"));
    EXPECT_EQ(ui.lastShown().text, zv::backuptexts::Saved);
    EXPECT_TRUE(QFileInfo::exists(chosenFile));
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("copies/別名.Files/別名.accdb"))));
    ASSERT_TRUE(window->session()->isOpen());
    // Still the original path: later edits go to site.csa and not to the copy.
    EXPECT_EQ(window->session()->albumPath(), path);
}

TEST_F(BackupWindows, ImportingAnotherAlbumRebindsThePanes)
{
    // Another album with a folder, made and closed through the same window.
    const QString other = newAlbum(QStringLiteral("other.csa"));
    zv::Album* album = window->session()->album();
    auto folder = zv::FolderList::newFolder(QStringLiteral("取込先"), zv::folderkeys::TypeUser);
    ASSERT_TRUE(album->FolderList().Copy(&album->FolderList(), folder.get(), zv::folderkeys::TypeUser));
    // The folder has to reach other.csa by the time the album is closed, because the import below
    // is given only that path.
    ASSERT_TRUE(window->closeAlbum(true));

    newAlbum(QStringLiteral("site.csa"));
    // First run with a cancelled dialog: the title is asked for once, and no message has appeared
    // since the test began.
    chosenFile = QString();
    window->doCommand(QStringLiteral("FileInportAlbum"));
    EXPECT_EQ(asked, QStringList{zv::mergetexts::AlbumDialogTitle});
    EXPECT_TRUE(ui.messages().isEmpty()) << "a cancelled dialog shows nothing";

    chosenFile = other;
    window->doCommand(QStringLiteral("FileInportAlbum"));
    EXPECT_EQ(ui.lastShown().title, zv::mergetexts::DoneTitle);
    // The album is fetched from the session again, as the pointer taken above belongs to the album
    // that was closed.
    EXPECT_TRUE(window->session()->album()->FolderList().IsExists(QStringLiteral("取込先")));
}
