// The check of the management index data: item definitions, character
// classes and the rules of a rule set.

#include "CheckTestSupport.h"

#include "delivery/CheckContext.h"
#include "delivery/IndexCheck.h"
#include "delivery/WorksExplanation.h"
#include "xml/XmlHelpers.h"

namespace {

using checktest::u8;

// Keeps one album, one set of item definitions and one result list per test. Tests add definitions
// to works, then call check() with index data and rules as XML text and compare the rows it
// returns.
class IndexCheckTest : public checktest::CheckTest {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // the table of prohibited characters.
        CheckTest::SetUp();
        ASSERT_TRUE(characters.LoadProhibitEx(zvtest::installData()));
        // File items are looked up relative to the folder of this path, which is why the
        // definitions test puts 資料/a.pdf beside it.
        album->setAlbumPath(dir.file("album.csa"));
        // This definition is present in each test although most cases lack the item. None of them
        // expects a row for it, so an essential item is reported when it is there with an empty
        // value, not when it is absent.
        zv::IndexItemSetting date;
        date.komoku = u8("工期開始日");
        date.length = 10;
        date.characterClass = u8("半角数字-");
        date.essential = true;
        works.items << date;
        works.caption = u8("工事管理ファイル");
    }

    // Index data from XML text (the children of `Index`), checked with the
    // rules given as the children of an INDEX element; the rows as
    // "item: message" (the message stands in エラー内容).
    QStringList check(const QString& items, const QString& rules, bool replace = false)
    {
        album->indexData() = zv::parseXml(u8("<Index>") + items + u8("</Index>"));
        // The rules are handed over as a node inside this document, so it has to stay alive until
        // run() is done.
        const zv::XmlDocument ruleDoc = zv::parseXml(u8("<INDEX jname=\"工事管理ファイル\">") + rules + u8("</INDEX>"));
        // The list belongs to the fixture and check() is called many times in a test; without
        // clearing, rows of earlier cases would be returned again.
        results.clear();
        zv::CheckContext ctx;
        ctx.album = album.get();
        ctx.results = &results;
        ctx.characters = &characters;
        ctx.autoReplace = replace;
        zv::IndexCheck index(ctx, works);
        index.setRules(ruleDoc.root());
        EXPECT_TRUE(index.run({}));
        QStringList out;
        for (const zv::CheckRow& row : results.rows()) {
            // Holds for each finding of this check: the caption of the works file stands as the
            // target, the column is 4 and the line is empty, since index data has no lines to
            // point to. The item name is found in the FileName column.
            EXPECT_EQ(row[zv::CheckRow::Target], u8("工事管理ファイル"));
            EXPECT_EQ(row[zv::CheckRow::Col], u8("4"));
            EXPECT_TRUE(row[zv::CheckRow::Line].isEmpty());
            out << row[zv::CheckRow::FileName] + u8(": ") + row[zv::CheckRow::Message];
        }
        return out;
    }

    // The value is pasted into the attribute as it is, so it must not contain a quote, an
    // ampersand or a less-than sign.
    static QString item(const QString& name, const QString& value)
    {
        return u8("<Property komoku=\"") + name + u8("\" Value=\"") + value + u8("\"/>");
    }

    zv::ProhibitedCharacters characters;
    zv::WorksExplanation works;
    zv::CheckResultModel results;
};

// Character findings of the definition come before those of the rules and are given once per
// occurrence: 2023/02/28 yields two rows for its two slashes and then one for the date format. A
// real calendar is applied, so 2024-02-29 passes and 2023-02-29 does not, whereas the time rule
// looks at the form alone: 9:05 fails for its missing digit and 25:99 passes.
TEST_F(IndexCheckTest, RulesOfTheRuleSet)
{
    const QString notDefined = u8("要領・基準に定められた入力値が入力されていません。");
    // ListCheck reads its list by Kind: with 0, 1:2 is a range, with 1, a;b lists single values.
    // FixValue splits a/b into two choices but keeps image/jpeg whole. Blanks around a value are
    // ignored where FixLength compares " 0 " with its exception 0 and where KoSyuSai matches " 1 "
    // with its condition.
    const struct {
        // Several cases sit on a limit. Longitude 1535912 is accepted and 1535913 is not; the
        // registration date 2005-10-01 equals the date of the version rule and already requires
        // 6.0. A west value of 99999999 is exempt from the comparison with east, although it is
        // the larger number.
        QString items, rules;
        // The expected rows in order; an empty list means that the value is accepted or, in the
        // last case, that the rule names are passed over without a finding.
        QStringList rows;
    } cases[] = {
        {item(u8("工期開始日"), u8("2024-02-29")), u8("<Date head=\"工期開始日\"/>"), {}},
        {item(u8("工期開始日"), u8("2023-02-29")), u8("<Date head=\"工期開始日\"/>"), {u8("工期開始日: 年月日が正しくありません。")}},
        {item(u8("工期開始日"), u8("2023/02/28")), u8("<Date head=\"工期開始日\"/>"),
         {u8("工期開始日: 半角数字以外の文字 '/'が使用されています"), u8("工期開始日: 半角数字以外の文字 '/'が使用されています"),
          u8("工期開始日: 入力されている日付が'CCYY-MM-DD'形式になっていません")}},
        {item(u8("時刻"), u8("9:05")), u8("<Time head=\"時刻\"/>"), {u8("時刻: 入力されている時刻が'HH:MM'形式になっていません")}},
        {item(u8("時刻"), u8("25:99")), u8("<Time head=\"時刻\"/>"), {}},
        {item(u8("番号"), u8("123")), u8("<FixLength head=\"番号\" length=\"4\" exception=\"0\"/>"),
         {u8("番号: 要領・基準に定められた入力文字数：4 文字で入力されていません。")}},
        {item(u8("番号"), u8(" 0 ")), u8("<FixLength head=\"番号\" length=\"4\" exception=\"0\"/>"), {}},
        {item(u8("数"), u8("1.5")), u8("<Integer head=\"数\"/>"), {u8("数: この項目には整数値を入力してください。")}},
        {item(u8("数"), u8("12")), u8("<ValueRange head=\"数\" Range=\"1;10\"/>"), {u8("数: この項目は「1」～「10」の範囲で入力してください")}},
        {item(u8("区分"), u8("3")), u8("<ListCheck head=\"区分\" Kind=\"0\" ListValue=\"1:2\"/>"),
         {u8("区分: ") + notDefined + u8("「1」～「2」の範囲内の値を入力してください。")}},
        {item(u8("区分"), u8("c")), u8("<ListCheck head=\"区分\" Kind=\"1\" ListValue=\"a;b\"/>"),
         {u8("区分: ") + notDefined + u8("「a」、「b」のいづれかを入力してください。")}},
        {item(u8("形式"), u8("image/png")), u8("<FixValue head=\"形式\" value=\"image/jpeg\"/>"),
         {u8("形式: ") + notDefined + u8("「image/jpeg」を入力してください。")}},
        {item(u8("形式"), u8("c")), u8("<FixValue head=\"形式\" value=\"a/b\"/>"),
         {u8("形式: ") + notDefined + u8("「a」「b」のいづれかを入力してください。")}},
        {item(u8("空"), u8("x")), u8("<BrankValue head=\"空\"/>"), {u8("空: 要領・基準で空欄であることが定められています。空欄にしてください。")}},
        {item(u8("A"), QString()) + item(u8("B"), QString()), u8("<InputCombi head=\"A\" ini1=\"B\" ini2=\"C\"/>"),
         {u8("A: A,B,Cのいずれにもデータが入力されていません")}},
        {u8("<s-category name=\"G\">") + item(u8("種"), u8(" 1 ")) + item(u8("X"), u8("")) + item(u8("Y"), u8("y")) + u8("</s-category>"),
         u8("<KoSyuSai head=\"種\" head1=\"種\" head2=\"X;Y\" condition=\"1;2\"/>"), {u8("種: Xが入力されていません。")}},
        {item(u8("フォルダ"), u8("ORG1")), u8("<FolNameCheck1 head=\"フォルダ\" prefix=\"ORG\"/>"),
         {u8("フォルダ: フォルダ名が命名規則に準拠していません")}},
        {item(u8("フォルダ"), u8("ORG001")), u8("<foldername head=\"フォルダ\" prefix=\"ORG\"/>"), {}},
        {item(u8("台帳"), u8("0")) + u8("<Ledger><Row><x>1</x></Row></Ledger>"),
         u8("<LDRExist head=\"台帳\" Key=\"//Ledger\"/>"), {u8("台帳: 台帳データが入力されています。1を記入してください。")}},
        {item(u8("台帳"), u8("1")), u8("<LDRExist head=\"台帳\" Key=\"//Ledger\"/>"),
         {u8("台帳: 台帳データが入力されていません。0を記入してください。")}},
        {item(u8("元"), u8("a.doc")), u8("<OrigFileType head=\"元\" Value=\"pdf;jpg\"/>"),
         {u8("元: ファイルフォーマットはpdf;jpgのいずれかにして下さい。")}},
        {item(u8("成果"), QString()) + u8("<s-category name=\"成果物\">") + item(u8("有無"), u8("1")) + u8("</s-category>"),
         u8("<EizenSeika head=\"成果\" Target=\"有無\" Taisho=\"成果物\"/>"), {u8("成果: 電子成果物有りの場合、必須項目です")}},
        {item(u8("工期開始日"), u8("2024-04-01")) + item(u8("工期終了日"), u8("2024-03-31")),
         u8("<FI_DateOrder head=\"工期開始日\" head2=\"工期終了日\" Kind=\"1\"/>"),
         {u8("工期開始日: 工期開始日:工期終了日の日付の前後の順番が間違っています")}},
        {item(u8("西"), u8("1394600")) + item(u8("東"), u8("1394500")), u8("<CComparison2 head=\"西\" head1=\"西\" head2=\"東\"/>"),
         {u8("西: 西に東以上の座標値が入力されています")}},
        {item(u8("西"), u8("99999999")) + item(u8("東"), u8("1394500")), u8("<CComparison2 head=\"西\" head1=\"西\" head2=\"東\"/>"), {}},
        {item(u8("経度"), u8("1535913")), u8("<CoLimmit head=\"経度\" System=\"Degree\" Direction=\"WE\" Exception=\"9999999\"/>"),
         {u8("経度: 設定されている座標値が日本の国土を含む境界座標の範囲外になっています。")}},
        {item(u8("経度"), u8("1535912")), u8("<CoLimmit head=\"経度\" System=\"Degree\" Direction=\"WE\"/>"), {}},
        {item(u8("緯度"), u8("20.42055556")), u8("<CoLimmit head=\"緯度\" System=\"decimal\" Direction=\"NS\"/>"), {}},
        {item(u8("版"), u8("5.0")) + item(u8("登録日"), u8("2005-10-01")),
         u8("<CorinsVersion head=\"版\" Value=\"6.0\" Key=\"登録日\" Date=\"2005-10-01\"/>"),
         {u8("版: ") + notDefined + u8("平成17年10月以降は6.0を入力してください。")}},
        // Element names this system does not act on.
        {item(u8("図"), u8("x")), u8("<CADLayer head=\"図\"/><FI_PDF head=\"図\"/>"), {}},
    };
    // The cases share one fixture, and a mismatch prints the rule and the items because the loop
    // gives no other hint which case failed.
    for (const auto& c : cases)
        EXPECT_EQ(check(c.items, c.rules), c.rows) << c.rules.toStdString() << " / " << c.items.toStdString();
}

TEST_F(IndexCheckTest, DefinitionsGiveRequiredLengthClassAndFileFindings)
{
    // Appends to the definitions from SetUp. A length of 0 stands for no length check, as 記号 and
    // the folder items show.
    auto setting = [this](const QString& name, int length, const QString& cls, bool essential = false, bool file = false) {
        zv::IndexItemSetting s;
        s.komoku = name;
        s.length = length;
        s.characterClass = cls;
        s.essential = essential;
        s.isFile = file;
        works.items << s;
    };
    setting(u8("発注年度"), 4, u8("半角数字"), true);
    setting(u8("工事番号"), 8, u8("半角英数字"));
    setting(u8("記号"), 0, u8("半角英数大文字"));
    setting(u8("フォルダ名"), 0, u8("全角文字(フォルダ名・ファイル名に使用できない文字は除く)"));
    setting(u8("フォルダ"), 0, u8("全角文字(フォルダ名に使用できない文字は除く)"));
    setting(u8("等級"), 0, u8("全角文字"), true);
    setting(u8("設計書コード"), 0, u8("半角数字"), true);
    setting(u8("資料"), 0, u8("全角文字"), false, true);
    zvtest::writeFile(dir.file("資料/a.pdf"), "x");
    // Rows follow the order of the items. The number １２３456789 has nine characters against a limit
    // of 8 and also gets one row per full-width digit. Its empty neighbour 発注年度 gets the required
    // row but none for length. 等級 is essential and empty yet yields nothing, and 設計書コード has a
    // message of its own. Of the two folder classes, the one naming files as well refuses a slash,
    // with one row for the whole value. ㈱ is reported twice, as a character and as a missing file.
    const QStringList rows = check(item(u8("発注年度"), QString()) + item(u8("工事番号"), u8("１２３456789"))
                                       + item(u8("記号"), u8("Ab")) + item(u8("フォルダ名"), u8("a/b:c"))
                                       + item(u8("フォルダ"), u8("a/b")) + item(u8("等級"), QString())
                                       + item(u8("設計書コード"), QString()) + item(u8("資料"), u8("資料\\a.pdf"))
                                       + item(u8("資料"), u8("..\\b.pdf")) + item(u8("資料"), u8("㈱")),
                                   QString());
    EXPECT_EQ(rows, QStringList({
                        u8("発注年度: 必須項目です。"),
                        u8("工事番号: 入力データの文字数が規定の文字数8に合っていません"),
                        u8("工事番号: 全角文字 '１'が使用されています"),
                        u8("工事番号: 全角文字 '２'が使用されています"),
                        u8("工事番号: 全角文字 '３'が使用されています"),
                        u8("記号: 英字の小文字 'b'が使用されています"),
                        u8("フォルダ名: この入力欄に次の文字は使えません。\r\\  : / , ; * ? \" < > |"),
                        u8("設計書コード: 必須項目です。設計書コードがない業務は「0」を入力してください。"),
                        u8("資料: [工事管理ファイル] ..\\b.pdf は存在しません。"),
                        u8("資料: 利用禁止文字 '㈱'が使用されています。"),
                        u8("資料: [工事管理ファイル] ㈱ は存在しません。"),
                    }))
        << rows.join(u8("\n")).toStdString();
}

TEST_F(IndexCheckTest, ReplacementRewritesTheStoredValue)
{
    replacements(u8("①;（１）\n"));
    // Has to follow replacements(), since it loads the table that call provides. The item has no
    // definition in works, which shows that prohibited characters are looked for in undefined
    // items too.
    ASSERT_TRUE(zv::strconv::Fn_ReadStrConvData());
    const QStringList rows = check(item(u8("工事名称"), u8("①工区")), QString(), true);
    EXPECT_EQ(rows, QStringList({u8("工事名称: 利用禁止文字 '①'が使用されています。自動的に文字を置換しました。")}));
    // The row tells of the replacement; this shows that the album's index data was changed as
    // well, ① having become （１）.
    EXPECT_EQ(zv::GetChildAttribute(album->indexData().root(), u8("komoku"), u8("Value"), u8("工事名称")), u8("（１）工区"));
}

TEST_F(IndexCheckTest, ACodeListRuleReadsItsListOnceAndAMissingListIsReportedOnce)
{
    checktest::writeCp932(program() + u8("/IniFiles/koshu.ini"), u8("0101,道路土工\n0102,舗装工\n"));
    const QString rule = u8("<TECRIS head=\"工種コード\" File=\"koshu.ini\" Name=\"工種コード表\"/>");
    // The code before the comma is what counts: 0101 is in the list, 0999 is not, and so one row
    // comes back for two items.
    EXPECT_EQ(check(item(u8("工種コード"), u8("0101")) + item(u8("工種コード"), u8("0999")), rule),
              QStringList({u8("工種コード: TECRIS・工種コード表にないデータが入力されています")}));
    const QString missing = u8("<AGRIS head=\"x\" File=\"none.ini\"/>");
    check(item(u8("x"), u8("1")) + item(u8("x"), u8("2")), missing);
    // Two items use the missing list but one message is shown. The count also covers the first
    // check, which therefore must not have shown any.
    EXPECT_EQ(ui.messages().size(), 1);
}

} // namespace
