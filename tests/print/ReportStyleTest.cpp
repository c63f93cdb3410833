// The report style: its element in the album document, the initial-settings
// file and RefrectsReportStyle.

#include "PrintFixture.h"

#include "platform/TextCodec.h"
#include "print/PaperSize.h"
#include "print/PrintControl.h"
#include "store/AlbumPersisterCsa.h"
#include "xml/XmlHelpers.h"

using namespace printtest;
using zv::ReportStyle;

namespace {

// A style with every stored field away from its default.
ReportStyle unusualStyle()
{
    // The values also have to survive reading: ReadReportStyle puts defaults back when margins and
    // grid leave no photo box, so a 2 by 4 grid with these margins must still fit the page. The
    // three groups of margins use different numbers, so a value written under the wrong group
    // shows up as a difference.
    ReportStyle s;
    s.FormatName = u8("Free");
    s.PhotoCountHorizontal = 2;
    s.PhotoCountVertical = 4;
    s.SeparatorTwips = 141.75f;
    s.MarginTwipsTop = 850.5f;
    s.MarginTwipsLeft = 1134;
    s.MarginTwipsBottom = 567.25f;
    s.MarginTwipsRight = 999.9f;
    s.AMarginTwipsTop = 100.5f;
    s.AMarginTwipsLeft = 200;
    s.AMarginTwipsBottom = 300;
    s.AMarginTwipsRight = 400.25f;
    s.PMarginTwipsTop = 500;
    s.PMarginTwipsLeft = 600.75f;
    s.PMarginTwipsBottom = 700;
    s.PMarginTwipsRight = 800;
    s.PhotoPropertyListEnabled = true;
    s.PhotoPropertyNameEnabled = false;
    // The second item's text holds a quote, an ampersand and angle brackets, which XML has to
    // escape; the kanji test the encoding on the way to the file.
    s.PhotoPropertyList = {{u8("写真タイトル"), u8("写真タイトル"), u8("1")},
                           {u8("工種"), u8("工種 \"&<>"), u8("0")}};
    s.PPhotoPropertyList = {{u8("撮影箇所"), u8("撮影箇所"), u8("1")}};
    s.DraftEnabled = false;
    s.DraftLarge = true;
    s.BoardEnabled = true;
    s.DaihyoEnabled = true;
    s.DigeastEnabled = true;
    s.PhotoFontName = u8("ＭＳ 明朝");
    s.PhotoFontSize = 12;
    s.PhotoFontBold = true;
    s.PhotoFontItalic = true;
    s.PageNumberEnabled = false;
    s.PageNumberStart = 5;
    // The circled digit belongs to the vendor characters of CP932 and not to plain Shift_JIS, so a
    // codec limited to the standard table would lose it; the initial-settings test looks for its
    // bytes.
    s.PageNPrefixStr = u8("頁①");
    s.StartPage = 2;
    s.EndPage = 40;
    s.PageNPosition = u8("中央上");
    s.PageNPosition1 = 12.5f;
    s.PageNFontName = u8("ＭＳ Ｐゴシック");
    s.PageNFontSize = 9;
    s.PageNFontBold = true;
    s.PageNFontItalic = true;
    s.NextPageFolder = true;
    s.NextPageNumberFolder = true;
    // 0.35 has no exact binary form; reading gives the same float only if the written text holds
    // enough digits.
    s.PreviewQuality = 0.35f;
    s.PrintQuality = true;
    s.PrintOnePageSpool = true;
    s.PrintJobPage = 17;
    return s;
}

zv::XmlDocument written(const ReportStyle& s)
{
    zv::XmlDocument doc = zv::XmlDocument::create(u8("ReportStyle"));
    zv::WriteReportStyle(doc.root(), s);
    return doc;
}

zv::XmlDocument parsed(const QString& xml)
{
    return zv::parseXml(xml);
}

class ReportStyleFiles : public PrintAlbumTest {};

TEST(ReportStyleXml, WrittenAndReadBackEqualInEveryStoredField)
{
    const ReportStyle original = unusualStyle();
    const zv::XmlDocument doc = written(original);
    // The target starts from the defaults, so a field missing from the XML keeps its default and
    // the comparison with the unusual style fails.
    ReportStyle read;
    zv::ReadReportStyle(doc.root(), read);
    EXPECT_TRUE(read.sameStoredFields(original));
    // Spot checks of the comparison itself.
    EXPECT_EQ(read.PreviewQuality, 0.35f);
    EXPECT_EQ(read.PhotoPropertyList, original.PhotoPropertyList);
    EXPECT_FALSE(ReportStyle().sameStoredFields(original));
    // The slot of the format takes the margins rounded to whole twips.
    EXPECT_EQ(read.slot(2).PrintStyleMarginTop, 851);
    // 850.5 becomes 851 and 999.9 becomes 1000: halves move away from zero here, unlike the
    // integer attributes, where 2.5 is read as 2.
    EXPECT_EQ(read.slot(2).PrintStyleMarginRight, 1000);
}

TEST(ReportStyleXml, AttributesInStoredOrderWithShortestNumbers)
{
    // The text is compared literally because order and spelling belong to the stored form: flags
    // as True and False, whole numbers without a decimal part, and an empty list still present as
    // an element. The comparison stops inside ReportStyleAlbumInfo, so what follows is not covered
    // here.
    const zv::XmlDocument doc = written(ReportStyle());
    const QString text = zv::xmlText(doc.root());
    EXPECT_TRUE(text.startsWith(
        u8("<ReportStyle FormatName=\"3Photos\" PhotoCountHorizontal=\"1\" PhotoCountVertical=\"3\" "
           "SeparatorTwips=\"283.5\" MarginTwipsTop=\"1417.5\" MarginTwipsLeft=\"1417.5\" MarginTwipsBottom=\"1417.5\" "
           "MarginTwipsRight=\"1417.5\" PageNumberEnabled=\"True\" PageNumberStart=\"1\" DraftEnabled=\"True\" "
           "DraftLarge=\"False\" DigeastEnabled=\"False\" BoardEnabled=\"False\" DaihyoEnabled=\"False\" "
           "PhotoPropertyListEnabled=\"False\" PhotoPropertyNameEnabled=\"True\" PreviewQuality=\"1\" "
           "PhotoFontName=\"ＭＳ ゴシック\" PhotoFontSize=\"10\" PhotoFontBold=\"False\" PhotoFontItalic=\"False\" "
           "PageNFontName=\"ＭＳ ゴシック\" PageNFontSize=\"10\" PageNFontBold=\"False\" PageNFontItalic=\"False\" "
           "PageNPrefixStr=\"\" StartPage=\"1\" EndPage=\"999\" PageNPosition=\"中央下\" PageNPosition1=\"0\" "
           "NextPageFolder=\"False\" NextPageNumberFolder=\"False\" PrintQuality=\"False\" PrintOnePageSpool=\"False\" "
           "PrintJobPage=\"1\"><PhotoPropertyList/><ReportStyleAlbumInfo MarginTwipsTop=\"1417.5\"")))
        << text.toStdString();
    // FilterPrint is accepted when read, as the cases below show, but it is not written.
    EXPECT_FALSE(text.contains(u8("FilterPrint")));
}

TEST(ReportStyleXml, ReadingConvertsEachAttributeByItsRule)
{
    struct Case {
        const char* xml;
        std::function<bool(const ReportStyle&)> holds;
        const char* what;
    };
    // The style starts from its defaults, so keeping a value means EndPage stays 999 for the text
    // x. Half to even gives 2 for 2.5 and 4 for 3.5. Forty columns fail because their 39
    // separators of 283.5 twips take 11056.5, while an A4 portrait page leaves 9071 between the
    // default margins.
    const QList<Case> cases = {
        {"<ReportStyle DraftLarge=\"true\" PrintQuality=\"true\"/>",
         [](const ReportStyle& s) { return !s.DraftLarge && s.PrintQuality; },
         "strict flags want \"True\", the others take any case"},
        {"<ReportStyle NextPageFolder=\"-1\" PhotoFontBold=\"0\" PrintOnePageSpool=\"yes\"/>",
         [](const ReportStyle& s) { return s.NextPageFolder && !s.PhotoFontBold && !s.PrintOnePageSpool; },
         "numbers as flags; an unreadable flag keeps its value"},
        {"<ReportStyle PageNumberStart=\"2.5\" StartPage=\"3.5\" EndPage=\"x\"/>",
         [](const ReportStyle& s) { return s.PageNumberStart == 2 && s.StartPage == 4 && s.EndPage == 999; },
         "integers round halves to even; text keeps the value"},
        {"<ReportStyle PhotoCountHorizontal=\"0\" PhotoCountVertical=\"abc\" FilterPrint=\"False\" Unknown=\"1\"/>",
         [](const ReportStyle& s) { return s.PhotoCountHorizontal == 1 && s.PhotoCountVertical == 3 && !s.FilterPrint; },
         "counts below 1 or no number fall back; FilterPrint is read"},
        {"<ReportStyle MarginTwipsLeft=\"6000\" MarginTwipsRight=\"6000\" SeparatorTwips=\"10\"/>",
         [](const ReportStyle& s) {
             // The two margins of 6000 add up to more than the 11906 twips of A4 width. The
             // separator goes back to its default together with them, so the given 10 is lost as
             // well.
             return s.MarginTwipsLeft == ReportStyle::kDefaultMargin && s.MarginTwipsRight == ReportStyle::kDefaultMargin
                 && s.SeparatorTwips == ReportStyle::kDefaultSeparator;
         },
         "margins that leave no photo box fall back"},
        {"<ReportStyle FormatName=\"Free\" PhotoCountHorizontal=\"40\"/>",
         [](const ReportStyle& s) { return s.PhotoCountHorizontal == 1; }, "a grid without a photo box falls back"},
        {"<ReportStyle><PhotoPropertyList/></ReportStyle>",
         [](const ReportStyle& s) { return s.PhotoPropertyList.isEmpty(); }, "an empty list stays empty"},
    };
    for (const Case& c : cases) {
        const zv::XmlDocument doc = parsed(QString::fromUtf8(c.xml));
        ReportStyle s;
        zv::ReadReportStyle(doc.root(), s);
        EXPECT_TRUE(c.holds(s)) << c.what;
    }
}

TEST_F(ReportStyleFiles, OlderItemListBecomesTheAlbumsVisibleItems)
{
    // The older form names only the printed items and has no mark for the others. Handing over the
    // album's property list lets the reader add the remaining visible ones as not printed; the
    // other calls in these tests leave that argument out.
    const zv::XmlDocument doc = parsed(
        u8("<ReportStyle><PhotoPropertyList><Property Key=\"写真タイトル\"/><Property Key=\"撮影箇所\"/>"
           "</PhotoPropertyList></ReportStyle>"));
    ReportStyle s;
    zv::ReadReportStyle(doc.root(), s, &album.PhotoList().PhotoPropertyList());
    QStringList keys;
    QStringList printed;
    for (const zv::PrintItem& item : s.PhotoPropertyList) {
        keys << item.Key;
        if (item.printed())
            printed << item.Key;
    }
    // The list is compared in order and in full, which also proves that 工種, present below only
    // because the album shows it, is not printed.
    EXPECT_EQ(printed, (QStringList{u8("写真タイトル"), u8("撮影箇所")}));
    EXPECT_FALSE(keys.contains(u8("印刷対象")));
    EXPECT_FALSE(keys.contains(u8("写真ファイル名")));
    EXPECT_FALSE(keys.contains(u8("記録形式001"))); // not visible
    EXPECT_TRUE(keys.contains(u8("工種")));
}

TEST_F(ReportStyleFiles, InitialSettingsFileIsTheElementWithLineBreaksBetweenTags)
{
    ReportStyle s = unusualStyle();
    ASSERT_TRUE(zv::reportstyle::saveInitialSettings(s, dir.file("user")));
    const QByteArray bytes = zvtest::readFile(dir.file("user/IniFiles/InitialPageSet.xml"));
    const QString text = zv::cp932::decode(bytes);
    EXPECT_TRUE(text.startsWith(u8("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<iniPageSetting>\r\n"
                                   "<ReportStyle FormatName=\"Free\"")));
    EXPECT_TRUE(text.endsWith(u8("</ReportStylePhotoInfo>\r\n</ReportStyle>\r\n</iniPageSetting>\r\n")));
    // Tags touching each other would mean a missing line break. The escaped text of the unusual
    // style cannot trigger this by accident, because its brackets come in the other order.
    EXPECT_FALSE(text.contains(u8("><")));
    EXPECT_TRUE(bytes.contains(zv::cp932::encode(u8("頁①")).bytes)); // CP932, not UTF-8
    EXPECT_EQ(QDir(dir.file("user/IniFiles")).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file left";
}

TEST_F(ReportStyleFiles, ZoomInTheInitialSettingsGivesNewAlbumsTheLandscapeEnlargedFormat)
{
    ReportStyle initial;
    initial.FormatName = zv::pageformat::Zoom;
    initial.PhotoCountHorizontal = 1;
    initial.PhotoCountVertical = 1;
    // The switch and the item list are set so that their absence from the new album means
    // something: left at their defaults they would look the same whether taken over or not.
    initial.DaihyoEnabled = true;
    initial.PhotoPropertyList = {{u8("工種"), u8("工種"), u8("1")}};
    ASSERT_TRUE(zv::reportstyle::saveInitialSettings(initial, dir.file("user")));

    zv::Album fresh;
    fresh.setTemplateFolder(zvtest::installData() + u8("/Templates/"));
    ASSERT_TRUE(fresh.CreateAlbum(zvtest::kConstructionTemplate));
    ASSERT_TRUE(fresh.ReportStyle());
    const ReportStyle& s = *fresh.ReportStyle();
    EXPECT_EQ(s.FormatName, zv::pageformat::Zoom);
    EXPECT_FALSE(s.DaihyoEnabled);            // not taken from the file
    EXPECT_TRUE(s.PhotoPropertyList.isEmpty()); // nor its item list
    EXPECT_TRUE(s.FilterPrint);
    EXPECT_EQ(s.slot(3).PrintStyleOrientation, 1);
    // The control takes the format's slot: A4 landscape.
    zv::PlainPrintControl control;
    // RefrectsReportStyle writes the printer's defaults into the style it gets, so it works on a
    // copy and the album's own style stays as created.
    ReportStyle applied = s;
    zv::RefrectsReportStyle(applied, control);
    EXPECT_EQ(control.current().Orientation, 1);
    const QSizeF page = control.current().pageTwips();
    EXPECT_EQ(page, QSizeF(16838, 11906));
    fresh.CloseAlbum();

    // A file that does not load gives the built-in defaults.
    zvtest::writeFile(dir.file("user/IniFiles/InitialPageSet.xml"), QByteArray("<iniPageSetting><ReportStyle"));
    // The file is cut off in the middle of a tag. The result is the three-photo format and not
    // Zoom, so nothing of the earlier file is remembered.
    EXPECT_EQ(zv::reportstyle::construct(dir.file("user"))->FormatName, zv::pageformat::ThreePhotos);
}

TEST_F(ReportStyleFiles, StyleSurvivesTheAlbumsSaveAndReopen)
{
    *album.ReportStyle() = unusualStyle();
    zvtest::AlbumOnDisk disk(dir.path());
    zv::AlbumPersisterCsa persister(albumPath, disk.options());
    ASSERT_TRUE(album.SavePro(persister, 0));
    album.CloseAlbum();
    // Album and store are both closed before reopening, so the comparison sees what reached the
    // disk and not objects still in memory.
    store->CloseDB();

    zv::Album reopened;
    std::shared_ptr<zv::DatabaseAlbumStore> reopenedStore;
    ASSERT_TRUE(disk.open(reopened, reopenedStore));
    ASSERT_TRUE(reopened.ReportStyle());
    EXPECT_TRUE(reopened.ReportStyle()->sameStoredFields(unusualStyle()));
    EXPECT_TRUE(reopened.ReportStyle()->DaihyoEnabled);
    reopened.CloseAlbum();
    reopenedStore->CloseDB();
}

TEST(RefrectsReportStyle, SetsTheFormatsSlotAndThePageNumberTemplate)
{
    // A control that refuses the paper bin and the port.
    class Picky : public zv::PlainPrintControl {
    public:
        bool apply(const QString& p, const zv::PrintControl& from) override
        {
            if (p == QLatin1String("PaperBin") || p == QLatin1String("Port"))
                return false;
            return PlainPrintControl::apply(p, from);
        }
    };
    Picky control;
    control.control().Copies = 3;
    control.control().Device = u8("事務所のプリンタ");
    control.control().PaperBin = 7;
    ReportStyle s;
    s.FormatName = zv::pageformat::TwoPhotos;
    s.PageNPosition = u8("右下");
    s.PageNPosition1 = 10;
    s.slot(1).PrintStylePaperSize = 12; // B4
    s.slot(1).PrintStylePaperBin = 4;
    zv::RefrectsReportStyle(s, control);

    EXPECT_TRUE(s.GetDefaultPrintStyle);
    for (int i = 0; i < ReportStyle::kSlotCount; ++i)
        EXPECT_EQ(s.slot(i).PrintStyleCopies, 3) << "the printer's defaults go into every slot";
    const zv::PrintControl c = control.current();
    EXPECT_EQ(c.PaperSize, 12);
    EXPECT_EQ(c.PaperBin, 7) << "a refused value is skipped";
    // The bars separate left, centre and right, so two bars put the page number at the right, as
    // 右下 asks; a bottom position leaves the header empty.
    EXPECT_EQ(c.Footer, u8("|| %d "));
    EXPECT_EQ(c.Header, QString());
    // Ten turns into 567, a factor of 56.7. The exact 566.93 twips of ten millimetres would miss
    // this tolerance.
    EXPECT_NEAR(c.FooterDistance, 567, 0.01);
    EXPECT_EQ(c.HeaderDistance, 0);
    EXPECT_EQ(c.MarginLeft, 1418);

    // The defaults are taken once only.
    control.control().Copies = 9;
    // GetDefaultPrintStyle is already set, so the 9 copies do not replace the 3 stored by the
    // first call.
    zv::RefrectsReportStyle(s, control);
    EXPECT_EQ(s.slot(0).PrintStyleCopies, 3);
}

TEST(PaperSize, WindowsCodesThroughQt)
{
    // Twips are 1440 to the inch: 210 mm gives 11905.5 and is rounded to 11906. The second
    // argument is the orientation, and 1 swaps the sides.
    EXPECT_EQ(zv::paper::twips(9, 0), QSizeF(11906, 16838));
    EXPECT_EQ(zv::paper::twips(9, 1), QSizeF(16838, 11906));
    EXPECT_EQ(zv::paper::twips(8, 0), QSizeF(16838, 23811)); // A3
    // An unknown code gives the size passed as fallback, and A4 portrait when there is none.
    EXPECT_EQ(zv::paper::twips(9999, 0, QSizeF(5000, 7000)), QSizeF(5000, 7000));
    EXPECT_EQ(zv::paper::twips(9999, 0), QSizeF(11906, 16838));
}

} // namespace
