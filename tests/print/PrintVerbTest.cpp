// zorvane-cli print run as a separate program on an album made here, and
// the PDF it writes read back by the poppler tools.

#include "PrintFixture.h"

#include "cli/CliHome.h"
#include "platform/TextCodec.h"
#include "print/PageComposer.h"
#include "store/AlbumPersisterCsa.h"
#include "xml/XmlHelpers.h"

#include <QProcess>
#include <QRegularExpression>

using namespace printtest;

namespace {

// Runs a program and returns its standard output as text. A start failure, a run of over two
// minutes or a nonzero exit code fails the test and gives an empty string, so callers go on with
// no data.
QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Rows of "pdfimages -list": page number and x-ppi of every image.
QList<QPair<int, int>> imagesOf(const QString& pdf)
{
    QList<QPair<int, int>> rows;
    const QStringList lines = runTool(u8("pdfimages"), {u8("-list"), pdf}).split(QLatin1Char('\n'));
    // The first two lines are the column titles and the rule under them. Padding is collapsed
    // before splitting, which puts the page at index 0 and x-ppi at 12, the object id taking two
    // columns. Short lines, such as the empty last one, are skipped.
    for (const QString& line : lines.mid(2)) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        if (f.size() >= 14)
            rows.append({f.at(0).toInt(), f.at(12).toInt()});
    }
    return rows;
}

// Prepares an album on disk and runs the command line program on it. The album must be saved and
// closed before the run, because the program sees only what is on the disk and nothing of the
// objects in this process.
class PrintVerb : public PrintAlbumTest {
protected:
    // 30 photos of 1600 x 1200 titled "写真 n" with their places printed
    // beside them; the album is saved and closed for the program.
    void makeAlbum()
    {
        keys = addPhotos(u8("F1"), 30, 1600, 1200);
        for (int i = 0; i < keys.size(); ++i)
            setItems(keys.at(i), {{u8("写真タイトル"), u8("写真 %1").arg(i + 1)}, {u8("撮影箇所"), u8("No.%1").arg(i + 1)}});
        // The style is changed in the open album and reaches the program through the save in
        // closeAlbum. The third item is listed but switched off, so a test can check that it stays
        // off the page.
        style().PhotoPropertyListEnabled = true;
        style().PhotoPropertyList = {{u8("写真タイトル"), u8("写真タイトル"), u8("1")},
                                     {u8("撮影箇所"), u8("撮影箇所"), u8("1")},
                                     {u8("工種"), u8("工種"), u8("0")}};
        closeAlbum();
        env = zvtest::cliHome(dir);
    }

    void closeAlbum()
    {
        zvtest::AlbumOnDisk disk(dir.path());
        zv::AlbumPersisterCsa persister(albumPath, disk.options());
        // Saving comes before closing the album, and the database is closed last. If saving fails,
        // this helper returns with the album open and TearDown closes it.
        ASSERT_TRUE(album.SavePro(persister, 0));
        album.CloseAlbum();
        store->CloseDB();
    }

    zvtest::CliRun print(const QStringList& more)
    {
        return zvtest::runCli(env, QStringList{u8("print"), albumPath} + more);
    }

    QStringList keys;
    QProcessEnvironment env;
};

TEST_F(PrintVerb, ThirtyPhotosInTheThreePhotoFormatMakeTenA4PagesWithEmbeddedFonts)
{
    makeAlbum();
    const QString pdf = dir.file("album.pdf");
    const zvtest::CliRun r = print({u8("--pdf"), pdf});
    ASSERT_EQ(r.status, 0) << r.why();
    // On success the program writes the number of pages to standard output.
    EXPECT_EQ(r.out.trimmed(), u8("10"));

    const QString info = runTool(u8("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(u8("Pages:\\s+10\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(u8("(A4)"))) << info.toStdString();

    const QString fonts = runTool(u8("pdffonts"), {pdf});
    // The "yes" right after the encoding is the column that tells whether the font is embedded.
    EXPECT_TRUE(fonts.contains(QRegularExpression(u8("NotoSansCJKjp\\S*\\s+CID TrueType\\s+Identity-H\\s+yes"))))
        << fonts.toStdString();

    const QString first = runTool(u8("pdftotext"), {u8("-f"), u8("1"), u8("-l"), u8("1"), pdf, u8("-")});
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(first.contains(u8(":写真 %1").arg(n))) << first.toStdString();
        EXPECT_TRUE(first.contains(u8(":No.%1").arg(n))) << first.toStdString();
    }
    // Three labels for three photos; the switched-off item must not appear at all.
    EXPECT_EQ(first.count(u8("写真タイトル")), 3);
    EXPECT_EQ(first.count(u8("撮影箇所")), 3);
    EXPECT_FALSE(first.contains(u8("工種")));
    EXPECT_TRUE(first.contains(QRegularExpression(u8("(^|\\n)1\\s*\\n")))) << "the page number";

    QMap<int, int> perPage;
    for (const auto& [page, ppi] : imagesOf(pdf)) {
        ++perPage[page];
        // The photos have more pixels than their boxes need at 300 dpi. One ppi less is allowed
        // for rounding.
        EXPECT_LE(ppi, 300);
        EXPECT_GE(ppi, 299) << "large photos are sampled at 300 dpi of their box";
    }
    EXPECT_EQ(perPage.size(), 10);
    for (int count : perPage)
        EXPECT_EQ(count, 3);
}

TEST_F(PrintVerb, IndexFormatGivesThreePages)
{
    makeAlbum();
    const QString pdf = dir.file("index.pdf");
    const zvtest::CliRun r = print({u8("--pdf"), pdf, u8("--format"), u8("インデックス印刷")});
    ASSERT_EQ(r.status, 0) << r.why();
    EXPECT_EQ(r.out.trimmed(), u8("3"));
    QMap<int, int> perPage;
    for (const auto& image : imagesOf(pdf))
        ++perPage[image.first];
    // Twelve photos fit on an index page, so 30 give 12, 12 and 6. QMap returns its values by
    // ascending key, here the page number.
    EXPECT_EQ(perPage.values(), (QList<int>{12, 12, 6}));
    // The album file keeps its own format: the command line prints, it does not edit.
    zv::Album reopened;
    std::shared_ptr<zv::DatabaseAlbumStore> reopenedStore;
    ASSERT_TRUE(zvtest::AlbumOnDisk(dir.path()).open(reopened, reopenedStore));
    EXPECT_EQ(reopened.ReportStyle()->FormatName, zv::pageformat::ThreePhotos);
    reopened.CloseAlbum();
    reopenedStore->CloseDB();
}

TEST_F(PrintVerb, WordDocumentAndPageRange)
{
    makeAlbum();
    const QString docx = dir.file("album.docx");
    const zvtest::CliRun r = print({u8("--docx"), docx, u8("--pages"), u8("2-4")});
    ASSERT_EQ(r.status, 0) << r.why();
    EXPECT_EQ(r.out.trimmed(), u8("3"));
    runTool(u8("unzip"), {u8("-tq"), docx});
    const QString document = runTool(u8("unzip"), {u8("-p"), docx, u8("word/document.xml")});
    // Pages 2 to 4 are three pages with two breaks. They hold photos 4 to 12, so photo 4 must be
    // there and photo 3, the last of page 1, must not.
    EXPECT_EQ(document.count(u8("<w:pageBreakBefore/>")), 2);
    EXPECT_TRUE(document.contains(u8(">:写真 4<")));
    EXPECT_FALSE(document.contains(u8(">:写真 3<")));

    // Status 1 stands for requests that fail against the actual album or system: pages 9 to 12 of
    // ten, or an unknown printer. Status 2 stands for arguments that are wrong in themselves: a
    // format name that is not accepted, or two outputs at once.
    EXPECT_EQ(print({u8("--pdf"), dir.file("x.pdf"), u8("--pages"), u8("9-12")}).status, 1);
    EXPECT_EQ(print({u8("--pdf"), dir.file("x.pdf"), u8("--format"), u8("Large")}).status, 2);
    EXPECT_EQ(print({u8("--pdf"), dir.file("x.pdf"), u8("--docx"), docx}).status, 2);
    EXPECT_EQ(print({u8("--printer"), u8("存在しないプリンタ")}).status, 1);
}

TEST_F(PrintVerb, UnreadablePhotoIsNamedAndFailsTheRun)
{
    makeAlbum();
    const QString broken = dir.file(u8("現場.Files/Photo/P0000002.JPG"));
    // Makes sure the next line overwrites the album's own photo and doesn't just create a stray
    // file.
    ASSERT_TRUE(QFile::exists(broken));
    zvtest::writeFile(broken, QByteArray("broken"));
    const zvtest::CliRun r = print({u8("--pdf"), dir.file("album.pdf")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(u8("P0000002.JPG"))) << r.why();
    EXPECT_TRUE(QFile::exists(dir.file("album.pdf"))) << "the other pages are printed";
}

TEST_F(PrintVerb, DeliveryNameEqualsTheNameTheExportGivesThePhoto)
{
    makeAlbum();
    // Photo 1 is left out of the print; its delivery name still counts.
    ASSERT_EQ(zvtest::runCli(env, {u8("set"), albumPath, keys.at(0), u8("印刷対象=しない")}).status, 0);
    // Exported after the change to photo 1, so the names compared below come from the same album
    // state that the session prints.
    const zvtest::CliRun exported = zvtest::runCli(env, {u8("--quiet"), u8("export"), albumPath, dir.file("out"), u8("--continue-on-check-errors")});
    ASSERT_EQ(exported.status, 0) << exported.why();
    const zv::XmlDocument xml =
        zv::parseXml(zv::decodeXmlBytes(zvtest::readFile(dir.file("out/disk1/PHOTO/PHOTO.XML"))));
    QHash<QString, QString> byTitle;
    for (xmlNodePtr photo : zv::selectNodes(xml.get(), u8("//写真情報")))
        byTitle.insert(zv::GetNodeText(photo, u8(".//写真タイトル")), zv::GetNodeText(photo, u8(".//写真ファイル名")));
    // One entry for each title shows that the titles are unique, as a repeated one would replace
    // an earlier entry, and that photo 1 is exported although it isn't printed.
    ASSERT_EQ(byTitle.size(), 30);

    zvtest::AlbumOnDisk disk(dir.path());
    // Opened into the fixture's own members once the programs have ended, so TearDown closes them
    // again.
    ASSERT_TRUE(disk.open(album, store));
    zv::PrintSession& s = openSession();
    s.style().PhotoPropertyListEnabled = true;
    // File name first, title second: the loop below relies on this order to read the values in
    // pairs.
    s.style().PhotoPropertyList = {{u8("写真ファイル名"), u8("写真ファイル名"), u8("1")},
                                   {u8("写真タイトル"), u8("写真タイトル"), u8("1")}};
    // The style was changed after the session had laid out its pages, so they are laid out anew
    // before composing.
    s.paginate();
    int checked = 0;
    for (int page = 1; page <= s.pageCount(); ++page) {
        const zv::PageScene scene = s.composePage(page);
        QStringList values = scene.textsOf(zv::SceneText::Role::Value);
        for (int i = 0; i + 1 < values.size(); i += 2) {
            // Drops the colon printed before a value: ":写真 2" becomes "写真 2".
            const QString name = values.at(i).mid(1);
            const QString title = values.at(i + 1).mid(1);
            EXPECT_EQ(name, byTitle.value(title)) << title.toStdString();
            ++checked;
        }
    }
    // 30 photos less the one left out. The count also keeps the test from passing when no pair was
    // compared.
    EXPECT_EQ(checked, 29);
}

} // namespace
