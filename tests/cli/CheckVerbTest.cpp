// zorvane-cli check and index, and the export with its data check and the
// construction management file, run as the built program.

#include "platform/TextCodec.h"
#include "support/PhotoFixtures.h"
#include "support/TestSupport.h"

#include "CliHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include "support/XmlLint.h"

#include <gtest/gtest.h>

namespace {

// Written with a bracket, u8 is an ordinary function name and not the literal prefix. It turns
// UTF-8 text into a QString.
QString u8(const char* s) { return QString::fromUtf8(s); }

using zvtest::CliRun;

// Complete management index data of the R5 standard's works file, with two
// address groups.
const QStringList kIndexValues = {
    u8("--add-group"), u8("住所情報"), u8("発注年度=2024"), u8("工事番号=R06-0123"), u8("工事名称=道路改良工事"),
    u8("工事実績システムバージョン番号=6.0"), u8("工事実績システム登録番号=1234567890"), u8("工事分野=道路"),
    u8("工事業種=一般土木工事"), u8("工種=道路土工"), u8("工法型式=掘削工"), u8("住所コード=13101"), u8("住所=東京都千代田区"),
    u8("住所コード#2=13102"), u8("住所#2=東京都中央区"), u8("工期開始日=2024-04-01"), u8("工期終了日=2025-03-31"),
    u8("工事内容=道路改良工事一式"), u8("測地系=01"), u8("発注者-大分類=国土交通省"), u8("発注者-中分類=関東地方整備局"),
    u8("発注者コード=12345678"), u8("請負者名=サンプル建設株式会社"), u8("西側境界座標経度=1394500"),
    u8("東側境界座標経度=1394600"), u8("北側境界座標緯度=354100"), u8("南側境界座標緯度=354000")};

// Builds an album that passes the data check unless a test puts something wrong in, so that the
// exact rows and error counts can be compared.
class CheckVerbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env = zvtest::cliHome(dir, {"src"});
        album = dir.file("現場.csa");
    }

    CliRun runCli(const QStringList& args) const { return zvtest::runCli(env, args); }

    // A new R5 album with one photo per title, each with valid items and,
    // unless `withIndex` is false, complete index data. `padding` makes the
    // photo files larger.
    void makeAlbum(const QStringList& titles, bool withIndex = true, int padding = 0)
    {
        ASSERT_EQ(runCli({u8("new"), album, u8("--standard"), u8("国土交通省 デジタル写真管理情報基準 R5年3月版")}).status, 0);
        QStringList files;
        for (int i = 0; i < titles.size(); ++i) {
            files << dir.file(QStringLiteral("src/IMG_%1.JPG").arg(i + 1));
            // The size matters to the pixel test: 160 x 120 is 19,200 pixels.
            ASSERT_TRUE(zvtest::photos::makeJpeg(files.last(), 160, 120, {u8("2023:06:01 10:00:00"), {}}));
            // Zero bytes after the end of the JPEG data make the file bigger without changing the
            // picture.
            if (padding > 0)
                zvtest::writeFile(files.last(), zvtest::readFile(files.last()) + QByteArray(padding, '\0'));
        }
        const CliRun imported = runCli(QStringList{u8("import"), album, u8("--folder"), u8("施工状況")} + files);
        ASSERT_EQ(imported.status, 0) << imported.why();
        for (int i = 0; i < titles.size(); ++i) {
            // The key is the position counted from 1 and filled to seven digits, so the first
            // title goes to P0000001.
            const CliRun set = runCli({u8("set"), album, QStringLiteral("P%1").arg(i + 1, 7, 10, QLatin1Char('0')),
                                       u8("写真タイトル=") + titles.at(i), u8("写真区分=施工状況写真")});
            ASSERT_EQ(set.status, 0) << set.why();
        }
        if (withIndex) {
            // In kIndexValues the second address group is added before the items marked #2, which
            // need that group to exist.
            const CliRun index = runCli(QStringList{u8("index"), album} + kIndexValues);
            ASSERT_EQ(index.status, 0) << index.why();
        }
    }

    zvtest::TempDir dir;
    QProcessEnvironment env;
    QString album;
};

TEST_F(CheckVerbTest, ProhibitedCharacterIsReportedThenReplacedAndStored)
{
    makeAlbum({u8("床掘①")});
    const CliRun first = runCli({u8("check"), album, u8("--csv"), dir.file("結果.csv")});
    EXPECT_EQ(first.status, 1) << first.why();
    // A finding is one line of tab-separated fields, and the number of findings comes last. A
    // single finding is enough for exit status 1.
    EXPECT_EQ(first.out, u8("写真情報\t床掘①\tP0000001.JPG\t写真タイトル\t\t\t利用禁止文字 '①'が使用されています。\n"
                            "エラー件数\t1\n"));
    // The CSV file is written in code page 932, so the expected heading is encoded before the
    // bytes are compared.
    EXPECT_TRUE(zvtest::readFile(dir.file("結果.csv")).startsWith(zv::cp932::encode(u8("データチェック結果\r\n")).bytes));

    // Adds a replacement rule that turns ① into （１）. It is written after the first check, which
    // was meant to report the character and nothing more.
    zvtest::writeFile(dir.file("data/Ostrel/Zorvane/18/IniFiles/SConvert.ini"), zv::cp932::encode(u8("①;（１）\r\n")).bytes);
    const CliRun replaced = runCli({u8("check"), album, u8("--replace")});
    // A replaced character still counts as a finding in this run, so the status stays 1.
    EXPECT_EQ(replaced.status, 1) << replaced.why();
    EXPECT_TRUE(replaced.out.startsWith(u8("写真情報\t床掘①\tP0000001.JPG\t写真タイトル\t\t\t利用禁止文字 '①'が使用されています。自動的に文字を置換しました。\n")))
        << replaced.why();

    const CliRun dump = runCli({u8("dump"), album});
    // The dump runs as a new process, so finding the new title here shows that the replacement was
    // saved in the album and not just reported.
    EXPECT_TRUE(dump.out.contains(u8("写真タイトル=床掘（１）"))) << dump.why();
    const CliRun second = runCli({u8("check"), album});
    EXPECT_EQ(second.status, 0) << second.why();
    EXPECT_EQ(second.out, u8("エラー件数\t0\n"));
}

TEST_F(CheckVerbTest, CharactersOutsideShiftJisAndMissingTablesAndOptions)
{
    // 𠮷 takes two UTF-16 units in a QString, and the message has to show it as one whole
    // character.
    makeAlbum({u8("吉𠮷")}, false);
    const CliRun r = runCli({u8("check"), album});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.contains(u8("写真情報\t吉𠮷\tP0000001.JPG\t写真タイトル\t\t\t利用禁止文字 '𠮷'が使用されています。\n"))) << r.why();
    // Without index data the required index items are rows too.
    EXPECT_TRUE(r.out.contains(u8("工事管理ファイル\t\t発注年度\t1\t4\t\t必須項目です。\n"))) << r.why();

    // The pixel range of the window: 160 x 120 is below 10,000 x 2 pixels.
    const CliRun pixels = runCli({u8("check"), album, u8("--pixels"), u8("2,")});
    // The limit of 2 means 20,000 pixels, and the photo's 19,200 are below it. The message rounds
    // that to about 2万, so both figures look alike.
    EXPECT_TRUE(pixels.out.contains(u8("画素数\t\t\t写真ファイルの画素数が設定画素2万画素以下になっています(約2万画素)"))) << pixels.why();
    // The authenticity checker is not installed: the check does not start.
    const CliRun authenticity = runCli({u8("check"), album, u8("--authenticity")});
    // Status 2 means that no check took place, in contrast to status 1 for a check with findings.
    EXPECT_EQ(authenticity.status, 2);
    EXPECT_TRUE(authenticity.err.contains(u8("信憑性チェック"))) << authenticity.why();
    // The range needs its comma: "2," sets a lower limit alone and is accepted above, while a
    // plain "2" is refused.
    EXPECT_EQ(runCli({u8("check"), album, u8("--pixels"), u8("2")}).status, 2);
    EXPECT_EQ(runCli({u8("check")}).status, 2);

    // Without "xml.cod" the check does not run.
    const QString program = dir.file("program");
    // Copies the installed data without the one file, so the shared original stays complete for
    // other tests.
    QDirIterator it(zvtest::installData(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (QFileInfo(file).fileName() != u8("xml.cod"))
            zvtest::writeFile(program + file.mid(zvtest::installData().size()), zvtest::readFile(file));
    }
    // A copy of the environment, so that the changed program folder applies to this one run.
    QProcessEnvironment without = env;
    without.insert(u8("ZORVANE_PROGRAM_DIR"), program);
    const CliRun missing = zvtest::runCli(without, {u8("check"), album});
    EXPECT_EQ(missing.status, 2) << missing.why();
    EXPECT_TRUE(missing.err.contains(u8("利用禁止文字をチェック中にエラーが発生しました。"))) << missing.why();
    // Not even the count line is printed, so a check that failed to run can't be mistaken for one
    // without errors.
    EXPECT_TRUE(missing.out.isEmpty());
}

TEST_F(CheckVerbTest, ExportStopsAfterFindingsUnlessToldToGoOn)
{
    makeAlbum({u8("床掘①"), u8("床掘②")});
    const QString out = dir.file("納品");
    const CliRun stopped = runCli({u8("export"), album, out});
    EXPECT_EQ(stopped.status, 1);
    EXPECT_TRUE(stopped.out.endsWith(u8("エラー件数\t2\n"))) << stopped.why();
    EXPECT_TRUE(stopped.err.contains(u8("データチェックでエラーが見つかったため"))) << stopped.why();
    // The stop comes before anything is exported: the first disk folder must not exist.
    EXPECT_FALSE(QFileInfo::exists(out + u8("/disk1")));

    const CliRun goOn = runCli({u8("export"), album, out, u8("--continue-on-check-errors")});
    // With the option the same two findings no longer affect the exit status.
    EXPECT_EQ(goOn.status, 0) << goOn.why();
    EXPECT_TRUE(QFileInfo(out + u8("/disk1/PHOTO/PHOTO.XML")).isFile());
}

TEST_F(CheckVerbTest, ManagementFileOnEachOfTwoDisks)
{
    // Four photos with 1,500,000 bytes of padding come to over 6,000,000 bytes, more than one disk
    // holds with --split 5, so the export needs two.
    makeAlbum({u8("床掘"), u8("埋戻"), u8("路盤"), u8("舗装")}, true, 1500000);
    const CliRun index = runCli({u8("index"), album});
    // Without values the verb lists the stored index data. The second code, 13102, shows that the
    // added address group was kept.
    EXPECT_TRUE(index.out.contains(u8("12\t住所情報\t住所コード\t13102\n"))) << index.why();

    const QString out = dir.file("納品");
    const CliRun r = runCli({u8("export"), album, out, u8("--split"), u8("5")});
    ASSERT_EQ(r.status, 0) << r.why();
    // The paths are printed one per line in disk order. This is fatal on failure because the loop
    // below reads both folders.
    ASSERT_EQ(r.out, out + u8("/disk1\n") + out + u8("/disk2\n"));
    for (int disk = 1; disk <= 2; ++disk) {
        const QString folder = out + QStringLiteral("/disk%1").arg(disk);
        EXPECT_TRUE(QFileInfo(folder + u8("/INDE_C04.DTD")).isFile());
        // An empty verdict means that xmllint had no complaint.
        EXPECT_EQ(zvtest::xmllintVerdict(folder + u8("/INDEX_C.XML")), QString()) << disk;
        // Decoded from code page 932 first, since the Japanese tags could not be found in the raw
        // bytes.
        const QString text = zv::cp932::decode(zvtest::readFile(folder + u8("/INDEX_C.XML")));
        // The media number is the one value here that differs between the disks. The total of 2
        // and both address codes have to appear on each.
        EXPECT_TRUE(text.contains(u8("<メディア番号>%1</メディア番号>").arg(disk))) << text.toStdString();
        EXPECT_TRUE(text.contains(u8("<メディア総枚数>2</メディア総枚数>")));
        EXPECT_TRUE(text.contains(u8("<住所コード>13101</住所コード>")));
        EXPECT_TRUE(text.contains(u8("<住所コード>13102</住所コード>")));
        EXPECT_EQ(zvtest::xmllintVerdict(folder + u8("/PHOTO/PHOTO.XML")), QString()) << disk;
    }
}

} // namespace
