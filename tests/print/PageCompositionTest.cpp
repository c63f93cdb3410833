// Scenes of the album print: the grid's geometry, pagination, numbers,
// item texts and unreadable files. Scenes are data: nothing is painted here.

#include "PrintFixture.h"

#include "print/PageComposer.h"
#include "print/PageTable.h"
#include "print/PrintSources.h"

#include <QFile>

using namespace printtest;
using zv::PageScene;
using zv::PrintCandidate;
using zv::PrintItem;
using zv::SceneText;

namespace {

// A4 in twips, 1/1440 inch: 210 mm is about 11906 and 297 mm about 16838.
constexpr double kA4Width = 11906;
constexpr double kA4Height = 16838;

// Right edge of a text found in a scene. It stays 0 if the search finds nothing, and the
// comparison then fails.
struct TwipsPlacement {
    double right = 0;
};

// Common ground of the scene tests. A test adds photos to the album, opens a session with a
// callback that edits its controls, and then examines the scene that composePage returns.
// Positions are in twips from the paper's corner.
class PageComposition : public PrintAlbumTest {
protected:
    // Items printed beside the photos, in this order.
    static void printItems(zv::PrintSession::Controls& c, const QStringList& keys, bool captions = true)
    {
        c.style.PhotoPropertyListEnabled = true;
        c.style.PhotoPropertyNameEnabled = captions;
        // Switches on the items named in keys and switches off the rest, so no default item slips
        // into a scene.
        for (PrintItem& item : c.style.PhotoPropertyList)
            item.Value = keys.contains(item.Key) ? u8("1") : u8("0");
        // The print order is the order of `keys`.
        std::stable_sort(c.style.PhotoPropertyList.begin(), c.style.PhotoPropertyList.end(),
                         [&](const PrintItem& a, const PrintItem& b) {
                             // indexOf returns -1 for an item not in keys, which would sort it to
                             // the front; 1000 sends it to the back. Such items compare equal, and
                             // the stable sort keeps them in their old order.
                             const qsizetype ia = keys.indexOf(a.Key), ib = keys.indexOf(b.Key);
                             return (ia < 0 ? 1000 : ia) < (ib < 0 ? 1000 : ib);
                         });
    }

    // Only the texts of the messages shown, in order, so a test can compare the whole list and
    // notice an extra one.
    QStringList messagesText() const
    {
        QStringList texts;
        for (const auto& e : ui.messages())
            texts << e.text;
        return texts;
    }
};

TEST_F(PageComposition, ThreePhotoFormatOnA4HasTheGridOfTheDefaultMargins)
{
    addPhotos(u8("F1"), 3, 400, 300);
    zv::PrintSession& s = openSession([](auto& c) { printItems(c, {u8("写真タイトル")}); });
    ASSERT_EQ(s.pageCount(), 1);
    const PageScene scene = s.composePage(1);
    EXPECT_DOUBLE_EQ(scene.paper.width(), kA4Width);
    EXPECT_DOUBLE_EQ(scene.paper.height(), kA4Height);

    // 2835 is both side margins of 1417.5 together, which leaves a cell width of 9071.
    const double cellW = kA4Width - 2835;
    // Besides the margins, two gaps of 283.5 between the three rows are taken off: (16838 - 2835 -
    // 567) / 3 is about 4478.67.
    const double cellH = (kA4Height - 2835 - 567) / 3;
    EXPECT_NEAR(s.style().CellTwipsWidth(), cellW, 0.01);
    EXPECT_NEAR(s.style().CellTwipsHeight(), cellH, 0.01);

    ASSERT_EQ(scene.pictures.size(), 3);
    // 3/5 of 9071 is 5442.6, less the inset of 100: 5342.6.
    const double photoW = cellW * 3 / 5 - 100;
    for (int row = 0; row < 3; ++row) {
        const zv::ScenePicture& p = scene.pictures.at(row);
        // Rows advance by cell height plus gap, so the tops lie at about 1417.5, 6179.67 and
        // 10941.83.
        const double cellTop = 1417.5 + (cellH + 283.5) * row;
        EXPECT_NEAR(p.box.left(), 1417.5 + 100, 0.01);
        EXPECT_NEAR(p.box.top(), cellTop + 100, 0.01);
        // A landscape photo takes the box width (3/5 of the cell) and keeps its proportions.
        EXPECT_NEAR(p.box.width(), photoW, 0.01);
        // 5342.6 x 300 / 400 is 4006.95, which fits the cell's height, so the width is the limit.
        EXPECT_NEAR(p.box.height(), photoW * 300 / 400, 0.01);
        // The tag is the file name, a comma and 1 for the page's first photo or 0 for the others.
        // The page break test below relies on this form.
        EXPECT_EQ(p.tag, p.fileName + (row == 0 ? u8(",1") : u8(",0")));
    }
    // The item texts stand to the right of the photo box.
    QList<double> captionX;
    for (const SceneText& t : scene.texts)
        if (t.role == SceneText::Role::Caption)
            captionX << t.topLeft.x();
    ASSERT_EQ(captionX.size(), 3);
    // 1417.5 + 5442.6 + 200 = 7060.1, the same for each row.
    for (double x : captionX)
        EXPECT_NEAR(x, 1417.5 + cellW * 3 / 5 + 200, 0.01);
}

TEST_F(PageComposition, IndexFormatPutsTwelvePhotosOnAPageEachFillingItsCell)
{
    addPhotos(u8("F1"), 30, 400, 300);
    // The items are switched on before the format is chosen, so the check further down proves that
    // the index format switches them off.
    zv::PrintSession& s = openSession([this](auto& c) {
        c.style.PhotoPropertyListEnabled = true;
        session->chooseFormat(c, zv::pageformat::Index);
    });
    // 30 photos at 12 a page give 12, 12 and 6.
    ASSERT_EQ(s.pageCount(), 3);
    EXPECT_EQ(s.pages().at(0).entries.size(), 12);
    EXPECT_EQ(s.pages().at(1).entries.size(), 12);
    EXPECT_EQ(s.pages().at(2).entries.size(), 6);
    EXPECT_FALSE(s.style().PhotoPropertyListEnabled);

    const PageScene scene = s.composePage(1);
    // Three columns with two gaps and four rows with three gaps: a cell is about 2834.67 wide and
    // 3288.13 high.
    const double cellW = (kA4Width - 2835 - 2 * 283.5) / 3;
    const double cellH = (kA4Height - 2835 - 3 * 283.5) / 4;
    ASSERT_EQ(scene.pictures.size(), 12);
    for (int i = 0; i < 12; ++i) {
        // Cells fill row by row: i = 7 is column 7 % 3 = 1 and row 7 / 3 = 2.
        const QRectF box = scene.pictures.at(i).box;
        EXPECT_NEAR(box.left(), 1417.5 + (cellW + 283.5) * (i % 3) + 100, 0.01) << i;
        EXPECT_NEAR(box.top(), 1417.5 + (cellH + 283.5) * (i / 3) + 100, 0.01) << i;
        // Without items beside it the photo takes the whole cell width less the inset, not 3/5 of
        // it.
        EXPECT_NEAR(box.width(), cellW - 100, 0.01) << i;
    }
    EXPECT_TRUE(scene.textsOf(SceneText::Role::Caption).isEmpty());
    EXPECT_TRUE(scene.textsOf(SceneText::Role::Value).isEmpty());
}

// Synthetic candidates for the pagination rules.
PrintCandidate candidate(const QString& name, int folder, std::initializer_list<const char*> flags = {})
{
    PrintCandidate c;
    c.FileName = name;
    c.FolderNo = folder;
    c.PrintFlg = true;
    // A name beginning with D makes the candidate a drawing; a flag word not listed below has no
    // effect.
    c.IsDraft = name.startsWith(QLatin1Char('D'));
    for (const char* f : flags) {
        const QString flag = QString::fromLatin1(f);
        if (flag == QLatin1String("noprint")) c.PrintFlg = false;
        if (flag == QLatin1String("break")) c.NewPageFlg = true;
        if (flag == QLatin1String("digest")) c.DigestFlg = true;
        if (flag == QLatin1String("daihyo")) c.DaihyoFlg = true;
    }
    return c;
}

// Writes each page as its printed number and the first two characters of its file names, such as
// "2:P2 P4 P5", so a whole pagination can be compared as a list of strings.
QStringList pageText(const zv::PageTable& pages)
{
    QStringList out;
    for (const zv::PrintPage& p : pages) {
        QStringList names;
        for (const PrintCandidate& c : p.entries)
            names << c.FileName.left(2);
        out << QString::number(p.number) + QLatin1Char(':') + names.join(QLatin1Char(' '));
    }
    return out;
}

TEST(Pagination, FiltersBreaksAndFolderNumbering)
{
    // P1..P6 in folders 2, 2, 2, 3, 3, 3; D1 a drawing of P2 (it copies the break flag).
    const zv::PrintCandidates list = {
        candidate(u8("P1"), 2, {"daihyo"}), candidate(u8("P2"), 2, {"break", "digest"}),
        candidate(u8("D1"), 2, {"break", "digest"}), candidate(u8("P3"), 2, {"noprint"}),
        candidate(u8("P4"), 3), candidate(u8("P5"), 3, {"daihyo"}), candidate(u8("P6"), 3, {"digest"})};
    struct Case {
        const char* what;
        std::function<void(zv::ReportStyle&)> set;
        QStringList pages;
    };
    // A page holds three cells. In the first case P3 is filtered out and D1 gets no cell, so the
    // break at P2 gives P1, then P2 P4 P5, then P6. With enlarged drawings D1 takes a cell, but
    // its copied break flag does not part it from P2. In the digest case P2 is the first entry,
    // and its break leaves no empty page before it.
    const QList<Case> cases = {
        {"page break and print flag; a drawing never breaks by its own flag", [](zv::ReportStyle&) {},
         {u8("1:P1"), u8("2:P2 P4 P5"), u8("3:P6")}},
        {"all photos", [](zv::ReportStyle& s) { s.FilterPrint = false; },
         {u8("1:P1"), u8("2:P2 P3 P4"), u8("3:P5 P6")}},
        {"enlarged drawings get cells", [](zv::ReportStyle& s) { s.DraftLarge = true; },
         {u8("1:P1"), u8("2:P2 D1 P4"), u8("3:P5 P6")}},
        {"folder breaks with numbers restarted",
         [](zv::ReportStyle& s) { s.NextPageFolder = true; s.NextPageNumberFolder = true; },
         {u8("1:P1"), u8("2:P2"), u8("1:P4 P5 P6")}},
        {"folder breaks numbered on", [](zv::ReportStyle& s) { s.NextPageFolder = true; },
         {u8("1:P1"), u8("2:P2"), u8("3:P4 P5 P6")}},
        {"representative photos only, no drawings", [](zv::ReportStyle& s) { s.DaihyoEnabled = true; s.DraftLarge = true; },
         {u8("1:P1 P5")}},
        {"digest photos with their drawings", [](zv::ReportStyle& s) { s.DigeastEnabled = true; },
         {u8("1:P2 D1 P6")}},
    };
    for (const Case& c : cases) {
        // A fresh style for each case, so one case's settings cannot leak into the next.
        zv::ReportStyle style;
        c.set(style);
        EXPECT_EQ(pageText(zv::pagination::paginate(list, style)), c.pages) << c.what;
    }
}

TEST_F(PageComposition, PageBreakByHandAndFolderChangesRestartNumbers)
{
    addPhotos(u8("F1"), 4);
    addPhotos(u8("F2"), 2);
    zv::PrintSession& s = openSession([](auto& c) {
        c.style.NextPageFolder = true;
        c.style.NextPageNumberFolder = true;
    });
    ASSERT_EQ(s.pageCount(), 3); // F1: 3 + 1, F2: 2
    // "改ページ" on the second photo of page 1, found by its tag.
    const PageScene first = s.composePage(1);
    const QString tag = first.pictures.at(1).tag;
    ASSERT_TRUE(tag.endsWith(u8(",0")));
    // The returned value is the page on which the photo now stands. F1 is laid out as 1 + 3
    // instead of 3 + 1.
    EXPECT_EQ(s.setPageBreak(tag, true), 2);
    // The part of the tag before the comma is the file name, by which the flag is looked up.
    EXPECT_TRUE(s.GetNewPageFlg(tag.section(QLatin1Char(','), 0, 0)));
    QList<int> sizes, numbers;
    for (const zv::PrintPage& p : s.pages()) {
        sizes << int(p.entries.size());
        numbers << p.number;
    }
    EXPECT_EQ(sizes, (QList<int>{1, 3, 2}));
    // The printed number starts again at the folder change, so the third page carries number 1.
    EXPECT_EQ(numbers, (QList<int>{1, 2, 1}));
    // composePage takes the position in the table, 3, and not the printed number.
    EXPECT_EQ(s.composePage(3).textsOf(SceneText::Role::Footer), QStringList{u8("1 ")});

    // "改ページ解除" puts it back and shows the page before.
    s.previewPage(2);
    EXPECT_EQ(s.setPageBreak(tag, false), 1);
    EXPECT_FALSE(s.GetNewPageFlg(tag.section(QLatin1Char(','), 0, 0)));
    // With the break gone, F1 fills its first page with three photos again.
    EXPECT_EQ(s.pages().at(0).entries.size(), 3);
}

TEST_F(PageComposition, NumbersStartAtStartPageByThePagesIndex)
{
    addPhotos(u8("F1"), 15);
    zv::PrintSession& s = openSession([](auto& c) {
        // The printed number is page - StartPage + PageNumberStart, so page 3 prints 1 and page 5
        // prints 3.
        c.style.StartPage = 3;
        c.style.PageNumberStart = 1;
        c.style.PageNPrefixStr = u8("No.");
        c.style.PageNPosition = u8("右上");
        c.style.PhotoChkheader = true;
        c.style.PhotoTxtHeader = u8("工事写真帳|%d");
    });
    ASSERT_EQ(s.pageCount(), 5);
    for (int page = 1; page <= 5; ++page) {
        const PageScene scene = s.composePage(page);
        const bool visible = page >= 3;
        EXPECT_EQ(scene.numberVisible, visible) << page;
        // The text is worked out for hidden pages as well: page 1 has "No.-1" and is kept off the
        // paper by the visibility flag alone.
        EXPECT_EQ(scene.numberText, u8("No.") + QString::number(page - 2)) << page;
        // Hidden parts are not drawn at all; "|" and "%d" typed in the header print as typed.
        EXPECT_EQ(scene.textsOf(SceneText::Role::Header),
                  visible ? (QStringList{u8("工事写真帳|%d"), u8(" No.") + QString::number(page - 2) + u8(" ")})
                          : QStringList{})
            << page;
        for (const zv::ScenePart& part : scene.parts)
            EXPECT_EQ(part.visible, visible);
    }
    // The number stands at the right margin.
    const PageScene third = s.composePage(3);
    // The page number is the header text that begins with a blank. Its right edge is its left edge
    // plus its width, measured in the scene's second font.
    const TwipsPlacement placed = [&] {
        for (const SceneText& t : third.texts)
            if (t.role == SceneText::Role::Header && t.text.startsWith(QLatin1Char(' ')))
                return TwipsPlacement{t.topLeft.x() + zv::TwipsMetrics(third.fonts.at(1)).width(t.text)};
        return TwipsPlacement{};
    }();
    // 11906 - 1417.5 = 10488.5.
    EXPECT_NEAR(placed.right, kA4Width - 1417.5, 0.01);
}

TEST_F(PageComposition, ValuesSplitAtLineBreaksWrapAndReportOverflowOnce)
{
    const QStringList keys = addPhotos(u8("F1"), 3);
    // 10 characters repeated 6 times, 60 in all, long enough to need several lines.
    const QString longValue = QString(u8("あいうえおかきくけこ")).repeated(6);
    setItems(keys.at(0), {{u8("写真タイトル"), u8("一行目\r\n二行目")}, {u8("撮影箇所"), longValue}});
    zv::PrintSession& s = openSession(
        [](auto& c) { printItems(c, {u8("写真タイトル"), u8("撮影箇所")}); });
    const PageScene scene = s.composePage(1);
    QStringList values;
    // Keeps only the lines that start above the bottom of the first cell, which leaves the other
    // photos' values out.
    for (const SceneText& t : scene.texts)
        if (t.role == SceneText::Role::Value && t.topLeft.y() < 1417.5 + s.style().CellTwipsHeight())
            values << t.text;
    ASSERT_GE(values.size(), 4);
    // The first line of a value starts with a colon and the following ones with a blank. That is
    // why the loop below strips one character from each piece.
    EXPECT_EQ(values.at(0), u8(":一行目"));
    EXPECT_EQ(values.at(1), u8(" 二行目"));
    // The long value wraps at the last character that fits the column.
    zv::PageComposer composer(s.style(), s.sources());
    const zv::TwipsMetrics metrics(scene.fonts.at(0));
    // Has to follow the composer's own arithmetic for the width of the value column; a change
    // there must be made here too.
    const double limit = s.style().PhotoTwipsWidth(false) * 2 / 3 - 300 - composer.captionWidth();
    QString joined;
    for (int i = 2; i < values.size(); ++i) {
        const QString piece = values.at(i).mid(1);
        EXPECT_LT(metrics.width(piece), limit);
        if (i + 1 < values.size())
            EXPECT_GE(metrics.width(piece + values.at(i + 1).at(1)), limit) << "the line could hold one more";
        joined += piece;
    }
    // Put together again, the pieces must give the whole value, so wrapping neither drops nor adds
    // a character.
    EXPECT_EQ(joined, longValue);
    EXPECT_FALSE(scene.overflow);

    // A font too large for the column: every line overflows; one warning after the pass.
    zv::PrintSession::Controls c = s.controlsFromStyle();
    c.style.PhotoFontSize = 90;
    ASSERT_TRUE(s.RePreview(c));
    // Clears earlier messages so that the list checked below holds only what this preview reports.
    ui.clear();
    const PageScene big = s.previewPage(1);
    EXPECT_TRUE(big.overflow);
    // One message in all, however many lines did not fit.
    EXPECT_EQ(messagesText(), QStringList{u8("領域内に収まりきらない文字があります。")});
}

TEST_F(PageComposition, DeliveryNameIsTheNameOfTheWholeAlbumDeliveryImage)
{
    // Photo 1 is not printed and photo 3 not delivered: the print numbers
    // neither by its own order.
    const QStringList keys = addPhotos(u8("F1"), 4);
    // Photo 1 is left out of the print but still delivered, so it uses up the first delivery
    // number.
    setItems(keys.at(0), {{u8("印刷対象"), u8("しない")}});
    setItems(keys.at(2), {{u8("電子納品対象"), u8("しない")}});
    zv::PrintSession& s = openSession([](auto& c) { printItems(c, {u8("写真タイトル")}); });
    // The item list control never offers "写真ファイル名"; an older list may hold it.
    s.style().PhotoPropertyList.prepend({u8("写真ファイル名"), u8("写真ファイル名"), u8("1")});
    // The item list was changed directly in the style, without RePreview, so the pages are built
    // again by hand.
    s.paginate();
    const PageScene scene = s.composePage(1);
    ASSERT_EQ(scene.pictures.size(), 3);
    QStringList names;
    for (const SceneText& t : scene.texts)
        if (t.role == SceneText::Role::Value && t.text.startsWith(u8(":P")))
            names << t.text.mid(1);
    // Photo 2 and photo 4; photo 3 (not delivered) skips the item.
    EXPECT_EQ(names, (QStringList{u8("P0000002.JPG"), u8("P0000003.JPG")}));
    // The printed names must agree with the album-wide table: photos 1, 2 and 4 are delivered and
    // numbered 1, 2 and 3, whatever the print leaves out.
    const QHash<QString, QString> delivery = zv::deliveryPhotoNames(album);
    EXPECT_EQ(delivery.value(photo(keys.at(1))->PhotoFileName()), u8("P0000002.JPG"));
    EXPECT_EQ(delivery.value(photo(keys.at(3))->PhotoFileName()), u8("P0000003.JPG"));
}

TEST_F(PageComposition, UnreadablePhotoGetsAFrameWithItsNameAndAWarning)
{
    const QStringList keys = addPhotos(u8("F1"), 2);
    const QString broken = photo(keys.at(1))->PhotoFullPath();
    // Overwrites the picture file before the session is opened, while the album still lists the
    // photo.
    zvtest::writeFile(broken, QByteArray("not a picture"));
    zv::PrintSession& s = openSession();
    ui.clear();
    const PageScene scene = s.previewPage(1);
    // The unreadable photo keeps its place in the scene instead of letting later ones move up.
    ASSERT_EQ(scene.pictures.size(), 2);
    EXPECT_TRUE(scene.pictures.at(0).readable);
    EXPECT_FALSE(scene.pictures.at(1).readable);
    const QString name = photo(keys.at(1))->PhotoFileName();
    EXPECT_EQ(scene.unreadable, QStringList{name});
    EXPECT_EQ(scene.textsOf(SceneText::Role::FileName), QStringList{name});
    // One warning for the page, and it has to name the file.
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().text.contains(name));
}

TEST(PageComposer, FitKeepsEachPicturesProportions)
{
    const QSizeF box(1000, 600);
    // The smaller of the two ratios decides: 1000 / 400 = 2.5 and 600 / 300 = 2, so the picture is
    // doubled.
    EXPECT_EQ(zv::composer::fit(QSize(400, 300), box), QSizeF(800, 600));   // landscape, height-bound
    EXPECT_EQ(zv::composer::fit(QSize(400, 100), box), QSizeF(1000, 250));  // landscape, width-bound
    EXPECT_EQ(zv::composer::fit(QSize(300, 600), box), QSizeF(300, 600));   // portrait
    // A portrait picture can be bound by the width as well: the factor is 0.5, and the resulting
    // height of 50.5 is not rounded.
    EXPECT_EQ(zv::composer::fit(QSize(100, 101), QSizeF(50, 1000)), QSizeF(50, 50.5));
}

} // namespace

namespace {

// Adds blackboard images to the album tests. The base class's photos have a board only where a
// test calls addBoard.
class BoardsAndFormats : public PageComposition {
protected:
    // A blackboard image beside the photo folder: Board/<key>.BMP.
    void addBoard(const QString& key)
    {
        const QString folder = QFileInfo(photo(key)->PhotoFullPath()).dir().absoluteFilePath(u8("../Board"));
        QDir().mkpath(folder);
        // A failing assertion leaves only this helper, not the calling test; it also needs the
        // function to return void.
        ASSERT_TRUE(zvtest::photos::makeBmp(QDir(folder).filePath(key + u8(".BMP")), 300, 200));
    }
};

TEST_F(BoardsAndFormats, BlackboardListTakesOnlyPhotosWithABoard)
{
    const QStringList keys = addPhotos(u8("F1"), 4);
    addBoard(keys.at(1));
    addBoard(keys.at(3));
    zv::PrintSession& s = openSession([this](zv::PrintSession::Controls& c) {
        // The format comes first, because choosing one can change other controls; the index
        // format, for one, switches the items off.
        session->chooseFormat(c, zv::pageformat::Board);
        c.columns = u8("1");
        c.rows = u8("1");
        printItems(c, {u8("写真タイトル")});
    });
    // One board to a page, and photos 1 and 3 have none, so two pages remain.
    ASSERT_EQ(s.pageCount(), 2);
    const PageScene scene = s.composePage(1);
    ASSERT_EQ(scene.pictures.size(), 1);
    const zv::ScenePicture& board = scene.pictures.first();
    EXPECT_EQ(board.kind, zv::ScenePicture::Kind::Board);
    EXPECT_EQ(board.fileName, keys.at(1) + u8(".BMP"));
    // At the cell's corner in 3/5 of its width (items are printed), below it the items.
    const double cellW = kA4Width - 2835;
    // Unlike a photo, the board sits on the cell's corner without the inset of 100, and its width
    // is the full 3/5, 5442.6.
    EXPECT_NEAR(board.box.left(), 1417.5, 0.01);
    EXPECT_NEAR(board.box.top(), 1417.5, 0.01);
    EXPECT_NEAR(board.box.width(), cellW * 3 / 5, 0.01);
    const QList<SceneText> captions = [&] {
        QList<SceneText> out;
        for (const SceneText& t : scene.texts)
            if (t.role == SceneText::Role::Caption)
                out << t;
        return out;
    }();
    ASSERT_EQ(captions.size(), 1);
    EXPECT_NEAR(captions.first().topLeft.x(), 1417.5, 0.01);
    // The items of a board list stand below the picture, starting at its left edge.
    EXPECT_GT(captions.first().topLeft.y(), board.box.bottom());
}

TEST_F(BoardsAndFormats, BlackboardBesideThePhotoAndTwoPhotoTextsStopAtTheCell)
{
    const QStringList keys = addPhotos(u8("F1"), 2);
    addBoard(keys.at(0));
    zv::PrintSession& s = openSession([](zv::PrintSession::Controls& c) {
        c.style.DraftEnabled = false;
        c.style.BoardEnabled = true;
    });
    const PageScene scene = s.composePage(1);
    ASSERT_EQ(scene.pictures.size(), 3); // photo, its board, photo
    EXPECT_EQ(scene.pictures.at(1).kind, zv::ScenePicture::Kind::Board);
    const QRectF photoBox = scene.pictures.at(0).box;
    // The photo's area less the inset of 100. The board starts 1/40 of this width to the right of
    // the photo's area and halfway down its height.
    const double w = s.style().PhotoTwipsWidth(false) - 100;
    const double h = s.style().PhotoTwipsHeight(false, false) - 100;
    EXPECT_NEAR(scene.pictures.at(1).box.left(), photoBox.left() + w + w / 40, 0.01);
    EXPECT_NEAR(scene.pictures.at(1).box.top(), photoBox.top() + h / 2, 0.01);

    // "2枚フォーマット": texts below the photo, never below the cell.
    zv::PrintSession::Controls c = s.controlsFromStyle();
    s.chooseFormat(c, zv::pageformat::TwoPhotos);
    c.style.BoardEnabled = false;
    printItems(c, {u8("写真タイトル")});
    // 7 characters repeated 60 times make 420, more than the space below the photo can take.
    setItems(keys.at(0), {{u8("写真タイトル"), QString(u8("長い題名の写真")).repeated(60)}});
    ASSERT_TRUE(s.RePreview(c));
    const PageScene two = s.composePage(1);
    const double cellBottom = 1417.5 + s.style().CellTwipsHeight();
    double lowest = 0;
    for (const SceneText& t : two.texts)
        if (t.role == SceneText::Role::Value && t.topLeft.y() < cellBottom + 283.5)
            lowest = std::max(lowest, t.topLeft.y() + zv::TwipsMetrics(two.fonts.at(0)).lineHeight());
    EXPECT_GT(lowest, two.pictures.at(0).box.bottom());
    // Lines that would cross the cell's bottom are left out, and the scene reports this through
    // its overflow flag.
    EXPECT_LE(lowest, cellBottom);
    EXPECT_TRUE(two.overflow);
}

TEST_F(BoardsAndFormats, ChangeMadeWhileTakingOverIsTakenOverAfterIt)
{
    addPhotos(u8("F1"), 3);
    zv::PrintSession& s = openSession();
    // The save of a take-over lets events run; a control change comes in then.
    bool nested = false;
    s.setSaveAlbum([&](zv::Album&) {
        // The inner RePreview may save as well and so come back here; the flag is set before that
        // call, so the callback cannot nest without end.
        if (!nested) {
            nested = true;
            zv::PrintSession::Controls later = s.controlsFromStyle();
            later.style.PageNPrefixStr = u8("後");
            // Returns true although the outer take-over is still running.
            EXPECT_TRUE(s.RePreview(later));
        }
        return true;
    });
    zv::PrintSession::Controls first = s.controlsFromStyle();
    first.style.PageNPrefixStr = u8("先");
    ASSERT_TRUE(s.RePreview(first));
    // The outer change must not overwrite the later one: the nested controls are the last to be
    // applied.
    EXPECT_EQ(s.style().PageNPrefixStr, u8("後"));
}

} // namespace
