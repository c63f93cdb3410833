// Outputs of the album print: print jobs, PDF and .docx files, the preview
// image against the PDF.

#include "PrintFixture.h"

#include "print/PageRenderer.h"
#include "print/PrintSink.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

using namespace printtest;
using zv::PrintSession;

namespace {

// A printer that records its jobs (pages per job) and paints on a small image.
class RecordingSink : public zv::PrintSink {
public:
    // Page counts of the jobs that reached endJob, in order. An aborted job adds nothing here and
    // shows only in the counter below.
    QList<int> jobs;
    int aborted = 0;

    bool beginJob(int) override
    {
        // The first page comes with the job, so counting starts at 1: a job of three pages is one
        // beginJob and two newPage calls.
        m_pages = 1;
        return m_painter.begin(&m_image);
    }
    QPainter& painter() override { return m_painter; }
    zv::RenderOptions renderOptions() const override
    {
        // At 5 dpi an A4 page of about 8.27 x 11.69 inches needs some 41 x 58 pixels, which fits
        // the 60 x 80 image.
        zv::RenderOptions o;
        o.dpiX = o.dpiY = 5;
        return o;
    }
    bool newPage() override
    {
        // The image is not cleared or replaced; pages paint over one another, since only their
        // number is tested.
        ++m_pages;
        return true;
    }
    bool endJob() override
    {
        jobs << m_pages;
        return m_painter.end();
    }
    void abortJob() override
    {
        ++aborted;
        // Ending the painter matters for a later job: QPainter refuses begin() while it is still
        // active.
        m_painter.end();
    }

private:
    // Declared before the painter, so it is destroyed after it. A QPainter must not outlive the
    // device it paints on.
    QImage m_image{60, 80, QImage::Format_RGB32};
    QPainter m_painter;
    int m_pages = 0;
};

// Runs a program and gives its standard output; fails the test when it fails.
QByteArray tool(const QString& program, const QStringList& args, int* status = nullptr)
{
    QProcess p;
    p.start(program, args);
    // Waits up to two minutes. A program that can't be started ends up here too, because
    // waitForFinished returns false when no process is running.
    if (!p.waitForFinished(120000)) {
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return {};
    }
    // A caller that passes a status pointer judges the exit code itself; otherwise any code but 0
    // fails the test.
    if (status)
        *status = p.exitCode();
    else
        EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

class PrintOutput : public PrintAlbumTest {
protected:
    // 30 photos, titled "写真 n", with titles and places printed: 10 pages.
    PrintSession& tenPages(const std::function<void(PrintSession::Controls&)>& adjust = {})
    {
        const QStringList keys = addPhotos(u8("F1"), 30, 640, 480);
        // Titles count from 1 and places from 0, so the first photo carries "写真 1" and "No.0".
        for (int i = 0; i < keys.size(); ++i)
            setItems(keys.at(i), {{u8("写真タイトル"), u8("写真 %1").arg(i + 1)}, {u8("撮影箇所"), u8("No.%1").arg(i)}});
        // Leaves only title and place switched on. The caller's own change runs last and can
        // therefore override these settings before the preview is built.
        PrintSession& s = openSession([&](PrintSession::Controls& c) {
            c.style.PhotoPropertyListEnabled = true;
            for (zv::PrintItem& item : c.style.PhotoPropertyList)
                item.Value = item.Key == u8("写真タイトル") || item.Key == u8("撮影箇所") ? u8("1") : u8("0");
            if (adjust)
                adjust(c);
        });
        // Three photos to a page: 30 / 3 = 10. The page ranges used by the tests rest on this
        // number.
        EXPECT_EQ(s.pageCount(), 10);
        return s;
    }
};

TEST_F(PrintOutput, JobsCoverExactlyTheChosenRange)
{
    PrintSession& s = tenPages();
    RecordingSink one;
    EXPECT_EQ(s.print(one, 5, 7), PrintSession::Outcome::Done);
    EXPECT_EQ(one.jobs, QList<int>{3});

    PrintSession::Controls c = s.controlsFromStyle();
    // With two pages per job, the range 5 to 7 splits from its own start into 5-6 and 7, hence
    // jobs of 2 and 1 pages.
    c.style.PrintOnePageSpool = true;
    c.jobPages = u8("2");
    ASSERT_TRUE(s.RePreview(c));
    RecordingSink spooled;
    EXPECT_EQ(s.print(spooled, 5, 7), PrintSession::Outcome::Done);
    EXPECT_EQ(spooled.jobs, (QList<int>{2, 1}));
    EXPECT_EQ(s.jobRanges(1, 10), (QList<QPair<int, int>>{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}));
    EXPECT_EQ(s.jobRanges(0, 0), s.jobRanges(1, 10)) << "0 stands for the first and the last page";
    // A range whose start lies behind its end gives no job at all.
    EXPECT_TRUE(s.jobRanges(6, 5).isEmpty());

    // Pages per job outside 1 to 999 are refused with the window's message.
    c.jobPages = u8("1000");
    ui.clear();
    EXPECT_FALSE(s.RePreview(c));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().first().title, u8("印刷単位の設定"));
    EXPECT_EQ(ui.messages().first().text, u8("1～999の数値で指定して下さい"));
}

TEST_F(PrintOutput, CancelledPrintAbortsTheJob)
{
    PrintSession& s = tenPages();
    RecordingSink sink;
    ui.cancelProgressAfter(2);
    // The answer has to be queued before print(), which asks its question while it is running.
    ui.queueAnswer(zv::Answer::Yes);
    EXPECT_EQ(s.print(sink, 1, 10), PrintSession::Outcome::Cancelled);
    EXPECT_EQ(sink.aborted, 1);
    EXPECT_TRUE(sink.jobs.isEmpty());
    ASSERT_EQ(ui.questions().size(), 1);
    EXPECT_EQ(ui.questions().first().text, u8("中止してもよろしいですか？"));
}

TEST_F(PrintOutput, PdfCancelledAtPageFiveLeavesNoFileAndKeepsAnExistingOne)
{
    PrintSession& s = tenPages();
    const QString path = dir.file("out/album.pdf");
    QDir().mkpath(dir.file("out"));
    // Bytes that are no PDF, so even a partly written new file would show in the comparison.
    zvtest::writeFile(path, QByteArray("the earlier PDF"));
    ui.cancelProgressAfter(4); // four pages made, the fifth is asked about
    ui.queueAnswer(zv::Answer::Yes);
    EXPECT_EQ(s.writePdf(path), PrintSession::Outcome::Cancelled);
    EXPECT_EQ(zvtest::readFile(path), QByteArray("the earlier PDF"));
    // Hidden files are listed too, so a leftover working file beside the PDF would be noticed.
    EXPECT_EQ(QDir(dir.file("out")).entryList(QDir::Files | QDir::Hidden), QStringList{u8("album.pdf")});

    // Without the earlier file nothing is left either; "No" goes on.
    QFile::remove(path);
    ui.clear();
    ui.cancelProgressAfter(4);
    ui.queueAnswers({zv::Answer::No, zv::Answer::No, zv::Answer::No});
    EXPECT_EQ(s.writePdf(path), PrintSession::Outcome::Done);
    EXPECT_TRUE(QFile::exists(path));
    // The blanks are matched literally, so this depends on the column layout of pdfinfo as well as
    // on the page count.
    EXPECT_TRUE(tool(u8("pdfinfo"), {path}).contains("Pages:           10"));
}

TEST_F(PrintOutput, PdfOfPagesThreeToFiveNumbersByThePageTable)
{
    // With StartPage 3, the third album page is expected to print the number 1, the fourth 2 and
    // the fifth 3.
    PrintSession& s = tenPages([](PrintSession::Controls& c) { c.style.StartPage = 3; });
    const QString path = dir.file("range.pdf");
    ASSERT_EQ(s.writePdf(path, 3, 5), PrintSession::Outcome::Done);
    for (int page = 1; page <= 3; ++page) {
        const QString text = QString::fromUtf8(
            tool(u8("pdftotext"), {u8("-f"), QString::number(page), u8("-l"), QString::number(page), path, u8("-")}));
        // The number must stand alone on its line, because digits also occur in titles and places.
        EXPECT_TRUE(text.contains(QRegularExpression(u8("(^|\\n)%1\\s*(\\n|$)").arg(page)))) << page << text.toStdString();
        // First photo of the page: PDF page 1 is album page 3 and starts with 6 + 3 - 2 = 7; the
        // next two start with 10 and 13.
        EXPECT_TRUE(text.contains(u8("写真 %1").arg(6 + 3 * page - 2))) << text.toStdString();
    }
}

TEST_F(PrintOutput, DocxPassesUnzipAndHoldsTenPagesWithTheItemTexts)
{
    PrintSession& s = tenPages();
    const QString path = dir.file("album.docx");
    ASSERT_EQ(s.writeDocx(path), PrintSession::Outcome::Done) << s.lastError().toStdString();
    tool(u8("unzip"), {u8("-tq"), path});
    const QString listing = QString::fromUtf8(tool(u8("unzip"), {u8("-v"), path}));
    EXPECT_TRUE(listing.contains(QRegularExpression(u8("Stored.*word/media/image1\\.jpeg")))) << "JPEG bytes stored as they are";
    EXPECT_EQ(listing.count(u8("word/media/image")), 30);
    const QString document = QString::fromUtf8(tool(u8("unzip"), {u8("-p"), path, u8("word/document.xml")}));
    // Ten pages need nine breaks, as the first page starts without one.
    EXPECT_EQ(document.count(u8("<w:pageBreakBefore/>")), 9);
    // The closing "<" ends the match, so "写真 1" can't be satisfied by "写真 10".
    for (int i = 1; i <= 30; ++i)
        EXPECT_TRUE(document.contains(u8(">:写真 %1<").arg(i))) << i;
    // Word measures in twentieths of a point: 11906 / 1440 is 8.27 inches and 16838 / 1440 is
    // 11.69 inches, which is A4 upright.
    EXPECT_TRUE(document.contains(u8("w:w=\"11906\" w:h=\"16838\"")));
    // Well-formed parts.
    const QString check = dir.file("document.xml");
    zvtest::writeFile(check, document.toUtf8());
    tool(u8("xmllint"), {u8("--noout"), check});
}

TEST_F(PrintOutput, PreviewImageMatchesThePdfPage)
{
    PrintSession& s = tenPages([](PrintSession::Controls& c) {
        c.style.PhotoPropertyLine = true;
        c.style.PhotoChkPriFrame = true;
    });
    const QString path = dir.file("album.pdf");
    ASSERT_EQ(s.writePdf(path, 1, 1), PrintSession::Outcome::Done);
    // Both images are made at 100 dpi and converted to RGB32, which lets the loop below read their
    // scan lines as QRgb values.
    const QImage preview = zv::PageRenderer::toImage(s.composePage(1), 100).convertToFormat(QImage::Format_RGB32);
    tool(u8("pdftoppm"), {u8("-r"), u8("100"), u8("-singlefile"), u8("-png"), path, dir.file("pdfpage")});
    const QImage pdf = QImage(dir.file("pdfpage.png")).convertToFormat(QImage::Format_RGB32);
    // pdftoppm rounds the paper's pixels up, the preview to the nearest.
    ASSERT_LE(std::abs(preview.width() - pdf.width()), 1);
    ASSERT_LE(std::abs(preview.height() - pdf.height()), 1);
    // Only the area common to both is compared, since the sizes may differ by one pixel.
    const int width = std::min(preview.width(), pdf.width());
    const int height = std::min(preview.height(), pdf.height());
    qint64 different = 0;
    for (int y = 0; y < height; ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(preview.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(pdf.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // The largest difference of the three colour channels decides. Softened edges may
            // differ by up to 64: grey 200 against 150 passes, black against white counts as
            // different.
            const int d = std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                                    std::abs(qBlue(a[x]) - qBlue(b[x]))});
            if (d > 64)
                ++different;
        }
    }
    // An A4 page at 100 dpi has about 827 x 1169 = 966,763 pixels, so the limit of 2 percent
    // allows roughly 19,300 differing ones.
    const double share = double(different) / (double(width) * height);
    RecordProperty("differing_pixels_percent", QString::number(share * 100, 'f', 3).toStdString());
    EXPECT_LT(share, 0.02) << different << " pixels differ";
    // And the page is not blank: photos cover a good part of it.
    qint64 coloured = 0;
    // Looks at one pixel in sixteen. More than a fifth of these samples must be darker than grey
    // 200; otherwise two equally empty pages would pass the comparison above.
    for (int y = 0; y < pdf.height(); y += 4)
        for (int x = 0; x < pdf.width(); x += 4)
            coloured += qGray(pdf.pixel(x, y)) < 200;
    EXPECT_GT(coloured, (pdf.width() / 4) * (pdf.height() / 4) / 5);
}

TEST_F(PrintOutput, AHundredPagesAskFirst)
{
    addPhotos(u8("F1"), 100, 64, 48);
    // The callback may use the session member, because openSession assigns it before calling back.
    // This format puts one photo on a page, so 100 photos give 100 pages.
    PrintSession& s = openSession([this](PrintSession::Controls& c) {
        session->chooseFormat(c, zv::pageformat::Zoom);
    });
    ASSERT_EQ(s.pageCount(), 100);
    RecordingSink sink;
    ui.queueAnswer(zv::Answer::No);
    // Refusing the question gives Declined and not Cancelled, as no job has been started yet.
    EXPECT_EQ(s.print(sink, 1, 100), PrintSession::Outcome::Declined);
    EXPECT_TRUE(sink.jobs.isEmpty());
    ASSERT_EQ(ui.questions().size(), 1);
    EXPECT_EQ(ui.questions().first().text,
              u8("印刷枚数が100ページを超えています。\rパソコンやプリンタの性能によっては正しく印刷されない可能性があります。\r"
                 "このまま印刷を続けますか？"));
    // 99 pages are printed without asking.
    ui.clear();
    // The question depends on the pages chosen, not on the album's length: 2 to 100 are 99 pages.
    // The sink is used again, its job list still being empty.
    EXPECT_EQ(s.print(sink, 2, 100), PrintSession::Outcome::Done);
    EXPECT_TRUE(ui.questions().isEmpty());
    EXPECT_EQ(sink.jobs, QList<int>{99});
}

} // namespace
