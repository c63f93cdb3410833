#include "ui/ListPhotoFolderCtl.h"

#include "app/AppState.h"
#include "import/PhotoListManager.h"
#include "platform/TextCodec.h"
#include "editing/PhotoClipboard.h"
#include "editing/PhotoDragData.h"
#include "editing/PhotoGridTestSupport.h"
#include "ui/PhotoGridWidths.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

using namespace zv;
using namespace zv::ui;
using gridtest::u8;

namespace {

// Records what the pane tells the main window.
class RecordingEvents : public PaneEvents {
public:
    void paneFocused(PaneId) override {}
    void changeCommandEnabled(const QString& command, bool enabled) override { commands[command] = enabled; }
    void changeCurrentNode(PaneId, const QString& folderKey) override { nodes << folderKey; }
    void changeCurrentPhoto(const QString&) override {}
    void changeStatusBar(const QString& text) override { status = text; }
    void listPhotoFolderRefreshView() override {}
    void setSubject(PaneId) override {}
    void showFolderEditTree() override {}

    QHash<QString, bool> commands;
    QStringList nodes;
    QString status;
};

class ListPhotoFolderCtlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zvtest::uiApp();
        resetAppState();
        PhotoClipboard::instance().clear();
        gridCellBuffer().clear();
        work = a.addFolder(u8("施工状況写真"));
        pane = std::make_unique<ListPhotoFolderCtl>();
        pane->setWidthsFile(a.dir.file(u8("user/CSprWth.ini")));
        pane->setEvents(&events);
        manager.setAlbum(&a.album);
        pane->setPhotoListManager(&manager);
        // The outside windows a pane offers only when it has them.
        pane->setFileChooser([](QWidget*, const QString&, const QString&, const QStringList&) { return QStringList(); });
        pane->setExportXmlAction([](const QStringList&) {});
    }
    void TearDown() override { pane.reset(); }

    void open(FolderList* folder)
    {
        PaneBinding binding;
        binding.album = &a.album;
        pane->bind(binding);
        pane->setPaneEnabled(true);
        pane->changeCurrentFolder(folder ? folder->FullPath() : QString());
    }

    // A photo with a real image file.
    Photo* photoWithFile(FolderList* folder, const QString& title)
    {
        Photo* p = a.addPhoto(folder, title);
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(Qt::blue);
        EXPECT_TRUE(image.save(p->PhotoFullPath(), "JPEG"));
        return p;
    }

    int col(const char* key) { return pane->grid().columnOfKey(u8(key)); }

    gridtest::GridAlbum a;
    FolderList* work = nullptr;
    RecordingEvents events;
    PhotoListManager manager;
    std::unique_ptr<ListPhotoFolderCtl> pane;
};

TEST_F(ListPhotoFolderCtlTest, ShowsFolderRowsThenPhotosAndFollowsDoubleClicks)
{
    a.addFolder(u8("床掘"), work);
    a.addPhoto(work, u8("一枚目"));
    a.addPhoto(work, u8("二枚目"));
    open(work);

    PhotoGridItemModel* model = pane->itemModel();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), u8("写真タイトル"));
    EXPECT_EQ(model->index(0, 2).data().toString(), u8("床掘"));
    EXPECT_EQ(model->index(2, 2).data().toString(), u8("二枚目"));
    EXPECT_TRUE(pane->tableView()->isColumnHidden(pane->grid().fileNameColumn()));
    EXPECT_FALSE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->index(1, 2)) & Qt::ItemIsEditable);
    EXPECT_EQ(model->index(1, col("写真-大分類")).data(Qt::BackgroundRole).value<QColor>(),
              PhotoGridItemModel::essentialColour());

    pane->viewDoubleClicked(0, 0);
    EXPECT_EQ(events.nodes, QStringList{u8("施工状況写真\\床掘")});
    EXPECT_EQ(pane->GetNextKey(pane->grid().photoKeyAt(1), u8("next")), pane->grid().photoKeyAt(2));
}

TEST_F(ListPhotoFolderCtlTest, AutoFillWithCtrlCountsUp)
{
    QList<Photo*> p;
    for (int i = 0; i < 3; ++i)
        p << a.addPhoto(work, u8("写真"));
    open(work);
    const int c = col("撮影箇所");
    ASSERT_TRUE(pane->itemModel()->setData(pane->itemModel()->index(0, c), u8("No.009")));
    pane->setActiveCell(0, c);
    pane->autoFillTo(2, c, true);
    EXPECT_EQ(a.stored(p[1], u8("撮影箇所")), u8("No.010"));
    EXPECT_EQ(a.stored(p[2], u8("撮影箇所")), u8("No.011"));
    EXPECT_EQ(appState().inputHistory.entries().first(), u8("No.011"));
}

TEST_F(ListPhotoFolderCtlTest, CheckBoxClickStoresSuruAndShinai)
{
    a.definitions().Item(u8("電子納品対象"))->setPropertyType(u8("CheckBox"));
    Photo* p = a.addPhoto(work, u8("写真"));
    open(work);
    PhotoGridItemModel* model = pane->itemModel();
    const QModelIndex cell = model->index(0, col("電子納品対象"));
    ASSERT_TRUE(model->flags(cell) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    ASSERT_TRUE(model->setData(cell, int(Qt::Unchecked), Qt::CheckStateRole));
    EXPECT_EQ(a.stored(p, u8("電子納品対象")), u8("しない"));
    EXPECT_FALSE(a.row(p)->nohinFlg);
    ASSERT_TRUE(model->setData(cell, int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_EQ(a.stored(p, u8("電子納品対象")), u8("する"));
    EXPECT_TRUE(a.row(p)->nohinFlg);
}

TEST_F(ListPhotoFolderCtlTest, PastingOneCopiedCellOntoFiveRowsCommitsFive)
{
    QList<Photo*> p;
    for (int i = 0; i < 6; ++i)
        p << a.addPhoto(work, u8("写真%1").arg(i));
    open(work);
    const int c = col("施工管理値");
    pane->itemModel()->setData(pane->itemModel()->index(0, c), u8("設計値 1.50m"));
    pane->setActiveCell(0, c);
    pane->copyCells();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u8("設計値 1.50m\r"));

    pane->selectBlock({1, c, 5, c});
    pane->pasteCells();
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(a.stored(p[i], u8("施工管理値")), u8("設計値 1.50m")) << i;
}

TEST_F(ListPhotoFolderCtlTest, ColumnWidthsGoToTheWidthsFile)
{
    a.addPhoto(work, u8("写真"));
    open(work);
    const int c = col("撮影箇所");
    pane->tableView()->setColumnWidth(c, 200);
    pane->saveWidths();
    const QString text = cp932::decode(zvtest::readFile(a.dir.file(u8("user/CSprWth.ini"))));
    EXPECT_TRUE(text.contains(u8("撮影箇所\t3000\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.startsWith(u8("付\t")));

    ListPhotoFolderCtl second;
    second.setWidthsFile(a.dir.file(u8("user/CSprWth.ini")));
    PaneBinding binding;
    binding.album = &a.album;
    second.bind(binding);
    EXPECT_EQ(second.tableView()->columnWidth(c), 200);
}

TEST_F(ListPhotoFolderCtlTest, DroppingAnUnsortedPhotoStoresTheAssignedItems)
{
    Photo* loose = a.addPhoto(nullptr, u8("未整理の写真"));
    Photo* first = a.addPhoto(work, u8("既存"));
    open(work);

    QStringList items{dragitems::photoItem(loose->key())};
    std::unique_ptr<QMimeData> mime(PhotoDragData(albumIdentity(a.album), items).toMimeData());
    EXPECT_EQ(pane->dropActionFor(mime.get(), 0), Qt::MoveAction);
    ASSERT_TRUE(pane->dropData(mime.get(), 0));

    EXPECT_EQ(loose->FolderKey(), u8("施工状況写真"));
    EXPECT_EQ(loose->propertyList().value(u8("写真区分")), u8("施工状況写真"));
    const auto row = a.row(loose);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->folderNo, work->FolNumber());
    EXPECT_EQ(row->pListNo, a.row(first)->pListNo + 1);
    EXPECT_EQ(a.stored(loose, u8("写真区分")), u8("施工状況写真")); // the assigned item reached the row
    EXPECT_EQ(pane->grid().photoKeyAt(1), loose->key());            // last in the folder

    // Already in the folder: nothing to do.
    EXPECT_EQ(pane->dropActionFor(mime.get(), 0), Qt::IgnoreAction);
}

TEST_F(ListPhotoFolderCtlTest, DropOntoAFolderRowGoesIntoThatSubfolder)
{
    FolderList* sub = a.addFolder(u8("床掘"), work);
    Photo* loose = a.addPhoto(nullptr, u8("未整理の写真"));
    open(work);
    std::unique_ptr<QMimeData> mime(
        PhotoDragData(albumIdentity(a.album), {dragitems::photoItem(loose->key())}).toMimeData());
    ASSERT_TRUE(pane->dropData(mime.get(), 0));
    EXPECT_EQ(loose->FolderKey(), u8("施工状況写真\\床掘"));
    EXPECT_EQ(a.row(loose)->folderNo, sub->FolNumber());
    EXPECT_EQ(a.stored(loose, u8("工種")), u8("床掘"));
}

TEST_F(ListPhotoFolderCtlTest, MoveAmountIsCheckedAndRowsMove)
{
    QList<Photo*> p;
    for (int i = 0; i < 4; ++i)
        p << a.addPhoto(work, u8("写真%1").arg(i));
    open(work);
    for (const char* bad : {"2.0", "0"}) {
        a.ui.clear();
        pane->moveAmountBox()->setText(u8(bad));
        pane->setActiveCell(2, 2);
        pane->doCommand(u8("MoveUp"));
        ASSERT_EQ(a.ui.messages().size(), 1) << bad;
        EXPECT_EQ(a.ui.messages().first().text, u8("1～999の整数を入力して下さい"));
        EXPECT_EQ(a.ui.messages().first().title, u8("移動量設定"));
        EXPECT_EQ(pane->moveAmountBox()->text(), u8("1"));
    }
    pane->selectRows({2, 3});
    pane->doCommand(u8("MoveUp"));
    EXPECT_EQ(pane->grid().photoKeyAt(1), p[2]->key());
    EXPECT_EQ(pane->grid().photoKeyAt(2), p[3]->key());
    EXPECT_EQ(pane->selectedRows(), (QList<int>{1, 2}));
    EXPECT_EQ(a.row(p[1])->pListNo, 4);
}

TEST_F(ListPhotoFolderCtlTest, SortNeedsConsecutiveRows)
{
    for (int i = 0; i < 5; ++i)
        a.addPhoto(work, u8("写真%1").arg(i));
    open(work);
    pane->selectRows({1, 2, 4});
    EXPECT_FALSE(pane->selectedForSort());
    EXPECT_EQ(a.ui.messages().last().text, u8("連続した行を選択してください。"));
    pane->selectRows({1, 2, 3});
    EXPECT_TRUE(pane->selectedForSort());
    EXPECT_EQ(ListPhotoFolderCtl::sortSelection().size(), 3);
}

TEST_F(ListPhotoFolderCtlTest, CommandAvailabilityFollowsNodeSelectionAndClipboard)
{
    // Without the window a command needs, it is not offered.
    ListPhotoFolderCtl bare;
    EXPECT_FALSE(bare.isCommandEnabled(u8("mnuSortASC")));
    a.addPhoto(work, u8("写真"));
    PaneBinding binding;
    binding.album = &a.album;
    pane->bind(binding);
    pane->setPaneEnabled(true);
    EXPECT_FALSE(pane->isCommandEnabled(u8("EditPhotoInportFile")));
    pane->doCommand(u8("EditPhotoInportFile"));
    EXPECT_EQ(a.ui.messages().last().text, u8("仕分け箱を指定してください"));

    pane->changeCurrentFolder(work->FullPath());
    EXPECT_TRUE(pane->isCommandEnabled(u8("EditPhotoInportFile")));
    EXPECT_FALSE(pane->isCommandEnabled(u8("EditPhotoPaste")));
    pane->selectRows({0});
    EXPECT_TRUE(pane->isCommandEnabled(u8("EditPhotoCopy")));
    EXPECT_TRUE(events.commands.value(u8("PopupExportXML")));
    pane->doCommand(u8("EditPhotoCopy"));
    EXPECT_EQ(PhotoClipboard::instance().keys().size(), 1);
    EXPECT_TRUE(pane->isCommandEnabled(u8("EditPhotoPaste")));
    EXPECT_TRUE(events.commands.value(u8("EditPhotoPaste")));
    pane->doCommand(u8("StampView"));
    EXPECT_FALSE(pane->isCommandEnabled(u8("EditPhotoCutIns")));
    EXPECT_FALSE(pane->isCommandEnabled(u8("EditCopy")));
}

TEST_F(ListPhotoFolderCtlTest, DeleteAsksThenRemovesRowsAndFiles)
{
    Photo* p1 = photoWithFile(work, u8("消す写真"));
    Photo* p2 = photoWithFile(work, u8("残す写真"));
    const QString name = p1->PhotoFileName();
    const QString path = p1->PhotoFullPath();
    open(work);
    pane->selectRows({0});
    a.ui.queueAnswer(Answer::No);
    pane->doCommand(u8("EditDelete"));
    EXPECT_EQ(a.ui.questions().last().text, u8("消す写真 を削除します、よろしいですか？"));
    EXPECT_EQ(pane->grid().rowCount(), 2);

    a.ui.queueAnswer(Answer::Yes);
    pane->doCommand(u8("EditDelete"));
    EXPECT_EQ(pane->grid().rowCount(), 1);
    EXPECT_EQ(pane->grid().photoKeyAt(0), p2->key());
    EXPECT_FALSE(a.store->database().photo(name).has_value());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ListPhotoFolderCtlTest, ExportToAFolderSkipsExistingTitles)
{
    photoWithFile(work, u8("床掘状況"));
    photoWithFile(work, u8("埋戻し状況"));
    photoWithFile(work, u8("完成"));
    open(work);
    const QString out = a.dir.file(u8("out"));
    QDir().mkpath(out);
    zvtest::writeFile(out + u8("/完成.jpg"), "old");
    pane->setFolderChooser([&](QWidget*, const QString& title) {
        EXPECT_EQ(title, u8("写真を保存するフォルダを選んでください"));
        return out;
    });
    pane->selectRows({0, 1, 2});
    pane->doCommand(u8("EditPhotoExportDisk"));
    EXPECT_EQ(a.ui.messages().last().title, u8("保存終了"));
    EXPECT_EQ(a.ui.messages().last().text,
              u8("2枚の写真を保存しました\r\n1枚の写真は既に同名のファイルが存在するので保存しませんでした"));
    EXPECT_EQ(zvtest::readFile(out + u8("/完成.jpg")), QByteArray("old"));
    EXPECT_TRUE(QFile::exists(out + u8("/床掘状況.jpg")));
}

TEST_F(ListPhotoFolderCtlTest, ThumbnailTitleEditStoresTheTitle)
{
    Photo* p = a.addPhoto(work, u8("旧タイトル"));
    open(work);
    pane->doCommand(u8("StampView"));
    EXPECT_FALSE(pane->isTableView());
    QAbstractItemModel* thumbs = pane->thumbView()->model();
    ASSERT_EQ(thumbs->rowCount(), 1);
    ASSERT_TRUE(thumbs->setData(thumbs->index(0, 0), u8("新タイトル")));
    EXPECT_EQ(a.stored(p, u8("写真タイトル")), u8("新タイトル"));
}

} // namespace
