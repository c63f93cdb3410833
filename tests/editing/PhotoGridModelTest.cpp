/*
 * Drives the photo grid model against a real album and checks cell texts, return codes, messages
 * and, after writes, the values read back from the database. The fixture tests share one path:
 * change item definitions and add folders or photos, call show(), act on the grid, then compare.
 * Rows and columns count from 0, and a block is written as top row, left column, bottom row, right
 * column, both ends included. The PhotoGridText tests need no album, as they call the free text
 * helpers and one static function.
 */
#include "editing/PhotoGridModel.h"

#include "editing/PhotoGridTestSupport.h"

#include <gtest/gtest.h>

using namespace zv;
using gridtest::u8;

namespace {

class PhotoGridModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        work = a.addFolder(u8("工事写真"));
        // Collects, in call order, the texts the grid hands over as input history, so a test can
        // also prove that nothing was handed over.
        grid.setHistorySink([this](const QString& text) { history << text; });
    }

    // Lays out the grid and shows `folder`.
    void show(FolderList* folder)
    {
        grid.setAlbum(&a.album);
        grid.setCurrentFolder(folder);
    }

    // A folder of `n` photos titled "写真1", "写真2", ...
    QList<Photo*> photos(int n)
    {
        // Photo i of the result sits in grid row i as long as the folder has no subfolders; each
        // subfolder pushes the photos down by one row.
        QList<Photo*> made;
        for (int i = 1; i <= n; ++i)
            made << a.addPhoto(work, u8("写真%1").arg(i));
        return made;
    }

    // Gives -1 for an item without a column, so a misspelt key shows up as a bad column number and
    // not as a compile error.
    int col(const char* key) const { return grid.columnOfKey(u8(key)); }

    // Declared before the grid, so it is built first and destroyed last; the grid works on the
    // album address passed in show().
    gridtest::GridAlbum a;
    FolderList* work = nullptr;
    PhotoGridModel grid;
    QStringList history;
};

TEST_F(PhotoGridModelTest, ColumnsFollowTheVisibleItemDefinitions)
{
    show(work);
    // The first three columns are fixed: marker, drawing and title. That is why the item columns
    // start at 3 and the title must not appear a second time among them.
    EXPECT_EQ(grid.column(PhotoGridModel::kMarkerColumn).caption, u8("  "));
    EXPECT_EQ(grid.column(PhotoGridModel::kDrawingColumn).caption, u8("付"));
    EXPECT_EQ(grid.column(PhotoGridModel::kTitleColumn).key, u8("写真タイトル"));
    EXPECT_TRUE(grid.showsDrawingMarker());

    // From column 3 the visible items in definition order, the title left out.
    QStringList expected;
    for (const Property& p : a.definitions())
        if (p.Visible() && p.Key() != u8("写真タイトル"))
            expected << p.Key();
    QStringList keys;
    for (int c = 3; c < grid.columnCount(); ++c)
        keys << grid.column(c).key;
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(grid.columnOfKey(u8("記録形式001")), -1);

    const int fileName = grid.fileNameColumn();
    // An ASSERT, because a result of -1 must not reach column() on the next line. The file name
    // does have a column among the visible items; it is merely flagged as hidden.
    ASSERT_GE(fileName, 3);
    EXPECT_TRUE(grid.column(fileName).hidden);
    EXPECT_EQ(grid.column(grid.japaneseNameColumn()).key, u8("写真ファイル日本語名"));
}

TEST_F(PhotoGridModelTest, FolderRowsComeFirstAndAreLocked)
{
    a.addFolder(u8("床掘"), work);
    a.addFolder(u8("埋戻し"), work);
    const QList<Photo*> p = photos(3);
    // Belongs to no folder, so it must not be listed: two subfolders and three photos give 5 rows,
    // not 6.
    a.addPhoto(nullptr, u8("未整理の写真"));
    show(work);

    ASSERT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.firstPhotoRow(), 2);
    EXPECT_EQ(grid.cellText(0, 0), u8("Folder"));
    EXPECT_EQ(grid.cellText(0, PhotoGridModel::kTitleColumn), u8("床掘"));
    // The folder key is the full path, with the parent's name first and a backslash between the
    // levels.
    EXPECT_EQ(grid.folderKeyAt(1), u8("工事写真\\埋戻し"));
    for (int c = 0; c < grid.columnCount(); ++c)
        EXPECT_TRUE(grid.isLocked(0, c)) << c;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(grid.cellText(2 + i, 0), u8("Photo"));
        EXPECT_EQ(grid.photoKeyAt(2 + i), p[i]->key());
    }
    // The direction word may be in capitals. Stepping stays among photos: row 1 above the first
    // photo is a folder, yet "prev" gives an empty key there.
    EXPECT_EQ(grid.nextKey(p[0]->key(), u8("NEXT")), p[1]->key());
    EXPECT_EQ(grid.nextKey(p[0]->key(), u8("prev")), QString());
    EXPECT_EQ(grid.nextKey(p[2]->key(), u8("next")), QString());
}

TEST(PhotoGridText, FillValues)
{
    // The number at the end of the text grows by the distance from the first cell, not from the
    // previous one, and keeps its zero padding: No.009 at distance 3 is No.012. A-99 gains a digit
    // and becomes A-100. Text without a number is copied, as is any text when increment is off.
    // The twenty nines exceed a 64-bit integer, so the sum cannot go through one.
    struct Case {
        const char* first;
        int distance;
        bool increment;
        const char* expected;
    } cases[] = {
        {"No.009", 1, true, "No.010"},  {"No.009", 2, true, "No.011"}, {"No.009", 3, true, "No.012"},
        {"No.009", 3, false, "No.009"}, {"abc", 2, true, "abc"},       {"A-99", 1, true, "A-100"},
        {"0", 10, true, "10"},          {"99999999999999999999", 1, true, "100000000000000000000"},
        {"", 1, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridtext::fillValue(u8(c.first), c.distance, c.increment), u8(c.expected)) << c.first;
}

TEST_F(PhotoGridModelTest, AutoFillWithCtrlCountsUpAndCommitsEveryRow)
{
    const QList<Photo*> p = photos(4);
    show(work);
    const int c = col("撮影箇所");
    ASSERT_EQ(grid.commitCell(0, c, u8("No.009")), PhotoGridModel::CommitResult::Committed);

    // The first row is the source and is not counted, so four rows give 3.
    EXPECT_EQ(grid.autoFill({0, c, 3, c}, true), 3);
    const QStringList expected = {u8("No.009"), u8("No.010"), u8("No.011"), u8("No.012")};
    for (int i = 0; i < 4; ++i) {
        // Memory and database are checked separately; a fill that changed the photo but skipped
        // the commit would pass the first check and fail the second.
        EXPECT_EQ(p[i]->propertyList().value(u8("撮影箇所")), expected[i]);
        EXPECT_EQ(a.stored(p[i], u8("撮影箇所")), expected[i]);
    }

    // Without counting, the source text is copied into rows 1 and 2. Row 3 lies outside the block
    // and keeps No.012 from the fill before.
    EXPECT_EQ(grid.autoFill({0, c, 2, c}, false), 2);
    EXPECT_EQ(a.stored(p[1], u8("撮影箇所")), u8("No.009"));
    EXPECT_EQ(a.stored(p[2], u8("撮影箇所")), u8("No.009"));
    EXPECT_EQ(a.stored(p[3], u8("撮影箇所")), u8("No.012"));
}

TEST_F(PhotoGridModelTest, CheckBoxCommitWritesSuruOrShinaiToTheRow)
{
    // Set before show(), so that the grid already sees the item as a check box when it is
    // displayed.
    a.definitions().Item(u8("印刷対象"))->setPropertyType(u8("CheckBox"));
    const QList<Photo*> p = photos(1);
    show(work);
    const int c = col("印刷対象");
    ASSERT_EQ(grid.cellType(0, c), GridCellType::CheckBox);

    // A check box has two notations: the cell shows 1 or 0, the database holds する or しない. Entry
    // accepts either "1" or する for on, and empty text counts as off. For the last case する is
    // stored as する, sets printFlg and reads back in the cell as "1".
    struct Case {
        const char* cell;
        const char* stored;
        bool printFlag;
    } cases[] = {{"0", "しない", false}, {"1", "する", true}, {"", "しない", false}, {"する", "する", true}};
    for (const Case& k : cases) {
        ASSERT_EQ(grid.commitCell(0, c, u8(k.cell)), PhotoGridModel::CommitResult::Committed);
        EXPECT_EQ(a.stored(p[0], u8("印刷対象")), u8(k.stored)) << k.cell;
        EXPECT_EQ(a.row(p[0])->printFlg, k.printFlag) << k.cell;
        EXPECT_EQ(grid.cellText(0, c), k.printFlag ? u8("1") : u8("0"));
    }
    EXPECT_TRUE(history.isEmpty()); // check boxes do not feed the input history
}

TEST_F(PhotoGridModelTest, PastingOneCellOntoFiveRowsCommitsFiveRows)
{
    const QList<Photo*> p = photos(6);
    show(work);
    const int c = col("撮影箇所");
    ASSERT_EQ(grid.commitCell(0, c, u8("右岸側")), PhotoGridModel::CommitResult::Committed);
    const QString clip = grid.copyCells(GridBlock::cell(0, c));
    // Even a single copied cell ends with CR, because CR closes each row of the clipboard text.
    EXPECT_EQ(clip, u8("右岸側\r"));

    EXPECT_EQ(grid.pasteCells({1, c, 5, c}, clip), 5);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(a.stored(p[i], u8("撮影箇所")), u8("右岸側")) << i;
}

TEST_F(PhotoGridModelTest, PastedBlockRepeatsAndWidens)
{
    const QList<Photo*> p = photos(4);
    show(work);
    const int c = col("工種");
    // The second field of each pasted line lands one column to the right, so the checks below hold
    // only if 種別 directly follows 工種.
    ASSERT_EQ(grid.column(c + 1).key, u8("種別"));
    // The buffer is reached through a free function, not through this grid, so cells copied by an
    // earlier test could still be in it. Emptying it makes the paste depend on the text alone.
    gridCellBuffer().clear();

    // A one-row target widens to the pasted height; text from elsewhere, LF lines.
    EXPECT_EQ(grid.pasteCells(GridBlock::cell(0, c), u8("土工\t掘削工\n舗装工\t表層工\n")), 4);
    // The result counts cells, not rows: two lines of two fields give 4, although the target was
    // one cell.
    EXPECT_EQ(a.stored(p[1], u8("工種")), u8("舗装工"));
    EXPECT_EQ(a.stored(p[1], u8("種別")), u8("表層工"));

    // A larger target repeats the block.
    EXPECT_EQ(grid.pasteCells({0, c, 3, c}, u8("A\rB\r")), 4);
    // Two source rows over four target rows give A, B, A, B, so row 2 starts the block again.
    EXPECT_EQ(a.stored(p[2], u8("工種")), u8("A"));
    EXPECT_EQ(a.stored(p[3], u8("工種")), u8("B"));
}

TEST(PhotoGridText, ClipboardRowsEndAtCrLfCrOrLf)
{
    using gridtext::CellBlock;
    // CRLF is one row end, not two, and a row end at the close of the text adds no empty row.
    // Inside quotes a line break belongs to the cell. Short rows are padded to the widest one, so
    // "z" under "x, y" becomes "z" and an empty cell. Empty text gives no rows at all.
    struct Case {
        const char* text;
        CellBlock expected;
    } cases[] = {
        {"a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a\tb\rc\td\r", {{"a", "b"}, {"c", "d"}}},
        {"a\tb\nc\td", {{"a", "b"}, {"c", "d"}}},
        {"single", {{"single"}}},
        {"a\t\"two\r\nlines\"\r", {{"a", "two\r\nlines"}}},
        {"x\ty\rz\r", {{"x", "y"}, {"z", ""}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        CellBlock expected;
        for (const QStringList& r : c.expected) {
            QStringList row;
            for (const QString& s : r)
                row << s;
            expected << row;
        }
        EXPECT_EQ(gridtext::parseBlock(u8(c.text)), expected) << c.text;
    }
    // What the grid writes reads back the same.
    const CellBlock block = {{u8("一\r\n二"), u8("say \"hi\"")}, {u8(""), u8("x")}};
    // The block holds the cells that are hard to write: one with a line break, one with quotes and
    // an empty one at the start of a row.
    EXPECT_EQ(gridtext::parseBlock(gridtext::formatBlock(block)), block);
}

TEST_F(PhotoGridModelTest, BlockWritesNeverTouchFileNameOrMarkerColumns)
{
    const QList<Photo*> p = photos(3);
    show(work);
    const int last = grid.columnCount() - 1;
    // Covers all three photo rows and each column, the hidden file name included.
    const GridBlock all{0, 0, 2, last};
    const QString name0 = p[0]->PhotoFileName();
    const QString name1 = p[1]->PhotoFileName();

    // A row of "X" cells across every column pasted over the whole block.
    QStringList cells;
    for (int c = 0; c <= last; ++c)
        cells << u8("X");
    gridCellBuffer().clear();
    grid.pasteCells(all, cells.join(u8("\t")) + u8("\r"));
    grid.autoFill(all, true);
    // P occurs in the .JPG file names and in the marker text "Photo", so a replace that ignored
    // the protected columns would change both.
    grid.replaceInCells(all, u8("P"), u8("Q"));
    grid.clearCells(all);

    EXPECT_EQ(p[0]->PhotoFileName(), name0);
    EXPECT_EQ(p[1]->PhotoFileName(), name1);
    // The lookup itself uses the file name, so a changed name on either side would make the row
    // impossible to find.
    EXPECT_EQ(a.stored(p[1], u8("写真ファイル名")), name1);
    EXPECT_TRUE(a.row(p[1]).has_value());
    EXPECT_EQ(grid.cellText(1, 0), u8("Photo"));
    EXPECT_EQ(a.stored(p[1], u8("写真タイトル")), QString()); // the clear reached the items
}

TEST_F(PhotoGridModelTest, CommitFeedsHistoryAndHonoursLocksAndLengths)
{
    a.definitions().Item(u8("撮影箇所"))->setLocked(true);
    const QList<Photo*> p = photos(1);
    show(work);

    const int place = col("撮影箇所");
    EXPECT_TRUE(grid.isLocked(0, place));
    // A locked cell is skipped without an error. Action mode 11 lifts the lock set in the
    // definition, but not the one on the file name column.
    EXPECT_EQ(grid.commitCell(0, place, u8("x")), PhotoGridModel::CommitResult::Skipped);
    grid.setActionMode(u8("11"));
    EXPECT_FALSE(grid.isLocked(0, place));
    EXPECT_TRUE(grid.isLocked(0, grid.fileNameColumn())); // even in mode 11
    grid.setActionMode(u8("0"));

    const int title = PhotoGridModel::kTitleColumn;
    EXPECT_EQ(grid.maxBytes(title), 254);            // 127, DataType 3: twice
    EXPECT_EQ(grid.maxBytes(col("代表写真")), 1);     // 1, DataType 1
    EXPECT_EQ(grid.maxBytes(col("印刷対象")), 255);   // Length 0
    grid.commitCell(0, title, QString(200, QChar(0x6f22))); // 200 kanji = 400 bytes
    // Text that is too long is cut, not refused: 254 bytes at two bytes per kanji leave 127 of the
    // 200.
    EXPECT_EQ(a.stored(p[0], u8("写真タイトル")), QString(127, QChar(0x6f22)));

    // Drops what earlier commits added. Of the three commits that follow, the second has a line
    // break and the third is empty, so just the first text enters the history.
    history.clear();
    grid.commitCell(0, title, u8("床掘状況"));
    grid.commitCell(0, title, u8("一行目\n二行目"));
    grid.commitCell(0, title, QString());
    EXPECT_EQ(history, QStringList{u8("床掘状況")});
    EXPECT_EQ(a.stored(p[0], u8("写真タイトル")), QString());
}

TEST_F(PhotoGridModelTest, RepresentativePhotoSetsItsFlag)
{
    const QList<Photo*> p = photos(1);
    show(work);
    grid.commitCell(0, col("代表写真"), u8("1"));
    EXPECT_TRUE(a.row(p[0])->daihyoFlg);
    grid.commitCell(0, col("代表写真"), u8("0"));
    EXPECT_FALSE(a.row(p[0])->daihyoFlg);
}

TEST_F(PhotoGridModelTest, ColumnWithoutItemIsReported)
{
    const QList<Photo*> p = photos(1);
    show(work);
    // The definition stays, so the column is still there, but this photo has nothing to write to.
    // The commit reports NoItem and names the item in one message.
    p[0]->propertyList().Remove(u8("撮影箇所"));
    EXPECT_EQ(grid.commitCell(0, col("撮影箇所"), u8("x")), PhotoGridModel::CommitResult::NoItem);
    ASSERT_EQ(a.ui.messages().size(), 1);
    EXPECT_EQ(a.ui.messages().first().text, u8("該当プロパティが存在しません 撮影箇所"));
}

TEST_F(PhotoGridModelTest, ControlCharactersAreRefusedOnEntry)
{
    const QList<Photo*> p = photos(2);
    show(work);
    const int place = col("撮影箇所");
    ASSERT_EQ(grid.commitCell(0, place, u8("右岸側")), PhotoGridModel::CommitResult::Committed);
    // The valid commit above may have fed the history; from here on an entry could come only from
    // a refused text.
    history.clear();

    // Typed, pasted or filled: the cell keeps its value, nothing is stored,
    // the item is named with the character's code.
    const QString bad = u8("右岸") + QChar(0x01) + u8("側");
    EXPECT_EQ(grid.commitCell(0, place, bad), PhotoGridModel::CommitResult::Refused);
    ASSERT_EQ(a.ui.messages().size(), 1);
    EXPECT_EQ(a.ui.messages().first().text, u8("「撮影箇所」に使用できない文字（U+0001）が含まれています。"));
    gridCellBuffer().clear();
    // One source cell is repeated over two rows and both are refused, so the count of written
    // cells is 0.
    EXPECT_EQ(grid.pasteCells({0, place, 1, place}, u8("a") + QChar(0x1B) + u8("[2J")), 0);
    EXPECT_EQ(a.ui.messages().size(), 2); // once for the block, not per cell
    EXPECT_EQ(a.ui.messages().last().text, u8("「撮影箇所」に使用できない文字（U+001B）が含まれています。"));
    for (Photo* photo : p)
        EXPECT_FALSE(a.stored(photo, u8("撮影箇所")).contains(QChar(0x01)));
    EXPECT_EQ(p[0]->propertyList().value(u8("撮影箇所")), u8("右岸側"));
    EXPECT_EQ(a.stored(p[0], u8("撮影箇所")), u8("右岸側"));
    EXPECT_TRUE(history.isEmpty());

    // Tab, CR and LF stay allowed in a multi-line item.
    EXPECT_EQ(grid.commitCell(0, PhotoGridModel::kTitleColumn, u8("一行目\r\n二行目\t")),
              PhotoGridModel::CommitResult::Committed);
}

TEST_F(PhotoGridModelTest, StoredColumnsFollowTheAlbumDefinitionsNotThePhotoItemOrder)
{
    const QList<Photo*> p = photos(1);
    // The photo's own items in another order: the title moved to the end.
    PropertyList& items = p[0]->propertyList();
    // Taking the item out and adding it again shifts the positions of the items behind it. A
    // commit that derived the database column from the photo's own order would put values into the
    // wrong columns.
    items.Add(items.Take(u8("写真タイトル")));
    show(work);
    grid.commitCell(0, col("撮影箇所"), u8("左岸"));
    EXPECT_EQ(a.stored(p[0], u8("写真タイトル")), u8("写真1"));
    EXPECT_EQ(a.stored(p[0], u8("撮影箇所")), u8("左岸"));
    EXPECT_EQ(a.stored(p[0], u8("写真ファイル名")), p[0]->PhotoFileName());
}

TEST_F(PhotoGridModelTest, MovingRowsReordersAndRenumbers)
{
    const QList<Photo*> p = photos(5);
    show(work);
    auto order = [&] {
        QStringList keys;
        for (int r = 0; r < grid.rowCount(); ++r)
            keys << grid.photoKeyAt(r);
        return keys;
    };
    // Reads the list numbers from the database, so it proves that the renumbering was stored and
    // not just shown.
    auto listNos = [&] {
        QList<int> nos;
        for (int r = 0; r < grid.rowCount(); ++r)
            nos << a.row(grid.photoAt(r))->pListNo;
        return nos;
    };
    const QStringList before = order();

    // The first row does not move up.
    EXPECT_EQ(grid.moveRows({0}, true, 1), QList<int>{0});
    EXPECT_EQ(order(), before);

    // Rows 3 and 4 (third and fourth photo) up by one.
    EXPECT_EQ(grid.moveRows({2, 3}, true, 1), (QList<int>{1, 2}));
    EXPECT_EQ(order(), (QStringList{p[0]->key(), p[2]->key(), p[3]->key(), p[1]->key(), p[4]->key()}));
    EXPECT_EQ(listNos(), (QList<int>{1, 2, 3, 4, 5}));
    // The album order follows.
    EXPECT_EQ(a.album.PhotoList().IndexItem(2)->key(), p[2]->key());

    // Two rows at the top moved up keep their order; down past the end stops at the end.
    EXPECT_EQ(grid.moveRows({0, 1}, true, 3), (QList<int>{0, 1}));
    // The block moves as a whole, and its last row sets the limit: row 1 can go down 3 to row 4,
    // so 10 is cut to 3 and the rows end at 3 and 4.
    EXPECT_EQ(grid.moveRows({0, 1}, false, 10), (QList<int>{3, 4}));
    EXPECT_EQ(order(), (QStringList{p[3]->key(), p[1]->key(), p[4]->key(), p[0]->key(), p[2]->key()}));
    EXPECT_EQ(listNos(), (QList<int>{1, 2, 3, 4, 5}));
}

TEST(PhotoGridText, MoveAmounts)
{
    // Just plain digits from 1 to 999 pass; "2.0" is refused even though its value is whole.
    for (const char* bad : {"2.0", "0", "1000", "", "-1", "a", "1.5"})
        EXPECT_FALSE(gridtext::parseMoveAmount(u8(bad)).has_value()) << bad;
    EXPECT_EQ(gridtext::parseMoveAmount(u8("1")), 1);
    EXPECT_EQ(gridtext::parseMoveAmount(u8("999")), 999);
    EXPECT_EQ(gridtext::moveAmountMessage(), u8("1～999の整数を入力して下さい"));
    EXPECT_FALSE(PhotoGridModel::rowsAreConsecutive({2, 3, 5}));
    // The order of the rows does not matter: 4, 2, 3 cover 2 to 4 without a gap, while 2, 3, 5
    // lack 4.
    EXPECT_TRUE(PhotoGridModel::rowsAreConsecutive({4, 2, 3}));
}

TEST_F(PhotoGridModelTest, DigestMarksUncheckedRows)
{
    a.definitions().Item(u8("ダイジェスト対象"))->setPropertyType(u8("CheckBox"));
    // The lock stops typing into the column, but addDigest() still marks the rows. Its result
    // counts newly marked rows, hence 0 on the second call.
    a.definitions().Item(u8("ダイジェスト対象"))->setLocked(true);
    const QList<Photo*> p = photos(2);
    show(work);
    EXPECT_EQ(grid.addDigest({0, 1}), 2);
    EXPECT_EQ(a.stored(p[0], u8("ダイジェスト対象")), u8("する"));
    EXPECT_TRUE(a.row(p[1])->digestFlg);
    EXPECT_EQ(grid.addDigest({0}), 0); // already marked
}

} // namespace
