/*
 * Checks the stored user settings, the limits of the basic settings window, the readers for
 * branding and Zorvane.ini, and the check of album files. Known values are put into the settings
 * store or a file, the code is run, and the outcome is compared down to the exact message text.
 * The table-driven tests name the current row with SCOPED_TRACE, so a failure shows which input
 * caused it.
 */
#include "app/AlbumFileCheck.h"
#include "app/AppState.h"
#include "app/BasicSettings.h"
#include "app/OemInfo.h"
#include "app/ZorvaneIni.h"
#include "platform/ScriptedInteraction.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"

#include "AppTestEnv.h"

#include <gtest/gtest.h>

namespace {

TEST(Settings, TableReadsStoredValuesAndStoresDefaults)
{
    zvtest::AppTestEnv env;
    // Two values are stored before load() and must come through unchanged. An entry that was not
    // stored gets its default, and the default is found in the store afterwards: 自動ｱｯﾌﾟﾃﾞｰﾄ then
    // reads 1.
    ASSERT_TRUE(zv::SettingsStore::set(QStringLiteral("BackUp"), QStringLiteral("7")));
    ASSERT_TRUE(zv::SettingsStore::set(QStringLiteral("ﾌﾟﾛｸﾞﾗﾑNo"), QStringLiteral("23")));
    zv::UserSettings t;
    ASSERT_TRUE(t.load());
    EXPECT_EQ(t.value(zv::UserSettings::BackUp), QStringLiteral("7"));
    EXPECT_EQ(t.value(zv::UserSettings::FontName), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(zv::SettingsStore::get(QStringLiteral("自動ｱｯﾌﾟﾃﾞｰﾄ")), QStringLiteral("1"));
    EXPECT_EQ(zv::SettingsStore::applicationName(), QStringLiteral("qx18"));
    EXPECT_EQ(zv::UserSettings::readProgramNumber(), 23);
    // Text that is no number gives 0 and does not keep the earlier 23.
    zv::SettingsStore::set(QStringLiteral("ﾌﾟﾛｸﾞﾗﾑNo"), QStringLiteral("x"));
    EXPECT_EQ(zv::UserSettings::readProgramNumber(), 0);
}

TEST(Settings, BasicSettingsClampOnLeavingAndOnSet)
{
    struct Case { const char* typed; const char* stored; const char* message; };
    // The range is 1 to 30 with both ends allowed, so 30 passes silently. "abc" is handled like a
    // number below the minimum and becomes 1. An empty message means that none is expected.
    const Case cases[] = {
        {"45", "30", "最大値30を超えています。自動的に30にします。"},
        {"0", "1", "最小値1を下回っています。自動的に1にします。"},
        {"-3", "1", "最小値1を下回っています。自動的に1にします。"},
        {"abc", "1", "最小値1を下回っています。自動的に1にします。"},
        {"12", "12", ""},
        {"30", "30", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each row gets a new environment, because apply() below stores BackUp and the next row
        // expects to start from 20 again.
        zvtest::AppTestEnv env;
        zv::appState().settings.load();
        zv::BasicSettings w;
        w.open();
        EXPECT_EQ(w.generationsText(), QStringLiteral("20"));
        EXPECT_FALSE(w.tableForm());

        // Leaving the field.
        {
            zv::ScriptedInteraction ui;
            w.setGenerationsText(QString::fromUtf8(c.typed));
            w.leaveGenerations();
            EXPECT_EQ(w.generationsText(), QString::fromUtf8(c.stored));
            if (*c.message) {
                ASSERT_EQ(ui.messages().size(), 1);
                EXPECT_EQ(ui.messages()[0].title, QStringLiteral("確認"));
                EXPECT_EQ(ui.messages()[0].text, QString::fromUtf8(c.message));
            } else {
                EXPECT_TRUE(ui.messages().isEmpty());
            }
        }
        // "設定" straight after typing applies the same bounds.
        {
            zv::ScriptedInteraction ui;
            // The raw text is typed again and the field is not left, so apply() has to apply the
            // limits itself. For 45 the messages are the maximum warning and then 設定しました, and 30
            // is stored.
            w.setGenerationsText(QString::fromUtf8(c.typed));
            w.setTableForm(true);
            ASSERT_TRUE(w.apply());
            QStringList expected;
            if (*c.message)
                expected << QString::fromUtf8(c.message);
            expected << QStringLiteral("設定しました");
            EXPECT_EQ(ui.texts(), expected);
            EXPECT_EQ(zv::SettingsStore::get(QStringLiteral("BackUp")), QString::fromUtf8(c.stored));
            EXPECT_EQ(zv::SettingsStore::get(QStringLiteral("ErrCheck")), QStringLiteral("1"));
        }
        // "閉じる" after a change stores nothing.
        zv::BasicSettings again;
        again.open();
        again.setGenerationsText(QStringLiteral("5"));
        EXPECT_EQ(zv::SettingsStore::get(QStringLiteral("BackUp")), QString::fromUtf8(c.stored));
        // The second window picks up the table form that apply() stored as ErrCheck 1; the first
        // one had opened without it.
        EXPECT_TRUE(again.tableForm());
    }
}

TEST(Settings, BrandingAndZorvaneIni)
{
    zvtest::TempDir dir;
    // The file mixes KEY=value and KEY;value lines and both forms must be read. The last line
    // starts with a semicolon, so it must not replace the title.
    zvtest::writeFile(dir.file("oem.ini"), zv::cp932::encode(QStringLiteral(
        "[OEM]\r\nTITLE=現場写真\r\n[SETTING]\r\nNAME=Genba\r\nREGISTRY=X\r\n"
        "COMPNAME;株式会社テスト\r\nTAG_MAKE;https://make.example\r\n; TITLE;ignored\r\n")).bytes);
    const zv::OemInfo o = zv::OemInfo::read(dir.path());
    EXPECT_EQ(o.title, QStringLiteral("現場写真"));
    // The file gives no separate values for titleMake and compNameMake, so these take over title
    // and compName. It does not work the other way round: tagMake is set, yet tag keeps its
    // default.
    EXPECT_EQ(o.titleMake, QStringLiteral("現場写真"));
    EXPECT_EQ(o.compName, QStringLiteral("株式会社テスト"));
    EXPECT_EQ(o.compNameMake, QStringLiteral("株式会社テスト"));
    EXPECT_EQ(o.tagMake, QStringLiteral("https://make.example"));
    EXPECT_EQ(o.tag, zv::OemInfo::defaults().tag);
    EXPECT_EQ(o.productName(), QStringLiteral("Genba"));
    EXPECT_EQ(o.registry, QStringLiteral("X"));
    // A folder that does not exist gives the default branding, not an empty title.
    EXPECT_EQ(zv::OemInfo::read(dir.file("none")).title, QStringLiteral("工事写真管理ソフト Zorvane"));

    zvtest::writeFile(dir.file("Zorvane.ini"), "[Twain]\r\nDevice=Cam\r\nGetDate=true\r\nGetBoard=True\r\n"
                                               "[Path]\r\nReadPath=/no/such/folder\r\n");
    zv::ZorvaneIni z = zv::ZorvaneIni::read(dir.file("Zorvane.ini"));
    EXPECT_EQ(z.device, QStringLiteral("Cam"));
    EXPECT_FALSE(z.getDate); // only "True" is true
    EXPECT_TRUE(z.getBoard);
    // GetFileCount is not in the file, so this is its default.
    EXPECT_TRUE(z.getFileCount);
    // The stored folder does not exist, so the current folder takes its place.
    EXPECT_EQ(z.readPath, QDir::currentPath());
    z.readPath = dir.path();
    ASSERT_TRUE(z.write(dir.file("Zorvane.ini")));
    const zv::ZorvaneIni back = zv::ZorvaneIni::read(dir.file("Zorvane.ini"));
    // The path comes back in canonical form. The temporary folder may be reached through a
    // symbolic link, so comparing with dir.path() itself could fail.
    EXPECT_EQ(back.readPath, QDir(dir.path()).canonicalPath());
    EXPECT_EQ(back.getDate, false);
}

TEST(Settings, AlbumFileCheckMessages)
{
    zvtest::AppTestEnv env;
    env.useFolders();
    // Accepted data carries Version="2" on the Album element. The old.csa file below has a bare
    // element and must be refused.
    const QByteArray current = "<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<Album Version=\"2\"/>\r\n";
    zvtest::writeFile(env.home() + QStringLiteral("/a.csa"), current);
    zvtest::writeFile(env.home() + QStringLiteral("/b.csb"), current);
    zvtest::writeFile(env.home() + QStringLiteral("/t.cst"), current);
    zvtest::writeFile(env.home() + QStringLiteral("/X.CSA"), current);
    zvtest::writeFile(env.home() + QStringLiteral("/Y.Csb"), current);
    zvtest::writeFile(env.home() + QStringLiteral("/x.txt"), current);
    zvtest::writeFile(env.home() + QStringLiteral("/old.csa"), "<Album/>");

    struct Case { const char* file; bool ok; const char* message; bool general; };
    // The last column is compared only for rows without a message. Upper and mixed case extensions
    // must count the same as lower case ones.
    const Case cases[] = {
        {"", false, "ファイル名を指定してください。", false},
        {"/missing.csa", false, "該当ファイルが存在しません。", false},
        {"/x.txt", false, "指定したファイルは使用できません。", false},
        {"/old.csa", false, "この形式のデータは取り込めません", false},
        {"/a.csa", true, "", false},
        {"/t.cst", true, "", false},
        {"/b.csb", true, "", true},
        {"/X.CSA", true, "", false},
        {"/Y.Csb", true, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        zv::ScriptedInteraction ui;
        // The first row passes an empty path; with the home folder in front it would name a folder
        // instead of testing a missing name.
        const QString path = *c.file ? env.home() + QString::fromUtf8(c.file) : QString();
        EXPECT_EQ(zv::albumcheck::checkAlbumFile(path), c.ok);
        if (*c.message) {
            ASSERT_EQ(ui.messages().size(), 1);
            EXPECT_EQ(ui.messages()[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(ui.messages()[0].icon, zv::MessageIcon::Warning);
        } else {
            EXPECT_TRUE(ui.messages().isEmpty());
            EXPECT_EQ(zv::appState().environmentFile, QStringLiteral("Zorvane2.env"));
            // The rows share one environment, so X.CSA after b.csb also shows that the general
            // album flag is cleared again, not only set.
            EXPECT_EQ(zv::appState().isGeneralAlbum(), c.general);
        }
    }
    EXPECT_EQ(zv::albumcheck::checkAlbumFolder(env.home() + QStringLiteral("/a.csa")), 0);
}

} // namespace
