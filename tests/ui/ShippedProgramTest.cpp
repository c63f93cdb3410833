// Faults of the shipped program, each driven through the desktop as zorvane
// builds it.

#include "ShippedDesktop.h"

#include "app/AppState.h"
#include "app/StartupLog.h"
#include "app/UserSettings.h"
#include "editing/PhotoClipboard.h"
#include "editing/PhotoDragData.h"
#include "editing/PhotoGridModel.h"
#include "model/Album.h"
#include "model/AlbumFiles.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "store/AlbumDatabase.h"
#include "store/DatabaseAlbumStore.h"
#include "ui/AlbumPrintCommands.h"
#include "ui/AlbumUI.h"
#include "ui/FolderOrderDialog.h"
#include "ui/FrmMenu.h"
#include "ui/ListPhotoFolderCtl.h"
#include "ui/PaneLayout.h"
#include "ui/PhotoPopupWindow.h"
#include "ui/SortPhotoFolderCtl.h"
#include "ui/TempPhotoFolderCtl.h"

#include <QApplication>
#include <QPointer>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolBar>
#include <QTreeView>

using namespace zv::ui;
using zv::folderkeys::Unsorted;
using zv::PhotoGridModel;

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

const QStringList kPhotoClasses = {u8("着手前及び完成写真"), u8("施工状況写真"), u8("安全管理写真"),
                                   u8("使用材料写真"),       u8("品質管理写真"), u8("出来形管理写真"),
                                   u8("災害写真"),           u8("事故写真"),     u8("その他")};

QStringList topLevelFolders(zv::Album& album)
{
    QStringList out;
    for (const zv::FolderList& f : album.FolderList())
        out << f.key();
    return out;
}

zv::store::AlbumDatabase& database(zv::Album& album)
{
    return static_cast<zv::DatabaseAlbumStore*>(album.store())->database();
}

class ShippedProgram : public zvtest::ShippedDesktop {};

class ShippedProgramOwnFolder : public zvtest::ShippedDesktop {
protected:
    ShippedProgramOwnFolder() : ShippedDesktop(true) {}
};

// A new album from the start menu gets the first-level "写真区分" folders of
// its template's tree master; so does one made by the new/open command.
TEST_F(ShippedProgram, NewAlbumsGetTheFoldersOfTheirTreeMaster)
{
    ASSERT_EQ(startWithNewAlbum(), zv::StartUp::Outcome::Running) << ui->texts().join('|').toStdString();
    // A standard chosen from the tabs names no kind: no management folder.
    QStringList expected = {Unsorted};
    expected += kPhotoClasses;
    EXPECT_EQ(topLevelFolders(album()), expected);
    for (const QString& name : kPhotoClasses)
        EXPECT_NE(tree().nodeOf(name), nullptr) << name.toStdString();
    EXPECT_EQ(tree().currentFolder(), Unsorted);
    saveScreenshot(QStringLiteral("new-album-folders"));
    // The rows are in the album database, numbered.
    EXPECT_EQ(database(album()).folderNoOfPath(kPhotoClasses.first()), folder(kPhotoClasses.first())->FolNumber());

    choosers.newAlbumPath = env->home() + QStringLiteral("/albums/二つ目");
    ui->queueAnswer(zv::Answer::Yes); // close the first album
    window().doCommand(QStringLiteral("FileNew"));
    EXPECT_EQ(album().albumPath(), choosers.newAlbumPath + QStringLiteral(".csa"));
    EXPECT_EQ(topLevelFolders(album()), expected);
}

// The log folder opens in the file manager when asked, and the log says
// "StartFolderNew=OK" only because the folders were made.
TEST_F(ShippedProgramOwnFolder, TheStartUpLogFolderOpensAndTheLogTellsWhatWasMade)
{
    zvtest::writeFile(env->programFile(QStringLiteral("Test.txt")), "");
    ui->queueAnswer(zv::Answer::Yes); // "フォルダを開きますか？"
    ASSERT_EQ(startWithNewAlbum(), zv::StartUp::Outcome::Running);
    const QString folder = env->home() + QStringLiteral("/.local/state/Ostrel/Zorvane18/Main");
    EXPECT_EQ(choosers.opened.value(0), folder);
    const QString log = zv::StartupLog::path();
    ASSERT_FALSE(log.isEmpty());
    const QString text = zv::cp932::decode(zvtest::readFile(log));
    EXPECT_TRUE(text.contains(QStringLiteral(",[PhotoFolAutoMake]:StartFolderNew=OK")));
    // There is no master folder window yet: nothing claims it was shown.
    EXPECT_FALSE(text.contains(QStringLiteral("MasterFolder=OK")));

    // A cell written into a photo's row says so in the log.
    const QStringList keys = addDemoPhotos();
    tree().changeCurrentFolder(u8("施工状況写真"));
    const int row = list().grid().rowOfPhoto(keys.value(2));
    ASSERT_EQ(list().grid().commitCell(row, PhotoGridModel::kTitleColumn, u8("掘削状況（全景）")),
              PhotoGridModel::CommitResult::Committed);
    zv::StartupLog::close();
    EXPECT_TRUE(zv::cp932::decode(zvtest::readFile(log))
                    .contains(QStringLiteral(",[フォルダ名変更]") + photo(keys.value(2))->PhotoFileName()));
}

// Select a folder, click empty space in the tree, order the folders, show
// the table again: the list finds its folder in the tree read anew.
TEST_F(ShippedProgram, FolderOrderAfterEmptySpaceKeepsTheListOnALiveFolder)
{
    ASSERT_EQ(startWithNewAlbum(), zv::StartUp::Outcome::Running);
    const QStringList keys = addDemoPhotos();
    const QString shown = u8("施工状況写真");
    tree().clickNode(shown);
    ASSERT_EQ(list().currentFolder(), shown);
    tree().clickNode(QString()); // empty space
    const qsizetype before = topLevelFolders(album()).indexOf(shown);
    modals->on(QStringLiteral("FolderOrderDialog"), [&](QWidget* w) {
        auto* dialog = static_cast<FolderOrderDialog*>(w);
        EXPECT_TRUE(dialog->moveFolder(shown, -1));
        dialog->accept();
    });
    // "並び順" of the tree's tool bar.
    for (QToolBar* bar : tree().findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->objectName() == QLatin1String("EditFolderOrder"))
                a->trigger();
    ASSERT_EQ(topLevelFolders(album()).indexOf(shown), before - 1);
    list().doCommand(QStringLiteral("ReportView")); // "表形式表示"
    saveScreenshot(QStringLiteral("folder-order-sequence"));
    EXPECT_EQ(list().currentNode(), folder(shown));
    EXPECT_EQ(list().grid().photoKeyAt(list().grid().firstPhotoRow()), keys.value(2));
    EXPECT_EQ(list().grid().rowCount() - list().grid().firstPhotoRow(), 3);
}

// An album another program holds: its message, then the start menu again.
TEST_F(ShippedProgram, AnAlbumInUseBringsTheStartMenuBack)
{
    ASSERT_EQ(startWithNewAlbum(), zv::StartUp::Outcome::Running);
    const QString path = album().albumPath();
    window().closeAlbum(true);
    zv::store::AlbumDatabase other;
    ASSERT_TRUE(other.open(zv::albumfiles::databasePath(path)));

    build();
    ui->clear();
    int menus = 0;
    modals->on(QStringLiteral("frm_Menu"), [&](QWidget* w) {
        ++menus;
        static_cast<FrmMenu*>(w)->clickQuit();
    });
    desktop->start({path});
    ASSERT_FALSE(ui->messages().isEmpty());
    EXPECT_EQ(ui->messages().first().title, u8("アルバムOPENエラー"));
    EXPECT_EQ(menus, 1);
    EXPECT_FALSE(window().session()->isOpen());
}

// An album document of the older form whose folder list names a master:
// the master comes back as a folder filled from that master.
TEST_F(ShippedProgram, MasterFoldersOfAnOlderDocumentComeBack)
{
    zv::SettingsStore::set(QStringLiteral("PhotoAuto"), QStringLiteral("0"));
    ASSERT_EQ(startWithNewAlbum(), zv::StartUp::Outcome::Running);
    const QString path = album().albumPath();
    ASSERT_EQ(topLevelFolders(album()), QStringList({Unsorted}));
    window().closeAlbum(true);

    QString document = zv::cp932::decode(zvtest::readFile(path));
    const qsizetype end = document.lastIndexOf(QStringLiteral("</"));
    ASSERT_GT(end, 0);
    document.insert(end, u8("<FolderList>"
                            "<Folder Key=\"未整理箱\" FolderType=\"Temp\" FolderNo=\"1\"/>"
                            "<Folder Key=\"国土交通省写真区分\" FolderType=\"Master\"/>"
                            "<Folder Key=\"(マスタなし)\" FolderType=\"Master\"/>"
                            "<Folder Key=\"現場\" FolderType=\"User\" FolderNo=\"7\"/>"
                            "</FolderList>\r\n"));
    zvtest::writeFile(path, zv::cp932::encode(document).bytes);

    ASSERT_TRUE(window().openAlbum(path)) << ui->texts().join('|').toStdString();
    const QStringList top = topLevelFolders(album());
    EXPECT_TRUE(top.contains(u8("現場")));
    EXPECT_FALSE(top.contains(u8("(マスタなし)")));
    zv::FolderList* master = folder(u8("国土交通省写真区分"));
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->FolderType(), zv::folderkeys::TypeUser);
    QStringList children;
    for (const zv::FolderList& c : *master)
        children << c.key();
    EXPECT_EQ(children, kPhotoClasses);
    EXPECT_GT(master->Item(kPhotoClasses.first())->FolNumber(), 1);
}

// Right after opening, with the unsorted box hidden, the box is not where
// commands go: "削除" asks nothing about its preselected photo.
TEST_F(ShippedProgram, AHiddenUnsortedBoxTakesNoCommands)
{
    ASSERT_EQ(startWithNewAlbum(), zv::StartUp::Outcome::Running);
    const QStringList keys = addDemoPhotos();
    ASSERT_FALSE(window().unsortedBoxVisible()); // "miseiri" is "1"
    ASSERT_FALSE(box().currentPhoto().isEmpty());
    EXPECT_FALSE(window().isCommandEnabled(QStringLiteral("EditDelete")));
    window().doCommand(QStringLiteral("EditDelete"));
    EXPECT_TRUE(ui->questions().isEmpty());
    EXPECT_NE(photo(keys.value(8)), nullptr);

    // Shown again, the box takes them once it has the focus.
    window().doCommand(QStringLiteral("TmpVisible"));
    box().viewFocusChanged(true);
    EXPECT_TRUE(window().isCommandEnabled(QStringLiteral("EditDelete")));
    window().doCommand(QStringLiteral("EditDelete"));
    EXPECT_EQ(ui->questions().size(), 1);
}

// The pane that gains the focus decides the tool bar's pane commands.
TEST_F(ShippedProgram, APaneThatGainsTheFocusSetsEveryPaneCommand)
{
    ASSERT_EQ(startWithNewAlbum(), zv::StartUp::Outcome::Running);
    addDemoPhotos();
    tree().changeCurrentFolder(u8("施工状況写真"));
    tree().clickNode(QString()); // the tree has no node now: its import is off
    tree().viewFocusChanged(true);
    EXPECT_FALSE(window().toolAction(QStringLiteral("EditPhotoInportFile"))->isEnabled());
    EXPECT_FALSE(window().toolAction(QStringLiteral("EditDelete"))->isEnabled());

    list().setActiveCell(list().grid().firstPhotoRow(), PhotoGridModel::kTitleColumn);
    list().viewFocused();
    EXPECT_TRUE(window().toolAction(QStringLiteral("EditPhotoInportFile"))->isEnabled());
    EXPECT_TRUE(window().toolAction(QStringLiteral("EditDelete"))->isEnabled());
    EXPECT_FALSE(window().isCommandEnabled(QStringLiteral("EditFolderNew"))); // a tree command
}

// "miseiri" and the branding's title come from the settings and oem.ini,
// which the start-up reads after the window was made.
TEST_F(ShippedProgramOwnFolder, TheWindowTakesTheSettingsReadAtStartUp)
{
    zvtest::writeFile(env->programFile(QStringLiteral("oem.ini")), zv::cp932::encode(u8("[OEM]\r\nTITLE=現場写真帳\r\n")).bytes);
    zv::SettingsStore::set(QStringLiteral("miseiri"), QStringLiteral("0"));
    build();
    ASSERT_EQ(startWithNewAlbum(), zv::StartUp::Outcome::Running);
    EXPECT_TRUE(window().unsortedBoxVisible());
    EXPECT_TRUE(window().windowTitle().startsWith(u8("現場写真帳 V18."))) << window().windowTitle().toStdString();
    EXPECT_EQ(window().focusedPane(), PaneId::TempPhotoFolder);
}

// Photos put into the unsorted box (on its tree node, or on the list while
// it shows the box) get no folder assignment; a later move fills the items.
TEST_F(ShippedProgram, TheUnsortedBoxAssignsNoItems)
{
    ASSERT_EQ(startWithNewAlbum(), zv::StartUp::Outcome::Running);
    const QStringList keys = addDemoPhotos();
    const QString classKey = u8("写真区分");
    auto drag = [&](const QString& key) {
        return std::unique_ptr<QMimeData>(
            zv::PhotoDragData(zv::albumIdentity(album()), {zv::dragitems::photoItem(key)}).toMimeData());
    };
    // A photo of a folder dropped on the box's node, then into another folder.
    const QString moved = keys.value(2);
    photo(moved)->propertyList().setValue(classKey, QString());
    ASSERT_TRUE(tree().dropData(drag(moved).get(), Unsorted));
    EXPECT_EQ(photo(moved)->FolderKey(), Unsorted);
    EXPECT_EQ(photo(moved)->propertyList().value(classKey), QString());
    ASSERT_TRUE(tree().dropData(drag(moved).get(), u8("品質管理写真")));
    EXPECT_EQ(photo(moved)->propertyList().value(classKey), u8("品質管理写真"));

    // The list showing the box.
    tree().changeCurrentFolder(Unsorted);
    ASSERT_EQ(list().currentFolder(), Unsorted);
    const QString other = keys.value(5);
    photo(other)->propertyList().setValue(classKey, QString());
    ASSERT_TRUE(list().dropData(drag(other).get(), -1));
    EXPECT_EQ(photo(other)->FolderKey(), Unsorted);
    EXPECT_EQ(photo(other)->propertyList().value(classKey), QString());
    EXPECT_EQ(database(album()).photo(photo(other)->PhotoFileName())->folderNo, 1);
}

// The insert of cut photos and the list's paste: a photo that cannot be made
// leaves its source where it is, with the list's own message.
TEST_F(ShippedProgram, CutPhotosThatCannotBeInsertedStay)
{
    ASSERT_EQ(startWithNewAlbum(), zv::StartUp::Outcome::Running);
    const QStringList keys = addDemoPhotos();
    tree().changeCurrentFolder(u8("施工状況写真"));
    auto rowOf = [&](const QString& key) { return list().grid().rowOfPhoto(key); };

    // Cut the third photo of the folder; its file is gone before the insert.
    list().setActiveCell(rowOf(keys.value(4)), PhotoGridModel::kTitleColumn);
    list().commandPhotoCut(true);
    ASSERT_EQ(zv::PhotoClipboard::instance().keys(), QStringList({keys.value(4)}));
    ASSERT_TRUE(QFile::remove(photo(keys.value(4))->PhotoFullPath()));
    list().setInsertionRow(rowOf(keys.value(2)));
    list().setActiveCell(rowOf(keys.value(2)), PhotoGridModel::kTitleColumn);
    const int photos = album().PhotoList().count();
    list().commandPhotoCutInsert();
    ASSERT_FALSE(ui->messages().isEmpty());
    EXPECT_EQ(ui->messages().last().text, u8("写真の挿入に失敗しました。 掘削状況"));
    ASSERT_NE(photo(keys.value(4)), nullptr);
    EXPECT_EQ(photo(keys.value(4))->FolderKey(), u8("施工状況写真"));
    EXPECT_EQ(album().PhotoList().count(), photos);

    // The same photo pasted by the list: the list's message, not the box's.
    list().setActiveCell(rowOf(keys.value(3)), PhotoGridModel::kTitleColumn);
    list().commandPhotoPaste();
    EXPECT_EQ(ui->messages().last().text, u8("写真の貼り付けに失敗しました。 路体盛土状況"));

    // A cut photo that can be made goes before the right-clicked row, and
    // its source leaves.
    list().setActiveCell(rowOf(keys.value(3)), PhotoGridModel::kTitleColumn);
    list().commandPhotoCut(true);
    list().setInsertionRow(rowOf(keys.value(2)));
    list().commandPhotoCutInsert();
    EXPECT_EQ(photo(keys.value(3)), nullptr);
    const zv::Photo* made = list().grid().photoAt(list().grid().firstPhotoRow());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->propertyList().value(zv::photokeys::PhotoTitle), u8("路体盛土状況"));
    EXPECT_EQ(list().grid().photoKeyAt(list().grid().firstPhotoRow() + 1), keys.value(2));
}

// A cell whose row cannot be written says so and shows the stored value.
TEST_F(ShippedProgram, ACellThatCannotBeStoredIsRestored)
{
    ASSERT_EQ(startWithNewAlbum(), zv::StartUp::Outcome::Running);
    const QStringList keys = addDemoPhotos();
    tree().changeCurrentFolder(u8("施工状況写真"));
    zv::Photo* p = photo(keys.value(2));
    ASSERT_TRUE(database(album()).connection().execScript(
        QStringLiteral("DELETE FROM PHOTOT WHERE PhotoFileName='%1'").arg(p->PhotoFileName())));
    const int row = list().grid().rowOfPhoto(p->key());
    EXPECT_EQ(list().grid().commitCell(row, PhotoGridModel::kTitleColumn, u8("書き換え")),
              PhotoGridModel::CommitResult::WriteFailed);
    EXPECT_EQ(p->propertyList().value(zv::photokeys::PhotoTitle), u8("掘削状況"));
    EXPECT_EQ(list().grid().cellText(row, PhotoGridModel::kTitleColumn), u8("掘削状況"));
    ASSERT_FALSE(ui->messages().isEmpty());
    EXPECT_TRUE(ui->messages().last().text.startsWith(u8("「写真タイトル」の入力内容を保存できませんでした。")))
        << ui->messages().last().text.toStdString();
}

// A right-button drag in the tree takes the folder under the pointer, not
// the current one.
TEST_F(ShippedProgram, ARightButtonDragTakesTheFolderUnderThePointer)
{
    ASSERT_EQ(startWithNewAlbum(), zv::StartUp::Outcome::Running);
    tree().changeCurrentFolder(u8("施工状況写真"));
    QStringList dragged;
    tree().setDragRunner([&](QWidget*, QMimeData* data, Qt::DropActions, Qt::DropAction) {
        zv::PhotoDragData read;
        if (zv::PhotoDragData::readFrom(data, &read))
            dragged = read.items();
        delete data;
    });
    QTreeView* view = tree().view();
    const QRect r = view->visualRect(tree().nodeOf(u8("品質管理写真"))->index());
    ASSERT_TRUE(r.isValid());
    const QPoint at = r.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &press);
    const QPoint to = at + QPoint(60, 0);
    QMouseEvent move(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton, Qt::RightButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    EXPECT_EQ(dragged, QStringList({zv::dragitems::folderItem(u8("品質管理写真"))}));
}

// Qt's own dialogs speak Japanese.
TEST_F(ShippedProgram, QtsOwnTextsAreJapanese)
{
    const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
    EXPECT_NE(lookIn, QStringLiteral("Look in:"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("File &name:"));
}

// The window opens maximised the first time, then at the size it closed with;
// the photo list has the largest share of it.
TEST_F(ShippedProgram, TheWindowOpensMaximisedThenAtItsStoredSize)
{
    ASSERT_EQ(startWithNewAlbum(), zv::StartUp::Outcome::Running);
    EXPECT_TRUE(window().windowState() & Qt::WindowMaximized);
    auto widthOf = [&](PaneId id) { return window().pane(id)->widget()->width(); };
    EXPECT_GT(widthOf(PaneId::ListPhotoFolder), 2 * widthOf(PaneId::SortPhotoFolder));

    window().showNormal();
    window().setGeometry(40, 50, 900, 600);
    QCoreApplication::processEvents();
    const QString path = album().albumPath();
    ui->queueAnswer(zv::Answer::Yes);
    ASSERT_TRUE(window().close());
    build();
    desktop->start({path});
    EXPECT_FALSE(window().windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window().size(), QSize(900, 600));
}

// The Help items that need files of the program folder show when they are there.
TEST_F(ShippedProgramOwnFolder, HelpItemsFollowTheirFiles)
{
    ASSERT_EQ(startWithNewAlbum(), zv::StartUp::Outcome::Running);
    for (const char* c : {"HelpRemoteSupport", "HelpHistory", "HelpManual"}) {
        EXPECT_FALSE(window().menuAction(u8(c))->isVisible()) << c;
        EXPECT_FALSE(window().isCommandEnabled(u8(c))) << c;
    }
    for (const char* f : {"Remote_Support_Consent.htm", "TeamViewerQS_ja.exe"})
        zvtest::writeFile(env->programFile(u8(f)), "x");
    zvtest::writeFile(env->programFile(QStringLiteral("zvshusei18.txt")), zv::cp932::encode(u8("18.0.0 初版\r\n")).bytes);
    build();
    ASSERT_EQ(startWithNewAlbum(QStringLiteral("二つ目")), zv::StartUp::Outcome::Running);
    for (const char* c : {"HelpRemoteSupport", "HelpHistory"})
        EXPECT_TRUE(window().menuAction(u8(c))->isVisible() && window().isCommandEnabled(u8(c))) << c;
    window().menuAction(QStringLiteral("HelpRemoteSupport"))->trigger();
    EXPECT_TRUE(choosers.opened.last().endsWith(QStringLiteral("/Remote_Support_Consent.htm")));
    window().menuAction(QStringLiteral("HelpHistory"))->trigger();
    EXPECT_TRUE(modals->seen().contains(u8("更新履歴")));
}

// "写真窓": the photo of the active row in the floating window while the
// button is down; every command closes it, the button brings it back.
TEST_F(ShippedProgram, ThePhotoWindowShowsTheActivePhoto)
{
    ASSERT_EQ(startWithNewAlbum(), zv::StartUp::Outcome::Running);
    const QStringList keys = addDemoPhotos();
    tree().changeCurrentFolder(u8("施工状況写真"));
    list().setActiveCell(list().grid().rowOfPhoto(keys.value(3)), PhotoGridModel::kTitleColumn);
    ASSERT_NE(list().photoWindow(), nullptr);
    EXPECT_TRUE(list().photoWindow()->isVisible());
    EXPECT_EQ(list().photoWindow()->shownPath(), photo(keys.value(3))->PhotoFullPath());

    QAction* button = window().toolAction(QStringLiteral("PhotoWindow"));
    button->trigger(); // up
    EXPECT_FALSE(list().photoWindow()->isVisible());
    list().setActiveCell(list().grid().rowOfPhoto(keys.value(2)), PhotoGridModel::kTitleColumn);
    EXPECT_FALSE(list().photoWindow()->isVisible());
    button->trigger(); // down
    EXPECT_TRUE(list().photoWindow()->isVisible());
    EXPECT_EQ(list().photoWindow()->shownPath(), photo(keys.value(2))->PhotoFullPath());
}

// "テンプレートファイルを使用して開く" is not offered while template albums
// cannot be opened.
TEST_F(ShippedProgram, TheTemplateChoiceOfTheStartMenuIsNotOffered)
{
    bool offered = true;
    modals->on(QStringLiteral("frm_Menu"), [&](QWidget* w) {
        offered = w->findChild<QRadioButton*>(QStringLiteral("optTemplate"))->isEnabled();
        static_cast<FrmMenu*>(w)->clickQuit();
    });
    EXPECT_EQ(desktop->start({}), zv::StartUp::Outcome::Ended);
    EXPECT_FALSE(offered);
}

// The print window of the shipped program, from the menu, on the album's photos.
TEST_F(ShippedProgram, ThePrintWindowOpensOnTheOpenAlbum)
{
    ASSERT_EQ(startWithNewAlbum(), zv::StartUp::Outcome::Running);
    addDemoPhotos();
    window().doCommand(QStringLiteral("FilePrintSetting"));
    QApplication::processEvents();
    QPointer<zv::ui::AlbumPrintSettingUI> print = zv::ui::openPrintWindow(window());
    ASSERT_FALSE(print.isNull());
    EXPECT_TRUE(print->isVisible());
    const QString folder = qEnvironmentVariable("ZORVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(print->grab().save(QDir(folder).filePath(QStringLiteral("album-print.png"))));
    }
}

} // namespace
