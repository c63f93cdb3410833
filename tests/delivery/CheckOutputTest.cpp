// What the check hands out: the result file, the printed sheet, the
// replacement table's file, and the export's question after findings.

#include "CheckTestSupport.h"

#include "delivery/AlbumExportXmlCore.h"
#include "delivery/CheckCsv.h"
#include "delivery/CheckPrint.h"
#include "platform/TextCodec.h"

#include <QGuiApplication>
#include <QPdfWriter>

namespace {

using checktest::u8;

// Builds check results by hand or from a small album and compares what is made of them: CSV bytes,
// printed pages and the export's question; the replacement table is tested as text, in memory and
// as a file. row fills the cells from the left, so an empty entry holds a column's place and a
// short list leaves the rest untouched. Questions are answered from a script, which has to be
// filled before the code that asks them runs.
zv::CheckRow row(std::initializer_list<QString> cells)
{
    zv::CheckRow r;
    int i = 0;
    for (const QString& c : cells)
        r.cells[i++] = c;
    return r;
}

TEST(CheckCsv, MatchesTheFixtureByteForByte)
{
    // The rows carry a character outside cp932, a comma and quotes, a trailing blank and a bare
    // carriage return, each of which needs care in a CSV line.
    zv::CheckResultModel results;
    results.append(row({u8("写真情報"), u8("吉𠮷"), u8("P0000001.JPG"), u8("写真タイトル"), {}, {},
                        u8("利用禁止文字 '𠮷'が使用されています。")}));
    results.append(row({u8("工事管理ファイル"), {}, u8("住所"), u8("11"), u8("4"), {},
                        u8("住所に \"甲,乙\" と入力されています ")}));
    results.append(row({u8("写真情報"), u8("床掘"), u8("P0000002.JPG"), u8("Exifチェック"), {}, {},
                        u8("[写真の撮影日]と、管理項目「撮影年月日」が違います。\r(2023/06/01 10:00:00) (2023/06/01 10:00:11)")}));
    const QByteArray expected = zvtest::readFile(QStringLiteral(ZORVANE_SOURCE_DIR "/tests/delivery/data/check_result.csv"));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(zv::checkCsvBytes(results, u8("現場の写真")), expected);

    zvtest::TempDir dir;
    const QString path = dir.file(u8("結果.csv"));
    ASSERT_TRUE(zv::Spr2CSV(results, u8("現場の写真"), path));
    EXPECT_EQ(zvtest::readFile(path), expected);
    // Not passed to any call: being constructed is enough for it to receive the message of the
    // failed write into a folder that does not exist.
    zv::ScriptedInteraction ui;
    EXPECT_FALSE(zv::Spr2CSV(results, u8("現場の写真"), dir.file(u8("無い/結果.csv"))));
    EXPECT_TRUE(ui.lastShown().text.endsWith(u8(" (Spr2CSV)")));
}

// Fonts and painting need an application object (offscreen).
void guiApp()
{
    // QGuiApplication keeps references to argc and argv for its whole life, so they are static
    // too. An instance that already exists is used as it is, since there may be only one.
    static int argc = 1;
    static char name[] = "test_delivery";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    Q_UNUSED(app);
}

TEST(CheckPrint, RepeatsHeadingsOnEveryPageAndNumbersThePages)
{
    guiApp();
    zv::CheckResultModel results;
    for (int i = 0; i < 120; ++i)
        results.append(row({u8("写真情報"), u8("写真%1").arg(i), u8("P%1.JPG").arg(i, 7, 10, QLatin1Char('0')),
                            u8("写真タイトル"), {}, {}, u8("利用禁止文字 '①'が使用されています。")}));
    zvtest::TempDir dir;
    QPdfWriter pdf(dir.file(u8("sheet.pdf")));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    zv::CheckSheetPrinter sheet(results, {u8("工事写真管理ソフト Zorvane V18.0.0"), u8("R5"), QDate(2024, 4, 1)});
    // Holds the index of the first row of each page, so it starts at 0 and rises strictly when no
    // page is empty. The page size is set before, since it decides how many rows fit.
    const QList<int> pages = sheet.paginate(pdf);
    ASSERT_GT(pages.size(), 1);
    EXPECT_EQ(pages.first(), 0);
    for (int i = 1; i < pages.size(); ++i)
        EXPECT_GT(pages.at(i), pages.at(i - 1));
    EXPECT_EQ(sheet.print(pdf), pages.size());
    EXPECT_GT(QFileInfo(dir.file(u8("sheet.pdf"))).size(), 1000);
}

TEST(StrConv, FileLinesArePairsAndRefusesWhatWouldNotReadBack)
{
    using zv::strconv::Pair;
    // An empty line gives an empty pair, a line without a semicolon an empty second half, and a
    // third field is dropped. The last line end adds no pair.
    EXPECT_EQ(zv::strconv::parse(u8("①;（１）\r\n\r\n㈱\r\nａ;ｂ;ｃ\r\n")),
              QList<Pair>({{u8("①"), u8("（１）")}, {}, {u8("㈱"), QString()}, {u8("ａ"), u8("ｂ")}}));
    EXPECT_EQ(zv::strconv::format({{u8("①"), u8("（１）")}, {}, {u8("②"), u8("（２）")}}),
              u8("①;（１）\r\n;\r\n②;（２）\r\n"));
    EXPECT_TRUE(zv::strconv::parse(QString()).isEmpty());
    // An empty answer means that the text may be stored. A semicolon or a line break would be read
    // back as a new field or line, and 𠮷 has no cp932 form.
    EXPECT_TRUE(zv::strconv::refusalOf(u8("（１）")).isEmpty());
    EXPECT_FALSE(zv::strconv::refusalOf(u8("a;b")).isEmpty());
    EXPECT_FALSE(zv::strconv::refusalOf(u8("a\r\nb")).isEmpty());
    EXPECT_FALSE(zv::strconv::refusalOf(u8("𠮷")).isEmpty());
}

class StrConvFileTest : public checktest::CheckTest {};

TEST_F(StrConvFileTest, TheWrittenTableIsCp932LinesThatReadBackAndARefusedTableLeavesTheFile)
{
    using zv::strconv::Pair;
    const QList<Pair> pairs{{u8("①"), u8("（１）")}, {u8("㈱"), u8("（株）")}, {}};
    ASSERT_TRUE(zv::strconv::Err_Fn_WriteStrConvData(pairs));
    const QString path = dir.file("user/IniFiles/SConvert.ini");
    const QByteArray written = zvtest::readFile(path);
    EXPECT_EQ(written, zv::cp932::encode(u8("①;（１）\r\n㈱;（株）\r\n;\r\n")).bytes);
    // Emptied so that the pairs compared below can only have come from the file.
    zv::strconv::table().clear();
    ASSERT_TRUE(zv::strconv::Fn_ReadStrConvData());
    EXPECT_EQ(zv::strconv::table(), pairs);

    zv::ScriptedInteraction ui;
    // A refusal changes nothing: both the file and the table in memory stay as they were.
    EXPECT_FALSE(zv::strconv::Err_Fn_WriteStrConvData({{u8("𠮷"), u8("吉")}}));
    EXPECT_TRUE(ui.lastShown().text.endsWith(u8(" 5 (Err_Fn_WriteStrConvData)")));
    EXPECT_EQ(zvtest::readFile(path), written);
    EXPECT_EQ(zv::strconv::table(), pairs);
}

TEST(CheckCsv, ACharacterWithoutCp932FormIsWrittenAsItsCodePoint)
{
    zv::CheckResultModel results;
    const QString loneSurrogate(QChar(0xD800));
    results.append(row({u8("写真情報"), u8("café") + loneSurrogate, {}, {}, {}, {}, u8("x")}));
    // é and the lone surrogate each become U+ and four hex digits, while the plain letters stay.
    EXPECT_TRUE(zv::checkCsvBytes(results, u8("現場")).contains("cafU+00E9U+D800,"));
}

class ExportCheckTest : public checktest::CheckTest {
protected:
    // Two photos without a title: two findings.
    void SetUp() override
    {
        CheckTest::SetUp();
        addJpeg(u8("施工状況"), QString());
        addJpeg(u8("施工状況"), QString());
    }

    zv::AlbumExportXmlCore::OkResult exportTo(const QString& name, zv::AlbumExportXmlCore& core)
    {
        core.setAlbum(album.get());
        core.setIsAllAlbum(true);
        core.chosenFolder = out();
        core.createFolder = true;
        core.newFolderName = name;
        core.dataCheck = true;
        return core.ok();
    }
    bool written(const QString& name) const { return QFileInfo(out() + u8("/") + name + u8("/disk1")).exists(); }
};

TEST_F(ExportCheckTest, FindingsAskWhetherToGoOnAndCancelShowsThem)
{
    zv::AlbumExportXmlCore core;
    int shown = 0;
    core.showCheckResults = [&] { ++shown; };
    ui.queueAnswer(zv::Answer::Cancel);
    EXPECT_EQ(exportTo(u8("a"), core), zv::AlbumExportXmlCore::OkResult::Closed);
    ASSERT_EQ(ui.questions().size(), 1);
    EXPECT_EQ(ui.questions().first().title, u8("確認"));
    EXPECT_EQ(ui.questions().first().text, u8("データチェックで2件のエラーを発見しました。\r\nイメージ作成処理を続行しますか？"));
    EXPECT_EQ(ui.questions().first().buttons, zv::Buttons::OkCancel);
    EXPECT_EQ(shown, 1);
    ASSERT_NE(core.lastCheck(), nullptr);
    EXPECT_EQ(core.lastCheck()->rowCount(), 2);
    EXPECT_FALSE(QFileInfo(out() + u8("/a")).exists());

    ui.clear();
    // Ok goes on past the findings; No answers a question that comes later in the export.
    ui.queueAnswers({zv::Answer::Ok, zv::Answer::No});
    zv::AlbumExportXmlCore goOn;
    EXPECT_EQ(exportTo(u8("b"), goOn), zv::AlbumExportXmlCore::OkResult::Succeeded);
    EXPECT_TRUE(written(u8("b")));
}

TEST_F(ExportCheckTest, ACancelledCheckWritesNothing)
{
    // 0 cancels the check before it can finish, so the question about findings is not reached.
    ui.cancelProgressAfter(0);
    zv::AlbumExportXmlCore core;
    EXPECT_EQ(exportTo(u8("c"), core), zv::AlbumExportXmlCore::OkResult::Closed);
    EXPECT_TRUE(ui.questions().isEmpty());
    EXPECT_FALSE(QFileInfo(out() + u8("/c")).exists());
}

} // namespace
