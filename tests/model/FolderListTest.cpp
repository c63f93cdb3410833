/*
 * Checks that a folder tree in memory and its numbered rows in a fake store stay in step. Most
 * tests build a root with two fixed folders, add user folders by copying a detached one, then
 * compare paths in the tree with parent numbers and orders in the rows. Where the store is told to
 * fail, the tree has to stay as it was. The load tests go the other way, from handwritten rows to
 * a tree. The last test covers photo property defaults and uses no store.
 */
#include "ModelTestSupport.h"

#include "model/FolderList.h"
#include "model/PropertyList.h"

#include <gtest/gtest.h>

using namespace zv;
using zvtest::FakeStore;

namespace {

// A root with the fixed folders and the rows behind them.
struct Tree {
    FakeStore store;
    FolderList root;
    Tree()
    {
        root.setStore(&store);
        // Puts in the first row, number 0; the unfiled folder then gets 1. So the first user
        // folder of a test has number 2 and order 2.
        store.MiseiriFolAddDB(folderkeys::ConstructionInfo, folderkeys::TypeIndexC);
        root.ensureFixedFolders(managementFolderFor("koji_r5"));
    }
    FolderList* user(FolderList* relative, const QString& key)
    {
        // The source is only a model and is freed on return. The pointer handed back is the new
        // folder in the tree, or null when its row could not be written.
        auto source = FolderList::newFolder(key, folderkeys::TypeUser);
        return root.Copy(relative, source.get(), QString());
    }
    QStringList paths(const FolderList& node) const
    {
        QStringList out;
        for (const FolderList& c : node) {
            // A parent is listed before its children, so the result is in depth-first order.
            out << c.FullPath();
            out += paths(c);
        }
        return out;
    }
};

} // namespace

TEST(FolderList, FullPathAndSearch)
{
    Tree t;
    FolderList* a = t.user(&t.root, "A");
    FolderList* b = t.user(a, "B");
    EXPECT_EQ(a->FullPath(), "A");
    EXPECT_EQ(b->FullPath(), "A\\B");
    EXPECT_EQ(t.root.SearchFolder("A\\B"), b);
    EXPECT_EQ(t.root.SearchFolder("A\\X"), nullptr);
    EXPECT_EQ(t.root.SearchFolder(""), nullptr);
    EXPECT_EQ(t.root.SearchFolder("  "), nullptr);
    // Child counts from 1, and the two fixed folders stand ahead of the user folders. CountAll
    // covers all descendants but not the root: 2 fixed + A + B = 4.
    EXPECT_EQ(t.root.Child(1)->key(), "工事管理情報");
    EXPECT_EQ(t.root.Child(2)->key(), "未整理箱");
    EXPECT_EQ(t.root.Child(2)->FolNumber(), 1);
    EXPECT_EQ(t.root.CountAll(), 4);
    EXPECT_EQ(t.root.FolderPathOf(b->FolNumber()), "A\\B");
    EXPECT_EQ(t.root.FolderPathOf(999), QString());
}

TEST(FolderList, CopyNumbersFromGreatestValues)
{
    Tree t;
    FolderList* a = t.user(&t.root, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->FolNumber(), 2);
    EXPECT_EQ(t.store.row(2)->ParentNo, -1);
    EXPECT_EQ(t.store.row(2)->POrder, 2);

    FolderList* child = t.user(a, "C");
    EXPECT_EQ(t.store.row(child->FolNumber())->ParentNo, 2);
    EXPECT_EQ(t.store.row(child->FolNumber())->POrder, 1); // first child of an empty parent

    // Gaps left by removals: the greatest + 1, never the count + 1.
    t.store.row(child->FolNumber())->POrder = 7;
    // The parent has one child, whose order was just set to 7: a count would give 2, the greatest
    // value gives 7 + 1 = 8.
    FolderList* next = t.user(a, "D");
    EXPECT_EQ(t.store.row(next->FolNumber())->POrder, 8);

    // A row that cannot be written leaves no folder behind, in memory either.
    t.store.failInsert = true;
    EXPECT_EQ(t.user(a, "E"), nullptr);
    EXPECT_EQ(a->Item("E"), nullptr);
    EXPECT_EQ(t.user(nullptr, "E"), nullptr);
    EXPECT_EQ(t.root.Item("E"), nullptr);

    // Suspended: memory only.
    t.store.failInsert = false;
    t.root.setSuspendDatabase(true);
    const auto rows = t.store.folders.size();
    EXPECT_NE(t.user(a, "F"), nullptr);
    EXPECT_EQ(t.store.folders.size(), rows);
}

TEST(FolderList, CopyTreeCopiesWholeSubtreeAsUserAndEndsOnSelfCopy)
{
    Tree t;
    FolderList* a = t.user(&t.root, "A");
    FolderList* b = t.user(a, "B");
    b->setFolderType(folderkeys::TypeMaster);
    t.user(b, "C");

    // The target B lies inside the source A, so the copy must follow A as it was before: B and C
    // appear once under A\B\A, and the new A is not copied into itself again. The source B was
    // made Master above, yet its copy is User.
    FolderList* copy = b->CopyTree(a);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(t.paths(*a), QStringList({"A\\B", "A\\B\\C", "A\\B\\A", "A\\B\\A\\B", "A\\B\\A\\B\\C"}));
    EXPECT_EQ(copy->Item("B")->FolderType(), "User");
    EXPECT_EQ(t.store.row(copy->Item("B")->FolNumber())->ParentNo, copy->FolNumber());
}

TEST(FolderList, MoveTreeRenumbersOldSiblingsWithoutGaps)
{
    Tree t;
    FolderList* a = t.user(&t.root, "A");
    FolderList* b = t.user(&t.root, "B");
    FolderList* c = t.user(&t.root, "C");
    FolderList* d = t.user(&t.root, "D");

    // Before the move A, B, C, D have orders 2, 3, 4, 5. B leaves a gap at 3, so afterwards A, C,
    // D have 2, 3, 4, while B starts at 1 under D. The fixed folders keep 0 and 1.
    EXPECT_EQ(d->MoveTree(b), b);
    EXPECT_EQ(b->FullPath(), "D\\B");
    EXPECT_EQ(b->Parent(), d);
    EXPECT_EQ(t.store.row(b->FolNumber())->ParentNo, d->FolNumber());
    EXPECT_EQ(t.store.row(b->FolNumber())->POrder, 1);
    EXPECT_EQ(t.store.row(a->FolNumber())->POrder, 2);
    EXPECT_EQ(t.store.row(c->FolNumber())->POrder, 3);
    EXPECT_EQ(t.store.row(d->FolNumber())->POrder, 4);
    EXPECT_EQ(t.store.row(0)->POrder, 0);
    EXPECT_EQ(t.store.row(1)->POrder, 1);

    // Back to the top: last among the top-level folders.
    EXPECT_EQ(t.root.MoveTree(b), b);
    EXPECT_EQ(b->FullPath(), "B");
    EXPECT_EQ(t.store.row(b->FolNumber())->ParentNo, -1);
    EXPECT_EQ(t.store.row(b->FolNumber())->POrder, 6);

    // Into itself or its own subtree: refused, nothing changes.
    FolderList* e = t.user(b, "E");
    // Allowing this would cut B and E off from the root as a ring.
    EXPECT_EQ(e->MoveTree(b), nullptr);
    EXPECT_EQ(b->MoveTree(b), nullptr);
    EXPECT_EQ(e->FullPath(), "B\\E");

    // The rows refuse the move: the tree stays as it is.
    t.store.failMove = true;
    EXPECT_EQ(a->MoveTree(b), nullptr);
    EXPECT_EQ(b->FullPath(), "B");
    EXPECT_EQ(t.store.row(b->FolNumber())->ParentNo, -1);
}

TEST(FolderList, CopyWithoutRelativeAddsATopLevelFolder)
{
    Tree t;
    auto source = FolderList::newFolder("M", folderkeys::TypeMaster);
    // Null for the relative means the top level, stored as parent number -1. The type argument
    // wins over the source's own type, Master.
    FolderList* made = t.root.Copy(nullptr, source.get(), folderkeys::TypeUser);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(t.root.SearchFolder("M"), made);
    EXPECT_EQ(made->FolderType(), "User");
    EXPECT_EQ(t.store.row(made->FolNumber())->ParentNo, -1);
}

TEST(FolderList, SearchRemoveDeletesSubtreeRows)
{
    Tree t;
    FolderList* a = t.user(&t.root, "A");
    FolderList* b = t.user(a, "B");
    FolderList* c = t.user(b, "C");
    // Shares its first letter with A, so it catches a removal that compares path prefixes instead
    // of whole names.
    FolderList* keep = t.user(&t.root, "AB");
    const int numbers[] = {a->FolNumber(), b->FolNumber(), c->FolNumber()};

    // Rows that cannot be deleted keep the folders in memory too.
    t.store.failDeleteFolder = true;
    EXPECT_FALSE(t.root.searchRemove("A"));
    EXPECT_EQ(t.root.SearchFolder("A\\B\\C"), c);
    t.store.failDeleteFolder = false;

    EXPECT_TRUE(t.root.searchRemove("A"));
    EXPECT_EQ(t.root.SearchFolder("A"), nullptr);
    EXPECT_EQ(t.root.SearchFolder("AB"), keep);
    for (int n : numbers)
        EXPECT_EQ(t.store.row(n), nullptr) << n;
    // Deepest first: C, B, A. A child's row is gone before its parent's, and the refused attempt
    // above has left no entry.
    EXPECT_EQ(t.store.deletedFolders, QList<int>({numbers[2], numbers[1], numbers[0]}));
    EXPECT_FALSE(t.root.searchRemove("nothing"));
    EXPECT_FALSE(t.root.searchRemove("未整理箱")); // a fixed folder's row stays
    EXPECT_NE(t.root.SearchFolder("未整理箱"), nullptr);
}

TEST(FolderList, LoadRepairsForbiddenCharactersAndDuplicates)
{
    zvtest::RecordingInteraction ui;
    FakeStore store;
    store.folders = {
        {2, "現場/A", "User", -1, 2},
        {3, "B", "User", -1, 3},
        {4, "B", "User", -1, 4},
        {5, "@1", "User", -1, 5},
        {6, "B", "User", -1, 6},
        {7, "子", "User", 3, 1},
    };
    FolderList root;
    root.setStore(&store);
    FolderLoadOptions options;
    options.showProgress = true;
    options.management = managementFolderFor("sekkei");
    const FolderLoadResult result = root.LoadFromStore(options);
    ASSERT_TRUE(result.ok) << result.description.toStdString();

    // One message for the forbidden character, exactly as shown to the user.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, "フォルダ名の変更のエラー");
    EXPECT_EQ(ui.messages[0].text,
              "フォルダ名に使用禁止の文字(\\ / : , ; * ? \" < > |)が\r"
              "使用されていた為、'@' に変換して続けます。");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(store.row(2)->FolderMei, "現場@A");

    // An earlier loaded duplicate keeps its name with the first free "@n" added, written back.
    QStringList keys;
    for (const FolderList& c : root)
        keys << c.key();
    // Row 4 meets the B of row 3, which becomes B@1. Row 6 then meets the B of row 4; B@1 is
    // taken, so that one becomes B@2 and row 6 keeps the plain name. Row 7 finds its parent by
    // number, so its path follows the new name B@1.
    EXPECT_EQ(keys, QStringList({"業務管理情報", "未整理箱", "現場@A", "B@1", "B@2", "@1", "B"}));
    EXPECT_EQ(store.row(3)->FolderMei, "B@1");
    EXPECT_EQ(store.row(4)->FolderMei, "B@2");
    EXPECT_EQ(root.FolderPathOf(7), "B@1\\子");
    EXPECT_EQ(root.SearchFolder("業務管理情報")->FolderType(), "INDEX_D");
    EXPECT_EQ(ui.progressLabels, QStringList({"フォルダー情報を取得中です"}));
    EXPECT_EQ(ui.progressValues.last(), 50);
}

TEST(FolderList, LoadStopsOnParentCycle)
{
    FakeStore store;
    store.folders = {
        {2, "A", "User", -1, 2},
        {3, "B", "User", 2, 1},
        {2, "A again", "User", 3, 1}, // FolderNo 2 below its own child
    };
    FolderList root;
    root.setStore(&store);
    // Walking down goes 2, 3, 2: the number repeats on its own path, so the load has to stop with
    // a description instead of descending forever.
    const FolderLoadResult result = root.LoadFromStore();
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.description.isEmpty());

    // A row that is its own parent.
    FakeStore self;
    // Row 5 names itself as parent, so no walk from -1 gets to it and the load succeeds.
    self.folders = {{2, "A", "User", -1, 2}, {5, "S", "User", 5, 1}, {6, "T", "User", 2, 1}};
    FolderList root2;
    root2.setStore(&self);
    EXPECT_TRUE(root2.LoadFromStore().ok); // unreachable rows are simply not shown
    // Number 6 is reachable through A, and this row puts another 6 beneath it, which closes a
    // ring: 2, 6, 6.
    self.folders.push_back({6, "U", "User", 6, 1});
    FolderList root3;
    root3.setStore(&self);
    EXPECT_FALSE(root3.LoadFromStore().ok);
}

TEST(SetFolder, DefaultsOfNewAlbums)
{
    PropertyList defs;
    for (const char* key : {"写真ファイル名", "印刷対象", "電子納品対象", "写真区分", "工種", "種別",
                            "細別", "写真タイトル", "撮影箇所", "隠し"}) {
        Property* p = defs.Add();
        p->setKey(QString::fromUtf8(key));
        p->setCaption(QString::fromUtf8(key) + "C");
        p->setVisible(QString::fromUtf8(key) != "隠し");
    }
    SetFolder construction;
    // False gives the construction defaults, 1 to 5 and then 0 for 撮影箇所. The hidden property and
    // those without a default here are left out.
    construction.FillDefaults(defs, false);
    QStringList got;
    for (const Property& p : construction.PhotoPropertyList())
        got << p.Key() + "=" + p.Value();
    EXPECT_EQ(got, QStringList({"写真区分=1", "工種=2", "種別=3", "細別=4", "写真タイトル=5", "撮影箇所=0"}));
    EXPECT_EQ(construction.PhotoPropertyList().Item("工種")->Caption(), "工種C");

    SetFolder general;
    // True sets each listed value to 0, adds 電子納品対象 and drops 写真タイトル.
    general.FillDefaults(defs, true);
    got.clear();
    for (const Property& p : general.PhotoPropertyList())
        got << p.Key() + "=" + p.Value();
    EXPECT_EQ(got, QStringList({"電子納品対象=0", "写真区分=0", "工種=0", "種別=0", "細別=0", "撮影箇所=0"}));
}
