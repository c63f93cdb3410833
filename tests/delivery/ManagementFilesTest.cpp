// The management files of the delivery image: the first file per disk folder
// in each layout, the second file, and the export failing when one cannot be
// written.

#include "CheckTestSupport.h"

#include "delivery/AlbumExportXmlCore.h"
#include "delivery/AlbumPersisterXml.h"
#include "delivery/DeliveryImage.h"
#include "delivery/IndexData.h"
#include "delivery/ManagementFiles.h"
#include "delivery/WorksExplanation.h"
#include "store/AlbumDocument.h"
#include "xml/XmlHelpers.h"

#include "support/XmlLint.h"

namespace {

using checktest::u8;

// The extra text goes straight behind the closing quote of Value, so it needs a leading blank, as
// in the JS="1" used below. Nothing is escaped here.
QString property(const QString& name, const QString& value, const QString& extra = QString())
{
    return u8("<Property komoku=\"") + name + u8("\" Value=\"") + value + u8("\"") + extra + u8("/>");
}

class ManagementFilesTest : public checktest::CheckTest {
protected:
    // An image of two disk folders below "out".
    zv::DeliveryImage twoDisks()
    {
        zv::DeliveryImage image(out(), 1000000);
        image.setLogPath(QString());
        image.AllocateDiskFolder(u8("PHOTO"), u8("PIC"), 0);
        image.AllocateDiskFolder(u8("PHOTO"), u8("PIC"), 1);
        EXPECT_EQ(image.currentDisk(), 2);
        return image;
    }

    // A works explanation file of the test's own in the program folder.
    zv::WorksExplanation works(const QString& body)
    {
        checktest::writeCp932(program() + u8("/Yoryo/TEST_WORKS.xml"),
                              u8("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\n<Works>") + body + u8("</Works>\n"));
        // Covers the DTD names used in the bodies below. Their content does not matter, as these
        // tests look at names and places and do not validate.
        for (const char* dtd : {"TEST.DTD", "TEST_JS.DTD", "IND_X.DTD"})
            zvtest::writeFile(program() + u8("/DTDFiles/") + QString::fromLatin1(dtd), "<!ELEMENT x (#PCDATA)>\r\n");
        QString error;
        auto loaded = zv::WorksExplanation::load(u8("TEST_WORKS.xml"), &error);
        EXPECT_TRUE(loaded.has_value()) << error.toStdString();
        // A failed load is recorded by the EXPECT above, and the empty explanation lets the test
        // go on without reading an optional that holds nothing.
        return loaded ? std::move(*loaded) : zv::WorksExplanation();
    }

    static QString compact(const zv::XmlDocument& doc) { return zv::xmlText(doc.root(), zv::XmlLayout::Compact); }

    // Without line breaks and tabs the results can be compared as one string, and the blank maker
    // tag comes out as an empty element instead of a text that the expectations would have to
    // repeat.
    zv::DeliveryOptions compactOptions() const
    {
        zv::DeliveryOptions o;
        o.prettyPrint = false;
        o.softTagBlank = true;
        return o;
    }
};

// Uses the shipped index template and explanation instead of a small one made for the test, so the
// default options and the real DTD are covered together. A second address group is added to see
// that a repeated group is written twice.
TEST_F(ManagementFilesTest, ConstructionFileOnEveryDiskIsValidAgainstTheShippedDtd)
{
    album->indexData() = zv::albumdocument::buildIndex(zvtest::installData(), u8("INDEX_MLIT_200805.xml"));
    const xmlNodePtr root = album->indexData().root();
    const QList<xmlNodePtr> addresses = zv::indexdata::groups(root, u8("住所情報"));
    // Fatal, because first() below needs an element.
    ASSERT_EQ(addresses.size(), 1);
    // The node belongs to the album's index document, like the ones found before it, so it is
    // valid only while that document is in place.
    const xmlNodePtr second = zv::indexdata::addGroupLike(addresses.first());
    zv::setAttribute(zv::indexdata::findItem(addresses.first(), u8("住所コード")), u8("Value"), u8("13101"));
    zv::setAttribute(zv::indexdata::findItem(second, u8("住所コード")), u8("Value"), u8("13102"));
    zv::setAttribute(zv::indexdata::findItem(second, u8("住所")), u8("Value"), u8("東京都中央区"));

    const zv::DeliveryImage image = twoDisks();
    zv::DeliveryOptions options;
    ASSERT_TRUE(zv::writeManagementFiles(*album, image, u8("INDEX_MLIT_200805.xml"), options)) << ui.texts().join(u8("\n")).toStdString();
    for (int disk = 1; disk <= 2; ++disk) {
        const QString file = image.diskFolder(disk) + u8("/INDEX_C.XML");
        EXPECT_TRUE(QFileInfo(image.diskFolder(disk) + u8("/INDE_C04.DTD")).isFile());
        // The DOCTYPE names its DTD without a folder, so the verdict depends on the copy lying
        // beside the file, checked just before.
        EXPECT_EQ(zvtest::xmllintVerdict(file), QString()) << disk;
        const QString text = zv::cp932::decode(zvtest::readFile(file));
        EXPECT_TRUE(text.startsWith(u8("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<!DOCTYPE constdata SYSTEM \"INDE_C04.DTD\">\r\n")));
        // The medium number differs from disk to disk while the total stays 2, so the file has to
        // be built anew for each disk and cannot be copied from the first.
        EXPECT_TRUE(text.contains(u8("<メディア番号>%1</メディア番号>").arg(disk)));
        EXPECT_TRUE(text.contains(u8("<メディア総枚数>2</メディア総枚数>")));
        EXPECT_EQ(text.count(u8("<住所情報>")), 2);
        EXPECT_TRUE(text.contains(u8("<住所コード>13102</住所コード>\r\n\t\t\t<住所>東京都中央区</住所>"))) << text.toStdString();
    }
}

// An empty element in Nohin is a place to fill from the index data, one with text brings its own
// value. In the base group of Type0A the photo folder name is kept and REPORT is left out.
TEST_F(ManagementFilesTest, DesignFileLayoutTypeA)
{
    const zv::WorksExplanation w = works(u8(R"(
	<explanation XMLName="INDEX_D.XML" XMLVersion="04" XMLRoot="inde" DTDFile="TEST.DTD" UseFrame="Type0A"/>
	<explanation_JS XMLName="SOFU.XML" XMLVersion="01" XMLRoot="sofu" DTDFile="TEST_JS.DTD"/>
	<Nohin>
		<基礎情報><メディア番号/><メディア総枚数/><適用要領基準>土木200805-01</適用要領基準><報告書フォルダ名>REPORT</報告書フォルダ名><写真フォルダ名>PHOTO</写真フォルダ名></基礎情報>
		<業務件名等><業務名称/><住所情報/><工種-工法型式/></業務件名等>
		<場所情報><水系-路線情報/><境界座標情報><西側境界座標経度/><東側境界座標経度/></境界座標情報></場所情報>
		<発注者情報><発注者名/><発注者コード/></発注者情報>
		<予備/>
		<ソフトメーカ用TAG/>
	</Nohin>
	<Nohin_JS>
		<送付管理表データ><業務名称/><担当者/></送付管理表データ>
		<工事種別/>
		<ソフトメーカ用TAG/>
	</Nohin_JS>
)"));
    // The data is laid out to set the layout's rules apart: addresses before and after 履行期間-着手,
    // items given twice, two boundary groups with different values, and a group その他 that the
    // template does not name and that therefore leaves no trace in the result.
    album->indexData() = zv::parseXml(u8("<Index>") + property(u8("業務名称"), u8("設計業務"), u8(" JS=\"1\"")) + property(u8("住所コード"), u8("1"))
                                      + property(u8("住所"), u8("甲")) + property(u8("工種-工法型式"), u8("v"))
                                      + property(u8("履行期間-着手"), u8("x")) + property(u8("住所コード"), u8("2"))
                                      + property(u8("発注者名"), u8("A")) + property(u8("発注者名"), u8("B"))
                                      + property(u8("予備"), u8("r1")) + property(u8("予備"), u8("r2"))
                                      + property(u8("担当者"), u8("not JS"))
                                      + u8("<s-category name=\"水系-路線情報\">") + property(u8("対象水系路線名"), u8("国道1号"))
                                      + property(u8("起点側測点-n"), u8("1")) + property(u8("起点側測点-m"), u8("2"))
                                      + property(u8("終点側測点-n"), u8("3")) + property(u8("終点側測点-m"), u8("4"))
                                      + property(u8("終点側距離標-m"), u8("9")) + u8("</s-category>")
                                      + u8("<s-category name=\"境界座標情報\">") + property(u8("西側境界座標経度"), u8("old")) + u8("</s-category>")
                                      + u8("<s-category name=\"境界座標情報\">") + property(u8("西側境界座標経度"), u8("1394500")) + u8("</s-category>")
                                      + u8("<s-category name=\"その他\">") + property(u8("x"), u8("y")) + u8("</s-category>")
                                      + u8("</Index>"));
    const zv::ManagementFileWriter writer(*album, w, compactOptions());
    EXPECT_EQ(writer.layout(), zv::ManagementFileWriter::Layout::Type0A);
    zv::XmlDocument doc;
    // The arguments are the disk and the number of disks, here 2 of 3. They go into the two medium
    // elements without any image being needed, so the content can be tested apart from the
    // writing.
    ASSERT_TRUE(writer.buildFirst(2, 3, doc));
    EXPECT_EQ(compact(doc),
              u8("<inde DTD_version=\"04\"><基礎情報><メディア番号>2</メディア番号><メディア総枚数>3</メディア総枚数>"
                 "<適用要領基準>土木200805-01</適用要領基準><写真フォルダ名>PHOTO</写真フォルダ名></基礎情報>"
                 // the address walk of Type0A stops at 履行期間-着手; 工種-工法型式 is a plain item here
                 "<業務件名等><業務名称>設計業務</業務名称><住所情報><住所コード>1</住所コード><住所>甲</住所></住所情報>"
                 "<工種-工法型式>v</工種-工法型式></業務件名等>"
                 "<場所情報><水系-路線情報><対象水系路線名>国道1号</対象水系路線名><測点情報><起点側測点-n>1</起点側測点-n>"
                 "<起点側測点-m>2</起点側測点-m><終点側測点-n>3</終点側測点-n><終点側測点-m>4</終点側測点-m></測点情報>"
                 "<距離標情報><終点側距離標-m>9</終点側距離標-m></距離標情報></水系-路線情報>"
                 // the boundary values come from the last group of that name only
                 "<境界座標情報><西側境界座標経度>1394500</西側境界座標経度><東側境界座標経度/></境界座標情報></場所情報>"
                 // a generic group: an item twice gives two elements, a missing one none
                 "<発注者情報><発注者名>A</発注者名><発注者名>B</発注者名></発注者情報>"
                 "<予備>r1</予備><予備>r2</予備><ソフトメーカ用TAG/></inde>"));

    zv::XmlDocument second;
    // The second file takes items marked JS="1" only. 業務名称 carries the mark and gets its value;
    // 担当者 has a value but no mark, so its element stays empty, as does 工事種別, which the data lacks.
    ASSERT_TRUE(writer.buildSecond(second));
    EXPECT_EQ(compact(second), u8("<sofu DTD_version=\"01\"><送付管理表データ><業務名称>設計業務</業務名称><担当者/></送付管理表データ>"
                                  "<工事種別/><ソフトメーカ用TAG/></sofu>"));

    // Written: the first file into each disk folder, the second once into the base folder.
    const zv::DeliveryImage image = twoDisks();
    ASSERT_TRUE(writer.write(image)) << ui.texts().join(u8("\n")).toStdString();
    EXPECT_TRUE(QFileInfo(image.diskFolder(1) + u8("/INDEX_D.XML")).isFile());
    EXPECT_TRUE(QFileInfo(image.diskFolder(2) + u8("/TEST.DTD")).isFile());
    EXPECT_TRUE(QFileInfo(out() + u8("/SOFU.XML")).isFile());
    EXPECT_TRUE(QFileInfo(out() + u8("/TEST_JS.DTD")).isFile());
    EXPECT_FALSE(QFileInfo(image.diskFolder(1) + u8("/SOFU.XML")).exists());
}

// In Type0D the repeated items come in s-category groups, but the output is grouped by their
// sequence. The items 工法型式, 工種, 工法型式 give two groups: 掘削工 alone, then 道路土工 with 盛土工, because 工種
// opens a new one.
TEST_F(ManagementFilesTest, ConstructionLayoutsGroupTheRepeatedItemsAndWriterBWritesItsOwnText)
{
    const zv::WorksExplanation w = works(u8(R"(
	<explanation XMLName="INDEX_C.XML" XMLVersion="04" XMLRoot="constdata" DTDFile="TEST.DTD" UseFrame="Type0D"/>
	<explanation_JS XMLName="SOFU.XML" XMLVersion="01" XMLRoot="sofu" DTDFile="TEST_JS.DTD"/>
	<Nohin>
		<基礎情報><メディア番号/><台帳オリジナルフォルダ情報>x</台帳オリジナルフォルダ情報><その他フォルダ名>OTHRS</その他フォルダ名></基礎情報>
		<工事件名等><住所情報/><工種-工法型式/></工事件名等>
	</Nohin>
	<Nohin_JS><工事種別/></Nohin_JS>
)"));
    album->indexData() = zv::parseXml(u8("<Index>") + property(u8("工事種別"), u8("土木"), u8(" JS=\"1\""))
                                      + u8("<s-category name=\"住所情報\">") + property(u8("住所"), u8("甲")) + u8("</s-category>")
                                      + u8("<s-category name=\"住所情報\">") + property(u8("住所コード"), u8("2")) + property(u8("住所"), u8("乙")) + u8("</s-category>")
                                      + u8("<s-category name=\"工種-工法型式\">") + property(u8("工法型式"), u8("掘削工"))
                                      + property(u8("工種"), u8("道路土工")) + property(u8("工法型式"), u8("盛土工")) + u8("</s-category>")
                                      + u8("</Index>"));
    const zv::ManagementFileWriter writer(*album, w, compactOptions());
    zv::XmlDocument doc;
    // The total number of disks is passed too but does not appear in the result, because the
    // template has no element for it: the template decides what is written.
    ASSERT_TRUE(writer.buildFirst(1, 1, doc));
    // Type0D leaves the ledger folder group out; an item without its opening
    // item starts a group of its own.
    EXPECT_EQ(compact(doc),
              u8("<constdata DTD_version=\"04\"><基礎情報><メディア番号>1</メディア番号></基礎情報><工事件名等>"
                 "<住所情報><住所>甲</住所></住所情報><住所情報><住所コード>2</住所コード><住所>乙</住所></住所情報>"
                 "<工種-工法型式><工法型式>掘削工</工法型式></工種-工法型式><工種-工法型式><工種>道路土工</工種><工法型式>盛土工</工法型式></工種-工法型式>"
                 "</工事件名等></constdata>"));
    zv::XmlDocument second;
    ASSERT_TRUE(writer.buildSecond(second));
    // The text of the second file has its own DOCTYPE with the JS DTD, keeps the whole content on
    // one line and ends in CRLF.
    EXPECT_EQ(writer.secondText(second),
              u8("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<!DOCTYPE sofu SYSTEM \"TEST_JS.DTD\">\r\n"
                 "<sofu DTD_version=\"01\"><工事種別>土木</工事種別></sofu>\r\n"));
}

// An empty UseFrame selects this layout. Its base group is copied with the folder name OTHRS,
// which Type0D leaves out, and only the medium values are replaced, 0 becoming 2 here. An item
// missing from the data still gives an empty element, as 施設番号 shows.
TEST_F(ManagementFilesTest, OlderLayoutCopiesTheBaseGroupAndWritesEachDiskFileInItsFolder)
{
    const zv::WorksExplanation w = works(u8(R"(
	<explanation XMLName="INDEX.XML" XMLVersion="01" XMLRoot="index" DTDFile="OLD;IND_X.DTD;ind_x.dtd" UseFrame=""/>
	<Nohin>
		<基礎情報><メディア番号>0</メディア番号><メディア総枚数>0</メディア総枚数><その他フォルダ名>OTHRS</その他フォルダ名></基礎情報>
		<施設情報><施設名称/><施設番号/></施設情報>
		<ソフトウェア情報/>
		<ソフトメーカ用TAG/>
	</Nohin>
)"));
    // The first part of DTDFile is a folder below DTDFiles and the second the file name, which
    // alone appears in the DOCTYPE and on the disks.
    zvtest::writeFile(program() + u8("/DTDFiles/OLD/IND_X.DTD"), "<!ELEMENT index ANY>\r\n");
    album->indexData() = zv::parseXml(u8("<Index>") + property(u8("施設名称"), u8("橋")) + u8("</Index>"));
    const zv::ManagementFileWriter writer(*album, w, compactOptions());
    EXPECT_EQ(writer.layout(), zv::ManagementFileWriter::Layout::Older);
    zv::XmlDocument doc;
    ASSERT_TRUE(writer.buildFirst(2, 2, doc));
    EXPECT_EQ(compact(doc),
              u8("<index DTD_version=\"01\"><基礎情報><メディア番号>2</メディア番号><メディア総枚数>2</メディア総枚数>"
                 "<その他フォルダ名>OTHRS</その他フォルダ名></基礎情報><施設情報><施設名称>橋</施設名称><施設番号/></施設情報>"
                 "<ソフトメーカ用TAG/></index>"));
    const zv::DeliveryImage image = twoDisks();
    // The explanation has no explanation_JS, so a successful write here means the per-disk files
    // alone.
    ASSERT_TRUE(writer.write(image)) << ui.texts().join(u8("\n")).toStdString();
    for (int disk = 1; disk <= 2; ++disk) {
        const QString text = zv::cp932::decode(zvtest::readFile(image.diskFolder(disk) + u8("/INDEX.XML")));
        EXPECT_TRUE(text.contains(u8("<!DOCTYPE index SYSTEM \"IND_X.DTD\">")));
        EXPECT_TRUE(text.contains(u8("<メディア番号>%1</メディア番号>").arg(disk)));
        EXPECT_TRUE(QFileInfo(image.diskFolder(disk) + u8("/IND_X.DTD")).isFile());
    }
}

// Shows that a failure in this last step reaches the user: the pictures and the photo XML can be
// written, yet ok() must report Failed and must not offer the finished folder.
TEST_F(ManagementFilesTest, AManagementFileThatCannotBeWrittenFailsTheExport)
{
    ASSERT_TRUE(zv::setDefinitionFile(zvtest::installData() + u8("/Def/DEF_MLIT_R0503.xml")));
    album->indexData() = zv::albumdocument::buildIndex(zvtest::installData(), u8("INDEX_MLIT_200805.xml"));
    addJpeg(u8("施工状況"), u8("床掘"));
    // The hook is static and stays in force for later exports until it is replaced, so it is taken
    // back below.
    zv::AlbumPersisterXml::setManagementFilesWriter(
        [](zv::Album& a, const zv::DeliveryImage& image, const QString& worksFile, const zv::DeliveryOptions& o) {
            // A folder of the same name keeps the file from being opened for writing. It is made
            // inside the hook, when the export is under way: a disk1 lying there from the start
            // would make the dialog refuse the folder before anything ran.
            QDir().mkpath(image.diskFolder(1) + u8("/INDEX_C.XML")); // something in the way of the file
            return zv::writeManagementFiles(a, image, worksFile, o);
        });
    zv::AlbumExportXmlCore core;
    core.setAlbum(album.get());
    core.setIsAllAlbum(true);
    core.chosenFolder = out();
    // Writes straight into out(), so the disk folders lie directly below it.
    core.createFolder = false;
    core.dataCheck = false;
    // The result is kept and checked later, so that the hook and the definition file are both
    // reset before the first expectation is evaluated and no other test inherits them.
    const zv::AlbumExportXmlCore::OkResult result = core.ok();
    zv::AlbumPersisterXml::setManagementFilesWriter({});
    zv::setDefinitionFile(QString());
    EXPECT_EQ(result, zv::AlbumExportXmlCore::OkResult::Failed);
    const QString shown = ui.texts().join(u8("\n"));
    // The message has to name the file that failed, beside the general failure text expected
    // below.
    EXPECT_TRUE(shown.contains(u8("INDEX_C.XML"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(u8("納品ｲﾒｰｼﾞを作成しました")));
    EXPECT_TRUE(shown.contains(u8("電子納品ﾌｧｲﾙの作成時に異常が発生しました。")));
}

} // namespace
