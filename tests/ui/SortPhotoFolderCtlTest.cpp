/*
 * Drives the folder tree pane of an album through its own calls and compares the result in the
 * tree's node keys, the photo and folder objects, the database rows and the events the pane sends.
 * The fixture creates the album and its database, wires the pane to a photo manager and an event
 * recorder, and leaves the binding to the tests. Folders and photos made before bind() are
 * therefore the tree's starting content. Questions and messages go through a scripted interaction,
 * so an answer has to be queued before the command that asks for it. The two clipboards are shared
 * by the whole process and are emptied around each test.
 */
#include "ConstructionAlbumTest.h"
#include "UiTestSupport.h"

#include "board/BlackboardRetrieval.h"
#include "editing/FolderOperations.h"
#include "editing/PhotoPlacement.h"
#include "import/PhotoListManager.h"
#include "model/Album.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "store/AlbumPersisterCsa.h"
#include "store/DatabaseAlbumStore.h"
#include "editing/PhotoClipboard.h"
#include "editing/PhotoDragData.h"
#include "support/PhotoFixtures.h"
#include "support/TestSupport.h"
#include "ui/FolderOrderDialog.h"
#include "ui/SortPhotoFolderCtl.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QMimeData>

#include <memory>

using namespace zv;
using namespace zv::ui;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Records what the pane reports. The command state keeps only the last value per command, while
// nodes keeps the full sequence of current-node changes; an empty key there means that no node is
// current.
class TreeEvents : public PaneEvents {
public:
    void paneFocused(PaneId) override {}
    void changeCommandEnabled(const QString& command, bool enabled) override { state[command] = enabled; }
    void changeCurrentNode(PaneId, const QString& key) override { nodes << key; }
    void changeCurrentPhoto(const QString&) override {}
    void changeStatusBar(const QString& text) override { status = text; }
    void listPhotoFolderRefreshView() override { ++listRefreshed; }
    void setSubject(PaneId) override {}
    void showFolderEditTree() override { ++masterWindow; }

    QHash<QString, bool> state;
    QStringList nodes;
    QString status;
    int listRefreshed = 0;
    int masterWindow = 0;
};

// A construction album with its database and the tree pane bound to it.
class TreePaneTest : public zvtest::ConstructionAlbumTest {
protected:
    void SetUp() override
    {
        useTestFolders();
        PhotoClipboard::instance().clear();
        FolderClipboard::instance().clear();
        // A fatal failure inside the helper returns only from the helper. The macro makes SetUp
        // stop too, before the album is handed to the manager and the pane.
        ASSERT_NO_FATAL_FAILURE(createAlbumWithDatabase());

        manager.setAlbum(&album);
        manager.setGetDate(false);
        pane = std::make_unique<SortPhotoFolderCtl>();
        pane->setEvents(&events);
        pane->setPhotoListManager(&manager);
        pane->setActionMode(u8("0"));
        pane->setPaneEnabled(true);
        ops = std::make_unique<FolderOperations>(album);
    }

    // Called by each test once its folders and photos exist, since ops and manager change the
    // album without going through the pane. Clearing ui last keeps messages from the preparation
    // out of later lastShown() checks.
    void bind()
    {
        PaneBinding binding;
        binding.album = &album;
        pane->bind(binding);
        ui.clear();
    }

    void TearDown() override
    {
        // The pane lets go of the album and is destroyed before the base class tears down.
        pane->bind(PaneBinding{});
        pane.reset();
        PhotoClipboard::instance().clear();
        FolderClipboard::instance().clear();
        ConstructionAlbumTest::TearDown();
    }

    // Makes a JPEG with a new name (p1.jpg, p2.jpg, ...), adds it through the manager and then
    // places it at the end of the folder. The folder must already exist, because its lookup result
    // is dereferenced. For the unsorted box the placing is skipped: an added photo starts there.
    Photo* photoIn(const QString& path)
    {
        const QString file = dir.file(QStringLiteral("src/p%1.jpg").arg(++serial));
        EXPECT_TRUE(zvtest::photos::makeJpeg(file, 32, 24));
        Photo* photo = manager.AddPhotoFromFile(file);
        // ASSERT_ macros return without a value and would not compile in a function returning a
        // pointer, hence EXPECT_ here and the null test below.
        EXPECT_NE(photo, nullptr);
        if (photo && path != folderkeys::Unsorted)
            EXPECT_TRUE(PhotoPlacement(album).place(*photo, *ops->folder(path), PhotoPlacement::Order::ToEnd));
        return photo;
    }

    // The payload carries the identity of its source album along with the items. It is the album
    // the pane is bound to, so these drops stay within one album.
    std::unique_ptr<QMimeData> mime(const QStringList& items)
    {
        return std::unique_ptr<QMimeData>(PhotoDragData(albumIdentity(album), items).toMimeData());
    }

    // Reads the folder number from the database row, not from the photo object, so a move that was
    // never stored shows up. The row must exist.
    int folderNoOf(const Photo& p) { return store->database().photo(p.PhotoFileName())->folderNo; }

    ScriptedInteraction ui;
    PhotoListManager manager;
    TreeEvents events;
    // Declared after manager and events, whose addresses it is given: members are destroyed in
    // reverse order, so both outlive the pane.
    std::unique_ptr<SortPhotoFolderCtl> pane;
    std::unique_ptr<FolderOperations> ops;
    int serial = 0;
};

TEST_F(TreePaneTest, TreeShowsFixedFoldersFirstThenUserFoldersWithCounts)
{
    // Importing a nested path creates the missing parent too: A appears in the tree below without
    // an import of its own.
    ops->Import_FolderNew(u8("A\\X"));
    ops->Import_FolderNew(u8("C"));
    for (int i = 0; i < 2; ++i)
        photoIn(u8("A"));
    for (int i = 0; i < 3; ++i)
        photoIn(u8("A\\X"));
    bind();
    EXPECT_EQ(pane->nodeKeys(),
              (QStringList{u8("未整理箱"), u8("工事管理情報"), u8("A"), u8("A\\X"), u8("C")}));
    EXPECT_EQ(pane->masterComboText(), u8("(マスタなし)"));
    EXPECT_EQ(pane->countText(u8("A")), QString());

    // Counts include sub-folders: A has 2 photos of its own and 3 in A\X, which gives (5). An
    // empty folder such as C shows no text at all, not (0).
    pane->setGetFileCount(true);
    EXPECT_EQ(pane->countText(u8("A")), u8(" (5)"));
    EXPECT_EQ(pane->countText(u8("A\\X")), u8(" (3)"));
    EXPECT_EQ(pane->countText(u8("C")), QString());

    // The management-information node does nothing until its editor exists.
    pane->clickNode(u8("工事管理情報"));
    EXPECT_TRUE(pane->currentFolder().isEmpty());
    EXPECT_TRUE(events.nodes.isEmpty());
}

TEST_F(TreePaneTest, NewFolderCommandAddsNumberedNodesUnderTheCurrentFolder)
{
    ops->Import_FolderNew(u8("A"));
    bind();
    for (int i = 0; i < 3; ++i) {
        // Each time from the parent: a new folder becomes current itself.
        pane->clickNode(u8("A"));
        ASSERT_TRUE(pane->isCommandEnabled(u8("EditFolderNew")));
        pane->doCommand(u8("EditFolderNew"));
    }
    // mid(2) skips the two fixed nodes. The first new folder has no number; the suffix starts at
    // (1) with the second.
    EXPECT_EQ(pane->nodeKeys().mid(2),
              (QStringList{u8("A"), u8("A\\新しいフォルダ"), u8("A\\新しいフォルダ(1)"),
                           u8("A\\新しいフォルダ(2)")}));
    EXPECT_EQ(pane->currentFolder(), u8("A\\新しいフォルダ(2)"));
    // Each round reports two changes, the click on A and then the folder just made, so three
    // rounds give six entries.
    EXPECT_EQ(events.nodes,
              (QStringList{u8("A"), u8("A\\新しいフォルダ"), u8("A"), u8("A\\新しいフォルダ(1)"), u8("A"),
                           u8("A\\新しいフォルダ(2)")}));
    // Indexes 3 to 5 are the new folders, after two fixed nodes and A. Looking them up shows that
    // they exist in the album and not just in the tree.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(ops->folder(pane->nodeKeys().at(3 + i)), nullptr);

    // The unsorted box holds no folders.
    pane->clickNode(u8("未整理箱"));
    EXPECT_FALSE(pane->isCommandEnabled(u8("EditFolderNew")));
    EXPECT_FALSE(pane->isCommandEnabled(u8("EditDelete")));
    EXPECT_FALSE(pane->isCommandEnabled(u8("EditPhotoJoinPhoto")));
}

TEST_F(TreePaneTest, RenamedNodeCarriesItsSubtreeAndPhotos)
{
    ops->Import_FolderNew(u8("A\\X"));
    // AB begins with the same letter as A but is no child of it. A rename that compared bare
    // prefixes without the separator would turn it into BB.
    ops->Import_FolderNew(u8("AB"));
    Photo* inX = photoIn(u8("A\\X"));
    Photo* inAB = photoIn(u8("AB"));
    bind();
    pane->clickNode(u8("A\\X"));

    // A name of digits alone is refused with a message, and the node keeps its old text.
    EXPECT_FALSE(pane->commitRename(u8("A"), u8("123")));
    EXPECT_EQ(ui.lastShown().text, u8("数字のみのフォルダ名は利用できません"));
    EXPECT_EQ(pane->nodeOf(u8("A"))->text(), u8("A"));

    ASSERT_TRUE(pane->commitRename(u8("A"), u8("B")));
    EXPECT_EQ(pane->nodeOf(u8("B"))->text(), u8("B"));
    EXPECT_NE(pane->nodeOf(u8("B\\X")), nullptr);
    EXPECT_EQ(pane->nodeOf(u8("A")), nullptr);
    // The current folder was A\X, so its path is rewritten together with the renamed parent.
    EXPECT_EQ(pane->currentFolder(), u8("B\\X"));
    EXPECT_EQ(inX->FolderKey(), u8("B\\X"));
    EXPECT_EQ(inAB->FolderKey(), u8("AB"));
    // Only the successful rename refreshes the list; the refused one before it adds nothing.
    EXPECT_EQ(events.listRefreshed, 1);
}

TEST_F(TreePaneTest, DeleteCommandMovesPhotosToTheUnsortedBoxAndClearsTheCurrentNode)
{
    ops->Import_FolderNew(u8("A\\X"));
    Photo* inA = photoIn(u8("A"));
    Photo* inX = photoIn(u8("A\\X"));
    bind();
    pane->clickNode(u8("A"));
    ASSERT_TRUE(pane->isCommandEnabled(u8("EditDelete")));
    // Answers the question that the delete command asks during the call below.
    ui.queueAnswer(Answer::Yes);
    pane->doCommand(u8("EditDelete"));
    EXPECT_EQ(inA->FolderKey(), folderkeys::Unsorted);
    EXPECT_EQ(inX->FolderKey(), folderkeys::Unsorted);
    // Folder number 1 is the unsorted box in the database. The photo from the sub-folder goes
    // straight there as well.
    EXPECT_EQ(folderNoOf(*inX), 1);
    EXPECT_EQ(pane->nodeOf(u8("A")), nullptr);
    EXPECT_TRUE(pane->currentFolder().isEmpty());
    EXPECT_EQ(events.nodes.last(), QString());
}

TEST_F(TreePaneTest, DropsMovePhotosAndFoldersWithTheirRules)
{
    ops->Import_FolderNew(u8("A\\B"));
    ops->Import_FolderNew(u8("C"));
    Photo* loose = photoIn(folderkeys::Unsorted);
    Photo* inB = photoIn(u8("A\\B"));
    bind();

    // A photo on empty space does nothing.
    auto photoData = mime({dragitems::photoItem(loose->key())});
    EXPECT_EQ(pane->dropActionFor(photoData.get(), QString()), Qt::IgnoreAction);
    EXPECT_FALSE(pane->dropData(photoData.get(), QString()));
    EXPECT_EQ(loose->FolderKey(), folderkeys::Unsorted);
    // On a folder it moves there; on its own folder it is not offered.
    EXPECT_EQ(pane->dropActionFor(photoData.get(), u8("C")), Qt::MoveAction);
    EXPECT_TRUE(pane->dropData(photoData.get(), u8("C")));
    EXPECT_EQ(loose->FolderKey(), u8("C"));
    // The stored row must agree with the folder number in the album, not only the photo's key.
    EXPECT_EQ(folderNoOf(*loose), ops->folder(u8("C"))->FolNumber());
    EXPECT_EQ(pane->dropActionFor(photoData.get(), u8("C")), Qt::IgnoreAction);

    // A folder onto its own sub-folder is refused; onto another it moves.
    auto folderData = mime({dragitems::folderItem(u8("A"))});
    // Over empty space a folder gets an action, unlike a photo.
    EXPECT_EQ(pane->dropActionFor(folderData.get(), QString()), Qt::CopyAction);
    EXPECT_FALSE(pane->dropData(folderData.get(), u8("A\\B")));
    EXPECT_EQ(ui.lastShown().text, u8("フォルダを移動できません。\r\n受け側のフォルダは、送り側のフォルダのサブフォルダです。"));
    // A moves with its subtree: A\B becomes C\A\B, the photo's key follows, and the moved folder
    // becomes current.
    EXPECT_TRUE(pane->dropData(folderData.get(), u8("C")));
    EXPECT_EQ(inB->FolderKey(), u8("C\\A\\B"));
    EXPECT_NE(pane->nodeOf(u8("C\\A\\B")), nullptr);
    EXPECT_EQ(pane->nodeOf(u8("A")), nullptr);
    EXPECT_EQ(pane->currentFolder(), u8("C\\A"));
}

TEST_F(TreePaneTest, CopyAndPasteFoldersThroughTheFolderClipboard)
{
    ops->Import_FolderNew(u8("A\\X"));
    ops->Import_FolderNew(u8("AB"));
    photoIn(u8("A\\X"));
    bind();
    pane->clickNode(u8("A"));
    pane->doCommand(u8("EditFolderCopy"));
    EXPECT_EQ(FolderClipboard::instance().paths(), QStringList{u8("A")});

    // Paste stays enabled on a sub-folder of the copied folder; the refusal comes only when the
    // command runs.
    pane->clickNode(u8("A\\X"));
    ASSERT_TRUE(pane->isCommandEnabled(u8("EditFolderPaste")));
    pane->doCommand(u8("EditFolderPaste"));
    EXPECT_EQ(ui.lastShown().text, u8("Aをコピーできません。\r受け側のフォルダは、送り側フォルダのサプフォルダです。"));

    // AB shares its first letter with A without lying below it, so the sub-folder check must let
    // this paste through.
    pane->clickNode(u8("AB"));
    pane->doCommand(u8("EditFolderPaste"));
    EXPECT_NE(pane->nodeOf(u8("AB\\A\\X")), nullptr);
    EXPECT_EQ(pane->currentFolder(), u8("AB\\A"));
    EXPECT_EQ(album.PhotoList().count(u8("AB\\A\\X")), 1);
}

// A retrieval library that records what it is asked for.
class RecordingRetrieval : public BlackboardRetrieval {
public:
    // The list is held by reference and must outlive this object. The test reads it directly,
    // since the object itself is handed over to the search.
    explicit RecordingRetrieval(QStringList& sources) : m_sources(sources) {}
    int Init_Cluster(const QString&) override { return 0; }
    int Board_QueryImage(const QString& sourcePath, const QString&) override
    {
        m_sources << sourcePath;
        return 0;
    }

private:
    QStringList& m_sources;
};

TEST_F(TreePaneTest, PastedPhotosFetchTheirBlackboardWhenTheImportDoes)
{
    QStringList asked;
    BlackboardSearch search(std::make_unique<RecordingRetrieval>(asked));
    ASSERT_TRUE(search.initialise(zvtest::installData()));
    // The search is a local whose address is registered globally, so it has to be taken out again
    // before the test returns.
    setBlackboardSearch(&search);
    ops->Import_FolderNew(u8("A"));
    Photo* source = photoIn(u8("A"));
    bind();
    PhotoClipboard::instance().setKeys({source->key()});
    pane->clickNode(u8("A"));

    manager.setGetBoard(false);
    pane->doCommand(u8("EditPhotoPaste"));
    EXPECT_TRUE(asked.isEmpty());
    manager.setGetBoard(true);
    pane->doCommand(u8("EditPhotoPaste"));
    // Done ahead of the next ASSERT_, which would leave the test on failure with the address still
    // registered.
    setBlackboardSearch(nullptr);
    // The source plus one copy from each paste. Only the second paste, with the setting on, asks
    // the library.
    EXPECT_EQ(album.PhotoList().count(u8("A")), 3);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(QFileInfo(asked.first()).fileName(), source->PhotoFileName());
}

TEST_F(TreePaneTest, OrderDialogRewritesSiblingOrderAndTheTreeFollows)
{
    ops->Import_FolderNew(u8("A\\X"));
    ops->Import_FolderNew(u8("A\\Y"));
    ops->Import_FolderNew(u8("C"));
    bind();
    {
        FolderOrderDialog dialog(album);
        EXPECT_EQ(dialog.childPaths(QString()), (QStringList{u8("A"), u8("C")}));
        EXPECT_FALSE(dialog.moveFolder(u8("A"), -1)); // already first
        EXPECT_TRUE(dialog.moveFolder(u8("A"), +1));
        EXPECT_TRUE(dialog.moveFolder(u8("A\\Y"), -1));
        EXPECT_EQ(dialog.childPaths(u8("A")), (QStringList{u8("A\\Y"), u8("A\\X")}));
        // Reads the row from the database. The checks run before accept(), so moveFolder must
        // already have stored the new order.
        const auto rowOf = [&](const char* path) { return *store->database().folder(ops->folder(u8(path))->FolNumber()); };
        // Root folders count from 2 and the children of A from 1. After the swap C has 2 and A has
        // 3.
        EXPECT_EQ(rowOf("C").pOrder, 2);
        EXPECT_EQ(rowOf("A").pOrder, 3);
        EXPECT_EQ(rowOf("A\\Y").pOrder, 1);
        EXPECT_EQ(rowOf("A\\X").pOrder, 2);
        dialog.accept();
        EXPECT_TRUE(dialog.changed());
    }
    // Replaces the dialog with one that just reports a change. The order was already rewritten
    // above, so the command only has to rebuild the tree and keep C current.
    pane->setOrderDialog([](QWidget*) { return true; });
    pane->clickNode(u8("C"));
    pane->doCommand(u8("EditFolderOrder"));
    EXPECT_EQ(pane->nodeKeys().mid(2), (QStringList{u8("C"), u8("A"), u8("A\\Y"), u8("A\\X")}));
    EXPECT_EQ(pane->currentFolder(), u8("C"));
}

TEST_F(TreePaneTest, StartFolderNewMakesRootsThenSelectsTheUnsortedBox)
{
    bind();
    pane->StartFolderNew({u8("着手前"), u8("完成")});
    EXPECT_EQ(pane->nodeKeys().mid(2), (QStringList{u8("着手前"), u8("完成")}));
    // Each new root becomes current in turn before the unsorted box is selected, which gives three
    // events.
    EXPECT_EQ(events.nodes, (QStringList{u8("着手前"), u8("完成"), u8("未整理箱")}));
    EXPECT_EQ(pane->currentFolder(), u8("未整理箱"));
}

} // namespace
