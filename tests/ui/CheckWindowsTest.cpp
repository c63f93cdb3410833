// The check window and the character replacement settings window, offscreen.

#include "UiTestSupport.h"

#include "delivery/StrConv.h"
#include "model/Album.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "platform/TextCodec.h"
#include "support/PhotoFixtures.h"
#include "support/TestSupport.h"
#include "ui/FrmCheck.h"
#include "ui/FrmStrConv.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// With the parenthesis, u8("...") is a call to this helper and not a string literal with the u8
// prefix.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Gives each test its own user folder, an empty replacement table and a recorder for messages and
// questions, so that nothing saved by one test is seen by the next.
class CheckWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zvtest::uiApp();
        zv::paths::setProgramDir(zvtest::installData());
        zv::paths::setUserDataDir(dir.file("user"));
        // The table is reached through a global accessor and would otherwise keep the rows of an
        // earlier test.
        zv::strconv::table().clear();
    }
    void TearDown() override
    {
        zv::paths::setProgramDir(QString());
        zv::paths::setUserDataDir(QString());
    }

    QString iniPath() const { return dir.file("user/IniFiles/SConvert.ini"); }

    // The grid takes ownership of the new item and deletes the one it replaces, so callers may set
    // the same cell repeatedly.
    static void setCell(QTableWidget* grid, int row, int column, const QString& text)
    {
        grid->setItem(row, column, new QTableWidgetItem(text));
    }

    zvtest::TempDir dir;
    zv::ScriptedInteraction ui;
};

TEST_F(CheckWindowsTest, ReplacementSettingsSaveRowsAndKeepABlankRow)
{
    {
        zv::ui::FrmStrConv window;
        EXPECT_EQ(window.windowTitle(), u8("文字変換設定画面"));
        // Row 1 is skipped on purpose, to leave a gap between two filled rows.
        setCell(window.grid(), 0, 0, u8("①"));
        setCell(window.grid(), 0, 1, u8("（１）"));
        setCell(window.grid(), 2, 0, u8("②"));
        setCell(window.grid(), 2, 1, u8("（２）"));
        EXPECT_TRUE(window.changed());
        window.findChild<QPushButton*>(u8("set"))->click();
        EXPECT_FALSE(window.changed());
    }
    // Compared as CP932 bytes with CRLF line ends. The gap is written as a lone semicolon, which
    // keeps ② on the third line and so in row 2 when read back; the empty rows after it are not
    // written.
    EXPECT_EQ(zvtest::readFile(iniPath()), zv::cp932::encode(u8("①;（１）\r\n;\r\n②;（２）\r\n")).bytes);

    // Reopened (the check window reads the file again first): row 2 blank.
    ASSERT_TRUE(zv::strconv::Fn_ReadStrConvData());
    zv::ui::FrmStrConv reopened;
    EXPECT_EQ(reopened.grid()->item(0, 0)->text(), u8("①"));
    // A cell that was never given an item returns null, so both a missing item and an empty one
    // count as blank.
    EXPECT_TRUE(!reopened.grid()->item(1, 0) || reopened.grid()->item(1, 0)->text().isEmpty());
    EXPECT_EQ(reopened.grid()->item(2, 1)->text(), u8("（２）"));
    EXPECT_EQ(reopened.grid()->item(2, 1)->toolTip(), u8("（２）"));
    // Filling the grid from the table must not count as an edit, or closing an untouched window
    // would ask about saving.
    EXPECT_FALSE(reopened.changed());
}

TEST_F(CheckWindowsTest, ClosingWithAnIncompleteRowKeepsTheWindowOnTheMissingCell)
{
    zv::ui::FrmStrConv window;
    // Shown for real, because the test tells a refused close from a completed one by isVisible.
    window.show();
    setCell(window.grid(), 0, 0, u8("①"));
    setCell(window.grid(), 1, 1, u8("（２）")); // a replacement without its character
    // Queued before the click, since the question is asked and answered while the click is being
    // handled. Yes starts a save, which then stops at the missing cell.
    ui.queueAnswer(zv::Answer::Yes);
    window.findChild<QPushButton*>(u8("close"))->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ui.questions().first().text, u8("変更を保存しますか？"));
    EXPECT_EQ(ui.questions().first().title, u8("保存確認"));
    EXPECT_EQ(ui.messages().first().text, u8("未入力の箇所があります。\r\n入力してください。"));
    EXPECT_EQ(ui.messages().first().title, u8("入力ﾁｪｯｸ"));
    EXPECT_EQ(window.grid()->currentRow(), 0); // row 1 lacks its replacement first
    EXPECT_EQ(window.grid()->currentColumn(), 1);
    EXPECT_FALSE(QFileInfo::exists(iniPath()));

    // A text that would not read back as written is refused on its cell.
    setCell(window.grid(), 0, 1, u8("a;b"));
    // Completes row 1, so that no cell is missing any more and only the semicolon, the separator
    // in the file, can be the reason for the refusal.
    setCell(window.grid(), 1, 0, u8("②"));
    EXPECT_FALSE(window.applySettings());
    EXPECT_EQ(window.grid()->currentRow(), 0);
    EXPECT_EQ(window.grid()->currentColumn(), 1);

    // Cancel keeps the window; No closes it without saving.
    ui.queueAnswers({zv::Answer::Cancel, zv::Answer::No});
    window.closeWindow();
    EXPECT_TRUE(window.isVisible());
    window.closeWindow();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(QFileInfo::exists(iniPath()));
}

TEST_F(CheckWindowsTest, CopyAndPasteBlocksOfCells)
{
    zv::ui::FrmStrConv window;
    setCell(window.grid(), 0, 0, u8("①"));
    setCell(window.grid(), 0, 1, u8("（１）"));
    setCell(window.grid(), 1, 0, u8("②"));
    setCell(window.grid(), 1, 1, u8("（２）"));
    window.grid()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    // The key event goes straight to the grid, so the test needs no keyboard focus, and it is
    // handled before sendEvent returns.
    QApplication::sendEvent(window.grid(), &copy);
    EXPECT_EQ(QApplication::clipboard()->text(), u8("①\t（１）\r\n②\t（２）"));
    // Without this the copied block would stay selected and the paste would not have (5, 0) as its
    // only target.
    window.grid()->clearSelection();
    window.grid()->setRangeSelected(QTableWidgetSelectionRange(5, 0, 5, 0), true);
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(window.grid(), &paste);
    // One selected cell is enough for a block: the 2 by 2 text spreads down and right from (5, 0),
    // so its last value lands in (6, 1).
    EXPECT_EQ(window.grid()->item(5, 0)->text(), u8("①"));
    EXPECT_EQ(window.grid()->item(6, 1)->text(), u8("（２）"));
}

// Adds an album with three photos that have real image files, alike except for key and file name,
// so that each yields the same finding.
class FrmCheckTest : public CheckWindowsTest {
protected:
    void SetUp() override
    {
        // The paths must be set before the album is created, and the test framework calls only
        // this override, so the base version is called by hand.
        CheckWindowsTest::SetUp();
        album.setTemplateFolder(zvtest::installData() + u8("/Templates/"));
        ASSERT_TRUE(album.CreateAlbum(u8("国土交通省 デジタル写真管理情報基準 R5年3月版")));
        album.setVersion(u8("18.0.0"));
        album.PhotoList().setPhotoFolder(dir.file("Photo") + u8("/"));
        QDir().mkpath(dir.file("Photo"));
        for (int i = 0; i < 3; ++i) {
            zv::Photo* photo = album.PhotoList().Add();
            photo->setKey(album.PhotoList().GetNewKey());
            photo->setPhotoFolder(dir.file("Photo") + u8("/"));
            // Built from the key, which therefore has to be set first. Folder and file name
            // together give the full path that makeJpeg writes to below.
            photo->setPhotoFileName(photo->key() + u8(".JPG"));
            photo->setFolderKey(u8("施工状況"));
            // This title is what the check reports: one finding per photo, three in all.
            photo->propertyList().setValue(u8("写真タイトル"), u8("床掘①"));
            photo->propertyList().setValue(u8("撮影年月日"), u8("2024-01-31"));
            ASSERT_TRUE(zvtest::photos::makeJpeg(photo->PhotoFullPath(), 64, 48));
        }
    }
    // Windows hold a pointer to this album. They are locals of the test bodies and so are gone
    // before it is destroyed.
    zv::Album album;
};

TEST_F(FrmCheckTest, ACheckRunsFromTheWindowAndAFindingLeadsToItsPhoto)
{
    zv::ui::FrmCheck window;
    QString jumpedKey, jumpedItem;
    window.activePhotoProperty = [&](const QString& key, const QString& item) {
        jumpedKey = key;
        jumpedItem = item;
    };
    QString savedAs;
    // Stands in for the save dialog and keeps the path it returned, so that the test can look for
    // the written file afterwards.
    window.saveFile = [&](const QString& title, const QString&, const QString&) {
        EXPECT_EQ(title, u8("チェック結果表　ファイル出力"));
        return savedAs = dir.file("結果.csv");
    };
    ASSERT_TRUE(window.setAlbum(&album));
    window.setIsAllAlbum(true);
    EXPECT_EQ(window.windowTitle(), u8("納品データチェック"));

    // Before a check: no file and no print.
    window.findChild<QPushButton*>(u8("output"))->click();
    EXPECT_EQ(ui.lastShown().text, u8("チェックを実行していません。チェックをしてからファイル書き出しをして下さい。"));
    window.findChild<QPushButton*>(u8("print"))->click();
    EXPECT_EQ(ui.lastShown().text, u8("チェックを実行していません。チェックをしてから印刷をして下さい。"));

    window.findChild<QPushButton*>(u8("start"))->click();
    EXPECT_EQ(window.grid()->model()->rowCount(), 3);
    EXPECT_EQ(window.windowTitle(), u8("納品データチェック   (納品データチェックが終了しました。)"));
    EXPECT_EQ(ui.lastShown().text, u8("納品データチェックが終了しました。"));
    EXPECT_EQ(window.findChild<QPushButton*>(u8("start"))->text(), u8("チェック開始"));

    // Findings count from 0, so 1 is the second row and leads to the second photo, P0000002.
    window.goToFinding(1);
    EXPECT_EQ(jumpedKey, u8("P0000002"));
    EXPECT_EQ(jumpedItem, u8("写真タイトル"));

    window.findChild<QPushButton*>(u8("output"))->click();
    EXPECT_TRUE(QFileInfo(savedAs).isFile());
    EXPECT_EQ(ui.lastShown().title, u8("チェック結果表　出力完了"));

    bool previewed = false;
    // The assignment is also the return value: it notes the call and reports the preview as
    // successful, after which the window says the table was printed.
    window.printPreview = [&](QPrinter&, const std::function<void(QPrinter&)>&) { return previewed = true; };
    window.findChild<QPushButton*>(u8("print"))->click();
    EXPECT_TRUE(previewed);
    EXPECT_EQ(ui.lastShown().text, u8("チェック結果表を印刷しました"));
}

TEST_F(FrmCheckTest, ACancelledCheckLeavesNothingToWriteOut)
{
    zv::ui::FrmCheck window;
    ASSERT_TRUE(window.setAlbum(&album));
    // The window's "中止" is pressed while the first photo is checked.
    window.check().status = [&](const QString& text) {
        if (text.startsWith(u8("写真チェック中")))
            window.cmd_Check_Click();
    };
    window.cmd_Check_Click();
    EXPECT_EQ(window.check().lastOutcome(), zv::DataCheck::Outcome::Cancelled);
    EXPECT_EQ(ui.lastShown().text, u8("納品データチェックを中止しました。"));
    EXPECT_EQ(window.windowTitle(), u8("納品データチェック"));
    // After a cancelled check the export is refused with the same message as before any check;
    // partial results are not written.
    window.writeResultFile();
    EXPECT_EQ(ui.lastShown().text, u8("チェックを実行していません。チェックをしてからファイル書き出しをして下さい。"));
}

TEST_F(FrmCheckTest, TheAuthenticityBoxStaysOffWithoutAChecker)
{
    zv::ui::FrmCheck window;
    ASSERT_TRUE(window.setAlbum(&album));
    auto* box = window.findChild<QCheckBox*>(u8("authenticity"));
    // Ticking the box makes the window try to set up the checker at once. When that fails, it
    // unticks the box again before setChecked returns.
    box->setChecked(true);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(window.check().authenticityCheck);
    EXPECT_TRUE(ui.lastShown().text.startsWith(u8("信憑性チェック機能の初期化に失敗しました。")));
}

} // namespace
