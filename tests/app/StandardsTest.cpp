/*
 * Checks how the standards get from the installed data to the user: through the start menu's tabs,
 * the command line listing, the display order window, the catalogue selection and the location of
 * a new album. Most tests create the environment and the scripted dialogs, run prepare() and only
 * then open a window, because the windows need the folders and the display list to be set up.
 * Chooser answers in place of the save dialog, and the outcome of a choice is read from the shared
 * zv::appState().
 */
#include "app/AppState.h"
#include "app/DisplayOrder.h"
#include "app/NewAlbumLocation.h"
#include "app/StandardSelection.h"
#include "app/StartMenu.h"
#include "app/StartUp.h"
#include "app/YStatus.h"
#include "platform/ScriptedInteraction.h"
#include "platform/TextCodec.h"

#include "AppTestEnv.h"
#include "InstalledStandards.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace zvtest::standards;

// Replaces the user's display list. A line holds the environment file, 1 for shown or 0 for
// hidden, and the number of the tab, counted from 0.
void writeUserYstatus(const zvtest::AppTestEnv& env, const char* text)
{
    zvtest::writeFile(env.userFile(QStringLiteral("Env/Ystatus.ini")), text);
}

TEST(Standards, StartMenuTabsFollowTheDisplayList)
{
    zvtest::AppTestEnv env;
    zv::ScriptedInteraction ui;
    prepare();
    zv::StartMenu menu;
    menu.open();
    for (int t = 0; t < zv::StartMenu::kTabs; ++t)
        EXPECT_EQ(menu.tab(t), kShippedTabs[t]) << "tab " << t;
    EXPECT_EQ(menu.currentTab(), 0);
    EXPECT_EQ(menu.selectedEntry(0), 0);
    EXPECT_EQ(zv::appState().environmentFileFor(kMaff), QStringLiteral("MAFF_H3103.env"));
    EXPECT_EQ(zv::StartMenu::caption(), QStringLiteral("工事写真管理ソフト Zorvane V18.0.0 メニュー"));

    // A hidden line keeps the standard out of the menu.
    writeUserYstatus(env, "MLIT_R0503.env,0,0\r\nMAFF_H3103.env,1,2\r\nZorvaneI.env,1,9\r\n");
    // Writing the file does not change the list already held in the shared state, so it is read
    // again before the menu is reopened.
    zv::appState().ystatusLines = zv::YStatus::readLines(env.userFile(QStringLiteral("Env/Ystatus.ini")));
    menu.open();
    // The only standard listed for tab 0 is hidden, and the MAFF one was moved to tab 2. Tab
    // number 9 lies beyond the last tab, and its entry lands in tab 4. The menu then starts on tab
    // 2, the first one with an entry.
    EXPECT_TRUE(menu.tab(0).isEmpty());
    EXPECT_EQ(menu.tab(2), QStringList({kMaff}));
    EXPECT_EQ(menu.tab(4), QStringList({kGeneral}));
    EXPECT_EQ(menu.currentTab(), 2);
}

TEST(Standards, CliListsTheShippedStandardsUnderTheirTabs)
{
    const QString cli = QStringLiteral(ZORVANE_CLI_PATH);
    if (!QFileInfo::exists(cli))
        GTEST_SKIP() << "zorvane-cli is not built";
    zvtest::TempDir home;
    QProcess p;
    // The system environment is kept and only some folders are redirected. HOME and the XDG
    // folders point into the temporary folder, so that the run does not depend on the data of
    // whoever starts the test.
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("HOME"), home.path());
    e.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    e.insert(QStringLiteral("XDG_STATE_HOME"), home.path() + QStringLiteral("/state"));
    e.insert(QStringLiteral("ZORVANE_PROGRAM_DIR"), zvtest::installData());
    p.setProcessEnvironment(e);
    p.start(cli, {QStringLiteral("standards")});
    // The result is false after 60 seconds, and also when the program could not be started at all.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // The order must match kShippedTabs read tab by tab, because a single index runs through this
    // list across all tabs. A standard added there needs its file at the same place here.
    const QStringList files = {QStringLiteral("MLIT_R0503.env"), QStringLiteral("MLIT_H2209.env"),
                               QStringLiteral("MLIT_H1801.env"), QStringLiteral("MLIT_H1606.env"),
                               QStringLiteral("MLIT_H1407.env"), QStringLiteral("MAFF_H3103.env"),
                               QStringLiteral("MAFF_H1504.env"), QStringLiteral("NEXCO_H2907.env"),
                               QStringLiteral("JH_H1807.env"), QStringLiteral("WRD_H1212.env"),
                               QStringLiteral("ZorvaneI.env")};
    QString expected;
    int i = 0;
    for (int t = 0; t < zv::StartMenu::kTabs; ++t) {
        // The first expected line is tab 0, kR0503 and MLIT_R0503.env; the empty tab 2 adds no
        // line. The two-string arg() fills %2 and %3 in one pass, so a percent sign in a name
        // would not be taken for a placeholder.
        for (const QString& name : kShippedTabs[t])
            expected += QStringLiteral("%1\t%2\t%3\n").arg(t).arg(name, files.at(i++));
    }
    EXPECT_EQ(out, expected);
}

TEST(Standards, WithoutUserDisplayListOnlyEnvironmentFilesAreOffered)
{
    zvtest::AppTestEnv env;
    // The list file named here does not exist, so the offer has to come from the program's
    // environment files. The installed Ystatus.ini lies in the same Env folder and must not be
    // offered as a standard.
    const QStringList offered = zv::YStatus::offeredEnvironmentFiles(env.home() + QStringLiteral("/none.ini"), env.programDir());
    EXPECT_FALSE(offered.isEmpty());
    EXPECT_FALSE(offered.contains(QStringLiteral("Ystatus.ini"), Qt::CaseInsensitive));
    for (const QString& f : offered)
        EXPECT_TRUE(f.endsWith(QLatin1String(".env"))) << f.toStdString();
}

TEST(Standards, DisplayOrderShowsWhatTheMenuWillOffer)
{
    zvtest::AppTestEnv env;
    zv::ScriptedInteraction ui;
    prepare();
    // The user's list lacks two of the installed environment files.
    writeUserYstatus(env, "MLIT_R0503.env,1,0\r\nmaff_h3103.env,0,1\r\nZorvaneI.env,1,4\r\nGone.env,1,0\r\n");

    zv::DisplayOrder order;
    order.open();
    QStringList files;
    for (const auto& r : order.rows())
        files << r.file + (r.shown ? QStringLiteral("+") : QStringLiteral("-"));
    // The listed files in the user's order, then the other installed ones, shown.
    const QStringList unlisted = {QStringLiteral("JH_H1807.env"),    QStringLiteral("MAFF_H1504.env"),
                                  QStringLiteral("MLIT_H1407.env"),  QStringLiteral("MLIT_H1606.env"),
                                  QStringLiteral("MLIT_H1801.env"),  QStringLiteral("MLIT_H2209.env"),
                                  QStringLiteral("NEXCO_H2907.env"), QStringLiteral("WRD_H1212.env"),
                                  QStringLiteral("Zorvane1.env"),    QStringLiteral("Zorvane2.env")};
    // maff_h3103.env in the user's list matches the installed file regardless of case and is shown
    // with the installed spelling. Gone.env is not installed and gets no row, but its line is kept
    // when the list is written back further down.
    QStringList expectedRows = {QStringLiteral("MLIT_R0503.env+"), QStringLiteral("MAFF_H3103.env-"),
                                QStringLiteral("ZorvaneI.env+")};
    for (const QString& f : unlisted)
        expectedRows << f + QStringLiteral("+");
    EXPECT_EQ(files, expectedRows);
    EXPECT_EQ(order.rows()[0].name, kR0503);

    // Nothing shown: refused, nothing written.
    zv::DisplayOrder none = order;
    for (int i = 0; i < none.rows().size(); ++i)
        none.setShown(i, false);
    EXPECT_FALSE(none.apply());
    EXPECT_EQ(ui.messages().last().title, QStringLiteral("設定確認"));
    EXPECT_EQ(ui.messages().last().text, QStringLiteral("全ての項目を非表示には設定できません"));

    // Shown: the hidden MAFF line and, of the unlisted ones, only H22.
    order.setShown(1, true);
    // Rows 0 to 2 are the files from the user's list; the unlisted ones start at row 3.
    for (int row = 3; row < order.rows().size(); ++row)
        order.setShown(row, order.rows()[row].file == QLatin1String("MLIT_H2209.env"));
    ASSERT_TRUE(order.apply());
    EXPECT_EQ(ui.messages().last().text, QStringLiteral("設定しました"));
    // Listed lines keep their order and their tab, so only the flag of the MAFF line changes, from
    // 0 to 1. Files that had no line are appended, hidden ones too, and all of them get tab 4.
    QByteArray written("MLIT_R0503.env,1,0\r\nMAFF_H3103.env,1,1\r\nZorvaneI.env,1,4\r\nGone.env,1,0\r\n");
    for (const QString& f : unlisted)
        written += (f + (f == QLatin1String("MLIT_H2209.env") ? QStringLiteral(",1,4\r\n") : QStringLiteral(",0,4\r\n")))
                       .toLatin1();
    EXPECT_EQ(zvtest::readFile(env.userFile(QStringLiteral("Env/Ystatus.ini"))), written);

    // The menu now offers what the window showed as shown (Gone.env is reported).
    zv::StartMenu menu;
    menu.open();
    EXPECT_EQ(menu.tab(0), QStringList({kR0503}));
    EXPECT_EQ(menu.tab(1), QStringList({kMaff}));
    // The shipped list has H22 in tab 0. The user's list had no line for it, so it was written
    // with tab 4 and now follows the general album there.
    EXPECT_EQ(menu.tab(4), QStringList({kGeneral, kH2209}));
    EXPECT_TRUE(ui.texts().last().contains(QStringLiteral("Gone.env")));
}

TEST(Standards, CatalogueSelectionChecksTemplateAndEnvironmentBeforeAskingForALocation)
{
    zvtest::AppTestEnv env(true);
    zv::ScriptedInteraction ui;
    prepare();
    zv::StartMenu menu;
    menu.open();

    zv::StandardSelection sel;
    ASSERT_TRUE(sel.load(env.userFile(QStringLiteral("Def/ModeList.xml"))));
    ASSERT_TRUE(sel.open());
    EXPECT_EQ(sel.categories(), kCatalogueCategories);
    EXPECT_EQ(sel.sections(), QStringList({QStringLiteral("国土交通省"), QStringLiteral("農林水産省")}));
    // A size mismatch stops the test here, which keeps the index in the loop below within both
    // lists.
    ASSERT_EQ(sel.standards().size(), kMlitCatalogue.size());
    for (int i = 0; i < kMlitCatalogue.size(); ++i)
        EXPECT_EQ(sel.standards()[i].name, kMlitCatalogue[i]);
    EXPECT_TRUE(sel.canSet());

    // Without its line in ykf_template.ini the standard has no template.
    zvtest::writeFile(env.programFile(QStringLiteral("IniFiles/ykf_template.ini")),
                      zv::cp932::encode(QStringLiteral("PHOTO_MLIT_H2209.xml,") + kH2209 + QStringLiteral("\r\n")).bytes);
    Chooser chooser;
    chooser.path = env.home() + QStringLiteral("/new");
    EXPECT_FALSE(sel.set(chooser));
    // The dialog was not reached: the user is not asked for the name of an album that cannot be
    // created.
    EXPECT_EQ(chooser.calls, 0);
    EXPECT_EQ(ui.messages().last().text, QStringLiteral("選択された要領・基準のテンプレートが登録されていません。"));
    EXPECT_FALSE(sel.choiceMade());

    // The second standard has both: the location is asked, the choice made.
    sel.selectStandard(1);
    ASSERT_TRUE(sel.set(chooser));
    EXPECT_EQ(chooser.calls, 1);
    const zv::AppState& s = zv::appState();
    // The text is the section name, three spaces and the name of the standard.
    EXPECT_EQ(s.standard.sectionText, QStringLiteral("国土交通省   ") + kH2209);
    EXPECT_EQ(s.standard.definitionFile, QStringLiteral("DEF_MLIT_H2209.xml"));
    EXPECT_EQ(s.standard.kind, QStringLiteral("koji"));
    EXPECT_EQ(s.standard.photoFile, QStringLiteral("PHOTO_MLIT_H2209.xml"));
    EXPECT_EQ(s.environmentFile, QStringLiteral("MLIT_H2209.env"));
    // The chosen path /new has no extension and gets ".csa".
    EXPECT_EQ(s.currentAlbumPath, env.home() + QStringLiteral("/new.csa"));
    EXPECT_TRUE(s.labelPrintMenuVisible);
    EXPECT_TRUE(sel.choiceMade());
    sel.close();
    EXPECT_FALSE(sel.choiceMade());

    // A missing environment file is caught the same way.
    QFile::remove(env.programFile(QStringLiteral("Env/MLIT_H2209.env")));
    // The second standard is still selected after close(). Its template line exists, so the check
    // gets as far as the environment file; with the first standard the template message would come
    // instead.
    EXPECT_FALSE(sel.set(chooser));
    EXPECT_EQ(chooser.calls, 1);
    EXPECT_EQ(ui.messages().last().text, QStringLiteral("選択された要領・基準の環境設定ファイルが見つかりません。"));
}

TEST(Standards, StartMenuOkChecksAndTheLocationPrompt)
{
    zvtest::AppTestEnv env;
    zv::ScriptedInteraction ui;
    prepare();
    zv::StartMenu menu;
    menu.open();
    Chooser chooser;

    menu.selectEntry(2, -1); // an empty tab
    EXPECT_FALSE(menu.ok(chooser));
    EXPECT_EQ(ui.messages().last().text, QStringLiteral("適用する要領・基準が選択されていません"));

    // The general album tab: ".csb" is appended, an existing album refused.
    menu.selectEntry(4, 0);
    // The name already ends in the extension, only in capitals. It must be taken as typed, without
    // a second ".csb".
    chooser.path = env.home() + QStringLiteral("/一般.CSB");
    ASSERT_TRUE(menu.ok(chooser));
    EXPECT_TRUE(zv::appState().isGeneralAlbum());
    EXPECT_EQ(zv::appState().currentAlbumPath, chooser.path);
    EXPECT_EQ(zv::NewAlbumLocation::filter(), QStringLiteral("アルバム(csb)|*.csb|"));

    zvtest::writeFile(env.home() + QStringLiteral("/old.csb"), "x");
    // Only old.csb exists, not old. The clash is found only if the extension is added before
    // looking for the file.
    chooser.path = env.home() + QStringLiteral("/old");
    EXPECT_FALSE(menu.ok(chooser));
    EXPECT_EQ(ui.messages().last().title, QStringLiteral("アルバム新規作成エラー"));
    EXPECT_EQ(ui.messages().last().text,
              QStringLiteral("指定されたアルバムは既に作成されています。\r別フォルダを指定するか別のアルバム名を設定してください。"));
    // With a marker the existing album is taken.
    EXPECT_TRUE(zv::NewAlbumLocation::accept(chooser.path, QStringLiteral("TorimaTorima")));
    EXPECT_EQ(zv::appState().currentAlbumPath, env.home() + QStringLiteral("/old.csb"));

    chooser.path.clear(); // cancel
    EXPECT_FALSE(menu.ok(chooser));
}

TEST(Standards, RecentAlbumsInTheMenu)
{
    zvtest::AppTestEnv env;
    zv::ScriptedInteraction ui;
    prepare();
    const QString general = env.home() + QStringLiteral("/g.csb");
    zvtest::writeFile(general, "<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<Album Version=\"2\"/>\r\n");
    const QString first = env.home() + QStringLiteral("/old.csa");
    // This album has no Version attribute, so it stands for a format that is refused when it is
    // selected further down.
    zvtest::writeFile(first, "<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<Album/>\r\n");
    zv::AppState& s = zv::appState();
    s.recentAlbums.setFilePath(env.userFile(QStringLiteral("usedfile.ini")));
    s.recentAlbums.load();
    // Each call puts its path at the head, so the oldest is added first. The menu then shows g.csb
    // at 0, old.csa at 1 and gone.csa at 2, the indexes used below.
    s.recentAlbums.putAtHead(env.home() + QStringLiteral("/gone.csa"));
    s.recentAlbums.putAtHead(first);
    s.recentAlbums.putAtHead(general);

    zv::StartMenu menu;
    menu.open();
    menu.setChoice(zv::StartMenu::Choice::Recent);
    Chooser chooser;
    menu.selectRecent(0);
    ASSERT_TRUE(menu.ok(chooser));
    EXPECT_TRUE(s.isGeneralAlbum());
    EXPECT_EQ(s.startState, zv::StartState::OpenExisting);
    EXPECT_EQ(s.environmentFile, QStringLiteral("Zorvane2.env"));
    EXPECT_EQ(s.albumDisplayName, QStringLiteral("g"));

    menu.selectRecent(1);
    EXPECT_FALSE(menu.ok(chooser));
    EXPECT_EQ(ui.messages().last().text, QStringLiteral("この形式のデータは取り込めません"));
    // The general album flag from the previous choice is cleared even though this album was
    // refused.
    EXPECT_FALSE(s.isGeneralAlbum());

    // The answer has to be queued first, because the question comes up during selectRecent() and
    // not in ok().
    ui.queueAnswer(zv::Answer::Yes);
    menu.selectRecent(2);
    EXPECT_EQ(ui.questions().last().text, QStringLiteral("選択したファイルは現在ありません。履歴から削除しますか？"));
    EXPECT_EQ(menu.recentPaths(), QStringList({general, first}));

    ui.queueAnswer(zv::Answer::Yes);
    EXPECT_TRUE(menu.clearHistory());
    EXPECT_TRUE(menu.recentPaths().isEmpty());
}

} // namespace

namespace {

// The new album's location dialog opens in "savepath" when that folder
// exists, else in the documents folder, else at home (never at the root).
TEST(Standards, NewAlbumLocationOpensWhereTheUserKeepsAlbums)
{
    zvtest::AppTestEnv env;
    zv::ScriptedInteraction ui;
    prepare();
    zv::AppState& s = zv::appState();
    const QString documents = zv::UserSettings::documentsFolder();
    // The stored folder is missing and the documents folder has not been created yet, so home is
    // the only one left.
    s.settings.setValue(zv::UserSettings::SavePath, env.home() + QStringLiteral("/gone"));
    EXPECT_EQ(zv::NewAlbumLocation::initialFolder(), QDir::homePath()) << documents.toStdString();
    // The stored folder is still missing, but the documents folder now exists and comes before
    // home.
    QDir().mkpath(documents);
    EXPECT_EQ(zv::NewAlbumLocation::initialFolder(), documents);
    QDir().mkpath(env.home() + QStringLiteral("/albums"));
    // Both folders exist now, and the stored one takes precedence over documents.
    s.settings.setValue(zv::UserSettings::SavePath, env.home() + QStringLiteral("/albums"));
    EXPECT_EQ(zv::NewAlbumLocation::initialFolder(), env.home() + QStringLiteral("/albums"));
}

} // namespace
