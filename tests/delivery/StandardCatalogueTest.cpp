/*
 * Checks how the name of a photo standard leads to the settings of its PHOTO.XML. A template name
 * resolves to a catalogue entry, and that entry's full name is the key for the writer, the
 * built-in setting and the style sheet. Explanation files in the program folder's Yoryo directory
 * supply settings as well, together with a standard value combined from the photo and works files.
 * Those tests use a program folder and a definition document held globally, so the fixture sets
 * them up and resets them. The media list test at the end stands alone.
 */
#include "delivery/ExplanationFiles.h"
#include "delivery/MediaList.h"
#include "delivery/StandardCatalogue.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "platform/TextCodec.h"
#include "support/TestSupport.h"
#include "xml/XmlHelpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>

using namespace zv;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

TEST(StandardCatalogue, HoldsTheNamesInRecognitionOrder)
{
    const auto& list = StandardCatalogue::entries();
    // The size is asserted before the fixed positions below are read, because at() on a shorter
    // list would abort the run.
    ASSERT_EQ(list.size(), 97);
    QSet<QString> seen;
    for (int i = 0; i < list.size(); ++i) {
        // Numbers count from 1 and list positions from 0, so list.at(34) is entry 35. The order is
        // part of the contract: a new name put in the middle shifts the numbers and can change
        // which name a template resolves to.
        EXPECT_EQ(list.at(i).number, i + 1);
        EXPECT_FALSE(seen.contains(list.at(i).name)) << list.at(i).number;
        seen.insert(list.at(i).name);
    }
    EXPECT_EQ(list.at(0).name, u8("国土交通省 デジタル写真管理情報基準 Ｈ１４年７月版"));
    EXPECT_EQ(list.at(34).name, u8("高知県 電子納品に関する運用ガイドライン 第4版　H21年6月版"));
    EXPECT_EQ(list.at(66).name, u8("東北電力 デジタル写真管理情報基準　補足事項　 H15年4月版"));
    // These two names end mid-phrase, and the test pins them exactly so. Names serve as lookup
    // keys, so completing the text would change what matches.
    EXPECT_EQ(list.at(88).name.right(3), u8(" を取"));
    EXPECT_TRUE(list.at(89).name.endsWith(u8("情報基準 H2")));
}

struct ResolveCase {
    const char* templateName;
    int entry; // 0: none
};

// A template matches when it contains a catalogue name, so a suffix such as （設計） does no harm.
// Where several names are contained, the lower number wins: the decontamination titles quote the
// H22年9月版 name in brackets and therefore give entry 6, and the H24年4月版 name gives 74 with or
// without its bracketed addition.
TEST(StandardCatalogue, ResolvesTemplateNamesToTheFirstContainedName)
{
    const ResolveCase cases[] = {
        {"国土交通省 デジタル写真管理情報基準 R5年3月版", 9},
        {"高知県 デジタル写真管理情報基準 H16年4月版（設計）", 30},
        {"環境省　『除染等の処置に係るガイドライン　平成23年12月　第1版』（国土交通省 デジタル写真管理情報基準 H22年9月版）", 6},
        {"郡山市　『郡山市ふるさと再生除染実施計画（第3版）』（国土交通省 デジタル写真管理情報基準 H22年9月版）", 6},
        {"三郷市　『生活空間における放射線量低減化対策に係る手引き(第2版）』（国土交通省 デジタル写真管理情報基準 H22年9月版）", 6},
        {"農林水産省　『農地除染対策の技術書（第2編施工編）　平成25年2月』（農林水産省 電子化写真データの作成要領 H23年3月版）", 20},
        {"日本下水道事業団　工事記録写真電子納品要領 H24年4月版(補足・追記版)", 74},
        {"日本下水道事業団　工事記録写真電子納品要領 H24年4月版", 74},
        {"国土交通省 デジタル写真管理情報基準 H18年1月版（PHOTO04.DTD）", 4},
        {"どこかの県 独自基準", 0},
        {"", 0},
        // Half-width digits do not match the full-width name of entry 1.
        {"国土交通省 デジタル写真管理情報基準 H14年7月版", 0},
    };
    for (const ResolveCase& c : cases) {
        // The result is the name of the entry, not its number, and an empty string stands for no
        // match. That is why the table's entry number is turned into a name before comparing.
        const QString resolved = ResolveStandardName(u8(c.templateName));
        if (c.entry == 0)
            EXPECT_TRUE(resolved.isEmpty()) << c.templateName;
        else
            EXPECT_EQ(resolved, StandardCatalogue::entry(c.entry)->name) << c.templateName;
    }
}

struct SettingCase {
    int entry;
    PhotoXmlWriterKind writer;
    const char* version;
    const char* dtd;
    const char* xsl;
    const char* styleSheet;
};

// The style sheet cannot be derived from the writer. Entries 9, 35 and 14 share CreatePXml6, the
// DTD and the XSL name, yet expect PHOTO05.XSL, PHOTO04.XSL and none. An empty string in a row is
// an expected value, not a skipped check.
TEST(StandardCatalogue, GivesEachGroupItsWriterAndBuiltInSetting)
{
    using K = PhotoXmlWriterKind;
    const SettingCase cases[] = {
        {22, K::CreatePXml, "01", "PHOTO.DTD", "PHOTO05.XSL", ""},
        {1, K::CreatePXml2, "02", "PHOTO02.DTD", "PHOTO02.XSL", ""},
        {30, K::CreatePXml2, "02", "PHOTO02.DTD", "PHOTO02.XSL", ""},
        {24, K::CreatePXml2NoWorks, "03", "003200607JH;PHOTO03.DTD;PHOTO03.DTD", "PHOTO03.XSL", ""},
        {16, K::CreatePXml3, "02_200304", "PHOTO02N.DTD", "PHOTO02.XSL", ""},
        {2, K::CreatePXml4, "03", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL"},
        {63, K::CreatePXml4, "03", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL"},
        {72, K::CreatePXml5, "04", "PHOTO04.DTD", "PHOTO04.XSL", "PHOTO04.XSL"},
        {49, K::CreatePXml5, "04", "PHOTO04.DTD", "PHOTO04.XSL", "PHOTO05.XSL"},
        {27, K::CreatePXml5Road, "04", "PHOTO04.DTD", "PHOTO04.XSL", ""},
        {9, K::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
        {97, K::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
        {35, K::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO04.XSL"},
        {14, K::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", ""},
        {11, K::CreatePXml6, "", "", "", ""},
    };
    for (const SettingCase& c : cases) {
        const QString name = StandardCatalogue::entry(c.entry)->name;
        EXPECT_EQ(writerFor(name), c.writer) << c.entry;
        const MakeImageSetting s = BuiltInMakeImageSetting(name);
        EXPECT_EQ(s.genre, u8("PHOTO"));
        EXPECT_EQ(s.XMLName, u8("PHOTO.XML"));
        EXPECT_EQ(s.XMLVersion, u8(c.version)) << c.entry;
        EXPECT_EQ(s.DTDFile, u8(c.dtd)) << c.entry;
        EXPECT_EQ(s.XSLName, u8(c.xsl)) << c.entry;
        EXPECT_EQ(StyleSheetFor(name), u8(c.styleSheet)) << c.entry;
    }
    EXPECT_TRUE(StandardCatalogue::entry(23)->omitEmptyWorkTypes);
    EXPECT_TRUE(StandardCatalogue::entry(25)->omitEmptyWorkTypes);
    EXPECT_TRUE(StandardCatalogue::entry(24)->omitWorksBlock);

    // The design variant of entry 30 is known to the writer choice and the
    // built-in setting, but StyleSheetFor compares whole names.
    const QString design = u8("高知県 デジタル写真管理情報基準 H16年4月版（設計）");
    EXPECT_EQ(writerFor(design), K::CreatePXml2);
    EXPECT_EQ(BuiltInMakeImageSetting(design).DTDFile, u8("PHOTO02.DTD"));

    // Unknown names: no writer, no built-in values.
    EXPECT_EQ(writerFor(u8("どこかの県 独自基準")), K::None);
    EXPECT_TRUE(BuiltInMakeImageSetting(u8("どこかの県 独自基準")).DTDFile.isEmpty());

    // A decontamination template resolves to entry 6 but is offered the style
    // sheet under its own full name.
    const QString decon = StandardCatalogue::entry(78)->name;
    EXPECT_EQ(ResolveStandardName(decon), StandardCatalogue::entry(6)->name);
    EXPECT_EQ(StyleSheetFor(decon), u8("PHOTO05.XSL"));
}

// The DTD value of entry 24 has three parts joined by semicolons. dtdSourceOf makes the first one
// the folder below DTDFiles, and the installed data must really hold the source file there.
TEST(StandardCatalogue, EntryTwentyFourHasItsOwnDtdInTheStore)
{
    const DtdSource src = dtdSourceOf(BuiltInMakeImageSetting(StandardCatalogue::entry(24)->name).DTDFile);
    EXPECT_EQ(src.subFolder, u8("003200607JH"));
    EXPECT_EQ(src.targetName, u8("PHOTO03.DTD"));
    EXPECT_TRUE(QFileInfo(zvtest::installData() + u8("/DTDFiles/") + src.subFolder + u8("/") + src.sourceName).isFile());
}

// The rows amount to this: the letters of the second value overwrite those of the first, position
// by position, until either side reaches its digits. "AAA1" with "B1" gives "BAA1", and "A1" with
// "BBBB1" gives "B1". The digits come from the first value, so 201903-01 outlives 201009-01. Two
// equal values give an empty string, and an empty second value leaves the first as it is.
TEST(ExplanationFiles, CombinesTheStandardValues)
{
    struct C { const char* p; const char* w; const char* result; };
    const C cases[] = {
        {"AA2023-01", "BB2023-01", "BB2023-01"},
        {"AAA1", "B1", "BAA1"},
        {"土木202303-01", "土木202303-01", ""},
        {"土木202303-01", "", "土木202303-01"},
        {"農林201903-01", "土木201009-01", "土木201903-01"},
        {"A1", "BBBB1", "B1"},
    };
    for (const C& c : cases)
        EXPECT_EQ(combineStandardValues(u8(c.p), u8(c.w)), u8(c.result)) << c.p << " / " << c.w;
}

class ExplanationFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        paths::setProgramDir(dir.path());
        QDir().mkpath(dir.file("Yoryo"));
    }
    void TearDown() override
    {
        // Both settings outlive the fixture, so without this reset a later test would see a
        // deleted folder or a stale definition.
        paths::setProgramDir(QString());
        setDefinitionDocument(XmlDocument());
    }
    void writeXml(const QString& name, const QString& body)
    {
        // The bytes have to agree with the declared shift_jis, or the Japanese element names would
        // not be found again.
        zvtest::writeFile(dir.file(name), cp932::encode(
            QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n") + body).bytes);
    }
    zvtest::TempDir dir;
    // Never passed to the code under test, yet it receives the messages, so it has to exist before
    // the calls are made.
    ScriptedInteraction ui;
};

TEST_F(ExplanationFilesTest, ReadsBothRecordsAndTheCombinedValue)
{
    writeXml(QStringLiteral("Yoryo/PHOTO_X.xml"), u8(
        "<PhotoExplanation><explanation genre=\"PHOTO\" XMLName=\"PHOTO.XML\" XMLVersion=\"05\" "
        "DTDFile=\"PHOTO05.DTD\" XMLRoot=\"photodata\" UseFrame=\"1\" XSLName=\"PHOTO05.XSL\" XSLBaseName=\"B.XSL\"/>"
        "<explanation_JS XMLName=\"INDEX_C.XML\" XMLVersion=\"04\" DTDFile=\"INDE_C04.DTD\" XMLRoot=\"constdata\"/>"
        "<基礎情報><適用要領基準>土木202303-01</適用要領基準></基礎情報></PhotoExplanation>"));
    writeXml(QStringLiteral("Yoryo/KOJI_X.xml"), u8(
        "<Works><基礎情報><適用要領基準>電気202303-01</適用要領基準></基礎情報></Works>"));
    writeXml(QStringLiteral("def.xml"), u8(
        "<StandardDefinition><Combination><Photo>PHOTO_X.xml</Photo><koji>KOJI_X.xml</koji></Combination></StandardDefinition>"));
    // explanationFileNames() takes no argument and reads the definition set here, so this call has
    // to come first.
    ASSERT_TRUE(setDefinitionFile(dir.file("def.xml")));

    const ExplanationFileNames names = explanationFileNames();
    EXPECT_EQ(names.photo, u8("PHOTO_X.xml"));
    EXPECT_EQ(names.works, u8("KOJI_X.xml"));

    const ExplanationSettings s = GetMakeImageSetting(names.photo, names.works);
    EXPECT_TRUE(s.loaded);
    EXPECT_EQ(s.rootName, u8("PhotoExplanation"));
    EXPECT_EQ(s.photo.DTDFile, u8("PHOTO05.DTD"));
    EXPECT_EQ(s.photo.XSLBaseName, u8("B.XSL"));
    EXPECT_EQ(s.photo.UseFrame, u8("1"));
    EXPECT_EQ(s.management.XMLName, u8("INDEX_C.XML"));
    // The explanation_JS element above has no genre attribute, so this value does not come from
    // the element itself.
    EXPECT_EQ(s.management.genre, u8("PHOTO"));
    EXPECT_EQ(s.management.XMLRoot, u8("constdata"));
    EXPECT_EQ(s.combinedStandard, u8("電気202303-01"));
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(ExplanationFilesTest, RefusesPathsAsDtdNamesAndReportsMissingFiles)
{
    writeXml(QStringLiteral("Yoryo/PHOTO_Y.xml"), u8(
        "<P><explanation genre=\"PHOTO\" XMLVersion=\"05\" DTDFile=\"../../etc/passwd\" XSLName=\"PHOTO05.XSL\"/></P>"));
    const ExplanationSettings s = GetMakeImageSetting(u8("PHOTO_Y.xml"), QString());
    // A DTD name containing a path is dropped and reported, while the other attributes of the same
    // element are still taken over.
    EXPECT_TRUE(s.photo.DTDFile.isEmpty());
    EXPECT_EQ(s.photo.XSLName, u8("PHOTO05.XSL"));
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().last().title, u8("GetMakeImageSetting"));

    // Without this, the message about the DTD name would satisfy the check for the missing file.
    ui.clear();
    const ExplanationSettings missing = GetMakeImageSetting(u8("PHOTO_NONE.xml"), QString());
    EXPECT_FALSE(missing.loaded);
    EXPECT_FALSE(ui.texts().isEmpty());
}

TEST(MediaList, ReadsTrimmedLinesAndKnowsThePositionCapacities)
{
    zvtest::TempDir dir;
    zvtest::writeFile(dir.file("Media.ini"), cp932::encode(u8(" CD-R(650MB) \r\nDVD-R(4.7GB)\r\n")).bytes);
    const auto list = Fn_SetMediaList(dir.file("Media.ini"));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, QStringList({u8("CD-R(650MB)"), u8("DVD-R(4.7GB)")}));
    EXPECT_FALSE(Fn_SetMediaList(dir.file("none.ini")).has_value());
    EXPECT_EQ(missingMediaListMessage(), u8("環境設定ﾌｧｲﾙ(Media.ini)がありません"));
    // Capacities go by position in the list, not by the medium's name: 585 × 1048576 bytes at
    // position 0 and 4377 × 1048576 at position 5. A position past the last gives 0. Reordering
    // Media.ini would therefore pair media with the wrong capacity, which is why the installed
    // list is held to six lines.
    EXPECT_EQ(mediaCapacity(0), 613416960.0);
    EXPECT_EQ(mediaCapacity(5), 4589617152.0);
    EXPECT_EQ(mediaCapacity(6), 0.0);
    // The installed list has the six media of the positions.
    const auto installed = Fn_SetMediaList(zvtest::installData() + u8("/IniFiles/Media.ini"));
    ASSERT_TRUE(installed.has_value());
    EXPECT_EQ(installed->size(), 6);
}

} // namespace
