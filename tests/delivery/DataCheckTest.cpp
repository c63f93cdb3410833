// The delivery data check of album and photo items, the template rules, the
// photo file checks and the run itself, on an R5 album made in memory.

#include "CheckTestSupport.h"

#include "delivery/CheckCharacters.h"
#include "delivery/CheckComponents.h"
#include "delivery/DeliveryValidation.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "xml/XmlHelpers.h"

#include <QDateTime>

namespace {

using checktest::rowTexts;
using checktest::u8;
using zv::DataCheck;
using zv::ProhibitedCharacters;

// Takes the tables of the installed data as they are, so a change to that data can fail this test
// without any change to the code. The verdict has three values: punctuation is kept apart from
// prohibited characters because the check reports the two with different messages.
TEST(CheckCharacters, InstalledTablesProhibitMachineDependentCharacters)
{
    ProhibitedCharacters table;
    QString error;
    // Stops the test here when the tables do not load, since the verdicts below would say nothing
    // about them.
    ASSERT_TRUE(table.LoadProhibitEx(zvtest::installData(), &error)) << error.toStdString();
    using V = ProhibitedCharacters::Verdict;
    // The class goes to CodeCheckXML with the character, so a verdict belongs to the pair and not
    // to the character alone. The strings are QString because 𠮷 lies outside the basic plane and
    // needs two QChar.
    const struct {
        QString c;
        char cls;
        V verdict;
    } cases[] = {
        {u8("①"), '3', V::Prohibited},  {u8("㈱"), '3', V::Prohibited},   {u8("Ⅰ"), '3', V::Prohibited},
        {u8("髙"), '3', V::Prohibited},  {QString(QChar(0xE000)), '3', V::Prohibited}, // user-defined area
        {u8("𠮷"), '3', V::Prohibited},  // not in CP932 at all
        {u8("ｱ"), '3', V::Prohibited},   {u8("\t"), '3', V::Prohibited},
        {u8("あ"), '3', V::Allowed},     {u8("漢"), '5', V::Allowed},      {u8("A"), '4', V::Allowed},
        {u8("a"), '1', V::Allowed},      {u8("\r"), '1', V::Allowed},      {u8("\n"), '3', V::Allowed},
        {u8("、"), '3', V::Punctuation}, {u8("％"), '3', V::Punctuation}, {u8("？"), '3', V::Punctuation},
        {u8("～"), '3', V::Allowed},     {u8("〜"), '3', V::Allowed}, // wave dash is written as the full-width tilde
    };
    for (const auto& c : cases)
        EXPECT_EQ(table.CodeCheckXML(c.c, QLatin1Char(c.cls)), c.verdict) << c.c.toStdString();

    // The split keeps together what a reader sees as one character: ｶ with its voicing mark, and
    // the two surrogates of 𠮷. The five UTF-16 units of this text therefore give three entries.
    EXPECT_EQ(zv::checkCharacters(u8("ｶﾞ𠮷a")), QStringList({u8("ｶﾞ"), u8("𠮷"), u8("a")}));
    // A two-byte code is packed with the lead byte high, so 0x87 and 0x40 give 0x8740, while a
    // single-byte character gives its plain byte value.
    EXPECT_EQ(zv::shiftJisCode(u8("①")), 0x8740);
    EXPECT_EQ(zv::shiftJisCode(u8("A")), 0x41);
}

TEST(CheckCharacters, TablesThatDoNotReadAreRefused)
{
    ProhibitedCharacters table;
    QString error;
    // ZZZZ is not a hexadecimal number. The error has to quote the offending entry so that a user
    // can find it in the file.
    EXPECT_FALSE(table.loadTexts(u8("8740,ZZZZ,bad\r\n"), u8("<r/>"), &error));
    EXPECT_TRUE(error.contains(u8("8740,ZZZZ"))) << error.toStdString();
    // The range "30-" has no upper end, and it must make the load fail instead of being skipped.
    // After these refused loads the object still counts as not loaded.
    EXPECT_FALSE(table.loadTexts(u8("# only a comment\r\n"), u8("<r><半角数字>30-</半角数字></r>"), &error));
    EXPECT_FALSE(table.isLoaded());
    EXPECT_FALSE(table.LoadProhibitEx(u8("/nonexistent"), &error));
    // The error names the file that could not be read, here xml.cod, the table that
    // MissingCharacterTablesStopTheCheck removes.
    EXPECT_TRUE(error.contains(u8("xml.cod")));
}

// Adds nothing to CheckTest and only gives the suite its name. The base SetUp clears the shared
// replacement table, so entries loaded by one test do not reach the next.
class DataCheckTest : public checktest::CheckTest {};

// Changes one item of a single photo at a time and compares the full list of rows. The photo must
// give no rows with its starting values, or the expected list of each case would be wrong.
TEST_F(DataCheckTest, ItemRulesGiveOneRowPerFinding)
{
    zv::Photo* photo = addJpeg(u8("施工状況"), u8("x"));
    zv::PropertyList& items = photo->propertyList();
    // addJpeg stores the date with hyphens, which takes ten characters. The item is cut to length
    // 8 and given eight digits, so the date cases below test the calendar: 20230230 is refused
    // because February 2023 has 28 days, while 20240229 passes as a leap day.
    items.Item(u8("撮影年月日"))->setLength(8);
    items.setValue(u8("撮影年月日"), u8("20240229"));
    // An empty list of rows means that the value must pass. 設計値、実測値 is such a case: it holds a
    // punctuation mark, which gives no row here, unlike the prohibited ① in the title.
    const struct {
        QString key, value;
        QStringList rows;
    } cases[] = {
        {u8("写真タイトル"), u8("   "), {u8("写真タイトル: 必須項目です")}},
        {u8("メディア番号"), u8("12a"), {u8("メディア番号: 半角数字以外の文字 'a'が使用されています")}},
        {u8("撮影年月日"), u8("20230230"),
         {u8("撮影年月日: 20230230 <- 入力されている日付が'CCYY-MM-DD'形式になっていません")}},
        {u8("撮影年月日"), u8("20240229"), {}},
        {u8("写真タイトル"), QString(128, QChar(0x3042)), {u8("写真タイトル: 最大長を超えています")}},
        {u8("写真タイトル"), u8("床掘①"), {u8("写真タイトル: 利用禁止文字 '①'が使用されています。")}},
        {u8("写真タイトル"), u8("吉𠮷"), {u8("写真タイトル: 利用禁止文字 '𠮷'が使用されています。")}},
        {u8("施工管理値"), u8("設計値、実測値"), {}},
        {u8("写真-大分類"), u8("工事"), {}},
    };
    for (const auto& c : cases) {
        // The cases share one photo, so the old value is put back at the end of each pass.
        // Otherwise a bad title from one case would add its row to those that follow.
        const QString before = items.value(c.key);
        items.setValue(c.key, c.value);
        const auto check = runCheck();
        EXPECT_EQ(rowTexts(check->results()), c.rows)
            << c.key.toStdString() << "=" << c.value.toStdString() << "\n" << rowTexts(check->results()).join(u8("\n")).toStdString();
        items.setValue(c.key, before);
    }
}

TEST_F(DataCheckTest, PhotoRowsNameThePhotoAndKeepTheItemKey)
{
    zv::Photo* photo = addJpeg(u8("施工状況"), u8("床掘①"));
    const auto check = runCheck();
    // Row 0 is read next, so a wrong count has to end the test before that access.
    ASSERT_EQ(check->rowCount(), 1);
    const zv::CheckRow& row = check->results().row(0);
    EXPECT_EQ(row[zv::CheckRow::Target], u8("写真情報"));
    EXPECT_EQ(row[zv::CheckRow::Title], u8("床掘①"));
    EXPECT_EQ(row[zv::CheckRow::FileName], photo->PhotoFileName());
    EXPECT_EQ(row[zv::CheckRow::Item], u8("写真タイトル"));
    // The row carries keys beside the texts it shows, because those texts need not identify
    // anything. In the template test the item 工種区分予備001 appears only as 工種区分予備.
    EXPECT_EQ(row.photoKey, photo->key());
    EXPECT_EQ(row.itemKey, u8("写真タイトル"));
    EXPECT_TRUE(check->checkDone());
}

TEST_F(DataCheckTest, AutomaticReplacementRewritesAndChecksTheNewValue)
{
    // Each line is "from;to". The file has to exist before runCheck, because the table is loaded
    // in setAlbum.
    replacements(u8("①;（１）\n、;，\n②;㈱\n"));
    // Traced through the table, ① becomes （１）, 、 becomes ， and ② becomes ㈱, while ③ has no entry
    // and stays. The result is 床掘（１），㈱③.
    zv::Photo* photo = addJpeg(u8("施工状況"), u8("床掘①、②③"));
    const auto check = runCheck([](DataCheck& c) { c.autoReplace = true; });
    // The first four rows follow the order of the characters in the old title. The fifth comes
    // from checking the new text: ㈱ was put in by the table but is prohibited itself. ③ is still
    // in the new text, yet it is reported once only.
    EXPECT_EQ(rowTexts(check->results()),
              QStringList({u8("写真タイトル: 利用禁止文字 '①'が使用されています。自動的に文字を置換しました。"),
                           u8("写真タイトル: 文字 '、'が使用されています。自動的に文字を置換しました。"),
                           u8("写真タイトル: 利用禁止文字 '②'が使用されています。自動的に文字を置換しました。"),
                           u8("写真タイトル: 利用禁止文字 '③'が使用されています。"),
                           // the replacement text is held to the same rules
                           u8("写真タイトル: 利用禁止文字 '㈱'が使用されています。")}));
    EXPECT_EQ(photo->propertyList().value(u8("写真タイトル")), u8("床掘（１），㈱③"));

    // Without automatic replacement nothing changes.
    photo->propertyList().setValue(u8("写真タイトル"), u8("床掘①"));
    const auto plain = runCheck();
    EXPECT_EQ(photo->propertyList().value(u8("写真タイトル")), u8("床掘①"));
}

TEST_F(DataCheckTest, AReplacedAlbumItemThatCannotBeStoredIsUndone)
{
    replacements(u8("①;（１）\n"));
    // A photo without findings, so the rows compared below come from the album item alone.
    addJpeg(u8("施工状況"), u8("x"));
    zv::Property* name = album->PropertyList().Item(u8("工事名称"));
    name->setExportXML(true);
    name->setValue(u8("①工区"));
    // No saveAlbumDocument is set in this run, so the replaced album value cannot be stored. The
    // check then restores the old text and reports the plain finding, without the words that claim
    // a replacement.
    const auto undone = runCheck([](DataCheck& c) { c.autoReplace = true; });
    EXPECT_EQ(name->Value(), u8("①工区"));
    EXPECT_EQ(rowTexts(undone->results()), QStringList({u8("工事名称: 利用禁止文字 '①'が使用されています。")}));
    EXPECT_EQ(undone->results().row(0)[zv::CheckRow::Target], u8("アルバム情報"));
    EXPECT_TRUE(ui.texts().join(u8("|")).contains(u8("保存できませんでした")));

    int saves = 0;
    const auto stored = runCheck([&](DataCheck& c) {
        c.autoReplace = true;
        // Counts the call and reports success in one expression: the incremented counter is at
        // least 1, so the result is true.
        c.saveAlbumDocument = [&](zv::Album&) { return ++saves > 0; };
    });
    // One replaced item leads to one save, and with the save accepted the new value stays.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(name->Value(), u8("（１）工区"));
}

TEST_F(DataCheckTest, MissingReplacementTableOnlyLeavesReplacementOff)
{
    // The call to program() makes the private copy and points the program folder at it, so the
    // file is removed from the copy and not from the installed data. The user folder has no
    // SConvert.ini either, so no table is found.
    QFile::remove(program() + u8("/IniFiles/SConvert.ini"));
    addJpeg(u8("施工状況"), u8("床掘①"));
    // Built by hand because runCheck does not pass on the result of setAlbum, which is what this
    // test needs to see.
    DataCheck check;
    EXPECT_TRUE(check.setAlbum(album.get()));
    EXPECT_FALSE(check.replacementLoaded());
    EXPECT_TRUE(ui.texts().contains(u8("環境設定ﾌｧｲﾙ(SConvert.ini)がありません")));
    EXPECT_EQ(check.pixelDefault(), u8("100")); // the template's rules still load
    check.reportEnd = false;
    check.validateFiles = false;
    // Switched on although no table was loaded: the finding must come out with its plain message
    // and the run must still finish.
    check.autoReplace = true;
    check.run();
    EXPECT_EQ(rowTexts(check.results()), QStringList({u8("写真タイトル: 利用禁止文字 '①'が使用されています。")}));
}

TEST_F(DataCheckTest, MissingCharacterTablesStopTheCheck)
{
    QFile::remove(program() + u8("/xml.cod"));
    addJpeg(u8("施工状況"), u8("床掘①"));
    DataCheck check;
    EXPECT_FALSE(check.setAlbum(album.get()));
    // run() after a failed setAlbum must refuse to start. The title holds ①, so a run without the
    // tables that found nothing would look like a passed check; the outcome tells the two apart.
    EXPECT_EQ(check.run(), DataCheck::Outcome::CouldNotStart);
    EXPECT_EQ(check.rowCount(), 0);
    EXPECT_EQ(ui.messages().first().title, u8("LoadProhibitEx"));
    EXPECT_TRUE(ui.messages().first().text.startsWith(u8("利用禁止文字をチェック中にエラーが発生しました。")));
}

TEST_F(DataCheckTest, TemplateRulesOfTheCheckElement)
{
    // A template of the test's own, with rules of every kind.
    const QString folder = dir.file("templates/");
    QString text = zv::cp932::decode(zvtest::readFile(zvtest::installData() + u8("/Templates/") + templateName()));
    // The new text begins with its own <Check> tag and stops before the closing one. So the
    // replaced range runs from the opening tag up to, but not including, </Check>.
    const int from = int(text.indexOf(u8("<Check>"))), to = int(text.indexOf(u8("</Check>")));
    text.replace(from, to - from, u8(R"(<Check>
		<Pixel Value="100"/>
		<ListCheck head="代表写真" Kind="1" ListValue="0;1"/>
		<ListCheck head="写真区分" Kind="2" ListValue="施工状況写真;品質管理写真"/>
		<InputCombi head="施工管理値" head1="写真区分" condition="品質管理写真;出来形管理写真"/>
		<InputCombiList head="細別" head1="種別" condition="掘削工" ListValue="土砂掘削;軟岩掘削"/>
		<InputCombiList2 head="工種区分予備001" head1="工種" head2="写真区分" condition="施工状況写真" ListValue="道路土工"/>
		<MasterCheck head="種別" head1="工種;種別;細別" file="master.xml"/>
		<MasterCheck head="撮影箇所" head1="工種;種別;細別" file="master.xml"/>
		<MasterCheck head="請負者説明文" head1="工種;種別;細別" file="none.xml"/>
		<PixelEx head="写真ファイル名" Value="100;2000;100;2000"/>
		<PixelSize head="写真ファイル名" Value="20"/>
		<ExifVer head="写真ファイル名" Value="0230"/>
	)"));
    // The changed template keeps its file name and only the folder differs. It is written as CP932
    // again, the encoding it was decoded from.
    zvtest::writeFile(folder + templateName(), zv::cp932::encode(text).bytes);
    // The nesting of the items matches the order in head1: 工種 at the top, then 種別, then 細別. Here
    // 道路土工 holds 掘削工, which holds 土砂掘削.
    checktest::writeCp932(program() + u8("/IniFiles/master.xml"), u8(R"(<?xml version="1.0" encoding="shift_jis" ?>
<Master><Group><Item Name="道路土工"><Item Name="掘削工"><Item Name="土砂掘削"/></Item></Item></Group></Master>
)"));
    // The album already exists, so this only changes where setAlbum looks for the rules in the
    // runs below.
    album->setTemplateFolder(folder);

    // The Exif version is given as byte values: 48 50 50 48 are the ASCII codes of "0220", which
    // is lower than the required 0230. The 64 x 48 picture also lies below the 100 pixel minimum
    // in both directions.
    zv::Photo* p = addJpeg(u8("施工状況"), u8("掘削"), 64, 48, {{u8("Exif.Photo.ExifVersion"), u8("48 50 50 48")}});
    zv::PropertyList& items = p->propertyList();
    // The value 2 is not in the list "0;1". The next lines break further rules: 品質管理写真 makes the
    // empty 施工管理値 mandatory, and 岩盤掘削 is neither in the list for 掘削工 nor in the master file. 種別
    // itself passes, since 掘削工 stands below 道路土工.
    items.setValue(u8("代表写真"), u8("2"));
    items.setValue(u8("写真区分"), u8("品質管理写真"));
    items.setValue(u8("工種"), u8("道路土工"));
    items.setValue(u8("種別"), u8("掘削工"));
    items.setValue(u8("細別"), u8("岩盤掘削"));
    items.setValue(u8("請負者説明文"), u8("x"));
    items.setValue(u8("撮影箇所"), u8("x"));
    const QString pixels = u8("画素数: 画素数が、横：100～2000pixel 縦：100～2000pixelの範囲外になっています");
    const auto first = runCheck();
    // The order is part of the expectation: findings about the photo file come before those about
    // its items, and the item rows do not follow the order of the rules in the template.
    EXPECT_EQ(rowTexts(first->results()),
              QStringList({
                  pixels,
                  u8("写真ファイル名: Exifバージョンが「0230」より低い写真ファイルです。(0220)"),
                  u8("細別: 要領・基準に定められた値が入力されていません。「土砂掘削」「軟岩掘削」のいづれかを入力してください。"),
                  u8("撮影箇所: 細別は施工状況写真撮影箇所一覧表にありません"),
                  u8("代表写真: 要領・基準に定められた値が入力されていません。「0」,「1」のいづれかを入力してください。"),
                  u8("施工管理値: 写真区分に品質管理写真;出来形管理写真を設定した場合は必須入力です。"),
              }))
        << rowTexts(first->results()).join(u8("\n")).toStdString();
    // A missing master file is reported once per run, and the rule passes.
    EXPECT_EQ(ui.texts().count(u8("工種、種別、細別チェック用ファイル") + program() + u8("/IniFiles/none.xml") + u8("がありません")), 1);

    // Reverses the conditions. 施工管理値 is no longer required, while 施工状況写真 together with 道路土工 now
    // makes 工種区分予備001 mandatory. The emptied 細別 gives the "required" message instead of the one
    // that lists the permitted values, and the master check of 撮影箇所 adds no row for it.
    items.setValue(u8("写真区分"), u8("施工状況写真"));
    items.setValue(u8("細別"), QString());
    items.setValue(u8("代表写真"), u8("0"));
    // Adds 25,000 bytes after the end of the JPEG data, which takes the file over 20KB while its
    // pixel size and Exif version stay readable, as the rows below show.
    zvtest::writeFile(p->PhotoFullPath(), zvtest::readFile(p->PhotoFullPath()) + QByteArray(25000, '\0'));
    const auto second = runCheck();
    EXPECT_EQ(rowTexts(second->results()),
              QStringList({
                  pixels,
                  u8("写真サイズ: ファイルの容量が20KBを超えています"),
                  u8("写真ファイル名: Exifバージョンが「0230」より低い写真ファイルです。(0220)"),
                  u8("細別: 種別に掘削工を設定した場合は必須入力です。"),
                  u8("工種区分予備: 工種に「道路土工」を設定した場合は必須入力です。"),
              }))
        << rowTexts(second->results()).join(u8("\n")).toStdString();

    // 盛土工 is not below 道路土工 in the master file, so the search now fails one level higher. The
    // message for 撮影箇所 accordingly names 種別 where the first run named 細別.
    items.setValue(u8("種別"), u8("盛土工"));
    const QStringList third = rowTexts(runCheck()->results());
    EXPECT_TRUE(third.contains(u8("種別: 施工状況写真撮影箇所一覧表内の[工種]道路土工 内に、[種別]盛土工 はありません。")))
        << third.join(u8("\n")).toStdString();
    EXPECT_TRUE(third.contains(u8("撮影箇所: 種別は施工状況写真撮影箇所一覧表にありません")));
}

TEST_F(DataCheckTest, PixelRangeOfTheWindowCountsItsBoundsAsInside)
{
    // The limits are in units of 10,000 pixels: 1000 x 1000 / 10,000 = 100 and 500 x 400 / 10,000
    // = 20. The two photos therefore sit exactly on the bounds of the "20" to "100" case.
    addJpeg(u8("施工状況"), u8("大"), 1000, 1000); // exactly 100 x 10,000 pixels
    addJpeg(u8("施工状況"), u8("小"), 500, 400);    // exactly 20 x 10,000 pixels
    const QString head = u8("画素数: 写真ファイルの画素数が設定画素");
    const QString notSet = u8("画素数: 画素数チェックの範囲が正しく設定できていません。[チェック機能設定画面] を開いて設定を見直して再度チェックをしてください。");
    // An empty string leaves that side open. A minimum of "0" with no maximum counts as not set
    // and gives one row per photo, while "-1" with "50" gives no rows, even for the photo of 100
    // units.
    const struct {
        QString min, max;
        QStringList rows;
    } cases[] = {
        {u8("100"), QString(), {head + u8("100万画素以下になっています(約20万画素)")}},
        {QString(), u8("50"), {head + u8("50万画素以上になっています(約100万画素)")}},
        {u8("20"), u8("100"), {}}, // both bounds count as inside
        {u8("21"), u8("99"),
         {head + u8("21～99万画素の範囲外です。(約100万画素)"), head + u8("21～99万画素の範囲外です。(約20万画素)")}},
        {u8("-1"), u8("50"), {}},
        {u8("0"), QString(), {notSet, notSet}},
    };
    for (const auto& c : cases) {
        const auto check = runCheck([&](DataCheck& d) {
            d.pixelCheck = true;
            d.pixelMin = c.min;
            d.pixelMax = c.max;
        });
        EXPECT_EQ(rowTexts(check->results()), c.rows) << c.min.toStdString() << "," << c.max.toStdString();
    }
    // Text that is not a number ends the run as Interrupted and shows a message, whereas the unset
    // range above lets the run finish and reports through rows.
    const auto bad = runCheck([](DataCheck& d) {
        d.pixelCheck = true;
        d.pixelMin = u8("abc");
    });
    EXPECT_EQ(bad->lastOutcome(), DataCheck::Outcome::Interrupted);
    EXPECT_EQ(ui.lastShown().text, u8("画素数チェックの範囲が正しく設定できていません。設定を見直して再度チェックをしてください。"));
    EXPECT_EQ(ui.lastShown().title, u8("確認"));
}

// A difference of 10 seconds between the Exif time and the modification time of the file is
// accepted and 11 seconds is not. A photo without an Exif date gets a row of its own.
TEST_F(DataCheckTest, ExifDateIsComparedWithTheFileTime)
{
    zv::Photo* agrees = addJpeg(u8("施工状況"), u8("一致"), 64, 48, {{u8("Exif.Photo.DateTimeOriginal"), u8("2023:06:01 10:00:00")}});
    zv::Photo* differs = addJpeg(u8("施工状況"), u8("相違"), 64, 48, {{u8("Exif.Photo.DateTimeOriginal"), u8("2023:06:01 10:00:00")}});
    addJpeg(u8("施工状況"), u8("なし"));
    // Carries no time zone, so it is read as local time. It is the same moment as the Exif text of
    // both photos.
    const QDateTime shot = QDateTime::fromString(u8("2023-06-01T10:00:00"), Qt::ISODate);
    // Has to come after addJpeg, because writing the file sets its modification time anew.
    ASSERT_TRUE(zvtest::photos::setModified(agrees->PhotoFullPath(), shot.addSecs(10)));
    ASSERT_TRUE(zvtest::photos::setModified(differs->PhotoFullPath(), shot.addSecs(11)));
    const auto check = runCheck([](DataCheck& d) { d.exifCheck = true; });
    EXPECT_EQ(rowTexts(check->results()),
              QStringList({u8("Exifチェック: [写真の撮影日]と、管理項目「撮影年月日」が違います。\r(2023/06/01 10:00:00) (2023/06/01 10:00:11)"),
                           u8("Exifチェック: [写真の撮影日]が取得できません。Exif情報がある写真ファイルか確認して下さい。")}));
    EXPECT_EQ(check->results().row(0)[zv::CheckRow::Title], u8("相違"));
}

TEST_F(DataCheckTest, PhotosCheckedFollowTheScopeAndTheDeliveryMark)
{
    // The titles ①, ② and ③ are each one prohibited character, so a checked photo gives exactly
    // one row. The titles of the rows then show which photos were visited.
    zv::Photo* marked = addJpeg(u8("施工状況"), u8("①"));
    zv::Photo* unmarked = addJpeg(u8("施工状況"), u8("②"));
    zv::Photo* unsorted = addJpeg(u8("未整理箱"), u8("③"));
    unmarked->propertyList().setValue(u8("電子納品対象"), u8("しない"));
    // The selection plays no part in the first run, which covers the whole album. The photo in the
    // unsorted box is not selected and so drops out of the two later runs.
    marked->setIsSelected(true);
    unmarked->setIsSelected(true);
    auto titles = [](const zv::CheckResultModel& r) {
        QStringList out;
        for (const zv::CheckRow& row : r.rows())
            out << row[zv::CheckRow::Title];
        return out;
    };
    // Whole album: the unsorted box is checked, photos not to deliver are not.
    EXPECT_EQ(titles(runCheck()->results()), QStringList({u8("①"), u8("③")}));
    // Selected photos, only those to deliver.
    EXPECT_EQ(titles(runCheck([](DataCheck& d) { d.setIsAllAlbum(false); d.setIsCheckXML(true); })->results()),
              QStringList({u8("①")}));
    // Selected photos, all of them.
    EXPECT_EQ(titles(runCheck([](DataCheck& d) { d.setIsAllAlbum(false); d.setIsCheckXML(false); })->results()),
              QStringList({u8("①"), u8("②")}));
    Q_UNUSED(unsorted);
}

TEST_F(DataCheckTest, CancellingThePhotoLoopStopsWithoutAFinishedCheck)
{
    // One prohibited title per photo means that a complete run would give five rows; fewer than
    // five shows that the loop ended early.
    for (int i = 0; i < 5; ++i)
        addJpeg(u8("施工状況"), u8("①"));
    ui.cancelProgressAfter(2);
    // Built without runCheck, which turns reportEnd off. The closing message is needed here, as it
    // tells the user that the check was stopped.
    DataCheck check;
    check.setAlbum(album.get());
    check.validateFiles = false;
    EXPECT_EQ(check.run(), DataCheck::Outcome::Cancelled);
    EXPECT_FALSE(check.checkDone());
    EXPECT_LT(check.rowCount(), 5);
    EXPECT_EQ(ui.lastShown().text, u8("納品データチェックを中止しました。"));
    EXPECT_EQ(ui.lastShown().title, u8("電子納品データチェック"));
    // The progress window must be closed on the cancelled path as well.
    EXPECT_FALSE(ui.progressOpen());
}

TEST_F(DataCheckTest, RenderedPhotoXmlIsValidatedAgainstTheShippedDtd)
{
    zv::Photo* first = addJpeg(u8("施工状況"), u8("床掘"));
    addJpeg(u8("施工状況"), u8("埋戻"));
    // runCheck turns validateFiles off before it calls this function, so the setting made here is
    // the one that counts.
    const auto valid = runCheck([](DataCheck& d) { d.validateFiles = true; });
    EXPECT_EQ(valid->rowCount(), 0) << rowTexts(valid->results()).join(u8("\n")).toStdString();

    // A DTD that requires an element the writer leaves out: one row per
    // violation, with the element and the line.
    const QString dtd = program() + u8("/DTDFiles/PHOTO05.DTD");
    QString text = zv::cp932::decode(zvtest::readFile(dtd));
    text.replace(u8("<!ELEMENT 撮影情報 (撮影箇所?,撮影年月日)>"), u8("<!ELEMENT 撮影情報 (撮影箇所?,撮影年月日,撮影者)>\r\n<!ELEMENT 撮影者 (#PCDATA)>"));
    // Catches a replacement that matched nothing, for instance after the shipped DTD changed. The
    // test would otherwise fail later for a reason hard to see.
    ASSERT_TRUE(text.contains(u8("撮影者")));
    zvtest::writeFile(dtd, zv::cp932::encode(text).bytes);
    const auto invalid = runCheck([](DataCheck& d) { d.validateFiles = true; });
    // There are two photos and each has one 撮影情報 without the new 撮影者 element, hence two rows.
    ASSERT_EQ(invalid->rowCount(), 2) << rowTexts(invalid->results()).join(u8("\n")).toStdString();
    QSet<QString> lines;
    for (const zv::CheckRow& row : invalid->results().rows()) {
        EXPECT_EQ(row[zv::CheckRow::Target], u8("PHOTO.XML"));
        EXPECT_EQ(row[zv::CheckRow::Item], u8("撮影情報"));
        EXPECT_TRUE(row[zv::CheckRow::Message].contains(u8("撮影者"))) << row[zv::CheckRow::Message].toStdString();
        // toInt gives 0 for text that is not a number, so this also refuses an empty line column.
        EXPECT_GT(row[zv::CheckRow::Line].toInt(), 0);
        lines.insert(row[zv::CheckRow::Line]);
    }
    // Two different lines show that each row points to its own photo and not twice to the first
    // violation.
    EXPECT_EQ(lines.size(), 2);

    // PHOTO.XML is rendered without reading the photo files: a missing one
    // is the photo check's row and the validation still runs.
    ASSERT_TRUE(QFile::remove(first->PhotoFullPath()));
    const auto missing = runCheck([](DataCheck& d) { d.validateFiles = true; });
    int photoXmlRows = 0;
    for (const zv::CheckRow& row : missing->results().rows())
        photoXmlRows += row[zv::CheckRow::Target] == u8("PHOTO.XML") ? 1 : 0;
    EXPECT_EQ(photoXmlRows, 2) << rowTexts(missing->results()).join(u8("\n")).toStdString();
    // The rows beyond those of PHOTO.XML are the findings about the removed photo file.
    EXPECT_GT(missing->rowCount(), photoXmlRows);
}

TEST(DeliveryValidation, ReportsEachViolationWithElementAndLineAndFetchesNothing)
{
    const QString dtd = u8("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<!ELEMENT a (b,c)>\n<!ELEMENT b (#PCDATA)>\n<!ELEMENT c (#PCDATA)>\n");
    const QString xml = u8("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<!DOCTYPE a SYSTEM \"a.dtd\">\r\n<a>\r\n<b>x</b>\r\n</a>\r\n");
    const QList<zv::ValidationIssue> issues = zv::validateAgainstDtd(xml, dtd);
    ASSERT_EQ(issues.size(), 1);
    EXPECT_EQ(issues.first().element, u8("a"));
    EXPECT_EQ(issues.first().line, 3);
    // Without a DOCTYPE of its own the document is still checked, because the DTD is passed as
    // text.
    EXPECT_TRUE(zv::validateAgainstDtd(u8("<a><b/><c/></a>"), dtd).isEmpty());
    // An external entity in the DTD is not fetched.
    const QString external = dtd + u8("<!ENTITY % x SYSTEM \"http://example.invalid/x.dtd\">\n%x;\n");
    // Up to one issue is accepted, so the test leaves open whether the unresolved entity is itself
    // reported.
    EXPECT_TRUE(zv::validateAgainstDtd(u8("<a><b/><c/></a>"), external).size() <= 1);
}

} // namespace
