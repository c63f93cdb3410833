// zorvane-cli export and make-sample-photos, run as the built program on a
// new album with generated photos.

#include "imaging/ImageInfo.h"
#include "imaging/Metadata.h"
#include "platform/TextCodec.h"
#include "support/PhotoFixtures.h"
#include "support/TestSupport.h"

#include "CliHome.h"
#include "support/XmlLint.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

using zvtest::CliRun;

// The albums of these tests have findings (empty index data): the export goes on.
const QString kContinue = QStringLiteral("--continue-on-check-errors");

// GoogleTest builds a new fixture object for each test, so the private home, the album and
// `sources` start afresh and no test sees another's files. SetUp only chooses the album's path;
// the album itself exists after makeAlbum(), which the tests that need it call first.
class ExportVerbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the first runCli, which hands this environment to the program. "src"
        // takes the generated originals, since they are written straight into it, and "photos" is
        // the target of the sample photo test.
        env = zvtest::cliHome(dir, {"src", "photos"});
        album = dir.file("現場.csa");
    }

    CliRun runCli(const QStringList& args) const { return zvtest::runCli(env, args); }

    // Returns the status because ASSERT_* works only in functions returning void. The EXPECT here
    // records the program's output, and the caller's ASSERT_EQ on the result stops the test.
    int import(const QStringList& args) const
    {
        const CliRun r = runCli(QStringList{QStringLiteral("import")} + args);
        EXPECT_EQ(r.status, 0) << r.why();
        return r.status;
    }

    // A new R5 album; photo 1 and 2 in "施工状況", photo 3 in "完成", each a
    // generated JPEG of its own size.
    void makeAlbum()
    {
        const CliRun made = runCli({QStringLiteral("new"), album, QStringLiteral("--standard"),
                              u8("国土交通省 デジタル写真管理情報基準 R5年3月版")});
        ASSERT_EQ(made.status, 0) << made.why();
        for (int i = 0; i < 3; ++i) {
            sources << dir.file(QStringLiteral("src/IMG_%1.JPG").arg(i + 1));
            // The sizes are 160x120, 200x150 and 240x180 and the dates 1 to 3 June. The photos
            // therefore differ in content, and a later byte comparison shows which original a
            // delivered file came from.
            ASSERT_TRUE(zvtest::photos::makeJpeg(sources.last(), 160 + 40 * i, 120 + 30 * i,
                                                 {QStringLiteral("2023:06:0%1 10:00:00").arg(i + 1), {}}));
        }
        // Photo numbers run on across the two imports and their folders: the first gives P0000001
        // and P0000002, the second P0000003, which the "set" below relies on.
        ASSERT_EQ(import({album, QStringLiteral("--folder"), u8("施工状況"), sources[0], sources[1]}), 0);
        ASSERT_EQ(import({album, QStringLiteral("--folder"), u8("完成"), sources[2]}), 0);
        const CliRun set = runCli({QStringLiteral("set"), album, QStringLiteral("P0000003"), u8("写真タイトル=完成全景")});
        ASSERT_EQ(set.status, 0) << set.why();
    }

    static QStringList picFiles(const QString& disk)
    {
        // Sorted by name, so the result can be compared with a fixed list. A missing folder gives
        // an empty list, which then fails that comparison instead of stopping the test here.
        return QDir(disk + u8("/PHOTO/PIC")).entryList(QDir::Files, QDir::Name);
    }

    zvtest::TempDir dir;
    QProcessEnvironment env;
    QString album;
    // Original files in import order: sources[i] becomes photo number i + 1 of the album, so
    // sources[2] is P0000003.
    QStringList sources;
};

TEST_F(ExportVerbTest, WritesTheDeliveryImageOfTheWholeAlbum)
{
    makeAlbum();
    const QString out = dir.file("納品");
    const CliRun r = runCli({QStringLiteral("export"), album, out, QStringLiteral("--stylesheet"), kContinue});
    ASSERT_EQ(r.status, 0) << r.why();
    // Standard output names the written disk folder on a line of its own and holds nothing else.
    EXPECT_EQ(r.out, out + u8("/disk1\n"));

    const QString photo = out + u8("/disk1/PHOTO");
    EXPECT_EQ(zvtest::xmllintVerdict(photo + u8("/PHOTO.XML")), QString());
    EXPECT_TRUE(QFileInfo::exists(photo + u8("/PHOTO05.XSL")));
    ASSERT_EQ(picFiles(out + u8("/disk1")), QStringList({u8("P0000001.JPG"), u8("P0000002.JPG"), u8("P0000003.JPG")}));
    // Tree order: the folder made first comes first; the files are the
    // imported photos byte for byte.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(zvtest::readFile(photo + QStringLiteral("/PIC/P000000%1.JPG").arg(i + 1)),
                  zvtest::readFile(sources[i]))
            << i;
    const QByteArray xml = zvtest::readFile(photo + u8("/PHOTO.XML"));
    // Checked on the raw bytes, including the CRLF line end. This works without decoding because
    // the declaration is plain ASCII, which Shift_JIS stores unchanged.
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n"));
    EXPECT_FALSE(QFileInfo::exists(out + u8("/disk2")));

    // The album still opens and still holds its three photos.
    const CliRun dump = runCli({QStringLiteral("dump"), album});
    ASSERT_EQ(dump.status, 0) << dump.why();
    // The dump has one line per photo that starts with its number and a tab. MultilineOption lets
    // ^ match at each line start; without it the pattern could match at the start of the whole
    // text at most, and the count could not reach 3.
    EXPECT_EQ(dump.out.count(QRegularExpression(QStringLiteral("^P\\d{7}\\t"), QRegularExpression::MultilineOption)),
              3);
}

TEST_F(ExportVerbTest, ExportsOneClassificationFolder)
{
    makeAlbum();
    const QString out = dir.file("完成分");
    const CliRun r = runCli({QStringLiteral("export"), album, out, QStringLiteral("--folder"), u8("完成"), kContinue});
    ASSERT_EQ(r.status, 0) << r.why();
    // The delivery numbers its photos anew from 1: the one photo in "完成" is P0000003 in the album
    // but P0000001.JPG on the disk. The comparison with sources[2] shows that the right photo got
    // that name.
    ASSERT_EQ(picFiles(out + u8("/disk1")), QStringList({u8("P0000001.JPG")}));
    EXPECT_EQ(zvtest::readFile(out + u8("/disk1/PHOTO/PIC/P0000001.JPG")), zvtest::readFile(sources[2]));
    EXPECT_EQ(zvtest::xmllintVerdict(out + u8("/disk1/PHOTO/PHOTO.XML")), QString());
}

TEST_F(ExportVerbTest, RefusesWhatTheDialogRefuses)
{
    makeAlbum();
    const QString used = dir.file("used");
    // One small file is enough to make a folder count as not empty; what it contains plays no
    // part.
    QDir().mkpath(used);
    zvtest::writeFile(used + u8("/memo.txt"), "x");
    const QString fresh = dir.file("fresh");
    // Status 2 stands for a wrongly formed command, such as a missing argument, an unknown option
    // or --split together with --media. Status 1 stands for a request that is refused, such as an
    // unknown folder or album. A bad --split value belongs to the second group even when it is no
    // number ("abc"), while a --media number outside the list (0 or 7) belongs to the first.
    struct Case {
        QStringList args;
        int status;
        QString said;
    } cases[] = {
        {{album, used}, 1, u8("空のフォルダを指定してください。")},
        {{album, fresh, QStringLiteral("--split"), QStringLiteral("4")}, 1, u8("分割容量の設定が不正です。")},
        {{album, fresh, QStringLiteral("--split"), QStringLiteral("abc")}, 1, u8("分割容量の設定が不正です。")},
        {{album, fresh, QStringLiteral("--folder"), u8("無い")}, 1, u8("無い")},
        {{album}, 2, u8("使い方")},
        {{album, fresh, QStringLiteral("--split"), QStringLiteral("10"), QStringLiteral("--media"), QStringLiteral("1")},
         2, u8("--media")},
        {{album, fresh, QStringLiteral("--media"), QStringLiteral("0")}, 2, u8("--media")},
        {{album, fresh, QStringLiteral("--media"), QStringLiteral("7")}, 2, u8("DVD-R")},
        {{album, fresh, QStringLiteral("--bogus")}, 2, u8("--bogus")},
        {{dir.file("無い.csa"), fresh}, 1, u8("無い.csa")},
    };
    for (const Case& c : cases) {
        // With kContinue given, the findings of the test album do not end the export, so a refusal
        // comes from the case itself.
        const CliRun r = runCli(QStringList{QStringLiteral("export"), kContinue} + c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString() << "\n" << r.why();
        EXPECT_TRUE(r.err.contains(c.said)) << c.args.join(' ').toStdString() << "\n" << r.why();
        EXPECT_TRUE(r.out.isEmpty()) << r.why();
    }
    // The refused cases share `fresh`, so one check after the loop covers them all. The export
    // below also depends on it, because a folder with files in it would be refused.
    EXPECT_FALSE(QFileInfo::exists(fresh + u8("/disk1")));

    // A media split that the photos fit into still writes one disk.
    const CliRun split = runCli({QStringLiteral("export"), album, fresh, QStringLiteral("--media"), QStringLiteral("6"), kContinue});
    ASSERT_EQ(split.status, 0) << split.why();
    EXPECT_EQ(split.out, fresh + u8("/disk1\n"));
    EXPECT_EQ(picFiles(fresh + u8("/disk1")).size(), 3);
}

TEST_F(ExportVerbTest, MakesSamplePhotosWithShootingDates)
{
    const QString folder = dir.file("photos");
    const CliRun r = runCli({QStringLiteral("make-sample-photos"), folder, QStringLiteral("2")});
    ASSERT_EQ(r.status, 0) << r.why();
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    // The count argument sets how many files are made, numbered from 0001. The output then lists
    // their full paths in the same order.
    ASSERT_EQ(files, QStringList({u8("IMG_0001.JPG"), u8("IMG_0002.JPG")}));
    EXPECT_EQ(r.out, folder + u8("/IMG_0001.JPG\n") + folder + u8("/IMG_0002.JPG\n"));
    for (const QString& f : files) {
        // FF D8 is the start-of-image marker that begins a JPEG file.
        EXPECT_TRUE(zvtest::readFile(folder + u8("/") + f).startsWith("\xFF\xD8"));
        // The prefix stops after the hour, so minutes and seconds may differ from photo to photo.
        EXPECT_TRUE(zv::imaging::readExifText(folder + u8("/") + f, QStringLiteral("Exif.Photo.DateTimeOriginal"))
                        .startsWith(u8("2023:05:01 09:")))
            << f.toStdString();
    }
    EXPECT_NE(zvtest::readFile(folder + u8("/IMG_0001.JPG")), zvtest::readFile(folder + u8("/IMG_0002.JPG")));
    // The count has to be a number of at least 1. Anything else is a usage error with status 2,
    // not a run that makes no files.
    for (const char* bad : {"0", "x"})
        EXPECT_EQ(runCli({QStringLiteral("make-sample-photos"), folder, QString::fromLatin1(bad)}).status, 2) << bad;
}

TEST_F(ExportVerbTest, AttachedDrawingsAreStoredAndDelivered)
{
    makeAlbum();
    // Not among the folders that SetUp makes, so the program has to create it.
    const QString samples = dir.file("samples");
    const CliRun made = runCli({QStringLiteral("make-sample-photos"), samples, QStringLiteral("1"),
                                QStringLiteral("--drawings"), QStringLiteral("2")});
    ASSERT_EQ(made.status, 0) << made.why();
    const QString tif1 = samples + u8("/DRAWING_0001.TIF");
    const QString tif2 = samples + u8("/DRAWING_0002.TIF");
    for (const QString& tif : {tif1, tif2}) {
        // Sample drawings are black and white TIFFs: one bit per pixel with CCITT Group 4
        // compression.
        const zv::imaging::ImageInfo info = zv::imaging::readImageInfo(tif);
        ASSERT_TRUE(info.ok) << tif.toStdString();
        EXPECT_EQ(info.bitsPerPixel, 1);
        EXPECT_EQ(info.tiffCompression, zv::imaging::kTiffCompressionG4);
    }
    const QString jpeg = dir.file("src/平面図.jpg");
    ASSERT_TRUE(zvtest::photos::makeJpeg(jpeg, 200, 140));

    // Two drawings on the first photo (serials 001 and 002), one on the second.
    struct Attach {
        QStringList args;
        QString printed;
    } attaches[] = {
        {{album, QStringLiteral("P0000001"), tif1, QStringLiteral("--title"), u8("掘削平面図")}, u8("D0000001\tD0000001.TIF\n")},
        {{album, QStringLiteral("P0000001"), tif2}, u8("D0000002\tD0000002.TIF\n")},
        {{album, QStringLiteral("P0000002"), jpeg}, u8("D0000003\tD0000003.JPG\n")},
    };
    // The order of the rows matters, since drawing numbers are given out in the order of attaching
    // and run through the whole album, not per photo. The program prints the number, a tab and the
    // stored file name, whose extension is in capitals: 平面図.jpg becomes D0000003.JPG.
    for (const Attach& a : attaches) {
        const CliRun r = runCli(QStringList{QStringLiteral("attach-drawing")} + a.args);
        ASSERT_EQ(r.status, 0) << r.why();
        EXPECT_EQ(r.out, a.printed);
    }
    // The album keeps its files beside the .csa file, in a folder with the album's name and
    // ".Files". Drawings go to "Draft" there as unchanged copies.
    const QString draftFolder = dir.file("現場.Files/Draft");
    EXPECT_EQ(zvtest::readFile(draftFolder + u8("/D0000001.TIF")), zvtest::readFile(tif1));
    EXPECT_EQ(zvtest::readFile(draftFolder + u8("/D0000003.JPG")), zvtest::readFile(jpeg));

    // The items come back from the album database when it is opened again.
    const CliRun dump = runCli({QStringLiteral("dump"), album});
    ASSERT_EQ(dump.status, 0) << dump.why();
    const QStringList lines = dump.out.split(QLatin1Char('\n'));
    QString p1, p2;
    for (const QString& line : lines) {
        if (line.startsWith(u8("P0000001\t")))
            p1 = line;
        else if (line.startsWith(u8("P0000002\t")))
            p2 = line;
    }
    // Lines are split at tabs, so an item must equal a whole field and not just occur inside one.
    // The serial in the field name counts per photo: P0000001 has 001 and 002, and P0000002 starts
    // at 001 again although its file is D0000003. Without --title the title is the original file
    // name less its extension, so DRAWING_0002.TIF gives DRAWING_0002.
    for (const char* item : {"記録形式001=TIF", "参考図ファイル名001=D0000001.TIF", "参考図ファイル日本語名001=DRAWING_0001.TIF",
                             "参考図タイトル001=掘削平面図", "記録形式002=TIF", "参考図ファイル名002=D0000002.TIF",
                             "参考図タイトル002=DRAWING_0002"})
        EXPECT_TRUE(p1.split(QLatin1Char('\t')).contains(u8(item))) << item << "\n" << p1.toStdString();
    for (const char* item : {"記録形式001=JPG", "参考図ファイル名001=D0000003.JPG", "参考図ファイル日本語名001=平面図.jpg",
                             "参考図タイトル001=平面図"})
        EXPECT_TRUE(p2.split(QLatin1Char('\t')).contains(u8(item))) << item << "\n" << p2.toStdString();

    // Refusals change nothing.
    const QString png = dir.file("src/図.png");
    // A real image, so the refusal below is about the PNG format and not about a damaged or
    // missing file.
    ASSERT_TRUE(zvtest::photos::makePng(png, 40, 30, false));
    struct Refusal {
        QStringList args;
        int status;
        QString said;
    } refusals[] = {
        {{album, QStringLiteral("P0000009"), tif1}, 1, u8("P0000009")},
        {{album, QStringLiteral("P0000001"), dir.file("無い.TIF")}, 1, u8("該当ファイルが存在しません。")},
        {{album, QStringLiteral("P0000001"), png}, 1, u8("図.png はファイル形式が対応していないため取り込めません")},
        {{album, QStringLiteral("P0000001")}, 2, u8("使い方")},
        {{album, QStringLiteral("P0000001"), tif1, QStringLiteral("--title")}, 2, u8("--title")},
        {{album, QStringLiteral("P0000001"), tif1, QStringLiteral("--bogus")}, 2, u8("--bogus")},
    };
    for (const Refusal& c : refusals) {
        const CliRun r = runCli(QStringList{QStringLiteral("attach-drawing")} + c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString() << "\n" << r.why();
        EXPECT_TRUE(r.err.contains(c.said)) << c.args.join(' ').toStdString() << "\n" << r.why();
    }
    // A refused call must leave neither a copied file nor a database entry. The folder listing
    // shows the first, and the dump, compared as a whole with the one taken before the refusals,
    // shows the second.
    EXPECT_EQ(QDir(draftFolder).entryList(QDir::Files, QDir::Name),
              QStringList({u8("D0000001.TIF"), u8("D0000002.TIF"), u8("D0000003.JPG")}));
    EXPECT_EQ(runCli({QStringLiteral("dump"), album}).out, dump.out);

    // The delivery image holds the drawings in tree order under DRA and
    // describes them in PHOTO.XML, which stays valid.
    const QString out = dir.file("納品");
    const CliRun exported = runCli({QStringLiteral("export"), album, out, kContinue});
    ASSERT_EQ(exported.status, 0) << exported.why();
    const QString photo = out + u8("/disk1/PHOTO");
    EXPECT_EQ(QDir(photo + u8("/DRA")).entryList(QDir::Files, QDir::Name),
              QStringList({u8("D0000001.TIF"), u8("D0000002.TIF"), u8("D0000003.JPG")}));
    EXPECT_EQ(zvtest::readFile(photo + u8("/DRA/D0000002.TIF")), zvtest::readFile(tif2));
    EXPECT_EQ(zvtest::readFile(photo + u8("/DRA/D0000003.JPG")), zvtest::readFile(jpeg));
    EXPECT_EQ(zvtest::xmllintVerdict(photo + u8("/PHOTO.XML")), QString());
    // The file is in Shift_JIS and the searched texts are Unicode, so it is decoded first.
    const QString xml = zv::cp932::decode(zvtest::readFile(photo + u8("/PHOTO.XML")));
    EXPECT_TRUE(xml.contains(u8("<参考図フォルダ名>PHOTO/DRA</参考図フォルダ名>"))) << xml.toStdString();
    // The text runs from the opening to the closing tag, so the order of the three elements, the
    // tabs and the CRLF line ends all count, and an extra element in between would fail.
    EXPECT_TRUE(xml.contains(u8("<付加情報>\r\n\t\t\t<参考図ファイル名>D0000001.TIF</参考図ファイル名>\r\n"
                                "\t\t\t<参考図ファイル日本語名>DRAWING_0001.TIF</参考図ファイル日本語名>\r\n"
                                "\t\t\t<参考図タイトル>掘削平面図</参考図タイトル>\r\n\t\t</付加情報>")))
        << xml.toStdString();
}


// The texts of the elements `name` of a PHOTO.XML, in order (empty for an
// empty-element tag).
QStringList elementTexts(const QString& xml, const QString& name)
{
    QStringList texts;
    // The name must be followed by ">" or by "/>" with optional space, so a longer name that
    // begins the same way is not matched. An element with attributes or child elements is passed
    // over too. For <a>x</a><a/> the result is "x" and an empty string, because the second form
    // leaves group 1 empty. `name` goes into the pattern as it is and must hold no special
    // characters.
    const QRegularExpression re(QLatin1Char('<') + name + QStringLiteral("(?:>([^<]*)</") + name
                                + QStringLiteral(">|\\s*/>)"));
    auto it = re.globalMatch(xml);
    while (it.hasNext())
        texts << it.next().captured(1);
    return texts;
}

// Every writer generation, reached from a standard the installation ships: a
// new album of that standard, photos with dates in the three stored forms, a
// drawing with an empty title, the export, and PHOTO.XML valid against the DTD
// written beside it.
TEST_F(ExportVerbTest, EveryGenerationOfTheShippedStandardsWritesAValidPhotoXml)
{
    // `dtd` and `dtdSource` are separate because standards can share a DTD name and version but
    // use different files. PHOTO03.DTD comes from 003200607JH for one standard and from DTDFiles
    // itself for another, and both are delivered under the plain name.
    struct Case {
        const char* standard;
        const char* dtd;       // as written into the image
        const char* dtdSource; // in DTDFiles of the program folder
        const char* version;
        bool drawingBlock;     // 付加情報 blocks (all but generation 01)
    } cases[] = {
        {"水資源開発公団 デジタル写真管理情報基準 Ｈ１２年１２月版", "PHOTO.DTD", "PHOTO.DTD", "01", false},
        {"国土交通省 デジタル写真管理情報基準 Ｈ１４年７月版", "PHOTO02.DTD", "PHOTO02.DTD", "02", true},
        {"農林水産省 電子化写真データの作成要領 Ｈ１５年４月版", "PHOTO02N.DTD", "PHOTO02N.DTD", "02_200304", true},
        {"日本高速道路 工事記録写真等撮影要領 H18年7月版", "PHOTO03.DTD", "003200607JH/PHOTO03.DTD", "03", true},
        {"国土交通省 デジタル写真管理情報基準 H16年6月版", "PHOTO03.DTD", "PHOTO03.DTD", "03", true},
        {"国土交通省 デジタル写真管理情報基準 H18年1月版（PHOTO04.DTD）", "PHOTO04.DTD", "PHOTO04.DTD", "04", true},
        {"日本高速道路 工事記録写真等撮影要領 H29年7月版", "PHOTO04.DTD", "003201207JH/PHOTO04.DTD", "04", true},
        {"国土交通省 デジタル写真管理情報基準 R5年3月版", "PHOTO05.DTD", "PHOTO05.DTD", "05", true},
    };
    for (int i = 0; i < 3; ++i) {
        sources << dir.file(QStringLiteral("src/IMG_%1.JPG").arg(i + 1));
        // All three photos start with the same Exif date. Photo 1 keeps it, and photos 2 and 3 get
        // dates in the other two forms below.
        ASSERT_TRUE(zvtest::photos::makeJpeg(sources.last(), 120, 90, {QStringLiteral("2023:06:01 10:00:00"), {}}));
    }
    const QString drawing = dir.file("src/平面図.jpg");
    ASSERT_TRUE(zvtest::photos::makeJpeg(drawing, 200, 140));

    int n = 0;
    for (const Case& c : cases) {
        // Adds the name of the standard to failure messages from this round of the loop.
        SCOPED_TRACE(c.standard);
        // Each standard gets its own album and output folder (gen1.csa and out1, and so on), as an
        // export is refused when its folder already holds files.
        const QString path = dir.file(QStringLiteral("gen%1.csa").arg(++n));
        const QString out = dir.file(QStringLiteral("out%1").arg(n));
        const CliRun made = runCli({QStringLiteral("new"), path, QStringLiteral("--standard"), u8(c.standard)});
        ASSERT_EQ(made.status, 0) << made.why();
        ASSERT_EQ(import(QStringList{path, QStringLiteral("--folder"), u8("施工状況写真")} + sources), 0);
        // The export has to be last, since the steps before it change what it delivers. The title
        // is passed as an empty argument on purpose: leaving out --title would give the drawing
        // its file name as title.
        for (const QStringList& args : {QStringList{QStringLiteral("attach-drawing"), path, QStringLiteral("P0000001"),
                                                    drawing, QStringLiteral("--title"), QString()},
                                        QStringList{QStringLiteral("set"), path, QStringLiteral("P0000002"),
                                                    u8("撮影年月日=2024/01/31")},
                                        QStringList{QStringLiteral("set"), path, QStringLiteral("P0000003"),
                                                    u8("撮影年月日=20240229")},
                                        QStringList{QStringLiteral("export"), path, out, kContinue}}) {
            const CliRun r = runCli(args);
            ASSERT_EQ(r.status, 0) << args.join(' ').toStdString() << "\n" << r.why();
        }

        const QString folder = out + u8("/disk1/PHOTO");
        EXPECT_EQ(zvtest::xmllintVerdict(folder + u8("/PHOTO.XML")), QString());
        // The DTD is an exact copy of the installed one, so the check against it above uses the
        // rules as shipped.
        EXPECT_EQ(zvtest::readFile(folder + u8("/") + u8(c.dtd)),
                  zvtest::readFile(zvtest::installData() + u8("/DTDFiles/") + u8(c.dtdSource)));
        const QString xml = zv::cp932::decode(zvtest::readFile(folder + u8("/PHOTO.XML")));
        // The searched text ends after the file name, so whatever follows it in the DOCTYPE is
        // left open.
        EXPECT_TRUE(xml.contains(u8("<!DOCTYPE photodata SYSTEM \"%1\"").arg(u8(c.dtd)))) << xml.toStdString();
        EXPECT_TRUE(xml.contains(u8("<photodata DTD_version=\"%1\">").arg(u8(c.version)))) << xml.toStdString();
        // Every form of date is delivered as CCYY-MM-DD.
        EXPECT_EQ(elementTexts(xml, u8("撮影年月日")), QStringList({u8("2023-06-01"), u8("2024-01-31"), u8("2024-02-29")}));
        EXPECT_EQ(elementTexts(xml, u8("写真ファイル名")),
                  QStringList({u8("P0000001.JPG"), u8("P0000002.JPG"), u8("P0000003.JPG")}));
        // The drawing: its file and its (empty) title are always written.
        EXPECT_EQ(elementTexts(xml, u8("参考図ファイル名")), QStringList({u8("D0000001.JPG")}));
        // One entry that is empty: the element has to be there. A missing element would give an
        // empty list and fail.
        EXPECT_EQ(elementTexts(xml, u8("参考図タイトル")), QStringList({QString()}));
        // There is one drawing, hence one block. Generation 01 writes the drawing's elements,
        // checked above, without a block around them.
        EXPECT_EQ(xml.count(u8("<付加情報>")), c.drawingBlock ? 1 : 0);
        EXPECT_EQ(zvtest::readFile(folder + u8("/DRA/D0000001.JPG")), zvtest::readFile(drawing));
    }
}

// The delivery decides by the content of a photo file, not by its name: a PNG
// kept under a ".JPG" name (by an older program) is converted, a file that is
// no image is refused with its name before anything is copied.
TEST_F(ExportVerbTest, PhotoFilesAreDeliveredByTheirContent)
{
    makeAlbum();
    const QString photoFolder = dir.file("現場.Files/Photo");
    // Overwrites the stored file directly, not through the program, so the album still knows photo
    // 2 as a .JPG while the content is now PNG.
    ASSERT_TRUE(zvtest::photos::makePng(photoFolder + u8("/P0000002.JPG"), 90, 60, false));

    const QString out = dir.file("納品");
    const CliRun r = runCli({QStringLiteral("export"), album, out, kContinue});
    ASSERT_EQ(r.status, 0) << r.why();
    const QString pic = out + u8("/disk1/PHOTO/PIC");
    // Photo 1 is a JPEG by content and stays byte for byte the same, so the conversion touches
    // just the file that needs it.
    EXPECT_EQ(zvtest::readFile(pic + u8("/P0000001.JPG")), zvtest::readFile(sources[0]));
    // The name P0000002.JPG proves nothing here, so the delivered file's own header is read: it is
    // now a JPEG, with the 90x60 pixels of the PNG and 24 bits per pixel.
    const zv::imaging::ImageInfo converted = zv::imaging::readImageInfo(pic + u8("/P0000002.JPG"));
    ASSERT_TRUE(converted.ok);
    EXPECT_EQ(converted.format, zv::imaging::ImageFileFormat::Jpeg);
    EXPECT_EQ(converted.width, 90);
    EXPECT_EQ(converted.height, 60);
    EXPECT_EQ(converted.bitsPerPixel, 24);

    // Plain text with no image signature, again under a .JPG name.
    zvtest::writeFile(photoFolder + u8("/P0000003.JPG"), "root:x:0:0:root:/root:/bin/bash\n");
    // A second folder, because the first now holds a delivery and would be refused for that reason
    // instead.
    const QString refused = dir.file("納品2");
    const CliRun bad = runCli({QStringLiteral("export"), album, refused, kContinue});
    EXPECT_EQ(bad.status, 1) << bad.why();
    EXPECT_TRUE(bad.err.contains(u8("写真ファイルの形式が電子納品に対応していません。"))) << bad.why();
    EXPECT_TRUE(bad.err.contains(photoFolder + u8("/P0000003.JPG"))) << bad.why();
    EXPECT_FALSE(QFileInfo::exists(refused + u8("/disk1/PHOTO/PHOTO.XML")));
    // Photos 1 and 2 come before the bad one and could be delivered, yet neither is there: the
    // contents are checked before copying starts. The list is also empty if the folder was never
    // made.
    EXPECT_TRUE(QDir(refused + u8("/disk1/PHOTO/PIC")).entryList(QDir::Files).isEmpty());
}

} // namespace
