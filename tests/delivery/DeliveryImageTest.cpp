/*
 * Exercises the photo delivery at three levels: the allocator that spreads files over numbered
 * disk folders, the helper that copies or converts one photo, and whole exports started through
 * the persister or the dialog's ok(). An export test fills the fixture's album, runs it, then
 * reads PHOTO.XML and the copied pictures back from out() and has xmllint check the XML against
 * the DTD beside it. Failures are judged by the return value, by what is absent from the disk and
 * by the messages recorded in the scripted ui. Message checks mostly look at the last entry, so
 * the ui is cleared between runs whose messages matter.
 */
#include "DeliveryFixture.h"
#include "support/XmlLint.h"

#include "delivery/AlbumExportXmlCore.h"
#include "delivery/AlbumPersisterXml.h"
#include "delivery/DeliveryFiles.h"
#include "delivery/DeliveryImage.h"
#include "delivery/StandardCatalogue.h"
#include "imaging/BilevelTiff.h"
#include "imaging/ImageInfo.h"
#include "platform/TextCodec.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

using namespace zv;
using namespace deliverytest;

namespace {

QString xmlOf(const QString& path)
{
    // PHOTO.XML is stored in code page 932, so its bytes must be decoded before they can be
    // compared with the Japanese literals of the tests.
    return cp932::decode(zvtest::readFile(path));
}

// The texts of the elements `name` of a PHOTO.XML, in order.
QStringList elementTexts(const QString& xml, const QString& name)
{
    QStringList texts;
    // Matches elements that have no attributes and hold nothing but text: an element with children
    // or the form <x/> adds no entry. The name goes into the pattern unescaped, so it must not
    // contain regular expression characters.
    const QRegularExpression re(QLatin1Char('<') + name + QStringLiteral(">([^<]*)</") + name + QLatin1Char('>'));
    auto it = re.globalMatch(xml);
    while (it.hasNext())
        texts << it.next().captured(1);
    return texts;
}

// GoogleTest builds a new fixture for each test, so the persister starts out fresh there. Within
// one test it is reused by repeated exportAll() calls, and its image() can still be asked for
// disks and sizes after the run.
class ExportTest : public DeliveryTest {
protected:
    // The limit is in bytes; the default of 1 means a single disk however much is written, as the
    // DiskAllocation test shows for the allocator. The options are set again on each call, so a
    // style sheet asked for once does not carry over to the next run. The result is that of
    // saveAlbum, which the failure tests expect to be false.
    bool exportAll(double limit = 1, bool styleSheet = false)
    {
        persister.setConnectionString(out() + u8("/"));
        persister.setIsAllAlbum(true);
        persister.setIsCheckXML(true);
        persister.setCapacityLimit(limit);
        persister.options().styleSheet = styleSheet;
        return album->saveAlbum(persister);
    }
    AlbumPersisterXml persister;
};

// Photos are added in the order B, A, A but numbered by folder: the green and blue ones of A
// become P0000001 and P0000002, the red one of B P0000003. Different colours give different bytes,
// so a swapped file shows up in the comparison.
TEST_F(ExportTest, WritesPhotosInTreeOrderWithAValidPhotoXml)
{
    addFolder(u8("A"));
    addFolder(u8("B"));
    const QByteArray b1 = makeJpeg(Qt::red);
    const QByteArray a1 = makeJpeg(Qt::green);
    const QByteArray a2 = makeJpeg(Qt::blue);
    addPhoto(u8("B"), u8("Bの写真"), b1);
    addPhoto(u8("A"), u8("Aの一枚目"), a1);
    addPhoto(u8("A"), u8("Aの二枚目"), a2);
    // Photos in the unsorted box are never delivered.
    addPhoto(u8("未整理箱"), u8("未整理"), makeJpeg(Qt::black));

    ASSERT_TRUE(exportAll(1, true)) << ui.texts().join(u8("\n")).toStdString();

    const QString photoDir = out() + u8("/disk1/PHOTO");
    EXPECT_EQ(zvtest::readFile(photoDir + u8("/PIC/P0000001.JPG")), a1);
    EXPECT_EQ(zvtest::readFile(photoDir + u8("/PIC/P0000002.JPG")), a2);
    EXPECT_EQ(zvtest::readFile(photoDir + u8("/PIC/P0000003.JPG")), b1);
    EXPECT_FALSE(QFileInfo::exists(photoDir + u8("/PIC/P0000004.JPG")));
    EXPECT_EQ(zvtest::readFile(photoDir + u8("/PHOTO05.DTD")),
              zvtest::readFile(zvtest::installData() + u8("/DTDFiles/PHOTO05.DTD")));
    EXPECT_TRUE(QFileInfo::exists(photoDir + u8("/PHOTO05.XSL")));
    EXPECT_FALSE(QFileInfo::exists(out() + u8("/disk2")));

    const QByteArray bytes = zvtest::readFile(photoDir + u8("/PHOTO.XML"));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n"
                                 "<!DOCTYPE photodata SYSTEM \"PHOTO05.DTD\">\r\n"
                                 "<?xml-stylesheet type=\"text/xsl\" href=\"PHOTO05.XSL\"?>\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Equal counts mean that each line feed has a carriage return before it, so no bare LF got
    // into the file.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    const QString xml = cp932::decode(bytes);
    EXPECT_EQ(cp932::encode(xml).bytes, bytes);
    EXPECT_EQ(elementTexts(xml, u8("シリアル番号")), QStringList({u8("1"), u8("2"), u8("3")}));
    EXPECT_EQ(elementTexts(xml, u8("写真ファイル名")),
              QStringList({u8("P0000001.JPG"), u8("P0000002.JPG"), u8("P0000003.JPG")}));
    EXPECT_EQ(elementTexts(xml, u8("写真タイトル")), QStringList({u8("Aの一枚目"), u8("Aの二枚目"), u8("Bの写真")}));
    // value(0) yields an empty string for an empty list, so a missing date fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(elementTexts(xml, u8("撮影年月日")).value(0), u8("2024-01-31"));
    EXPECT_EQ(elementTexts(xml, u8("メディア番号")), QStringList({u8("1"), u8("1"), u8("1")}));
    EXPECT_EQ(elementTexts(xml, u8("適用要領基準")), QStringList({u8("土木202303-01")}));
    EXPECT_EQ(elementTexts(xml, u8("ソフトメーカ用TAG")).size(), 5);
    EXPECT_FALSE(xml.contains(u8("参考図フォルダ名")));
    EXPECT_TRUE(xml.contains(u8("<photodata DTD_version=\"05\">")));
    EXPECT_EQ(zvtest::xmllintVerdict(photoDir + u8("/PHOTO.XML")), QString());
    // The validation does reject a file the DTD does not allow.
    zvtest::writeFile(photoDir + u8("/BAD.XML"), "<?xml version=\"1.0\"?>\n<!DOCTYPE photodata SYSTEM \"PHOTO05.DTD\">\n"
                                                 "<photodata DTD_version=\"05\"/>\n");
    EXPECT_NE(zvtest::xmllintVerdict(photoDir + u8("/BAD.XML")), QString());

    // The album's own flags and order are left alone.
    EXPECT_EQ(album->PhotoList().IndexItem(1)->propertyList().value(u8("写真タイトル")), u8("Bの写真"));
}

// Each photo is padded to 1000000 bytes. Disk 1 is charged 1500000 for itself, PHOTO and PIC and
// 3000000 for three photos, which together with the reserve still fits into 5242880. The fourth
// photo would bring it to at least 5500000 and therefore opens disk 2.
TEST_F(ExportTest, SplitsOverDisksAndEveryDiskCarriesTheWholePhotoXml)
{
    addFolder(u8("A"));
    for (int i = 0; i < 4; ++i)
        addPhoto(u8("A"), u8("写真%1").arg(i + 1), makeJpeg(QColor(i * 40, 0, 0), 1000000));

    ASSERT_TRUE(exportAll(5.0 * 1024 * 1024)) << ui.texts().join(u8("\n")).toStdString();

    EXPECT_EQ(persister.image().currentDisk(), 2);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(QFileInfo::exists(out() + u8("/disk1/PHOTO/PIC/P000000%1.JPG").arg(i))) << i;
    EXPECT_TRUE(QFileInfo::exists(out() + u8("/disk2/PHOTO/PIC/P0000004.JPG")));
    EXPECT_FALSE(QFileInfo::exists(out() + u8("/disk1/PHOTO/PIC/P0000004.JPG")));
    // disk2: itself, the photo, PHOTO and PIC, and the room for the files of every disk.
    EXPECT_EQ(persister.image().usedBytes(2), 2500000 + persister.image().perDiskReserve());

    // Equal texts require that the disk of each photo is known before the first PHOTO.XML is
    // written: the copy on disk 1 already carries the 2 of the fourth photo.
    const QString x1 = xmlOf(out() + u8("/disk1/PHOTO/PHOTO.XML"));
    const QString x2 = xmlOf(out() + u8("/disk2/PHOTO/PHOTO.XML"));
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(elementTexts(x1, u8("写真ファイル名")).size(), 4);
    EXPECT_EQ(elementTexts(x1, u8("メディア番号")), QStringList({u8("1"), u8("1"), u8("1"), u8("2")}));
    EXPECT_TRUE(QFileInfo::exists(out() + u8("/disk2/PHOTO/PHOTO05.DTD")));
    EXPECT_EQ(zvtest::xmllintVerdict(out() + u8("/disk2/PHOTO/PHOTO.XML")), QString());
    EXPECT_TRUE(QFileInfo::exists(dir.file("user/STDOLOG.LOG")));
}

TEST_F(ExportTest, OtherGenerationsWriteFilesTheirDtdsAccept)
{
    // The entry is a position in the standard catalogue; dtd and version are what the resulting
    // file must name. Entries 4 and 27 expect the same DTD name, so the checks after the loop
    // compare the content for 27, whose DTD comes from a subfolder.
    struct C { int entry; const char* dtd; const char* version; };
    const C cases[] = {{2, "PHOTO03.DTD", "03"}, {4, "PHOTO04.DTD", "04"}, {27, "PHOTO04.DTD", "04"}};
    addFolder(u8("A"));
    addPhoto(u8("A"), u8("一枚"), makeJpeg(Qt::red));
    for (const C& c : cases) {
        album->setTemplateName(StandardCatalogue::entry(c.entry)->name);
        // One album and one persister serve all the cases, so out() is emptied to keep the files
        // of one generation from satisfying the checks of the next. The output of the last case,
        // entry 27, is left for the checks after the loop.
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        ASSERT_TRUE(exportAll()) << c.entry << ui.texts().join(u8("\n")).toStdString();
        const QString xml = xmlOf(out() + u8("/disk1/PHOTO/PHOTO.XML"));
        EXPECT_TRUE(xml.contains(u8("<!DOCTYPE photodata SYSTEM \"%1\">").arg(u8(c.dtd)))) << c.entry;
        EXPECT_TRUE(xml.contains(u8("<photodata DTD_version=\"%1\">").arg(u8(c.version)))) << c.entry;
        EXPECT_EQ(zvtest::xmllintVerdict(out() + u8("/disk1/PHOTO/PHOTO.XML")), QString()) << c.entry;
    }
    // The road-company file carries its own DTD and no trailing tag.
    const QString xml = xmlOf(out() + u8("/disk1/PHOTO/PHOTO.XML"));
    EXPECT_TRUE(xml.contains(u8("<適用要領")));
    EXPECT_FALSE(xml.contains(u8("適用要領基準")));
    EXPECT_FALSE(xml.contains(u8("ソフトメーカ用TAG>ソフトウェア名: ")));
    EXPECT_EQ(zvtest::readFile(out() + u8("/disk1/PHOTO/PHOTO04.DTD")),
              zvtest::readFile(zvtest::installData() + u8("/DTDFiles/003201207JH/PHOTO04.DTD")));
}

// A disk costs 500000 bytes by itself and each new folder on it another 500000. The call with
// empty names leaves disk 1 at 500000; PHOTO and PIC raise it to 1500000 and three files to
// 4500000. A fourth file would make 5500000, over 5242880, so disk 2 begins with 500000 + 1000000
// + 1000000 = 2500000.
TEST(DiskAllocation, ChargesFoldersAndMovesOnWhenAFileDoesNotFit)
{
    zvtest::TempDir dir;
    DeliveryImage image(dir.path(), 5242880);
    image.setLogPath(QString());
    ASSERT_FALSE(image.AllocateDiskFolder(QString(), QString(), 0).isEmpty());
    EXPECT_EQ(image.usedBytes(1), 500000);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(image.AllocateDiskFolder(u8("PHOTO"), u8("PIC"), 1000000), dir.path() + u8("/disk1/PHOTO/PIC"));
    EXPECT_EQ(image.usedBytes(1), 4500000);
    EXPECT_EQ(image.AllocateDiskFolder(u8("PHOTO"), u8("PIC"), 1000000), dir.path() + u8("/disk2/PHOTO/PIC"));
    EXPECT_EQ(image.usedBytes(2), 2500000);
    // A file larger than the limit still goes onto a fresh disk.
    EXPECT_EQ(image.AllocateDiskFolder(u8("JHREF"), u8("A\\B"), 9000000), dir.path() + u8("/disk3/JH/JHREF/A/B"));
    EXPECT_EQ(image.currentDisk(), 3);

    // A limit of 1 turns splitting off. Taken as one byte it would have sent each of the five
    // files to a disk of its own.
    DeliveryImage single(dir.file("one"), 1);
    single.setLogPath(QString());
    for (int i = 0; i < 5; ++i)
        single.AllocateDiskFolder(u8("PHOTO"), u8("PIC"), 1e9);
    EXPECT_EQ(single.currentDisk(), 1);
}

// A photo refers to its drawings through numbered properties: the suffix 001 ties together format,
// file name, title and reserve text of the first drawing, and the file name matches an entry of
// the draft list. The export writes D0000001.tiff as DRA/D0000001.TIF and drops the suffix from
// the element names.
TEST_F(ExportTest, WritesBilevelTiffDrawingsAsGroupFourUnderTheirOwnBlock)
{
    addFolder(u8("A"));
    Photo* photo = addPhoto(u8("A"), u8("図面付き"), makeJpeg(Qt::gray));
    // A 1-bit TIFF that is not yet Group 4.
    QImage mono(80, 40, QImage::Format_Mono);
    mono.fill(0);
    // Qt writes TIFF through an image plugin. Where that is not installed, save() returns false
    // and the test ends here rather than failing later with a misleading message.
    ASSERT_TRUE(mono.save(draftFolder() + u8("D0000001.tiff"), "TIFF"));
    Draft* draft = album->PhotoList().DraftList().Add();
    draft->setKey(u8("D0000001"));
    draft->setDraftFileName(u8("D0000001.tiff"));
    photo->propertyList().setValue(u8("記録形式001"), u8("TIF"));
    photo->propertyList().setValue(u8("参考図ファイル名001"), u8("D0000001.tiff"));
    photo->propertyList().setValue(u8("参考図タイトル001"), u8("平面図"));
    photo->propertyList().setValue(u8("付加情報予備001"), u8("一枚目の予備"));

    ASSERT_TRUE(exportAll()) << ui.texts().join(u8("\n")).toStdString();
    const QString written = out() + u8("/disk1/PHOTO/DRA/D0000001.TIF");
    const imaging::ImageInfo info = imaging::readImageInfo(written);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.bitsPerPixel, 1);
    EXPECT_EQ(info.tiffCompression, imaging::kTiffCompressionG4);
    const QString xml = xmlOf(out() + u8("/disk1/PHOTO/PHOTO.XML"));
    EXPECT_EQ(elementTexts(xml, u8("参考図ファイル名")), QStringList({u8("D0000001.TIF")}));
    EXPECT_EQ(elementTexts(xml, u8("付加情報予備")), QStringList({u8("一枚目の予備")}));
    EXPECT_EQ(elementTexts(xml, u8("参考図フォルダ名")), QStringList({u8("PHOTO/DRA")}));
    EXPECT_EQ(xml.count(u8("<付加情報>")), 1);
    EXPECT_EQ(zvtest::xmllintVerdict(out() + u8("/disk1/PHOTO/PHOTO.XML")), QString());
}

// The photo itself can be delivered; it is the drawing, with an unknown extension and no image
// content, that can be neither copied nor converted. That one drawing fails the whole run, and no
// PHOTO.XML is left that would make the folder look finished.
TEST_F(ExportTest, ADrawingThatCannotBeDeliveredFailsTheRun)
{
    addFolder(u8("A"));
    Photo* photo = addPhoto(u8("A"), u8("図面付き"), makeJpeg(Qt::gray));
    zvtest::writeFile(draftFolder() + u8("D0000001.XYZ"), QByteArray("not an image at all"));
    Draft* draft = album->PhotoList().DraftList().Add();
    draft->setKey(u8("D0000001"));
    draft->setDraftFileName(u8("D0000001.XYZ"));
    photo->propertyList().setValue(u8("記録形式001"), u8("XYZ"));
    photo->propertyList().setValue(u8("参考図ファイル名001"), u8("D0000001.XYZ"));

    EXPECT_FALSE(exportAll());
    EXPECT_FALSE(QFileInfo::exists(out() + u8("/disk1/PHOTO/PHOTO.XML")));
    EXPECT_FALSE(QFileInfo::exists(out() + u8("/disk1/PHOTO/DRA/D0000001.JPG")));
    // Must be fatal, because last() on an empty list is undefined.
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_TRUE(ui.messages().last().text.startsWith(u8("XML作成エラー[CreatePXml6] (")));
    EXPECT_TRUE(ui.messages().last().text.contains(u8("D0000001.XYZ")));
}

TEST_F(ExportTest, MissingPhotoFileFailsAndNoSelectedPhotoIsReported)
{
    addFolder(u8("A"));
    addPhoto(u8("A"), u8("ファイルなし"), QByteArray());
    EXPECT_FALSE(exportAll());
    EXPECT_FALSE(QFileInfo::exists(out() + u8("/disk1/PHOTO/PHOTO.XML")));
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_TRUE(ui.messages().last().text.contains(u8(" (CopyXMLPhotoFile)\r\nFromFile:")));

    ui.clear();
    // The second case needs a new album whose single photo lies in the unsorted box, so the export
    // finds nothing to deliver. The ui and out() are reset as well, since the first run's message
    // and folders would otherwise still be there.
    makeAlbum(templateName());
    addPhoto(u8("未整理箱"), u8("未整理"), makeJpeg(Qt::black));
    QDir(out()).removeRecursively();
    QDir().mkpath(out());
    EXPECT_FALSE(exportAll());
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().last().text, u8("XML作成エラー[CreatePXml6] (電子納品対象のファイルがありません)"));
}

// The DTD is read before anything is copied: a standard without one (entries
// 10-12 depend on an explanation file) ends the run with no file in the image.
TEST_F(ExportTest, AMissingDtdStopsTheRunBeforeAnyFileIsCopied)
{
    addFolder(u8("A"));
    addPhoto(u8("A"), u8("一枚"), makeJpeg(Qt::red));
    album->setTemplateName(StandardCatalogue::entry(10)->name);
    EXPECT_FALSE(exportAll());
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().last().text, u8("XML作成エラー[CreatePXml6] (DTDファイルが指定されていません。)"));
    // Even the PHOTO folder must be absent, which shows that no photo had got as far as being
    // given a place.
    EXPECT_FALSE(QFileInfo::exists(out() + u8("/disk1/PHOTO")));
}

TEST(DeliveryFiles, DraftMimeAndPhotoCopies)
{
    // The type follows from the extension alone, whatever its case; no file of these names exists
    // here. PNG is an image too but gives an empty result.
    EXPECT_EQ(SetDraftMime(u8("D0000001.JPG")), u8("image/jpeg"));
    EXPECT_EQ(SetDraftMime(u8("d0000001.jpg")), u8("image/jpeg"));
    EXPECT_EQ(SetDraftMime(u8("D0000001.TIF")), u8("image/tiff"));
    EXPECT_EQ(SetDraftMime(u8("D0000001.tiff")), u8("image/tiff"));
    EXPECT_EQ(SetDraftMime(u8("D0000001.PNG")), QString());

    zvtest::TempDir dir;
    // CopyXMLPhotoFile takes no ui argument, yet its refusal below arrives in this object.
    // Constructing it is what connects it, so it has to live as long as the calls.
    ScriptedInteraction ui;
    // JPEG sources under any of their extensions are copied byte for byte.
    for (const char* ext : {"jpg", "JPEG", "jpe"}) {
        const QByteArray bytes = makeJpeg(Qt::cyan, 5000);
        const QString source = dir.file(u8("src.") + u8(ext));
        zvtest::writeFile(source, bytes);
        ASSERT_TRUE(CopyXMLPhotoFile(source, dir.file("P.JPG"))) << ext;
        EXPECT_EQ(zvtest::readFile(dir.file("P.JPG")), bytes) << ext;
    }
    // Another format becomes a JPEG, whatever its name says.
    QImage png(10, 10, QImage::Format_RGB32);
    png.fill(Qt::yellow);
    for (const char* name : {"src.png", "png.JPG"}) {
        // The explicit format makes Qt write PNG data even into png.JPG, whose suffix would
        // otherwise select JPEG.
        png.save(dir.file(name), "PNG");
        ASSERT_TRUE(CopyXMLPhotoFile(dir.file(name), dir.file("Q.JPG"))) << name;
        EXPECT_TRUE(zvtest::readFile(dir.file("Q.JPG")).startsWith("\xFF\xD8\xFF")) << name;
        // Removed so that the second round cannot pass on the file left by the first.
        QFile::remove(dir.file("Q.JPG"));
    }
    // A file that is no image is refused, naming it, and nothing is written.
    zvtest::writeFile(dir.file("P0000004.JPG"), "root:x:0:0:root:/root:/bin/bash\n");
    EXPECT_FALSE(CopyXMLPhotoFile(dir.file("P0000004.JPG"), dir.file("R.JPG")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("R.JPG")));
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().last().text,
              u8("写真ファイルの形式が電子納品に対応していません。 75 (CopyXMLPhotoFile)\r\nFromFile:")
                  + dir.file("P0000004.JPG") + u8(" ToFile:") + dir.file("R.JPG"));
}

// ---- the dialog's OK -----------------------------------------------------------

class ExportDialogTest : public DeliveryTest {
protected:
    void SetUp() override
    {
        DeliveryTest::SetUp();
        // Moves the configuration folder into the temporary directory, so settings kept there do
        // not mix with those of the user running the tests.
        qputenv("XDG_CONFIG_HOME", dir.file("config").toUtf8());
        addFolder(u8("A"));
        addPhoto(u8("A"), u8("写真"), makeJpeg(Qt::red));
    }
    // Sets up a whole-album export into a new folder, so that ok() has to write to out()/納品. The
    // tests then change single fields, which take effect because ok() reads them when it is
    // called.
    void open(AlbumExportXmlCore& core)
    {
        core.setTargetFolder(QString());
        core.setAlbum(album.get());
        core.setIsAllAlbum(true);
        core.chosenFolder = out();
        core.createFolder = true;
        core.newFolderName = u8("納品");
    }
};

TEST_F(ExportDialogTest, ChecksTheSplitSizeAndTheFolderName)
{
    AlbumExportXmlCore core;
    open(core);
    EXPECT_TRUE(core.okEnabled());
    EXPECT_EQ(core.mediaList().size(), 6);
    EXPECT_TRUE(core.styleSheetOptionVisible());

    core.split = AlbumExportXmlCore::Split::Size;
    // Each entry is refused for its own reason: 4 is below the smallest accepted size of 5, abc
    // and the empty text are no numbers, 5.5 is no integer and -7 is negative.
    for (const char* bad : {"4", "abc", "", "5.5", "-7"}) {
        ui.clear();
        core.sizeText = u8(bad);
        EXPECT_EQ(core.ok(), AlbumExportXmlCore::OkResult::Stay) << bad;
        EXPECT_EQ(ui.messages().last().text, u8("分割容量の設定が不正です。\r正しい整数値を入力してください。"));
    }

    core.sizeText = u8("5");
    // The size now passes, giving 5 * 1024 * 1024 = 5242880 bytes, and it is the name that keeps
    // the dialog open: ../外 would lead out of the chosen folder.
    core.newFolderName = u8("../外");
    ui.clear();
    EXPECT_EQ(core.ok(), AlbumExportXmlCore::OkResult::Stay);
    EXPECT_EQ(core.capacityLimit(), 5242880.0);
    EXPECT_FALSE(QFileInfo::exists(dir.file("外")));

    core.newFolderName = u8("  ");
    ui.clear();
    EXPECT_EQ(core.ok(), AlbumExportXmlCore::OkResult::Stay);
    EXPECT_EQ(ui.messages().last().text,
              u8("フォルダ名が入力されていないので納品作成を中止します。\rフォルダ名を指定して作成してください。"));
}

TEST_F(ExportDialogTest, WritesTheImageAndRestoresTheAlbumFlags)
{
    AlbumExportXmlCore core;
    open(core);
    album->SetNew(false);
    album->setDirty(false);
    int checks = 0;
    // Returning 0 means no findings, so the one question left is whether to open the finished
    // folder, which the queued No answers.
    core.runDataCheck = [&](Album&, bool all, bool marked) { ++checks; EXPECT_TRUE(all); EXPECT_TRUE(marked); return 0; };
    ui.queueAnswer(Answer::No);
    EXPECT_EQ(core.ok(), AlbumExportXmlCore::OkResult::Succeeded) << ui.texts().join(u8("\n")).toStdString();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(ui.questions().last().text, u8("納品ｲﾒｰｼﾞを作成しました。作成したフォルダを開きますか？"));
    EXPECT_TRUE(QFileInfo::exists(out() + u8("/納品/disk1/PHOTO/PHOTO.XML")));
    EXPECT_FALSE(album->IsNew());
    EXPECT_FALSE(album->IsDirty());

    // The same folder again is not empty any more.
    ui.clear();
    EXPECT_EQ(core.ok(), AlbumExportXmlCore::OkResult::Stay);
    EXPECT_EQ(ui.messages().last().text, u8("指定したフォルダは既に作成されています。\r別の空のフォルダを指定してください。"));
}

// The two folders are caught at different depths. The dialog itself notices disk9 and stays open;
// Photo gets past that check and is turned down by the export, so ok() ends as Failed, with the
// particular reason second to last and the general failure last.
TEST_F(ExportDialogTest, RefusesFoldersWithDiskEntriesAndFailsOnAPhotoFolder)
{
    AlbumExportXmlCore core;
    open(core);
    core.createFolder = false;
    core.newFolderName.clear();

    QDir().mkpath(out() + u8("/disk9"));
    EXPECT_EQ(core.ok(), AlbumExportXmlCore::OkResult::Stay);
    EXPECT_EQ(ui.messages().last().text, u8("空のフォルダを指定してください。"));

    QDir(out() + u8("/disk9")).removeRecursively();
    QDir().mkpath(out() + u8("/Photo"));
    ui.clear();
    EXPECT_EQ(core.ok(), AlbumExportXmlCore::OkResult::Failed);
    const QStringList texts = ui.texts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts.at(texts.size() - 2), u8("作成先にPhotoフォルダが存在します。\r別のフォルダを指定してください。"));
    EXPECT_EQ(texts.last(), u8("電子納品ﾌｧｲﾙの作成時に異常が発生しました。"));
    EXPECT_FALSE(texts.contains(u8("納品ｲﾒｰｼﾞを作成しました。作成したフォルダを開きますか？")));
}

TEST_F(ExportDialogTest, CheckErrorsCanStopTheRun)
{
    AlbumExportXmlCore core;
    open(core);
    bool shown = false;
    // Any count above zero would do; 3 also has to appear in the question. The results are shown,
    // and Cancel then closes the dialog before the target folder is made.
    core.runDataCheck = [](Album&, bool, bool) { return 3; };
    core.showCheckResults = [&] { shown = true; };
    ui.queueAnswer(Answer::Cancel);
    EXPECT_EQ(core.ok(), AlbumExportXmlCore::OkResult::Closed);
    EXPECT_TRUE(shown);
    EXPECT_EQ(ui.questions().last().text,
              u8("データチェックで3件のエラーを発見しました。\r\nイメージ作成処理を続行しますか？"));
    EXPECT_FALSE(QFileInfo::exists(out() + u8("/納品")));
}

// The mode comes from two settings: the all-album flag gives WholeAlbum, otherwise a target folder
// gives Folder and an empty one Selection. Each switch sets the folder first and the flag after
// it.
TEST(ExportModes, OptionTextsFollowTheMode)
{
    ScriptedInteraction ui;
    AlbumExportXmlCore core;
    core.setIsAllAlbum(true);
    EXPECT_EQ(core.mode(), AlbumExportXmlCore::Mode::WholeAlbum);
    EXPECT_FALSE(core.optionFrameVisible());
    core.setTargetFolder(u8("A\\B"));
    core.setIsAllAlbum(false);
    EXPECT_EQ(core.mode(), AlbumExportXmlCore::Mode::Folder);
    EXPECT_TRUE(core.targetFrameVisible());
    EXPECT_EQ(core.optionText(0), u8("選択したフォルダ以下の電子納品対象分"));
    core.setTargetFolder(QString());
    core.setIsAllAlbum(false);
    EXPECT_EQ(core.mode(), AlbumExportXmlCore::Mode::Selection);
    EXPECT_FALSE(core.targetFrameVisible());
    EXPECT_EQ(core.optionText(1), u8("選択した全ての写真"));
    EXPECT_EQ(core.optionToolTip(1), u8("選択した全て写真を対象とする"));
}

} // namespace
