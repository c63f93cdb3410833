// zorvane-cli find, replace, sort, select and auto-entry on albums made with
// the other verbs, each checked after the album is opened again.

#include "model/AlbumFiles.h"
#include "store/AlbumDatabase.h"

#include "CliHome.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace zv;

namespace {

using zvtest::CliRun;

// Drives the photo verbs of the command-line program and checks most effects through a fresh dump,
// so that what was stored counts and not just what a verb reported. SetUp makes an empty album;
// importInto fills folders, photos parses the dump, and value and order pick single items and the
// sequence of a folder out of it. Photo numbers run on across imports, so the order of the
// importInto calls decides which keys a test may name.
QString u8(const char* s) { return QString::fromUtf8(s); }

class PhotoToolVerbs : public testing::Test {
protected:
    void SetUp() override
    {
        env = zvtest::cliHome(dir, {"photos"});
        album = dir.file(u8("現場.csa"));
        CliRun r = run({"new", album, "--standard", u8("国土交通省 デジタル写真管理情報基準 R5年3月版")});
        ASSERT_EQ(r.status, 0) << r.why();
    }

    CliRun run(const QStringList& args) const { return zvtest::runCli(env, args); }
    void ok(const QStringList& args) const
    {
        const CliRun r = run(args);
        ASSERT_EQ(r.status, 0) << args.join(' ').toStdString() << "\n" << r.why();
    }

    // `n` new photos imported into the folder (made when missing).
    void importInto(const QString& folder, int n)
    {
        // Each call gets a source folder of its own, photos/1, photos/2 and so on; with a shared
        // one the second import would take in the first batch again.
        const QString source = dir.file(u8("photos/") + QString::number(++m_batch));
        ok({"make-sample-photos", source, QString::number(n)});
        ok({"import", album, "--folder", folder, source});
    }

    // The dump lines of the photos, keyed by photo key, in album order.
    QList<QPair<QString, QStringList>> photos() const
    {
        QList<QPair<QString, QStringList>> result;
        const CliRun r = run({"dump", album});
        EXPECT_EQ(r.status, 0) << r.why();
        for (const QString& line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // A photo's line holds its key, its folder and then fields such as 撮影箇所=東区1丁目, parted
            // by tabs. Lines that do not start with P are skipped.
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (!fields.first().startsWith(QLatin1Char('P')))
                continue;
            result.append({fields.first(), fields});
        }
        return result;
    }
    // The = in the prefix keeps an item from matching a longer name that starts alike. 撮影箇所 has 4
    // characters, so mid(5) gives 東区1丁目. A missing photo, a missing item and an empty value all
    // give an empty string.
    QString value(const QString& key, const QString& item) const
    {
        for (const auto& [k, fields] : photos())
            if (k == key)
                for (const QString& f : fields)
                    if (f.startsWith(item + QLatin1Char('=')))
                        return f.mid(item.size() + 1);
        return QString();
    }
    QStringList order(const QString& folder) const
    {
        QStringList keys;
        for (const auto& [k, fields] : photos())
            if (fields.value(1) == folder)
                keys << k;
        return keys;
    }

    zvtest::TempDir dir;
    QProcessEnvironment env;
    QString album;

private:
    int m_batch = 0;
};

TEST_F(PhotoToolVerbs, FindAndReplace_FollowTheRulesOfTheSearchWindow)
{
    importInto(u8("舗装工"), 2);        // P1 P2
    importInto(u8("舗装工\\表層"), 2);  // P3 P4
    importInto(u8("舗装工2"), 2);       // P5 P6
    for (int i = 1; i <= 6; ++i)
        ok({"set", album, QStringLiteral("P%1").arg(i, 7, 10, QLatin1Char('0')), u8("撮影箇所=東区1丁目")});
    for (const char* key : {"P0000001", "P0000003", "P0000004", "P0000005"})
        ok({"set", album, key, u8("写真タイトル=東区 表層")});

    // find: And binds first; the hits in the window's order.
    CliRun found = run({"find", album, "--folder", u8("舗装工"), "--item", u8("写真タイトル"), u8("表層"), "--and",
                        u8("東区")});
    ASSERT_EQ(found.status, 0) << found.why();
    // --item limits the first word only: 東区 is looked for in other items too, so 撮影箇所 is listed
    // beside the title. P2 is absent because its title lacks 表層, P5 because 舗装工2 is not below 舗装工.
    // A backslash in a folder path is printed doubled.
    EXPECT_EQ(found.out, u8("P0000001\t舗装工\t写真タイトル\nP0000001\t舗装工\t撮影箇所\n"
                            "P0000003\t舗装工\\\\表層\t写真タイトル\nP0000003\t舗装工\\\\表層\t撮影箇所\n"
                            "P0000004\t舗装工\\\\表層\t写真タイトル\nP0000004\t舗装工\\\\表層\t撮影箇所\n"));

    CliRun replaced = run({"replace", album, "--from", u8("東区"), "--to", u8("西区")});
    ASSERT_EQ(replaced.status, 0) << replaced.why();
    // 6 places, one for each photo, and 4 titles make 10; the count is of changed items, not of
    // photos.
    EXPECT_EQ(replaced.out, u8("10件のデータを置換しました\n"));
    int places = 0, titles = 0;
    for (const auto& [key, fields] : photos()) {
        places += fields.contains(u8("撮影箇所=西区1丁目"));
        titles += fields.contains(u8("写真タイトル=西区 表層"));
        EXPECT_FALSE(fields.join(QString()).contains(u8("東区"))) << key.toStdString();
    }
    EXPECT_EQ(places, 6);
    EXPECT_EQ(titles, 4);

    // Below "舗装工": its photos and those of "舗装工\表層", not "舗装工2".
    replaced = run({"replace", album, "--from", u8("西区"), "--to", u8("北区"), "--folder", u8("舗装工")});
    ASSERT_EQ(replaced.status, 0) << replaced.why();
    // 4 places in P1 to P4 and 3 titles in P1, P3 and P4.
    EXPECT_EQ(replaced.out, u8("7件のデータを置換しました\n"));
    for (const char* key : {"P0000001", "P0000002", "P0000003", "P0000004"})
        EXPECT_EQ(value(u8(key), u8("撮影箇所")), u8("北区1丁目")) << key;
    for (const char* key : {"P0000005", "P0000006"})
        EXPECT_EQ(value(u8(key), u8("撮影箇所")), u8("西区1丁目")) << key;

    // "工期" is not in the list of "写真-大分類": it stays "工事".
    replaced = run({"replace", album, "--from", u8("工事"), "--to", u8("工期"), "--item", u8("写真：大分類")});
    // A value outside an item's list is passed over without an error, so the verb still succeeds
    // with a count of 0.
    ASSERT_EQ(replaced.status, 0) << replaced.why();
    EXPECT_EQ(replaced.out, u8("0件のデータを置換しました\n"));
    EXPECT_EQ(value(u8("P0000001"), u8("写真-大分類")), u8("工事"));

    for (const QStringList& args : {QStringList{"replace", album, "--to", "x"},
                                    QStringList{"replace", album, "--from", "a", "--to", "b", "--item", u8("無い")},
                                    QStringList{"find", album, "a", "b"},
                                    QStringList{"find", album, "--folder", u8("無い"), "a"}})
        EXPECT_NE(run(args).status, 0) << args.join(' ').toStdString();
}

TEST_F(PhotoToolVerbs, Sort_ByUpToThreeItems_StoredAsTheFolderOrder)
{
    importInto(u8("工区"), 5);
    const char* data[][4] = {{"P0000001", "2024/05/02", "B", "2"}, {"P0000002", "2024/05/01", "C", "10"},
                             {"P0000003", "", "A", "9"}, {"P0000004", "2024/05/01", "A", "-5"},
                             {"P0000005", "2024/05/02", "A", "1.5"}};
    for (const auto& d : data)
        ok({"set", album, u8(d[0]), u8("撮影年月日=") + u8(d[1]), u8("写真タイトル=") + u8(d[2]),
            u8("施工管理値=") + u8(d[3])});
    // Checks that the keys printed by the verb are the order found after reopening, then hands
    // back the stored order, so each call below tests both.
    auto sorted = [&](const QStringList& by) {
        const CliRun r = run(QStringList{"sort", album, "--folder", u8("工区")} + by);
        EXPECT_EQ(r.status, 0) << r.why();
        EXPECT_EQ(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), order(u8("工区")));
        return order(u8("工区"));
    };
    auto keys = [](std::initializer_list<int> n) {
        QStringList k;
        for (int i : n)
            k << QStringLiteral("P%1").arg(i, 7, 10, QLatin1Char('0'));
        return k;
    };
    // The empty date comes first; within 05/01 title A (P4) precedes C (P2), within 05/02 A (P5)
    // precedes B (P1).
    EXPECT_EQ(sorted({"--by", u8("撮影年月日"), "--by", u8("写真タイトル")}), keys({3, 4, 2, 5, 1}));
    // :desc turns round only the item it is attached to: dates fall, but titles still rise within
    // a date.
    EXPECT_EQ(sorted({"--by", u8("撮影年月日:desc"), "--by", u8("写真タイトル")}), keys({5, 1, 4, 2, 3}));
    // Compared as numbers: -5, 1.5, 2, 9, 10. As text, 10 would come before 2.
    EXPECT_EQ(sorted({"--by", u8("施工管理値")}), keys({4, 5, 1, 3, 2}));
    EXPECT_EQ(sorted({"--by", u8("施工管理値:desc")}), keys({2, 3, 1, 5, 4}));
    // Back to P1..P5 by title with the photo number second, then only P2-P4.
    ok({"set", album, "P0000001", u8("写真タイトル=1")});
    ok({"set", album, "P0000005", u8("写真タイトル=5")});
    // The titles are now 1, C, A, A, 5 for P1 to P5; P3 and P4 tie and stand in number order.
    EXPECT_EQ(sorted({"--by", u8("写真タイトル")}), keys({1, 5, 3, 4, 2}));
    EXPECT_EQ(sorted({"--by", u8("写真タイトル"), "--photos", "P0000003", "P0000002", "P0000004"}),
              keys({1, 5, 3, 4, 2}));
    // Only the places held by the three photos are refilled, so P1 and P5 keep the front. C comes
    // before A, and the tied P3 and P4 stay in number order even when falling.
    EXPECT_EQ(sorted({"--by", u8("写真タイトル:desc"), "--photos", "P0000003", "P0000004", "P0000002"}),
              keys({1, 5, 2, 3, 4}));

    for (const QStringList& args :
         {QStringList{"sort", album, "--folder", u8("工区")},
          QStringList{"sort", album, "--folder", u8("工区"), "--by", "a", "--by", "b", "--by", "c", "--by", "d"},
          QStringList{"sort", album, "--folder", u8("工区"), "--by", u8("写真ファイル名")},
          QStringList{"sort", album, "--folder", u8("無い"), "--by", u8("写真タイトル")},
          QStringList{"sort", album, "--folder", u8("工区"), "--by", u8("写真タイトル"), "--photos", "P0000099"}})
        EXPECT_NE(run(args).status, 0) << args.join(' ').toStdString();
    EXPECT_EQ(order(u8("工区")), keys({1, 5, 2, 3, 4}));
}

TEST_F(PhotoToolVerbs, Select_SwitchesTheFlagsBelowAFolder)
{
    importInto(u8("舗装工"), 2);
    importInto(u8("舗装工\\表層"), 2);
    importInto(u8("舗装工2"), 2);
    CliRun r = run({"select", album, "--print", "off", "--folder", u8("舗装工"), "--below"});
    ASSERT_EQ(r.status, 0) << r.why();
    // Without --answer the question is still written to the error stream and taken as agreed to.
    EXPECT_TRUE(r.err.contains(u8("以下の条件で写真の選択状態を変更します。よろしいですか？\n\n動作： 印刷をしない\n"
                                  "対象： 「舗装工」フォルダ以下の全写真")))
        << r.why();
    EXPECT_EQ(r.out, u8("4枚の写真を変更しました\n"));
    for (const auto& [key, fields] : photos())
        EXPECT_EQ(value(key, u8("印刷対象")), fields.value(1) == u8("舗装工2") ? u8("する") : u8("しない"))
            << key.toStdString();

    ok({"select", album, "--delivery", "off", "--folder", u8("舗装工"), "--below"});
    // Declined: nothing changes.
    r = run({"--answer", u8("設定変更確認=no"), "select", album, "--delivery", "off"});
    EXPECT_EQ(r.status, 1) << r.why();
    EXPECT_EQ(value(u8("P0000005"), u8("電子納品対象")), u8("する"));
    // The flag column follows the item.
    store::AlbumDatabase db;
    // Reads the database directly because the selection is also kept in a column beside the item.
    // P1 to P4 were switched off above, so the flag is set from number 5 on.
    ASSERT_TRUE(db.open(store::AlbumDatabase::pathInFilesFolder(albumfiles::filesFolder(album), u8("現場"))));
    for (const store::PhotoRow& row : db.photos())
        EXPECT_EQ(row.nohinFlg, row.photoNo >= 5) << row.photoNo;
    // A value the option does not know gives 2, where a declined change gave 1.
    EXPECT_EQ(run({"select", album, "--print", "maybe"}).status, 2);
}

TEST_F(PhotoToolVerbs, AutoEntry_ShowsAndStoresTheSettings_AndAnImportUsesThem)
{
    CliRun r = run({"auto-entry", album});
    ASSERT_EQ(r.status, 0) << r.why();
    // Keeps the items that have a level: a line ending in a tab has none. What remains is what a
    // new album starts with.
    QStringList levels;
    for (const QString& line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.endsWith(QLatin1Char('\t')) && !line.startsWith(u8("写真ファイル移動時")))
            levels << line;
    EXPECT_EQ(levels, QStringList({u8("写真タイトル\t第5階層"), u8("写真区分\t第1階層"), u8("工種\t第2階層"),
                                   u8("種別\t第3階層"), u8("細別\t第4階層")}));

    // 0 clears an item's level, so its line later ends right after the tab.
    r = run({"auto-entry", album, u8("撮影箇所=第3階層"), u8("写真区分=0")});
    ASSERT_EQ(r.status, 0) << r.why();
    EXPECT_TRUE(r.err.contains(u8("設定しました"))) << r.why();
    r = run({"auto-entry", album});
    EXPECT_TRUE(r.out.contains(u8("撮影箇所\t第3階層\n"))) << r.why();
    EXPECT_TRUE(r.out.contains(u8("写真区分\t\n"))) << r.why();

    // C is the third level and goes to 撮影箇所. 写真区分 began with level 1 and would have become A had
    // it not been cleared.
    importInto(u8("A\\B\\C"), 1);
    EXPECT_EQ(value(u8("P0000001"), u8("撮影箇所")), u8("C"));
    EXPECT_EQ(value(u8("P0000001"), u8("写真区分")), QString());

    for (const QStringList& args : {QStringList{"auto-entry", album, u8("無い=1")},
                                    QStringList{"auto-entry", album, u8("撮影箇所=11")},
                                    QStringList{"auto-entry", album, "--overwrite", "maybe"}})
        EXPECT_NE(run(args).status, 0) << args.join(' ').toStdString();
}

} // namespace
