/*
 * Checks the dialog that picks the output folder for delivery data, driving it through its child
 * widgets without showing it. The fixture makes an album on disk and holds a scripted interaction
 * that records messages. The test first opens the dialog in three modes and compares frames, texts
 * and height, then presses OK with two unusable folders and expects a message while the dialog
 * stays.
 */
#include "ConstructionAlbumTest.h"
#include "UiTestSupport.h"

#include "model/Album.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "support/TestSupport.h"
#include "ui/AlbumExportXML.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace zv;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

class AlbumExportXMLTest : public zvtest::ConstructionAlbumTest {
protected:
    void SetUp() override
    {
        useTestFolders();
        // Settings looked up through XDG_CONFIG_HOME land in the test's folder instead of the
        // account that runs the test.
        qputenv("XDG_CONFIG_HOME", dir.file("config").toUtf8());
        ASSERT_NO_FATAL_FAILURE(createAlbum());
    }

    // Opened as the main window opens it.
    void open(AlbumExportXML& dialog, const QString& targetFolder, bool isAllAlbum)
    {
        dialog.setTargetFolder(targetFolder);
        dialog.setAlbum(&album);
        dialog.setIsAllAlbum(isAllAlbum);
    }

    template <typename W>
    static W* child(AlbumExportXML& dialog, const char* name)
    {
        W* w = dialog.findChild<W*>(QString::fromLatin1(name));
        // An expectation, not an assertion, because gtest's ASSERT macros need a function
        // returning void; callers use the pointer at once, so a wrong name ends in a null access
        // after this message.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    ScriptedInteraction ui;
};

TEST_F(AlbumExportXMLTest, LaysOutEachModeAndShowsTheCoreMessagesOnOk)
{
    struct Mode {
        QString target;
        bool all;
        bool targetFrame;
        bool optionFrame;
        QString option0;
    } modes[] = {
        {QString(), true, false, false, QString()},
        {u8("施工状況\\掘削"), false, true, true, u8("選択したフォルダ以下の電子納品対象分")},
        {QString(), false, false, true, u8("電子納品対象分のみ")},
    };
    // Filled by the first row, the one with the all flag; that row must stay first, since the
    // later rows compare their height with it.
    int wholeHeight = 0;
    for (const Mode& m : modes) {
        AlbumExportXML dialog;
        open(dialog, m.target, m.all);
        EXPECT_EQ(dialog.windowTitle(), u8("電子納品データ出力フォルダの選択"));
        // The dialog is not shown, so isVisible would be false for both frames; isVisibleTo tells
        // whether a frame would appear together with the dialog.
        EXPECT_EQ(child<QGroupBox>(dialog, "targetFrame")->isVisibleTo(&dialog), m.targetFrame);
        EXPECT_EQ(child<QGroupBox>(dialog, "optionFrame")->isVisibleTo(&dialog), m.optionFrame);
        if (m.optionFrame) {
            EXPECT_EQ(child<QRadioButton>(dialog, "option0")->text(), m.option0);
        }
        EXPECT_EQ(child<QComboBox>(dialog, "media")->count(), 6);
        EXPECT_FALSE(child<QComboBox>(dialog, "media")->isEnabled());
        EXPECT_TRUE(child<QCheckBox>(dialog, "styleSheet")->isVisibleTo(&dialog));
        EXPECT_TRUE(child<QPushButton>(dialog, "ok")->isEnabled());
        // Hidden frames give their height back.
        if (m.all)
            wholeHeight = dialog.sizeHint().height();
        else
            EXPECT_GT(dialog.sizeHint().height(), wholeHeight);
    }
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.texts().join(u8("\n")).toStdString();

    // OK with a folder that cannot be made, then without a folder name: the
    // core's messages, and the dialog stays.
    zvtest::writeFile(dir.file("blocker"), "a file, not a folder");
    struct Ok {
        QString folder;
        bool createFolder;
        QString said;
    } oks[] = {
        {dir.file("blocker/納品"), false, u8("フォルダ作成に失敗しました。")},
        {dir.path(), true, u8("フォルダ名が入力されていないので納品作成を中止します。\rフォルダ名を指定して作成してください。")},
    };
    for (const Ok& o : oks) {
        AlbumExportXML dialog;
        open(dialog, QString(), true);
        child<QLineEdit>(dialog, "folder")->setText(o.folder);
        child<QCheckBox>(dialog, "createFolder")->setChecked(o.createFolder);
        child<QLineEdit>(dialog, "folderName")->clear();
        ui.clear();
        child<QPushButton>(dialog, "ok")->click();
        EXPECT_EQ(dialog.lastResult(), AlbumExportXmlCore::OkResult::Stay);
        // Rejected is also the value before a dialog has finished, so this shows that OK did not
        // accept it.
        EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
        ASSERT_FALSE(ui.messages().isEmpty()) << o.folder.toStdString();
        EXPECT_EQ(ui.messages().last().text, o.said);
    }
    EXPECT_TRUE(QFileInfo(dir.file("blocker")).isFile());
}

} // namespace
