/*
 * Runs the complete start-up through StartUp::run(), with TestHost in place of the desktop, and
 * checks how it comes out: Ended, Stopped or Running. Fields of the host set before run() decide
 * whether the start menu is confirmed, which path the dialog returns, how the album is built and
 * which tree commands succeed. In turn the host records what the start-up asked of it. The tests
 * compare these records with the shared zv::appState(), the files written, the messages and the
 * log. Those that change the program folder pass true to AppTestEnv.
 */
#include "app/AppState.h"
#include "app/Environment.h"
#include "app/NewAlbumLocation.h"
#include "app/StartMenu.h"
#include "app/StartUp.h"
#include "app/StartupLog.h"
#include "model/AlbumTemplate.h"
#include "platform/IniDocument.h"
#include "platform/ScriptedInteraction.h"
#include "platform/TextCodec.h"

#include "AppTestEnv.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

using zv::StartUp;
using zv::StartUpHost;

namespace {

// The desktop side of the start-up, scripted.
class TestHost : public StartUpHost, public zv::AlbumLocationChooser {
public:
    // While this is false the start menu reports that nothing was chosen, and run() returns Ended.
    bool menuTakesFirstStandard = false;
    // Returned for each location dialog; an empty path stands for a cancelled one.
    QString chosenPath;
    AlbumResult result = AlbumResult::Created;

    QStringList dialogTitles;
    QStringList treeCommands;
    QStringList treeCommandsDone; // the commands the tree carries out
    QString templateFolder;
    QString caption;
    bool mainWindowShown = false;
    bool albumClosed = false;

    bool runStartMenu(zv::StartMenu& menu) override
    {
        if (!menuTakesFirstStandard)
            return false;
        // The host is the chooser as well, so ok() comes back to chooseSaveFile() for the path.
        // Nothing is selected here first, so the entry the menu opened with is used, the first one
        // of tab 0.
        return menu.ok(*this);
    }
    zv::AlbumLocationChooser* locationChooser() override { return this; }
    QString chooseSaveFile(const QString& title, const QString&, const QString&) override
    {
        // The title is noted even when the dialog counts as cancelled, so tests can tell how often
        // it was shown.
        dialogTitles << title;
        return chosenPath;
    }
    AlbumResult buildAlbum(const QString& folder) override
    {
        // The folder is expected to end with a slash, because the template's file name is appended
        // to it directly. It is recorded for Opened too, although no template is read then.
        templateFolder = folder;
        // A new album reads its template, as the main window's does.
        if (result == AlbumResult::Created)
            zv::AlbumTemplate().OpenTemplate(
                folder + zv::appState().environment.value(zv::EnvironmentList::defaultTemplateName()));
        return result;
    }
    bool sendTreeCommand(const QString& command) override
    {
        // Noted whether or not it succeeds. With treeCommandsDone left empty, each command reports
        // that it was not carried out.
        treeCommands << command;
        return treeCommandsDone.contains(command);
    }
    void showMainWindow(const QString& c, bool) override
    {
        caption = c;
        mainWindowShown = true;
    }
    void saveAndCloseAlbum() override { albumClosed = true; }
};

TEST(StartUp, FirstStartFillsTheUserDataFolderAndTheEndWritesZorvaneIni)
{
    zvtest::AppTestEnv env;
    zv::ScriptedInteraction ui;
    TestHost host; // the start menu ends the program
    StartUp startUp(host);
    EXPECT_EQ(startUp.run(), StartUp::Outcome::Ended);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(zv::appState().userDataDir, env.userDataDir());
    // A few samples, one of them with a Japanese name in a subfolder, are compared byte for byte
    // with the installed files. The check for empty content prevents two empty reads from passing
    // as equal.
    for (const char* rel : {"OstrelFiles.xml", "Env/Ystatus.ini", "Def/ModeList.xml", "Masters/国土交通省写真区分"}) {
        SCOPED_TRACE(rel);
        const QByteArray installed = zvtest::readFile(env.programFile(QString::fromUtf8(rel)));
        ASSERT_FALSE(installed.isEmpty());
        EXPECT_EQ(zvtest::readFile(env.userFile(QString::fromUtf8(rel))), installed);
    }
    EXPECT_TRUE(QFileInfo::exists(env.userFile(QStringLiteral("Masters/MasterRow.ini"))));

    bool exists = false;
    const zv::IniDocument ini = zv::IniDocument::load(env.userFile(QStringLiteral("Zorvane.ini")), &exists);
    ASSERT_TRUE(exists);
    EXPECT_EQ(ini.keyNames(QStringLiteral("Twain")),
              QStringList({QStringLiteral("Device"), QStringLiteral("GetDate"), QStringLiteral("GetBoard"),
                           QStringLiteral("GetFileCount")}));
    // The capital letter matters: SettingsTest shows that the reader takes "true" as false.
    EXPECT_EQ(ini.value(QStringLiteral("Twain"), QStringLiteral("GetDate")), QStringLiteral("True"));
    EXPECT_EQ(ini.value(QStringLiteral("Twain"), QStringLiteral("GetBoard")), QStringLiteral("False"));
    EXPECT_EQ(ini.value(QStringLiteral("Twain"), QStringLiteral("GetFileCount")), QStringLiteral("True"));
    EXPECT_EQ(ini.value(QStringLiteral("Path"), QStringLiteral("ReadPath")), QDir::current().canonicalPath());
    EXPECT_TRUE(QFileInfo::exists(env.userFile(QStringLiteral("usedData.dat"))));

    // No Test.txt: no log folder.
    EXPECT_FALSE(QFileInfo::exists(env.home() + QStringLiteral("/.local/state/Ostrel")));
}

TEST(StartUp, NewAlbumFromTheStartMenuReachesTheMainWindow)
{
    zvtest::AppTestEnv env;
    zv::ScriptedInteraction ui;
    TestHost host;
    host.menuTakesFirstStandard = true;
    QDir().mkpath(env.home() + QStringLiteral("/albums"));
    host.chosenPath = env.home() + QStringLiteral("/albums/橋梁工事");
    StartUp startUp(host);
    ASSERT_EQ(startUp.run(), StartUp::Outcome::Running) << ui.texts().join(QLatin1Char('|')).toStdString();

    const zv::AppState& s = zv::appState();
    EXPECT_TRUE(host.mainWindowShown);
    EXPECT_EQ(host.caption, QStringLiteral("工事写真管理ソフト Zorvane V18.0.0"));
    EXPECT_EQ(host.dialogTitles, QStringList({QStringLiteral("【新規アルバム作成】アルバム名を入力してください。")}));
    // The chosen path has no extension, so ".csa" is added. The display name below is the same
    // path without folder and extension.
    EXPECT_EQ(s.currentAlbumPath, host.chosenPath + QStringLiteral(".csa"));
    EXPECT_EQ(s.albumDisplayName, QStringLiteral("橋梁工事"));
    EXPECT_EQ(s.environmentFile, QStringLiteral("MLIT_R0503.env"));
    EXPECT_EQ(s.environment.value(QStringLiteral("TemplateFolder")), QStringLiteral("Templates"));
    EXPECT_EQ(host.templateFolder, env.programDir() + QStringLiteral("/Templates/"));
    // Both commands are sent although the host carries out neither, so a failed one stops neither
    // the next command nor the start.
    EXPECT_EQ(host.treeCommands, QStringList({QStringLiteral("StartFolderNew"), QStringLiteral("MasterFolder")}));
    EXPECT_FALSE(s.treeMasterFolderNames.isEmpty());
    EXPECT_EQ(s.recentAlbums.paths().value(0), s.currentAlbumPath);
    // The folder of the new album is stored as the save path, where NewAlbumLocation looks first
    // for the next album.
    EXPECT_EQ(s.settings.value(zv::UserSettings::SavePath), env.home() + QStringLiteral("/albums"));

    // After Running it is up to the caller to end the program. In the first test run() had already
    // written Zorvane.ini itself when it returned Ended.
    StartUp::endProgram(host);
    EXPECT_TRUE(host.albumClosed);
    EXPECT_TRUE(QFileInfo::exists(env.userFile(QStringLiteral("Zorvane.ini"))));
}

TEST(StartUp, BrokenInstallationEndsWithTheInstallCheckMessage)
{
    struct Case {
        const char* name;
        // A plain function pointer: the lambdas below capture nothing and get the folder as their
        // argument.
        void (*spoil)(const QString& programDir);
        // %1 is filled in when the message is compared, since the program folder is known only
        // once the environment of the case exists.
        QString finding; // after the program folder
    };
    const QString tail = QStringLiteral("正常にインストールされていない可能性があります。再インストールして下さい。");
    const Case cases[] = {
        {"missing default file", [](const QString& p) { QFile::remove(p + QStringLiteral("/Def/ModeList.xml")); },
         QStringLiteral("ファイル:%1/Def/ModeList.xmlが")},
        {"missing folder", [](const QString& p) { QDir(p + QStringLiteral("/Masters")).removeRecursively(); },
         QStringLiteral("フォルダ:%1/Mastersが")},
        {"broken manifest", [](const QString& p) { zvtest::writeFile(p + QStringLiteral("/OstrelFiles.xml"), "<OstrelFiles><Folder"); },
         QStringLiteral("ファイル:%1/OstrelFiles.xmlの内容が正しくありません。")},
        {"missing manifest", [](const QString& p) { QFile::remove(p + QStringLiteral("/OstrelFiles.xml")); },
         QStringLiteral("ファイル:%1/OstrelFiles.xmlが")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new environment for each case keeps the damage of one case from showing up in the
        // next.
        zvtest::AppTestEnv env(true);
        c.spoil(env.programDir());
        zv::ScriptedInteraction ui;
        TestHost host;
        StartUp startUp(host);
        EXPECT_EQ(startUp.run(), StartUp::Outcome::Ended);
        EXPECT_FALSE(host.mainWindowShown);
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_EQ(ui.messages()[0].title, QStringLiteral("CheckInstallOstrelFile"));
        EXPECT_EQ(ui.messages()[0].icon, zv::MessageIcon::Error);
        // The message starts with an empty line, followed by the finding and the common ending on
        // lines of their own. Where the finding ends in が, the ending completes the sentence.
        EXPECT_EQ(ui.messages()[0].text,
                  QStringLiteral("\r\n") + c.finding.arg(env.programDir()) + QStringLiteral("\r\n") + tail);
        // The failed check ends the program before Zorvane.ini is written, although the outcome is
        // Ended as in a normal exit from the start menu.
        EXPECT_FALSE(QFileInfo::exists(env.userFile(QStringLiteral("Zorvane.ini"))));
    }
}

TEST(StartUp, TestTxtWritesOneLogPerStart)
{
    zvtest::AppTestEnv env(true);
    // The file is empty: its presence alone turns the log on.
    zvtest::writeFile(env.programFile(QStringLiteral("Test.txt")), "");
    zv::ScriptedInteraction ui;
    TestHost host;
    StartUp startUp(host);
    EXPECT_EQ(startUp.run(), StartUp::Outcome::Ended);

    const QString folder = env.home() + QStringLiteral("/.local/state/Ostrel/Zorvane18/Main");
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("「") + folder + QStringLiteral("」\rフォルダにLOGファイルを作成します。(Main_yymmdd-hhmmss.log)"));
    ASSERT_EQ(ui.questions().size(), 1);
    EXPECT_EQ(ui.questions()[0].title, QStringLiteral("確認"));
    EXPECT_EQ(ui.questions()[0].text, QStringLiteral("フォルダを開きますか？"));

    const QStringList logs = QDir(folder).entryList({QStringLiteral("Main_*.log")}, QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Main_\\d{6}-\\d{6}\\.log$")).match(logs[0]).hasMatch());
    const QByteArray bytes = zvtest::readFile(folder + QLatin1Char('/') + logs[0]);
    QStringList texts;
    const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d"));
    for (const QString& line : zv::cp932::decode(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        EXPECT_TRUE(time.match(line).hasMatch()) << line.toStdString();
        // The time takes the first 8 characters, as in 12:34:56. What follows from the comma on
        // does not depend on the clock and can be compared exactly.
        texts << line.mid(8);
    }
    // This is the whole log in order, so an added, missing or moved line fails the test. No
    // command line was given, so the argument and file name parts are empty.
    EXPECT_EQ(texts, QStringList({
                         QStringLiteral(", ログ記録開始"),
                         QStringLiteral(",[Main]ProNo=0"),
                         QStringLiteral(",[OstrelFolder]") + env.userDataDir(),
                         QStringLiteral(",[1]LoadYStatusIni ") + env.programDir() + QStringLiteral("/Env/Ystatus.ini"),
                         QStringLiteral(",[Main]各フォルダ、ファイルのコピー成功"),
                         QStringLiteral(",[2]引数= )"),
                         QStringLiteral(",[Main]コマンド　RELATION ファイル名="),
                         QStringLiteral(",AlbumUI.Show"),
                         QStringLiteral(",frm_Menu.Show"),
                     }));
}

TEST(StartUp, TorimaStartStopsWithoutItsEnvironmentFile)
{
    zvtest::AppTestEnv env;
    zv::ScriptedInteraction ui;
    TestHost host;
    StartUp startUp(host);
    // The command line has to be set before run(), which acts on it.
    startUp.setCommandLine(zv::CommandLine::parse(QStringLiteral("TORIMAU")));
    EXPECT_EQ(startUp.run(), StartUp::Outcome::Stopped);
    EXPECT_EQ(zv::appState().modeCode, QStringLiteral("12"));
    EXPECT_TRUE(zv::appState().isGeneralAlbum());
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].title, QStringLiteral("Zorvane"));
    EXPECT_EQ(ui.messages()[0].icon, zv::MessageIcon::Error);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("環境設定ファイル ： ZorvaneC.env が見つかりません"));
    // The missing file is noticed before the user is asked for a location.
    EXPECT_TRUE(host.dialogTitles.isEmpty());
}

TEST(StartUp, RelationPathHoldingModeWordsOpensInNormalMode)
{
    zvtest::AppTestEnv env;
    zv::ScriptedInteraction ui;
    // TORIMAU is only a folder name here. Looking for mode words in the whole command line would
    // start a special mode, so the mode must come out as 0.
    const QString plain = env.home() + QStringLiteral("/cases/TORIMAU/c /現場.csa");
    // No standard is chosen in this start, so the definition file expected below can only come
    // from the KENSAMODE attribute.
    zvtest::writeFile(plain, "<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n"
                             "<Album Version=\"2\" KENSAMODE=\"DEF_MLIT_R0503.xml\"/>\r\n");

    TestHost host;
    host.result = StartUpHost::AlbumResult::Opened;
    StartUp startUp(host);
    startUp.setCommandLine(zv::CommandLine::parse(QStringLiteral("RELATION,") + plain));
    ASSERT_EQ(startUp.run(), StartUp::Outcome::Running) << ui.texts().join(QLatin1Char('|')).toStdString();
    const zv::AppState& s = zv::appState();
    EXPECT_EQ(s.modeCode, QStringLiteral("0"));
    EXPECT_EQ(s.startState, zv::StartState::OpenExisting);
    EXPECT_EQ(s.currentAlbumPath, plain);
    EXPECT_EQ(s.environmentFile, QStringLiteral("Zorvane2.env"));
    EXPECT_EQ(s.standard.definitionFile, QStringLiteral("DEF_MLIT_R0503.xml"));
    // Folders are set up for new albums only; an opened one gets no tree commands.
    EXPECT_TRUE(host.treeCommands.isEmpty());
    EXPECT_EQ(s.recentAlbums.paths().value(0), plain);
    // The file from the command line is used up once the album is open.
    EXPECT_TRUE(s.commandLineFile.isEmpty());
}

// The start-up log says a tree command was carried out only when it was:
// the template's tree master names reach the tree, the master folder window
// does not exist yet.
TEST(StartUp, NewAlbumFoldersAreLoggedOnlyWhenMade)
{
    zvtest::AppTestEnv env(true);
    zvtest::writeFile(env.programFile(QStringLiteral("Test.txt")), "");
    zv::ScriptedInteraction ui;
    ui.queueAnswer(zv::Answer::No); // "フォルダを開きますか？"
    TestHost host;
    host.menuTakesFirstStandard = true;
    // Only the first of the two commands succeeds. Both are still sent, but the log may report OK
    // for the first one alone.
    host.treeCommandsDone = {QStringLiteral("StartFolderNew")};
    QDir().mkpath(env.home() + QStringLiteral("/albums"));
    host.chosenPath = env.home() + QStringLiteral("/albums/A");
    StartUp startUp(host);
    ASSERT_EQ(startUp.run(), StartUp::Outcome::Running) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(host.treeCommands, QStringList({QStringLiteral("StartFolderNew"), QStringLiteral("MasterFolder")}));
    EXPECT_EQ(zv::appState().treeMasterFolderNames.value(0), QStringLiteral("着手前及び完成写真"));
    const QString log = zv::StartupLog::path();
    // The path is fetched before the log is closed and the file read afterwards, so that no line
    // is still waiting to be written. The start is still Running here, so the log has not come to
    // an end by itself.
    zv::StartupLog::close();
    const QString text = zv::cp932::decode(zvtest::readFile(log));
    EXPECT_TRUE(text.contains(QStringLiteral(",PhotoFolAutoMake 開始")));
    EXPECT_TRUE(text.contains(QStringLiteral(",[PhotoFolAutoMake]:StartFolderNew=OK")));
    EXPECT_FALSE(text.contains(QStringLiteral("MasterFolder=OK")));
}

// A cancelled location dialog of a Torima start ends the program instead of
// asking again for ever.
TEST(StartUp, TorimaStartEndsWhenTheLocationIsCancelled)
{
    zvtest::AppTestEnv env(true);
    // A small environment file and list are enough to get past the missing file that stops the
    // TORIMAU start above, so that the location dialog is reached.
    zvtest::writeFile(env.programFile(QStringLiteral("Env/ZorvaneC.env")),
                      "<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<ZorvaneEnvironment>"
                      "<ZorvaneEnv Name=\"TemplateFolder\" Value=\"TemplatesI\"/></ZorvaneEnvironment>\r\n");
    zvtest::writeFile(env.programFile(QStringLiteral("torima/torima_cmblist.xml")),
                      "<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<List/>\r\n");
    zv::ScriptedInteraction ui;
    TestHost host; // chosenPath empty: the dialog is cancelled
    StartUp startUp(host);
    startUp.setCommandLine(zv::CommandLine::parse(QStringLiteral("TORIMAH")));
    EXPECT_EQ(startUp.run(), StartUp::Outcome::Ended);
    EXPECT_EQ(host.dialogTitles.size(), 1);
    // The program ends by way of saveAndCloseAlbum() even though no album was chosen, so a host
    // must cope with that call when none is open.
    EXPECT_TRUE(host.albumClosed);
}

} // namespace
