/*
 * Tests the start menu and its neighbouring windows: standard selection, display order, about box,
 * basic settings and the input history field. A test prepares files in its own environment, builds
 * a window over its model and calls the click methods directly instead of running a modal loop. It
 * then compares the window's lists and captions, the recorded messages and the shared application
 * state, which is where choices and settings end up. To see what was kept, some tests build a
 * second window after the first.
 */
#include "app/AppState.h"
#include "app/InputHistory.h"
#include "app/StandardSelection.h"
#include "app/StartMenu.h"
#include "app/StartUp.h"
#include "app/UserSettings.h"
#include "app/YStatus.h"
#include "platform/ScriptedInteraction.h"
#include "ui/AboutDialog.h"
#include "ui/BasicSettingsDialog.h"
#include "ui/DisplayOrderDialog.h"
#include "ui/FrmMenu.h"
#include "ui/InputHistoryCombo.h"
#include "ui/StandardSelectionDialog.h"

#include "UiTestSupport.h"
#include "app/AppTestEnv.h"
#include "app/InstalledStandards.h"

#include <QAbstractButton>
#include <QCompleter>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using namespace zvtest::standards;

QStringList texts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Every caption of the buttons, labels and frames of a window.
QStringList captions(const QWidget& w)
{
    // findChildren searches the whole tree below the window, including pages and frames that are
    // not visible. The tests ask only whether a caption is contained, so order and additional
    // captions do not matter.
    QStringList out;
    for (const auto* b : w.findChildren<QAbstractButton*>())
        out << b->text();
    for (const auto* l : w.findChildren<QLabel*>())
        out << l->text();
    for (const auto* g : w.findChildren<QGroupBox*>())
        out << g->title();
    return out;
}

class StartMenuWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object has to exist before fonts are created and set.
        zvtest::uiApp();
        QFont font(QStringLiteral("Noto Sans CJK JP"));
        font.setPointSize(10);
        QApplication::setFont(font);
        prepare();
    }
    // gtest builds a new fixture for each test, so the environment and the recorded messages start
    // afresh.
    zvtest::AppTestEnv env;
    zv::ScriptedInteraction ui;
};

TEST_F(StartMenuWindows, MenuListsTheShippedStandardsUnderTheirTabs)
{
    // A line of the display list holds the file name, a shown flag and a tab number. In the second
    // case MLIT_R0503 has flag 0 and is left out, MAFF_H3103 goes to tab 2 and MLIT_H2209 to tab
    // 3. ZorvaneI has 9, beyond the tabs, and lands on the last one, 4. The menu then opens on tab
    // 2, the first that is not empty.
    struct Case {
        const char* ystatus; // user display list; nullptr: the installed copy
        QList<QStringList> tabs;
        int currentTab;
    };
    const QList<Case> cases = {
        {nullptr, kShippedTabs, 0},
        {"MLIT_R0503.env,0,0\r\nMAFF_H3103.env,1,2\r\nZorvaneI.env,1,9\r\nMLIT_H2209.env,1,3\r\n",
         {{}, {}, {kMaff}, {kH2209}, {kGeneral}}, 2},
    };
    for (const Case& c : cases) {
        if (c.ystatus) {
            zvtest::writeFile(env.userFile(QStringLiteral("Env/Ystatus.ini")), c.ystatus);
            // The application state holds its own copy of the lines, so it is reloaded after the
            // file is written.
            zv::appState().ystatusLines = zv::YStatus::readLines(env.userFile(QStringLiteral("Env/Ystatus.ini")));
        }
        zv::StartMenu menu;
        menu.open();
        zv::ui::FrmMenu w(menu);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("工事写真管理ソフト Zorvane V18.0.0 メニュー"));
        // Indexing a QList does not extend it, so each case must supply one list per tab, even an
        // empty one.
        for (int t = 0; t < zv::StartMenu::kTabs; ++t)
            EXPECT_EQ(texts(w.standardsList(t)), c.tabs[t]) << "tab " << t << " of " << (c.ystatus ? c.ystatus : "");
        EXPECT_EQ(w.tabs()->currentIndex(), c.currentTab);
        // The first row is preselected, so OK has a standard to work with straight away.
        EXPECT_EQ(w.standardsList(c.currentTab)->currentRow(), 0);
    }
}

TEST_F(StartMenuWindows, MenuShowsItsCaptionsAndOkMakesTheChoice)
{
    zv::StartMenu menu;
    menu.open();
    zv::ui::FrmMenu w(menu);
    const QStringList shown = captions(w);
    for (const char* text : {"写真アルバム作成", "工事管理情報付き 写真アルバム作成", "最近開いたファイルを開く",
                             "その他のファイルを開く", "テンプレートファイルを使用して開く", "用途選択：", "一般",
                             "参照", "[RO-Rudore] 表示しない", "OK", "終了", "サポートページ"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    // Searched as part of a caption, because the button may carry further text around these words.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [](const QString& s) { return s.contains(QStringLiteral("履歴をクリアする")); }));

    // Stands in for the file dialog: it returns the path set by the test and counts how often it
    // was asked.
    Chooser chooser;
    w.setLocationChooser(&chooser);
    // An empty tab: refused, the menu stays.
    w.tabs()->setCurrentIndex(2);
    EXPECT_FALSE(w.clickOk());
    EXPECT_EQ(ui.messages().last().text, QStringLiteral("適用する要領・基準が選択されていません"));
    // The missing standard is noticed before a location is asked for.
    EXPECT_EQ(chooser.calls, 0);

    // The second standard of the first tab, a name without extension.
    w.tabs()->setCurrentIndex(1);
    w.tabs()->setCurrentIndex(0);
    w.standardsList(0)->setCurrentRow(1);
    chooser.path = env.home() + QStringLiteral("/現場");
    ASSERT_TRUE(w.clickOk());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const zv::AppState& s = zv::appState();
    EXPECT_EQ(s.startState, zv::StartState::NewAlbum);
    EXPECT_EQ(s.environmentFile, QStringLiteral("MLIT_H2209.env"));
    // The chosen name had no extension, so .csa was appended.
    EXPECT_EQ(s.currentAlbumPath, env.home() + QStringLiteral("/現場.csa"));
    EXPECT_FALSE(menu.quitRequested());

    // "終了" ends the menu without a choice.
    zv::ui::FrmMenu again(menu);
    again.clickQuit();
    EXPECT_TRUE(menu.quitRequested());
    EXPECT_EQ(again.result(), QDialog::Rejected);
}

TEST_F(StartMenuWindows, MenuOtherFileAndTemplateUseTheFileNameBox)
{
    zv::StartMenu menu;
    menu.open();
    zv::ui::FrmMenu w(menu);
    QString title, filter;
    // Replaces the browse dialog, keeping the title and filter it was given so that they can be
    // checked.
    w.setBrowse([&](const QString& t, const QString& f) {
        title = t;
        filter = f;
        return env.home() + QStringLiteral("/missing.csa"); // the file must exist: ignored
    });
    // Choosing a file option swaps the input: the file name box becomes usable and the tabs of
    // standards are disabled.
    w.findChild<QRadioButton*>(QStringLiteral("optTemplate"))->setChecked(true);
    EXPECT_TRUE(w.fileNameBox()->isEnabled());
    EXPECT_FALSE(w.tabs()->isEnabled());
    w.clickBrowse();
    EXPECT_EQ(title, QStringLiteral("テンプレートを開く"));
    EXPECT_EQ(filter, QStringLiteral("Zorvaneテンプレート(*.cst)|*.cst"));
    EXPECT_TRUE(w.fileNameBox()->text().isEmpty());

    w.findChild<QRadioButton*>(QStringLiteral("optOtherFile"))->setChecked(true);
    // Two separate refusals: an empty box asks for a name, while a name without a file behind it
    // is reported as not existing.
    EXPECT_FALSE(w.clickOk());
    EXPECT_EQ(ui.messages().last().text, QStringLiteral("ファイル名を指定してください。"));
    w.fileNameBox()->setText(env.home() + QStringLiteral("/none.csa"));
    EXPECT_FALSE(w.clickOk());
    EXPECT_EQ(ui.messages().last().text, QStringLiteral("該当ファイルが存在しません。"));
    // Turns a filter of caption and pattern separated by bars into Qt's form with the pattern in
    // brackets. The trailing bar adds no second filter.
    EXPECT_EQ(zv::ui::FileDialogLocationChooser::qtFilter(QStringLiteral("アルバム(csa)|*.csa|")),
              QStringLiteral("アルバム(csa) (*.csa)"));
}

TEST_F(StartMenuWindows, MenuRecentListAndHistoryClear)
{
    zv::AppState& s = zv::appState();
    s.recentAlbums.setFilePath(env.userFile(QStringLiteral("usedfile.ini")));
    // Only a.csa is created on disk. gone.csa is entered first, so it ends up below a.csa at row
    // 1.
    zvtest::writeFile(env.home() + QStringLiteral("/a.csa"), "x");
    ASSERT_TRUE(s.recentAlbums.putAtHead(env.home() + QStringLiteral("/gone.csa")));
    ASSERT_TRUE(s.recentAlbums.putAtHead(env.home() + QStringLiteral("/a.csa")));
    zv::StartMenu menu;
    menu.open();
    zv::ui::FrmMenu w(menu);
    EXPECT_EQ(texts(w.recentList()),
              QStringList({env.home() + QStringLiteral("/a.csa"), env.home() + QStringLiteral("/gone.csa")}));

    // Clicking a path that no longer exists offers to remove it.
    ui.queueAnswer(zv::Answer::Yes);
    // Emitting the signal takes the place of a mouse click on the row of gone.csa.
    emit w.recentList()->itemClicked(w.recentList()->item(1));
    EXPECT_EQ(ui.questions().last().text, QStringLiteral("選択したファイルは現在ありません。履歴から削除しますか？"));
    EXPECT_EQ(texts(w.recentList()), QStringList({env.home() + QStringLiteral("/a.csa")}));

    ui.queueAnswer(zv::Answer::Yes);
    w.clickClearHistory();
    EXPECT_EQ(ui.questions().last().title, QStringLiteral("確認"));
    EXPECT_EQ(ui.questions().last().text, QStringLiteral("履歴を全て削除します。よろしいですか？"));
    EXPECT_EQ(w.recentList()->count(), 0);
}

TEST_F(StartMenuWindows, MenuNewsPanelFollowsSetting8)
{
    zv::StartMenu menu;
    menu.open();
    zv::ui::FrmMenu w(menu);
    // isVisible() is false for children of a window that has not been shown, so without this the
    // panel checks would say nothing.
    w.show();
    auto* hide = w.findChild<QAbstractButton*>(QStringLiteral("chkHideNews"));
    ASSERT_NE(hide, nullptr);
    EXPECT_FALSE(hide->isChecked());
    EXPECT_TRUE(w.newsPanel()->isVisible());
    // Ticking the box hides the panel and stores the setting at once, without OK.
    hide->setChecked(true);
    EXPECT_FALSE(w.newsPanel()->isVisible());
    EXPECT_EQ(zv::appState().settings.value(zv::UserSettings::OnlineCheck), QStringLiteral("1"));

    // A second window starts with the panel hidden, which shows that it takes its state from the
    // stored setting.
    zv::ui::FrmMenu next(menu);
    next.show();
    EXPECT_FALSE(next.newsPanel()->isVisible());
}

// Writes the start menu as the user sees it, for a look at the fonts.
TEST_F(StartMenuWindows, MenuScreenshot)
{
    zv::StartMenu menu;
    menu.open();
    zv::ui::FrmMenu w(menu);
    w.show();
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    // The variable overrides the default target, which must be writable or the test fails. The
    // picture format follows from the file suffix.
    const QString path = qEnvironmentVariable("ZORVANE_SCREENSHOT", QStringLiteral("/tmp/zorvane-startmenu.png"));
    EXPECT_TRUE(w.grab().save(path));
}

TEST_F(StartMenuWindows, StandardSelectionWindow)
{
    zv::StartMenu menu;
    menu.open();
    zv::StandardSelection sel;
    ASSERT_TRUE(sel.load(env.userFile(QStringLiteral("Def/ModeList.xml"))));
    Chooser chooser;
    zv::ui::StandardSelectionDialog w(sel, chooser);
    ASSERT_TRUE(w.fill());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("新規作成　適用要領・基準選択"));
    const QStringList shown = captions(w);
    for (const char* text : {"設　定", "閉じる", "作成する電子納品データに適用する要領・基準を選択します。"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(texts(w.categoryList()), kCatalogueCategories);
    // Filling the window selects the first category and section, so the two lists below them
    // already have entries.
    EXPECT_EQ(texts(w.sectionList()), QStringList({QStringLiteral("国土交通省"), QStringLiteral("農林水産省")}));
    EXPECT_EQ(texts(w.standardList()), kMlitCatalogue);
    EXPECT_EQ(w.standardList()->currentRow(), 0);
    EXPECT_TRUE(w.setButton()->isEnabled());

    // Another section lists its own standards.
    w.sectionList()->setCurrentRow(1);
    EXPECT_EQ(texts(w.standardList()), QStringList({kMaff, kMaffH1504}));

    // A cancelled location keeps the window open; a given one sets the choice.
    EXPECT_FALSE(w.clickSet());
    // The location was asked for once and not given, so no choice is recorded.
    EXPECT_EQ(chooser.calls, 1);
    EXPECT_FALSE(sel.choiceMade());
    chooser.path = env.home() + QStringLiteral("/農地");
    ASSERT_TRUE(w.clickSet());
    EXPECT_TRUE(sel.choiceMade());
    // The test never picked a row after changing the section: the first standard of the new
    // section was already current.
    EXPECT_EQ(zv::appState().environmentFile, QStringLiteral("MAFF_H3103.env"));
    EXPECT_EQ(zv::appState().currentAlbumPath, env.home() + QStringLiteral("/農地.csa"));
    w.clickClose();
    // Closing withdraws the choice, even one that was set just before.
    EXPECT_FALSE(sel.choiceMade());
}

TEST_F(StartMenuWindows, DisplayOrderWindow)
{
    zvtest::writeFile(env.userFile(QStringLiteral("Env/Ystatus.ini")),
                      "MLIT_R0503.env,1,0\r\nMAFF_H3103.env,0,1\r\nZorvaneI.env,1,4\r\n");
    zv::ui::DisplayOrderDialog w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("表示要領・基準設定"));
    const QStringList shown = captions(w);
    for (const char* text : {"表示・順序", "↑", "↓", "設定", "戻　る"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    QTableWidget* grid = w.grid();
    // The grid may hold more rows than the three lines written, so only a minimum is required
    // here, and the file is compared by its beginning at the end.
    ASSERT_GE(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, zv::ui::DisplayOrderDialog::NameColumn)->text(), kR0503);
    EXPECT_EQ(grid->item(1, zv::ui::DisplayOrderDialog::NameColumn)->text(), kMaff);
    EXPECT_EQ(grid->item(1, zv::ui::DisplayOrderDialog::ShownColumn)->checkState(), Qt::Unchecked);

    // "↓" swaps the current row with the next and keeps it current.
    grid->selectRow(0);
    w.clickDown();
    EXPECT_EQ(grid->item(1, zv::ui::DisplayOrderDialog::NameColumn)->text(), kR0503);
    EXPECT_EQ(grid->currentRow(), 1);
    w.clickUp();
    EXPECT_EQ(grid->item(0, zv::ui::DisplayOrderDialog::NameColumn)->text(), kR0503);

    // At least one standard has to stay shown, so setting with no row ticked is refused.
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->item(r, zv::ui::DisplayOrderDialog::ShownColumn)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(w.clickSet());
    EXPECT_EQ(ui.messages().last().title, QStringLiteral("設定確認"));
    EXPECT_EQ(ui.messages().last().text, QStringLiteral("全ての項目を非表示には設定できません"));

    // Row 1 is MAFF_H3103. The flags in the file become 0, 1, 0, while the last numbers 0, 1 and 4
    // stay as they were.
    grid->item(1, zv::ui::DisplayOrderDialog::ShownColumn)->setCheckState(Qt::Checked);
    ASSERT_TRUE(w.clickSet());
    EXPECT_EQ(ui.messages().last().text, QStringLiteral("設定しました"));
    EXPECT_TRUE(zvtest::readFile(env.userFile(QStringLiteral("Env/Ystatus.ini")))
                    .startsWith("MLIT_R0503.env,0,0\r\nMAFF_H3103.env,1,1\r\nZorvaneI.env,0,4\r\n"));
}

TEST_F(StartMenuWindows, AboutWindowListsTheDisplayListInLineOrder)
{
    // MAFF_H3103 is listed although its flag is 0, and first because its line is. Gone.env does
    // not appear in the list.
    zvtest::writeFile(env.userFile(QStringLiteral("Env/Ystatus.ini")),
                      "MAFF_H3103.env,0,1\r\nGone.env,1,0\r\nMLIT_R0503.env,1,0\r\n");
    zv::ui::AboutDialog w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Zorvaneについて"));
    const QStringList shown = captions(w);
    EXPECT_TRUE(shown.contains(QStringLiteral("工事写真管理ソフト Zorvane Ver 18.0.0")));
    EXPECT_TRUE(shown.contains(QStringLiteral("適用基準（案）・要領（案）")));
    EXPECT_EQ(texts(w.standardsList()), QStringList({kMaff, kR0503}));
}

TEST_F(StartMenuWindows, BasicSettingsClampsTheGenerations)
{
    struct Case {
        const char* typed;
        const char* message; // nullptr: none
        const char* stored;
    };
    // Values below 1 become 1 and values above 30 become 30, so 31 is the first that is too large.
    // 7 passes unchanged and without a warning.
    const Case cases[] = {
        {"0", "最小値1を下回っています。自動的に1にします。", "1"},
        {"31", "最大値30を超えています。自動的に30にします。", "30"},
        {"45", "最大値30を超えています。自動的に30にします。", "30"},
        {"-3", "最小値1を下回っています。自動的に1にします。", "1"},
        {"7", nullptr, "7"},
    };
    for (const Case& c : cases) {
        // Drops the messages of the previous round, as the count below expects only those of this
        // window.
        ui.clear();
        zv::ui::BasicSettingsDialog w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("環境設定"));
        w.generationsField()->setText(QString::fromUtf8(c.typed));
        ASSERT_TRUE(w.clickSet()) << c.typed;
        const QList<zv::ScriptedInteraction::Event> shown = ui.messages();
        // A clamped value gives the warning and then the confirmation; a value in range gives only
        // the confirmation.
        ASSERT_EQ(shown.size(), c.message ? 2 : 1) << c.typed;
        if (c.message) {
            EXPECT_EQ(shown[0].title, QStringLiteral("確認"));
            EXPECT_EQ(shown[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(shown[0].icon, zv::MessageIcon::Warning);
        }
        EXPECT_EQ(shown.last().title, QStringLiteral("設定完了"));
        EXPECT_EQ(shown.last().text, QStringLiteral("設定しました"));
        // The corrected number is written back into the field as well as into the settings.
        EXPECT_EQ(w.generationsField()->text(), QString::fromUtf8(c.stored));
        EXPECT_EQ(zv::appState().settings.value(zv::UserSettings::BackUp), QString::fromUtf8(c.stored));
    }

    // Leaving the field clamps at once; the table form stores "1".
    ui.clear();
    zv::ui::BasicSettingsDialog w;
    const QStringList shown = captions(w);
    for (const char* text : {" 【チェック結果エラー箇所への移動方法】 ", "「カード形式」で表示する",
                             "「表形式」で表示する", "バックアップ世代数：", "設定", "閉じる"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(w.findChild<QLabel*>(QStringLiteral("lblBackUp"))->text().startsWith(QStringLiteral("【バックアップのタイミング】")));
    w.generationsField()->setText(QStringLiteral("45"));
    // Changing the text from code does not emit this signal, so leaving the field is imitated by
    // hand.
    emit w.generationsField()->editingFinished();
    EXPECT_EQ(w.generationsField()->text(), QStringLiteral("30"));
    EXPECT_EQ(ui.messages().size(), 1);
    w.tableOption()->setChecked(true);
    ASSERT_TRUE(w.clickSet());
    // The field was already corrected to 30, so setting adds just the confirmation to the earlier
    // warning.
    EXPECT_EQ(ui.messages().size(), 2);
    EXPECT_EQ(zv::appState().settings.value(zv::UserSettings::ErrCheck), QStringLiteral("1"));

    // A fresh window shows what was stored; closing keeps it.
    zv::ui::BasicSettingsDialog again;
    EXPECT_EQ(again.generationsField()->text(), QStringLiteral("30"));
    EXPECT_TRUE(again.tableOption()->isChecked());
    again.generationsField()->setText(QStringLiteral("5"));
    // 5 was typed but never set, so the stored 30 must survive the closing.
    again.reject();
    EXPECT_EQ(zv::appState().settings.value(zv::UserSettings::BackUp), QStringLiteral("30"));
}

TEST_F(StartMenuWindows, InputHistoryFieldOffersAndChooses)
{
    // Each chosen text goes to the head of the history, so the entries end up in reverse order of
    // this loop.
    zv::InputHistory history;
    for (const char* t : {"Abc", "abd", "Abe 2", "x"})
        history.choose(QString::fromUtf8(t));
    // Now: x, Abe 2, abd, Abc.
    zv::ui::InputHistoryCombo field(nullptr, &history);
    field.setOffering(true);
    // The trailing blanks are ignored and the rest is matched as a prefix with regard to case: Abe
    // 2 and Abc fit, abd does not. The result keeps the history's order.
    field.setText(QStringLiteral("Ab  "));
    EXPECT_EQ(field.offer(), QStringList({QStringLiteral("Abe 2"), QStringLiteral("Abc")}));
    EXPECT_EQ(field.offeredEntries(), QStringList({QStringLiteral("Abe 2"), QStringLiteral("Abc")}));

    QString chosen;
    QObject::connect(&field, &zv::ui::InputHistoryCombo::chosen, [&](const QString& t) { chosen = t; });
    // Choosing fills the field, emits the signal and moves Abc from the end of the history to its
    // head.
    field.choose(QStringLiteral("Abc"));
    EXPECT_EQ(field.text(), QStringLiteral("Abc"));
    EXPECT_EQ(chosen, QStringLiteral("Abc"));
    EXPECT_EQ(history.entries().first(), QStringLiteral("Abc"));

    field.setText(QStringLiteral("zz"));
    // Without a matching entry the offer is empty.
    EXPECT_TRUE(field.offer().isEmpty());
}

} // namespace
