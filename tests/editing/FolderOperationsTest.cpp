/*
 * Exercises folder operations on a real album on disk: creating, repairing names, renaming,
 * deleting, pasting, moving and importing directories, plus placing photos. The tests compare the
 * folders and photos in memory with the rows in the album database, since both have to change
 * together. Questions and messages go through a scripted interaction, whose answers are queued
 * before the operation that asks. Many tests keep a folder AB beside A, because a path comparison
 * by bare prefix would wrongly treat AB as lying below A.
 */
#include "support/AlbumOnDisk.h"

#include "editing/FolderOperations.h"
#include "editing/PhotoPlacement.h"
#include "import/PhotoListManager.h"
#include "model/Album.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "model/PhotoColumns.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "store/DatabaseAlbumStore.h"
#include "support/PhotoFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace zv;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// A construction album on disk with a few folders and photos made through
// the import component.
class FolderOperationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program and user folders are set before the album is created, so that creating it
        // already works with them.
        paths::setProgramDir(zvtest::installData());
        paths::setUserDataDir(dir.file("user"));
        QDir().mkpath(dir.file("user"));
        QDir().mkpath(dir.file("src"));
        zvtest::AlbumOnDisk onDisk(dir.path());
        ASSERT_TRUE(onDisk.create(album, store));
        manager.setAlbum(&album);
        manager.setGetDate(false);
        // The folder operations reach the import component only through these two callbacks. The
        // first makes a photo without naming a folder, the second imports a file straight into the
        // given one. Both capture the fixture, so they must not be called after it is gone.
        ops.setPhotoMaker([this](const QString& path) { return manager.AddPhotoFromFile(path); });
        ops.setFileImporter([this](const QString& path, FolderList& folder) {
            return manager.ImportFile(path, ImportTarget::folder(folder));
        });
        // Drops whatever creating the album reported, so that a test counts only its own messages.
        ui.clear();
    }

    void TearDown() override
    {
        // The database is closed while its folder still exists; the temporary directory goes
        // later, with the members.
        store->CloseDB();
        paths::setProgramDir(QString());
        paths::setUserDataDir(QString());
    }

    store::AlbumDatabase& db() { return store->database(); }

    // Creates the missing levels of the path as well, so make("A\\X") also yields A, and a path
    // that exists gives back the folder already there. The check is an EXPECT because ASSERT
    // cannot be used in a function that returns a value, so the caller may receive null.
    FolderList* make(const QString& path)
    {
        FolderList* f = ops.Import_FolderNew(path);
        EXPECT_NE(f, nullptr) << path.toStdString();
        return f;
    }

    // A photo placed into the folder of that path.
    Photo* photoIn(const QString& path)
    {
        // The serial number gives each source image its own file name, so photos made in one test
        // do not overwrite each other's files.
        const QString file = dir.file(QStringLiteral("src/p%1.jpg").arg(++m_serial));
        EXPECT_TRUE(zvtest::photos::makeJpeg(file, 32, 24));
        Photo* photo = manager.AddPhotoFromFile(file);
        EXPECT_NE(photo, nullptr);
        // A photo fresh from the manager already lies in the unsorted box, so that path needs no
        // placement. Going through place() would also hide what a photo looks like before its
        // first placement.
        if (photo && path != folderkeys::Unsorted)
            EXPECT_TRUE(PhotoPlacement(album).place(*photo, *ops.folder(path), PhotoPlacement::Order::ToEnd));
        return photo;
    }

    // Reads the database row, not the photo object, so a test can tell whether a change was
    // stored. The row has to exist, since the optional is dereferenced directly.
    int folderNoOf(const Photo& photo) { return db().photo(photo.PhotoFileName())->folderNo; }
    int pListNoOf(const Photo& photo) { return db().photo(photo.PhotoFileName())->pListNo; }
    // Finds the column of an item by its key. keys is counted from 0 and pcol from 1, so the key
    // at index 0 is read with pcol(1). An unknown key gives the same empty string as an empty
    // item.
    QString storedItem(const Photo& photo, const QString& key)
    {
        const QStringList keys = photocolumns::keys(album.PhotoList().PhotoPropertyList());
        const int column = int(keys.indexOf(key));
        return column < 0 ? QString() : db().photo(photo.PhotoFileName())->pcol(column + 1);
    }

    // Declared first and so destroyed last, after the store and the album that work with files in
    // it.
    zvtest::TempDir dir;
    ScriptedInteraction ui;
    Album album;
    std::shared_ptr<DatabaseAlbumStore> store;
    PhotoListManager manager;
    // Bound to the album at construction, so it has to stay below it in the declaration order.
    FolderOperations ops{album};
    int m_serial = 0;
};

// ---------------------------------------------------------------- names

TEST_F(FolderOperationsTest, NewFoldersTakeTheFirstFreeNumberAndGetTheirRows)
{
    FolderList* parent = make(u8("A"));
    ASSERT_NE(parent, nullptr);
    struct Level {
        FolderList* parent;
        int parentNo;
    };
    // Runs the same sequence twice, below A and at the top level. A null parent means the top
    // level, which the row stores as parent number -1. The names start afresh in the second round,
    // because a name only has to be free among its siblings.
    for (const Level& level : {Level{parent, parent->FolNumber()}, Level{nullptr, -1}}) {
        const QStringList expected = {u8("新しいフォルダ"), u8("新しいフォルダ(1)"), u8("新しいフォルダ(2)")};
        int order = 0;
        for (const QString& name : expected) {
            FolderList* made = ops.newFolder(level.parent);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->key(), name);
            // A top-level folder may have no parent or one with an empty key. Both are reduced to
            // null here, to match the null parent of the second round.
            EXPECT_EQ(made->Parent() && !made->Parent()->key().isEmpty() ? made->Parent() : nullptr, level.parent);
            const auto row = db().folder(made->FolNumber());
            ASSERT_TRUE(row.has_value());
            EXPECT_EQ(row->folderMei, name);
            EXPECT_EQ(row->folderType, u8("User"));
            EXPECT_EQ(row->parentNo, level.parentNo);
            // Only a rising order is required, not consecutive numbers. Starting from 0 also
            // demands that the first folder's order is positive.
            EXPECT_GT(row->pOrder, order);
            order = row->pOrder;
        }
    }
    // Only "User" folders hold new folders.
    EXPECT_EQ(ops.newFolder(ops.folder(folderkeys::Unsorted)), nullptr);
}

TEST_F(FolderOperationsTest, NamesFromOutsideDataAreRepaired)
{
    // Names from outside are repaired where rename() would refuse them: a name of digits alone
    // gets an "@" appended, and a forbidden character is replaced by "@".
    EXPECT_EQ(FolderOperations::folderNameFrom(u8("2024")), u8("2024@"));
    EXPECT_EQ(FolderOperations::folderNameFrom(u8("a:b,c*d")), u8("a@b@c@d"));
    EXPECT_EQ(FolderOperations::folderNameFrom(u8("橋梁")), u8("橋梁"));

    // The path is split at the backslashes first and each level is then repaired on its own. 123
    // becomes 123@ and x|y becomes x@y, while the separators stay.
    FolderList* f = ops.Import_FolderNew(u8("工種\\123\\x|y"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FullPath(), u8("工種\\123@\\x@y"));
    EXPECT_EQ(db().folderPath(f->FolNumber()), u8("工種\\123@\\x@y"));
    // The same path again finds what was made.
    EXPECT_EQ(ops.Import_FolderNew(u8("工種\\123\\x|y")), f);
    // Nothing can be made below the unsorted box.
    EXPECT_EQ(ops.Import_FolderNew(u8("未整理箱\\X")), nullptr);
    // An empty level between two separators refuses the path instead of being skipped.
    EXPECT_EQ(ops.Import_FolderNew(u8("A\\\\B")), nullptr);
}

// ---------------------------------------------------------------- rename

TEST_F(FolderOperationsTest, RenameRefusalsKeepTheFolderAndShowTheirMessage)
{
    FolderList* a = make(u8("A"));
    make(u8("B"));
    const int number = a->FolNumber();
    struct Case {
        const char* name;
        const char* message;
    };
    // The messages are compared whole, including the leading backslash and the lone \r in two of
    // them, so any change to the wording has to be made here too.
    const Case cases[] = {
        {"123", "数字のみのフォルダ名は利用できません"},
        {"a/b", "\\フォルダ名に次の文字は使えません。\r\\ / : , ; * ? \" < > |"},
        {"x?", "\\フォルダ名に次の文字は使えません。\r\\ / : , ; * ? \" < > |"},
        {"B", "新しいフォルダの名前を変更できません。指定されたフォルダ名は既に存在します。別の名前を指定してください。"},
        {"", "新しいフォルダの名前を変更できません。指定されたフォルダ名が空白です。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        EXPECT_FALSE(ops.rename(*a, u8(c.name)));
        const auto messages = ui.messages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].title, u8("フォルダ名の変更のエラー"));
        EXPECT_EQ(messages[0].text, u8(c.message));
        EXPECT_EQ(messages[0].icon, MessageIcon::Error);
        // A refused rename must leave both sides alone, the folder in memory and its row.
        EXPECT_EQ(a->key(), u8("A"));
        EXPECT_EQ(db().folder(number)->folderMei, u8("A"));
    }
    // Confirming the name unchanged is accepted silently.
    ui.clear();
    EXPECT_TRUE(ops.rename(*a, u8("A")));
    EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(FolderOperationsTest, RenameCarriesThePhotosOfTheFolderAndBelowButNotOfASimilarName)
{
    // With this switched on, the test expects a rename to rewrite the classification items of the
    // photos too, not just their folder keys.
    album.SetFolder().setSetFolderMoveEnabled(true);
    make(u8("A\\X"));
    make(u8("AB"));
    Photo* inA = photoIn(u8("A"));
    Photo* inX = photoIn(u8("A\\X"));
    Photo* inAB = photoIn(u8("AB"));
    ASSERT_TRUE(inA && inX && inAB);
    // Renaming changes paths but not folder numbers. The photo rows refer to folders by number, so
    // the row of the photo in X keeps its value.
    const int noX = folderNoOf(*inX);

    FolderList* a = ops.folder(u8("A"));
    ASSERT_TRUE(ops.rename(*a, u8("B")));
    EXPECT_EQ(inA->FolderKey(), u8("B"));
    EXPECT_EQ(inX->FolderKey(), u8("B\\X"));
    EXPECT_EQ(inAB->FolderKey(), u8("AB"));
    EXPECT_EQ(db().folder(a->FolNumber())->folderMei, u8("B"));
    EXPECT_EQ(ops.folder(u8("B\\X"))->FolNumber(), noX);
    // The items follow the new path in memory and in the rows.
    EXPECT_EQ(inX->propertyList().value(u8("写真区分")), u8("B"));
    // The items mirror the path levels: for B\X, 写真区分 is the first level and 工種 the second.
    EXPECT_EQ(inX->propertyList().value(u8("工種")), u8("X"));
    EXPECT_EQ(storedItem(*inX, u8("写真区分")), u8("B"));
    EXPECT_EQ(inAB->propertyList().value(u8("写真区分")), u8("AB"));
    EXPECT_EQ(folderNoOf(*inX), noX);
}

// ---------------------------------------------------------------- delete

TEST_F(FolderOperationsTest, DeleteAsksThenMovesThePhotosToTheUnsortedBox)
{
    make(u8("A\\X"));
    make(u8("AB"));
    Photo* inA = photoIn(u8("A"));
    Photo* inX = photoIn(u8("A\\X"));
    Photo* inAB = photoIn(u8("AB"));
    FolderList* a = ops.folder(u8("A"));
    // The numbers are fetched beforehand, because the folders are gone after the deletion and
    // their rows can then be looked up by number only.
    const int noA = a->FolNumber();
    const int noX = ops.folder(u8("A\\X"))->FolNumber();

    // The answer is queued first, since deleteFolder() asks during the call.
    ui.queueAnswer(Answer::Yes);
    EXPECT_EQ(ops.deleteFolder(*a), FolderOperations::DeleteOutcome::Deleted);
    const auto questions = ui.questions();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].title, u8("フォルダの削除確認"));
    EXPECT_EQ(questions[0].text, u8("フォルダ 'A' を削除してもよろしいですか？\r\n(※フォルダ内の写真は未整理箱へ移動されます)"));
    EXPECT_EQ(questions[0].defaultAnswer, Answer::No);

    for (Photo* p : {inA, inX}) {
        EXPECT_EQ(p->FolderKey(), folderkeys::Unsorted);
        // The unsorted box has folder number 1 in the database.
        EXPECT_EQ(folderNoOf(*p), 1);
    }
    EXPECT_EQ(inAB->FolderKey(), u8("AB"));
    EXPECT_EQ(ops.folder(u8("A")), nullptr);
    EXPECT_FALSE(db().folder(noA).has_value());
    // The rows of subfolders have to go as well, not just that of the folder named.
    EXPECT_FALSE(db().folder(noX).has_value());
    EXPECT_NE(ops.folder(u8("AB")), nullptr);
}

TEST_F(FolderOperationsTest, DeleteDeclinedOrCancelledKeepsFolderAndPhotos)
{
    make(u8("A\\X"));
    Photo* inA = photoIn(u8("A"));
    Photo* inX = photoIn(u8("A\\X"));
    const int noA = folderNoOf(*inA);
    const int noX = folderNoOf(*inX);
    FolderList* a = ops.folder(u8("A"));

    // No.
    ui.queueAnswer(Answer::No);
    EXPECT_EQ(ops.deleteFolder(*a), FolderOperations::DeleteOutcome::Declined);
    // Yes, then a cancel after the first photo, confirmed.
    ui.clear();
    // The first Yes answers the deletion question, the second confirms the cancel that follows.
    ui.queueAnswers({Answer::Yes, Answer::Yes});
    // Cancelling after one photo leaves the work half done, so the checks below show that a photo
    // already moved returns to its folder, in memory and in its row.
    ui.cancelProgressAfter(1);
    EXPECT_EQ(ops.deleteFolder(*a), FolderOperations::DeleteOutcome::Cancelled);
    EXPECT_TRUE(ui.texts().contains(u8("中止してもよろしいですか？")));
    // Turns the scripted cancel off again, so that it cannot interrupt the deletion further down.
    ui.cancelProgressAfter(-1);

    // The same object must still be in the tree, not a folder rebuilt under the same name.
    ASSERT_EQ(ops.folder(u8("A")), a);
    EXPECT_TRUE(db().folder(a->FolNumber()).has_value());
    EXPECT_EQ(inA->FolderKey(), u8("A"));
    EXPECT_EQ(inX->FolderKey(), u8("A\\X"));
    EXPECT_EQ(folderNoOf(*inA), noA);
    EXPECT_EQ(folderNoOf(*inX), noX);

    // An empty folder is asked about without the photo line.
    FolderList* empty = make(u8("E"));
    ui.clear();
    ui.queueAnswer(Answer::Yes);
    EXPECT_EQ(ops.deleteFolder(*empty), FolderOperations::DeleteOutcome::Deleted);
    // value(0) gives a default entry when no question was asked, so the comparison fails instead
    // of reading past the list.
    EXPECT_EQ(ui.questions().value(0).text, u8("フォルダ 'E' を削除してもよろしいですか？"));
}

// ---------------------------------------------------------------- paste

TEST_F(FolderOperationsTest, PasteRefusesItsOwnSubtreeButTakesASiblingWithALongerName)
{
    make(u8("A\\X"));
    FolderList* ab = make(u8("AB"));
    photoIn(u8("A"));
    photoIn(u8("A"));
    photoIn(u8("A\\X"));

    // The target lies inside the source, so copying would feed on its own result. It is refused
    // before a folder is made.
    auto refused = ops.pasteFolders({u8("A")}, ops.folder(u8("A\\X")));
    EXPECT_TRUE(refused.made.isEmpty());
    EXPECT_EQ(ui.lastShown().text, u8("Aをコピーできません。\r受け側のフォルダは、送り側フォルダのサプフォルダです。"));

    ui.clear();
    auto gone = ops.pasteFolders({u8("Z")}, ab);
    EXPECT_TRUE(gone.made.isEmpty());
    EXPECT_EQ(ui.lastShown().text, u8("Zは、既に削除されています。\rフォルダをコピーできません。"));

    // AB begins with the same letter as A but is no subfolder of it, so this paste has to succeed.
    const auto pasted = ops.pasteFolders({u8("A")}, ab);
    ASSERT_EQ(pasted.made.size(), 1);
    EXPECT_EQ(pasted.made[0]->FullPath(), u8("AB\\A"));
    ASSERT_NE(ops.folder(u8("AB\\A\\X")), nullptr);
    EXPECT_EQ(album.PhotoList().count(u8("AB\\A")), 2);
    EXPECT_EQ(album.PhotoList().count(u8("AB\\A\\X")), 1);
    // With true the count includes the folders below, here two photos in A and one in A\X. Without
    // it, only photos lying directly in the folder are counted, as in the two lines above.
    EXPECT_EQ(album.PhotoList().count(u8("A"), true), 3); // the sources stay
    // The copies need rows of their own: the folder number stored for each one must lead to the
    // same path as its key in memory.
    for (Photo* p : pasted.photos)
        EXPECT_EQ(db().folderPath(folderNoOf(*p)), p->FolderKey());

    // Pasted again beside itself: "A(1)".
    const auto again = ops.pasteFolders({u8("A")}, nullptr);
    // A null target pastes at the top level, where A already exists. Pasting evades the clash with
    // a numbered name.
    ASSERT_EQ(again.made.size(), 1);
    EXPECT_EQ(again.made[0]->FullPath(), u8("A(1)"));
}

// ---------------------------------------------------------------- move

TEST_F(FolderOperationsTest, MovingAFolderRefusesItsSubtreeAndKeepsPhotoOrder)
{
    make(u8("A\\B"));
    FolderList* c = make(u8("C"));
    make(u8("AB"));
    Photo* b1 = photoIn(u8("A\\B"));
    Photo* a1 = photoIn(u8("A"));
    // The photos are made in turn, B, A, B, so that those of A\B are not neighbours. A move that
    // handled folders one after the other and renumbered the photos would show up in the list
    // numbers.
    Photo* b2 = photoIn(u8("A\\B"));
    Photo* ab = photoIn(u8("AB"));
    const int pl1 = pListNoOf(*b1);
    const int pl2 = pListNoOf(*b2);
    ASSERT_LT(pl1, pl2);

    // The target is a subfolder of the folder being moved, which would cut the branch off from the
    // tree.
    EXPECT_EQ(ops.moveFolder(u8("A"), ops.folder(u8("A\\B"))), FolderOperations::MoveOutcome::IntoItself);
    EXPECT_EQ(ui.lastShown().text, u8("フォルダを移動できません。\r\n受け側のフォルダは、送り側のフォルダのサブフォルダです。"));
    EXPECT_EQ(ops.moveFolder(u8("A"), ops.folder(folderkeys::Unsorted)),
              FolderOperations::MoveOutcome::OntoUnsortedBox);
    EXPECT_EQ(ui.lastShown().text, u8("未整理箱にはコピーできません"));

    FolderList* moved = nullptr;
    // The moved folder is handed back through the last argument, and the test goes on with that
    // pointer.
    ASSERT_EQ(ops.moveFolder(u8("A"), c, &moved), FolderOperations::MoveOutcome::Moved);
    EXPECT_EQ(moved->FullPath(), u8("C\\A"));
    EXPECT_EQ(db().folder(moved->FolNumber())->parentNo, c->FolNumber());
    EXPECT_EQ(a1->FolderKey(), u8("C\\A"));
    EXPECT_EQ(b1->FolderKey(), u8("C\\A\\B"));
    EXPECT_EQ(b2->FolderKey(), u8("C\\A\\B"));
    EXPECT_EQ(ab->FolderKey(), u8("AB"));
    // The position in the list stays untouched by a move; what changes is the path that the folder
    // number leads to.
    EXPECT_EQ(pListNoOf(*b1), pl1);
    EXPECT_EQ(pListNoOf(*b2), pl2);
    EXPECT_EQ(db().folderPath(folderNoOf(*b1)), u8("C\\A\\B"));

    // A folder of the same name under the target refuses the move.
    make(u8("D\\AB"));
    // Unlike pasting, moving does not evade a name clash with a number but refuses.
    EXPECT_EQ(ops.moveFolder(u8("AB"), ops.folder(u8("D"))), FolderOperations::MoveOutcome::NameTaken);
    EXPECT_EQ(ui.lastShown().text, u8("同名のフォルダが存在します。"));
}

// ---------------------------------------------------------------- photos

TEST_F(FolderOperationsTest, PlacedPhotoGoesLastInTheFolderAndInTheAlbum)
{
    FolderList* a = make(u8("A"));
    Photo* first = photoIn(u8("A"));
    Photo* loose = photoIn(folderkeys::Unsorted);
    // A second loose photo is added so that the first is not already at the end of the album.
    // Otherwise the position check below would pass without any move.
    photoIn(folderkeys::Unsorted);
    ASSERT_TRUE(PhotoPlacement(album).place(*loose, *a, PhotoPlacement::Order::ToEnd));
    EXPECT_EQ(loose->FolderKey(), u8("A"));
    EXPECT_EQ(folderNoOf(*loose), a->FolNumber());
    // The folder held one photo, so the new one follows directly after its number.
    EXPECT_EQ(pListNoOf(*loose), pListNoOf(*first) + 1);
    // GetIndex() counts from 1, so the last photo's index equals the count.
    EXPECT_EQ(album.PhotoList().GetIndex(loose), album.PhotoList().count());
    EXPECT_EQ(loose->propertyList().value(u8("写真区分")), u8("A"));
}

// The unsorted box is no classification: a photo placed there keeps its
// items, and a later placement into a folder fills them from that folder.
TEST_F(FolderOperationsTest, ThePlacementIntoTheUnsortedBoxAssignsNoItems)
{
    make(u8("A"));
    Photo* photo = photoIn(u8("A"));
    ASSERT_EQ(photo->propertyList().value(u8("写真区分")), u8("A"));
    FolderList* box = ops.folder(folderkeys::Unsorted);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(PhotoPlacement(album).place(*photo, *box));
    EXPECT_EQ(photo->FolderKey(), folderkeys::Unsorted);
    EXPECT_EQ(folderNoOf(*photo), 1);
    EXPECT_EQ(photo->propertyList().value(u8("写真区分")), u8("A"));
    EXPECT_EQ(storedItem(*photo, u8("写真区分")), u8("A"));

    Photo* fresh = photoIn(folderkeys::Unsorted);
    // Checks the other direction: a photo without items does not get the name of the box as its
    // classification.
    ASSERT_TRUE(PhotoPlacement(album).place(*fresh, *box));
    EXPECT_EQ(fresh->propertyList().value(u8("写真区分")), QString());
}

// A row that cannot be written leaves the photo as it was: items, folder
// key and place in the album.
TEST_F(FolderOperationsTest, AFailedPlacementChangesNothing)
{
    FolderList* a = make(u8("A"));
    Photo* loose = photoIn(folderkeys::Unsorted);
    // Taken before another photo is added, so that a wrong move to the end would change the index.
    const int place = album.PhotoList().GetIndex(loose);
    photoIn(folderkeys::Unsorted);
    // Deleting the row behind the store's back makes the write fail. From here on folderNoOf() and
    // pListNoOf() cannot be used for this photo, as they need the row.
    ASSERT_TRUE(db().connection().execScript(
        QStringLiteral("DELETE FROM PHOTOT WHERE PhotoFileName='%1'").arg(loose->PhotoFileName())));
    EXPECT_FALSE(PhotoPlacement(album).place(*loose, *a, PhotoPlacement::Order::ToEnd));
    EXPECT_EQ(loose->FolderKey(), folderkeys::Unsorted);
    EXPECT_EQ(loose->propertyList().value(u8("写真区分")), QString());
    EXPECT_EQ(album.PhotoList().GetIndex(loose), place);
    EXPECT_FALSE(ui.messages().isEmpty()); // the store reported it
}

// ---------------------------------------------------------------- directory import

TEST_F(FolderOperationsTest, DirectoryImportBuildsTheFoldersAndImportsTheImages)
{
    const QString top = dir.file("src/現場,1");
    QDir().mkpath(top + u8("/2024/朝"));
    QDir().mkpath(top + u8("/空"));
    ASSERT_TRUE(zvtest::photos::makeJpeg(top + u8("/a.jpg"), 32, 24));
    ASSERT_TRUE(zvtest::photos::makeJpeg(top + u8("/2024/朝/b.JPG"), 32, 24));
    zvtest::writeFile(top + u8("/2024/memo.txt"), "x");

    // The listing keeps the names as they are on disk, comma included; they are repaired only when
    // the folders are made. A directory without images of its own is listed with an empty file
    // name, so 空 and 2024, which holds just a text file, still become folders. The extension
    // matches in capitals too, as b.JPG shows.
    const auto entries = FolderOperations::listDirectory(top);
    QStringList listed;
    for (const auto& e : entries)
        listed << e.relativeDirectory + u8("|") + e.fileName;
    EXPECT_EQ(listed, (QStringList{u8("現場,1|a.jpg"), u8("現場,1\\2024|"), u8("現場,1\\2024\\朝|b.JPG"),
                                   u8("現場,1\\空|")}));

    FolderList* parent = make(u8("P"));
    FolderList* made = nullptr;
    ui.queueAnswer(Answer::Yes);
    ASSERT_TRUE(ops.importDirectory(top, parent, &made));
    EXPECT_EQ(ui.questions().value(0).text,
              u8("［") + top + u8("\\］\rから下位のフォルダを取込みます。\rよろしいですか？"));
    ASSERT_NE(made, nullptr);
    // The comma turns into "@", and 2024 below gets one appended because it is all digits.
    EXPECT_EQ(made->FullPath(), u8("P\\現場@1"));
    EXPECT_NE(ops.folder(u8("P\\現場@1\\2024@\\朝")), nullptr);
    EXPECT_NE(ops.folder(u8("P\\現場@1\\空")), nullptr);
    EXPECT_EQ(album.PhotoList().count(u8("P\\現場@1")), 1);
    EXPECT_EQ(album.PhotoList().count(u8("P\\現場@1\\2024@\\朝")), 1);
    EXPECT_EQ(ui.lastShown().text, u8("取り込みを完了しました。"));

    // Into the unsorted box: a top-level folder; a second time it is refused.
    ui.clear();
    ui.queueAnswer(Answer::Yes);
    // The unsorted box takes no subfolders, so the tree is made at the top level instead.
    ASSERT_TRUE(ops.importDirectory(top, ops.folder(folderkeys::Unsorted)));
    EXPECT_NE(ops.folder(u8("現場@1")), nullptr);
    ui.clear();
    ui.queueAnswer(Answer::Yes);
    // A null parent also means the top level, where 現場@1 exists from the import just before. A
    // clash there refuses the import, whereas below P it leads to a numbered name.
    EXPECT_FALSE(ops.importDirectory(top, nullptr));
    EXPECT_EQ(ui.lastShown().text, u8("ﾙｰﾄ上に同じﾌｫﾙﾀﾞ名があるので、追加できません。"));
    // Under P a second time: "(1)".
    ui.clear();
    ui.queueAnswer(Answer::Yes);
    ASSERT_TRUE(ops.importDirectory(top, parent, &made));
    EXPECT_EQ(made->FullPath(), u8("P\\現場@1(1)"));
}

TEST_F(FolderOperationsTest, StartFolderNewMakesTopLevelFoldersInOrder)
{
    const QString master = dir.file("tree.xml");
    // Saved as UTF-8 to agree with its declaration; the names are read from the Name attributes in
    // document order.
    zvtest::writeFile(master, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                              "<Tree><F Name=\"着手前\"/><F Name=\"施工状況\"/><F Name=\"完成\"/></Tree>");
    const QStringList names = FolderOperations::treeMasterNames(master);
    EXPECT_EQ(names, (QStringList{u8("着手前"), u8("施工状況"), u8("完成")}));
    const auto made = ops.startFolderNew(names);
    ASSERT_EQ(made.size(), 3);
    int order = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(made[i]->FullPath(), names[i]);
        const auto row = db().folder(made[i]->FolNumber());
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->parentNo, -1);
        // The order numbers have to rise in the sequence of the names given, since that is what
        // keeps the folders in the order of the master.
        EXPECT_GT(row->pOrder, order);
        order = row->pOrder;
    }
}

} // namespace
