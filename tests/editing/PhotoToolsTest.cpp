// Search and replace, sort, bulk selection and the folder-name auto entry
// settings over an album with a real album database.

#include "editing/AutoEntrySettings.h"
#include "editing/BulkSelection.h"
#include "editing/PhotoSearch.h"
#include "editing/PhotoSort.h"

#include "editing/PhotoGridTestSupport.h"

#include <gtest/gtest.h>

using namespace zv;
using gridtest::u8;

namespace {

// Every test works on its own album and calls the search, sort or selection classes directly; the
// user's replies are queued in a.ui, and the messages shown are read back from it.
class PhotoToolsTest : public ::testing::Test {
protected:
    // Adds a photo with a title and, if given, a place. The place is set after the photo was
    // added, so it needs a second write; without it the database would lack the value that later
    // checks read back.
    Photo* photo(FolderList* folder, const QString& title, const QString& place = QString())
    {
        Photo* p = a.addPhoto(folder, title);
        if (!place.isEmpty()) {
            p->propertyList().setValue(u8("撮影箇所"), place);
            EXPECT_TRUE(a.store->UpdatePhotoData(*p, a.definitions(), {}, true));
        }
        return p;
    }
    // Removes the photo's row behind the album's back, so that storing it fails.
    void dropRow(const Photo* p)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // the row still present.
        ASSERT_TRUE(a.store->database().connection().exec(u8("DELETE FROM PHOTOT WHERE PhotoFileName=?1"),
                                                          {p->PhotoFileName()}));
    }
    QStringList keys(const QList<Photo*>& photos)
    {
        QStringList k;
        for (const Photo* p : photos)
            k << p->key();
        return k;
    }

    gridtest::GridAlbum a;
};

// ---------------------------------------------------------------- search

TEST_F(PhotoToolsTest, ConditionsFormAndGroupsSeparatedByOr)
{
    FolderList* f = a.addFolder(u8("舗装工"));
    Photo* ab = photo(f, u8("A と B"));
    Photo* onlyA = photo(f, u8("A だけ"));
    Photo* c = photo(f, u8("題"), u8("C の場所"));
    Photo* none = photo(f, u8("無関係"));
    PhotoSearch search(a.album);

    SearchConditions cond;
    // An empty item name means that the text may be found in any item.
    cond.conditions[0] = {QString(), u8("A")};
    cond.conditions[1] = {QString(), u8("B")};
    cond.conditions[2] = {QString(), u8("C")};
    // links[0] joins conditions 0 and 1, links[1] joins 1 and 2, and Or separates groups: (A and
    // B) or C. The photo with only "A" fails the first group and has no "C"; the third photo
    // passes by its place alone.
    cond.links = {SearchConditions::Link::And, SearchConditions::Link::Or};
    EXPECT_TRUE(search.isHit(*ab, cond, QString()));
    EXPECT_FALSE(search.isHit(*onlyA, cond, QString()));
    EXPECT_TRUE(search.isHit(*c, cond, QString()));
    EXPECT_FALSE(search.isHit(*none, cond, QString()));

    // A row without text is passed over, also when its link is And.
    cond.conditions[1].text.clear();
    cond.links = {SearchConditions::Link::And, SearchConditions::Link::And};
    cond.conditions[2] = {QString(), QString()};
    // Only condition 0 still has text, so "A" alone decides. If empty rows counted as unmet And
    // conditions, nothing could be found.
    EXPECT_TRUE(search.isHit(*onlyA, cond, QString()));

    // An item condition looks at that item only; matching items come in
    // condition order, then item order, each once.
    cond.conditions[0] = {u8("撮影箇所"), u8("C")};
    EXPECT_FALSE(search.isHit(*ab, cond, QString()));
    EXPECT_TRUE(search.isHit(*c, cond, QString()));
    cond.conditions[0] = {QString(), u8("題")};
    cond.conditions[1] = {QString(), u8("の")};
    // "題" is found in the title and "の" in the place, so the title comes first because its
    // condition does.
    EXPECT_EQ(search.matchingItems(*c, cond), QStringList({u8("写真タイトル"), u8("撮影箇所")}));
}

TEST_F(PhotoToolsTest, NextSteps_ThroughItemsAndPhotos_InFolderAndBelow_ThenStartsOver)
{
    FolderList* road = a.addFolder(u8("舗装工"));
    FolderList* layer = a.addFolder(u8("表層"), road);
    FolderList* road2 = a.addFolder(u8("舗装工2"));
    Photo* p1 = photo(road, u8("東区 1"), u8("東区1丁目"));
    Photo* p2 = photo(layer, u8("西区"), u8("東区2丁目"));
    // Matches in both items but lies outside the searched folder; it would show up in the list if
    // folders were compared by the start of their names only.
    photo(road2, u8("東区 3"), u8("東区3丁目"));
    PhotoSearch search(a.album);
    SearchConditions cond;
    cond.conditions[0].text = u8("東区");

    // "舗装工" holds "舗装工\表層" but not "舗装工2".
    QList<SearchHit> seen;
    SearchHit hit;
    // The loop ends with the step that reports Finished, which also shows the closing message
    // checked below.
    while (search.next(cond, u8("舗装工"), &hit) == PhotoSearch::Step::Found)
        seen << hit;
    // Two hits in the first photo, title before place, then one in the second, whose title holds
    // another district.
    EXPECT_EQ(seen, (QList<SearchHit>{{p1->key(), u8("写真タイトル")},
                                      {p1->key(), u8("撮影箇所")},
                                      {p2->key(), u8("撮影箇所")}}));
    EXPECT_EQ(a.ui.lastShown().text, u8("検索が終了しました。"));
    EXPECT_EQ(search.findAll(cond, u8("舗装工")), seen);

    // The next press starts over; a photo removed meanwhile is passed over.
    ASSERT_EQ(search.next(cond, u8("舗装工"), &hit), PhotoSearch::Step::Found);
    // Removes the photo with the third hit while the search stands on the first. The next step
    // still finds the first photo's place, and the one after it finishes instead of touching the
    // removed photo.
    ASSERT_TRUE(a.album.PhotoList().Remove(p2));
    ASSERT_EQ(search.next(cond, u8("舗装工"), &hit), PhotoSearch::Step::Found);
    EXPECT_EQ(search.next(cond, u8("舗装工"), &hit), PhotoSearch::Step::Finished);

    cond.conditions[0].text = u8("北区");
    // An empty folder key searches the whole album. NotFound means there was no hit at all, unlike
    // Finished, which follows earlier hits.
    EXPECT_EQ(search.next(cond, QString(), &hit), PhotoSearch::Step::NotFound);
    EXPECT_EQ(a.ui.lastShown().title, u8("検索結果無し"));
    EXPECT_EQ(a.ui.lastShown().text, u8("検索が終了しましたが、写真が見つかりませんでした。"));
    cond.conditions[0].text.clear();
    // A condition set without any text is rejected before searching, with a message of its own.
    EXPECT_EQ(search.next(cond, QString(), &hit), PhotoSearch::Step::NoCondition);
    EXPECT_EQ(a.ui.lastShown().text, u8("検索条件を入力して下さい。"));
}

// ---------------------------------------------------------------- replace

TEST_F(PhotoToolsTest, ReplacedValueFollowsTheItemRules)
{
    const PropertyList& defs = a.definitions();
    // Clones the definition before setting the value, so the cases share the item rules without
    // changing the album's definitions.
    auto item = [&](const char* key, const QString& value) {
        auto p = defs.Item(u8(key))->Clone();
        p->setValue(value);
        return p;
    };
    // An expected nullopt means that the item must be left alone, which differs from a replacement
    // that results in an empty text.
    struct Case {
        const char* key;
        QString value, find, to;
        std::optional<QString> expected;
    } cases[] = {
        {"写真タイトル", u8("abab"), u8("ab"), u8("x"), u8("xx")},
        {"写真タイトル", u8("aaa"), u8("aa"), u8("b"), u8("ba")},        // left to right, no overlap
        {"写真タイトル", u8("abc"), u8("z"), u8("x"), std::nullopt},     // not contained
        {"写真-大分類", u8("工事"), u8("工事"), u8("工期"), std::nullopt}, // not in the selection list
        {"写真-大分類", u8("工事"), u8("工事"), u8("測量"), u8("測量")},
        {"写真ファイル名", u8("P0000001.JPG"), u8("P"), u8("Q"), std::nullopt}, // locked
        // 127 bytes × 2 for a full-width item: 254 bytes fit, 256 do not.
        {"写真タイトル", QString(127, QChar(0x3042)), QString(QChar(0x3042)), QString(QChar(0x3042)) + u8("x"),
         std::nullopt},
        {"写真タイトル", QString(126, QChar(0x3042)) + u8("a"), u8("a"), u8("bc"), QString(126, QChar(0x3042)) + u8("bc")},
    };
    // In the first length case each of the 127 characters becomes three bytes, 381 in all, and is
    // refused. In the last one 126 × 2 bytes plus "bc" make exactly 254, which still fits.
    for (const Case& c : cases)
        EXPECT_EQ(PhotoSearch::replacedValue(*item(c.key, c.value), c.find, c.to), c.expected)
            << c.key << " " << c.value.toStdString();
}

TEST_F(PhotoToolsTest, ReplaceAll_ChangesVisibleItemsBelowTheFolder_AndStoresThemInOneGo)
{
    FolderList* road = a.addFolder(u8("舗装工"));
    FolderList* layer = a.addFolder(u8("表層"), road);
    FolderList* road2 = a.addFolder(u8("舗装工2"));
    Photo* in1 = photo(road, u8("東区 表層"), u8("東区1丁目"));
    Photo* in2 = photo(layer, u8("東区 表層"), u8("東区1丁目"));
    Photo* out = photo(road2, u8("東区 表層"), u8("東区1丁目"));
    // A hidden drawing item with the text is never replaced.
    in1->propertyList().setValue(u8("参考図-MIME001"), u8("東区"));

    PhotoSearch search(a.album);
    SearchHit last;
    // Two photos with two matching items each give 4; the count is of items, not photos. The photo
    // in "舗装工2" also contains the text but is outside the folder.
    EXPECT_EQ(search.replaceAll(u8("東区"), u8("西区"), QString(), u8("舗装工"), &last), 4);
    // The last hit is the last item replaced: the place of the photo in the subfolder.
    EXPECT_EQ(last, (SearchHit{in2->key(), u8("撮影箇所")}));
    for (Photo* p : {in1, in2}) {
        EXPECT_EQ(p->propertyList().value(u8("写真タイトル")), u8("西区 表層"));
        EXPECT_EQ(a.stored(p, u8("撮影箇所")), u8("西区1丁目"));
    }
    EXPECT_EQ(in1->propertyList().value(u8("参考図-MIME001")), u8("東区"));
    EXPECT_EQ(a.stored(out, u8("写真タイトル")), u8("東区 表層"));

    // One item only.
    EXPECT_EQ(search.replaceAll(u8("東区"), u8("南区"), u8("撮影箇所")), 1);
    EXPECT_EQ(a.stored(out, u8("撮影箇所")), u8("南区1丁目"));
    EXPECT_EQ(a.stored(out, u8("写真タイトル")), u8("東区 表層"));

    // A photo that cannot be stored stops it all: nothing changes anywhere.
    dropRow(in2);
    // -1 marks a failure, as distinct from 0 for no match. All three titles contain the text, and
    // the photo without a row lies between the other two.
    EXPECT_EQ(search.replaceAll(u8("表層"), u8("基層")), -1);
    EXPECT_EQ(a.ui.lastShown().title, u8("changePhotoModule"));
    // The values in memory must be the old ones for all three photos, including those whose own
    // rows could have been written.
    for (Photo* p : {in1, in2, out})
        EXPECT_EQ(p->propertyList().value(u8("写真タイトル")), p == out ? u8("東区 表層") : u8("西区 表層"));
    // The first photo still has its row, so an update of it that was not rolled back would show
    // here.
    EXPECT_EQ(a.stored(in1, u8("写真タイトル")), u8("西区 表層"));
}

// Replacing in about every photo of an album writes them all in one pass
// over the table: each photo ends with its own new value.
TEST_F(PhotoToolsTest, ReplaceAll_OverEveryPhotoOfALargeAlbum)
{
    constexpr int kPhotos = 600;
    FolderList* f = a.addFolder(u8("舗装工"));
    QList<Photo*> photos;
    {
        // One transaction around all the inserts spares a separate commit for each of the 600
        // photos.
        store::SqlTransaction tx(a.store->database().connection());
        ASSERT_TRUE(tx.begin());
        // Each title carries its own number, so a value written to the wrong photo's row would be
        // noticed below.
        for (int i = 0; i < kPhotos; ++i)
            photos << a.addPhoto(f, u8("東区 その%1").arg(i));
        ASSERT_TRUE(tx.commit());
    }
    PhotoSearch search(a.album);
    // Only the titles contain the text, so the number of replaced items equals the number of
    // photos.
    EXPECT_EQ(search.replaceAll(u8("東区"), u8("西区長者町")), kPhotos);
    for (int i = 0; i < kPhotos; ++i)
        ASSERT_EQ(a.stored(photos.at(i), u8("写真タイトル")), u8("西区長者町 その%1").arg(i)) << i;
}

// Changes of several photos, given in any order, are stored together; when
// one photo cannot be stored, every value goes back, also one set twice.
TEST_F(PhotoToolsTest, ChangesOfManyPhotos_AreStoredInAnyOrder_OrAllPutBack)
{
    FolderList* f = a.addFolder(u8("舗装工"));
    Photo* p1 = photo(f, u8("題1"), u8("場1"));
    Photo* p2 = photo(f, u8("題2"), u8("場2"));
    const auto title = [](Photo* p) { return p->propertyList().Item(u8("写真タイトル")); };
    const auto place = [](Photo* p) { return p->propertyList().Item(u8("撮影箇所")); };
    {
        photorows::ChangeBatch batch(a.album);
        // The changes of the two photos are interleaved on purpose, and the first title is set
        // twice; the later value "再1" is the one that must be stored.
        batch.set(*p1, u8("写真タイトル"), title(p1), u8("新1"));
        batch.set(*p2, u8("写真タイトル"), title(p2), u8("新2"));
        batch.set(*p1, u8("撮影箇所"), place(p1), u8("新場1"));
        batch.set(*p1, u8("写真タイトル"), title(p1), u8("再1"));
        // set() calls only collect changes for the database; write() stores them all and takes the
        // title of the error message as its second argument, as the failing batch below shows.
        ASSERT_TRUE(batch.write(u8("UpdatePhotoData"), u8("cmdSel_Click")));
    }
    EXPECT_EQ(a.stored(p1, u8("写真タイトル")), u8("再1"));
    EXPECT_EQ(a.stored(p1, u8("撮影箇所")), u8("新場1"));
    EXPECT_EQ(a.stored(p2, u8("写真タイトル")), u8("新2"));

    dropRow(p2);
    {
        // The first photo's title goes from "再1" to "甲" and then "丙". Undoing only the last change
        // would leave "甲", so the batch has to get back to the value before the first one.
        photorows::ChangeBatch batch(a.album);
        batch.set(*p1, u8("写真タイトル"), title(p1), u8("甲"));
        batch.set(*p2, u8("写真タイトル"), title(p2), u8("乙"));
        batch.set(*p1, u8("写真タイトル"), title(p1), u8("丙"));
        EXPECT_FALSE(batch.write(u8("UpdatePhotoData"), u8("cmdSel_Click")));
    }
    EXPECT_EQ(a.ui.lastShown().title, u8("cmdSel_Click"));
    EXPECT_EQ(p1->propertyList().value(u8("写真タイトル")), u8("再1"));
    EXPECT_EQ(p2->propertyList().value(u8("写真タイトル")), u8("新2"));
    // The first photo's row exists and could be updated; it must keep its old value because the
    // second photo's row is missing.
    EXPECT_EQ(a.stored(p1, u8("写真タイトル")), u8("再1"));
}

TEST_F(PhotoToolsTest, ReplaceOneAsksThenMovesOn)
{
    FolderList* f = a.addFolder(u8("舗装工"));
    Photo* p = photo(f, u8("東区"), u8("東区1丁目"));
    PhotoSearch search(a.album);
    // The lambda is called on the spot to build a condition limited to the place.
    // replaceConditions() drops that limit, which is why the first hit below is the title.
    SearchConditions cond = PhotoSearch::replaceConditions([] {
        SearchConditions c;
        c.conditions[0] = {u8("撮影箇所"), u8("東区")}; // the replace tab ignores the item choice
        return c;
    }());
    SearchHit hit;
    ASSERT_EQ(search.next(cond, QString(), &hit), PhotoSearch::Step::Found);
    EXPECT_EQ(hit.itemKey, u8("写真タイトル"));
    // Answering No changes nothing and keeps the current hit, so the second call asks about the
    // same title again.
    a.ui.queueAnswer(Answer::No);
    EXPECT_FALSE(search.confirmAndReplaceCurrent(u8("東区"), u8("西区")));
    a.ui.queueAnswer(Answer::Yes);
    EXPECT_TRUE(search.confirmAndReplaceCurrent(u8("東区"), u8("西区")));
    EXPECT_EQ(a.ui.lastShown().text, u8("置換しますか？"));
    EXPECT_EQ(a.stored(p, u8("写真タイトル")), u8("西区"));
    // The replaced item counts as passed: the next press goes to the place.
    ASSERT_EQ(search.next(cond, QString(), &hit), PhotoSearch::Step::Found);
    EXPECT_EQ(hit.itemKey, u8("撮影箇所"));
}

// ---------------------------------------------------------------- sort

TEST_F(PhotoToolsTest, CompareValues_NumbersAsNumbers_EmptyFirst_NumbersBeforeTexts)
{
    // sign is the expected direction: -1 when a comes first, 1 when b does, 0 when they are equal.
    struct Case {
        QString a, b;
        int sign;
    } cases[] = {
        {u8("2"), u8("10"), -1}, {u8("-10"), u8("-5"), -1}, {u8("1.2"), u8("1.5"), -1},
        {u8("１５"), u8("9"), 1}, {QString(), u8("0"), -1}, {u8("9"), u8("A"), -1},
        {u8("a"), u8("B"), -1}, {u8("2024/05/01"), u8("2024/05/02"), -1}, {u8("1e2"), u8("99"), 1},
        {u8("1.2.3"), u8("2"), 1}, {QString(), QString(), 0},
    };
    for (const Case& c : cases) {
        // Only the sign of the result counts, so it is reduced to -1, 0 or 1. Full-width "１５" and
        // "1e2" are read as 15 and 100, so they follow 9 and 99, while "1.2.3" is no number and
        // comes after "2" as text. "a" before "B" shows that case is ignored.
        const int r = PhotoSort::compareValues(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a.toStdString() << " / " << c.b.toStdString();
    }
}

TEST_F(PhotoToolsTest, SortFolder_ByTwoKeys_BothDirections_Selection_AndNumbers)
{
    FolderList* f = a.addFolder(u8("工区"));
    FolderList* other = a.addFolder(u8("別"));
    // The columns are date, title and control value. The dates contain two ties and one empty
    // entry, and the values mix a negative number, a fraction and two digits.
    const char* data[][3] = {{"2024/05/02", "B", "2"}, {"2024/05/01", "C", "10"}, {"", "A", "9"},
                             {"2024/05/01", "A", "-5"}, {"2024/05/02", "A", "1.5"}};
    QList<Photo*> p;
    for (const auto& d : data) {
        Photo* ph = photo(f, u8(d[1]));
        ph->propertyList().setValue(u8("撮影年月日"), u8(d[0]));
        ph->propertyList().setValue(u8("施工管理値"), u8(d[2]));
        ASSERT_TRUE(a.store->UpdatePhotoData(*ph, a.definitions(), {}, true));
        p << ph;
        // Puts a photo of another folder after the second one, so the folder's photos do not lie
        // side by side in the album's list.
        if (p.size() == 2)
            photo(other, u8("間")); // photos of other folders keep their places
    }
    PhotoSort sort(a.album);
    // Reads the order from the database, apart from the list in memory. The first eight characters
    // of the file name equal the photo's key, which lets both orders be compared with the same
    // expectation.
    auto listNos = [&] {
        QStringList order;
        for (const auto& row : a.store->database().photosInFolder(f->FolNumber()))
            order << row.photoFileName.left(8);
        return order;
    };
    const SortKey date{u8("撮影年月日"), true};
    const SortKey title{u8("写真タイトル"), true};

    ASSERT_TRUE(sort.sortFolder(u8("工区"), {date, title}));
    // The empty date comes first, then 05/01 with titles A and C, then 05/02 with A and B.
    EXPECT_EQ(keys(sort.folderPhotos(u8("工区"))), keys({p[2], p[3], p[1], p[4], p[0]}));
    EXPECT_EQ(listNos(), keys({p[2], p[3], p[1], p[4], p[0]}));

    // Each key has its own direction: the dates now run backwards and the empty one goes last,
    // while titles within a date still run from A upwards.
    ASSERT_TRUE(sort.sortFolder(u8("工区"), {{u8("撮影年月日"), false}, title}));
    EXPECT_EQ(keys(sort.folderPhotos(u8("工区"))), keys({p[4], p[0], p[3], p[1], p[2]}));

    ASSERT_TRUE(sort.sortFolder(u8("工区"), {{u8("施工管理値"), true}}));
    // By value the order is -5, 1.5, 2, 9, 10.
    EXPECT_EQ(keys(sort.folderPhotos(u8("工区"))), keys({p[3], p[4], p[0], p[2], p[1]}));
    EXPECT_EQ(listNos(), keys({p[3], p[4], p[0], p[2], p[1]}));

    // Back to P1..P5, then the selected P2..P4 (in any order) sorted among
    // themselves in their places; P1 and P5 stay.
    a.album.PhotoList().arrange(p);
    ASSERT_TRUE(sort.sortFolder(u8("工区"), {title}, keys({p[3], p[1], p[2]})));
    // The selected titles are C, A and A. The two equal ones keep their order in the list,
    // whatever the order of the selected keys, and C goes to the last of the three places.
    EXPECT_EQ(keys(sort.folderPhotos(u8("工区"))), keys({p[0], p[2], p[3], p[1], p[4]}));
    EXPECT_EQ(listNos(), keys({p[0], p[2], p[3], p[1], p[4]}));
    EXPECT_EQ(a.album.PhotoList().count(u8("別")), 1);

    // A row that cannot be written changes nothing.
    dropRow(p[4]);
    const QStringList before = keys(sort.folderPhotos(u8("工区")));
    // Sorting by descending title would move photos, so an unchanged order afterwards really shows
    // that the failed sort was undone.
    EXPECT_FALSE(sort.sortFolder(u8("工区"), {{u8("写真タイトル"), false}}));
    EXPECT_EQ(a.ui.lastShown().title, u8("SortPhoto"));
    EXPECT_EQ(keys(sort.folderPhotos(u8("工区"))), before);
    // Only four keys, because the fifth photo's row was deleted above; the others keep their
    // stored order.
    EXPECT_EQ(listNos(), QStringList({p[0]->key(), p[2]->key(), p[3]->key(), p[1]->key()}));
}

// ---------------------------------------------------------------- bulk selection

TEST_F(PhotoToolsTest, BulkSelection_AsksExactly_AndSwitchesTheFlagsOfTheTarget)
{
    FolderList* road = a.addFolder(u8("舗装工"));
    FolderList* layer = a.addFolder(u8("表層"), road);
    FolderList* road2 = a.addFolder(u8("舗装工2"));
    Photo* p1 = photo(road, u8("1"));
    Photo* p2 = photo(layer, u8("2"));
    Photo* p3 = photo(road2, u8("3"));
    // The steps below build on each other: every run starts from the flags that the previous one
    // left behind.
    BulkSelection bulk(a.album);

    a.ui.queueAnswer(Answer::Yes);
    ASSERT_EQ(bulk.run(BulkSelection::Action::PrintOff, BulkSelection::Target::FolderAndBelow, u8("舗装工")),
              BulkSelection::Outcome::Done);
    const auto q = a.ui.questions().last();
    EXPECT_EQ(q.title, u8("設定変更確認"));
    EXPECT_EQ(q.icon, MessageIcon::Warning);
    EXPECT_EQ(q.text, u8("以下の条件で写真の選択状態を変更します。よろしいですか？\r\n\r\n動作： 印刷をしない\r\n"
                         "対象： 「舗装工」フォルダ以下の全写真"));
    // Each flag exists twice, as the text "する" or "しない" in the photo's items and as a boolean in
    // its row, and both have to change.
    for (Photo* p : {p1, p2}) {
        EXPECT_EQ(p->propertyList().value(u8("印刷対象")), u8("しない"));
        EXPECT_FALSE(a.row(p)->printFlg);
    }
    EXPECT_EQ(p3->propertyList().value(u8("印刷対象")), u8("する"));
    EXPECT_TRUE(a.row(p3)->printFlg);

    a.ui.queueAnswer(Answer::Yes);
    // Target::Folder leaves out subfolders, so only the first photo loses its delivery flag.
    ASSERT_EQ(bulk.run(BulkSelection::Action::DeliveryOff, BulkSelection::Target::Folder, u8("舗装工")),
              BulkSelection::Outcome::Done);
    EXPECT_FALSE(a.row(p1)->nohinFlg);
    EXPECT_TRUE(a.row(p2)->nohinFlg);

    // Copying: print := delivery over the album.
    a.ui.queueAnswer(Answer::Yes);
    ASSERT_EQ(bulk.run(BulkSelection::Action::PrintFromDelivery, BulkSelection::Target::Album, QString()),
              BulkSelection::Outcome::Done);
    // The last two lines of the question name the action and the target; section() with -2 picks
    // just those.
    EXPECT_EQ(a.ui.questions().last().text.section(u8("\r\n"), -2),
              u8("動作： 電子納品対象のみ印刷対象とする\r\n対象： アルバム内の全写真"));
    // The second photo was switched off for printing before but is still marked for delivery, so
    // copying turns it on again. The first one has delivery off and stays off.
    EXPECT_EQ(p2->propertyList().value(u8("印刷対象")), u8("する"));
    EXPECT_EQ(p1->propertyList().value(u8("印刷対象")), u8("しない"));

    a.ui.queueAnswer(Answer::No);
    // Declined, NoPhotos and Failed are separate outcomes, so a caller can tell a refusal from an
    // empty target and from an error.
    EXPECT_EQ(bulk.run(BulkSelection::Action::PrintOn, BulkSelection::Target::Album, QString()),
              BulkSelection::Outcome::Declined);
    a.ui.queueAnswer(Answer::Yes);
    a.addFolder(u8("空"));
    EXPECT_EQ(bulk.run(BulkSelection::Action::PrintOn, BulkSelection::Target::Folder, u8("空")),
              BulkSelection::Outcome::NoPhotos);
    EXPECT_EQ(a.ui.lastShown().text, u8("対象写真がありませんでした"));

    // A failure leaves every photo as it was.
    dropRow(p3);
    a.ui.queueAnswer(Answer::Yes);
    // Two of the three photos still have rows that could be updated; the missing third one has to
    // stop the change for them as well.
    EXPECT_EQ(bulk.run(BulkSelection::Action::PrintOff, BulkSelection::Target::Album, QString()),
              BulkSelection::Outcome::Failed);
    EXPECT_EQ(a.ui.lastShown().title, u8("cmdSel_Click"));
    EXPECT_EQ(p2->propertyList().value(u8("印刷対象")), u8("する"));
    // The row is checked besides the item, since an update that was not rolled back would be
    // visible only in the database.
    EXPECT_TRUE(a.row(p2)->printFlg);
}

// ---------------------------------------------------------------- auto entry

TEST_F(PhotoToolsTest, AutoEntry_DefaultsAndSetting)
{
    // Starts from an empty property list, so that the rows show the default levels and not levels
    // set up earlier.
    a.album.SetFolder().setPhotoPropertyList(std::make_unique<PropertyList>());
    AutoEntrySettings settings(a.album);
    QList<AutoEntrySettings::Row> rows = settings.rows();
    QStringList shown;
    // Level 0 means that no folder name goes into the item, so only items with a default level are
    // collected.
    for (const auto& r : rows)
        if (r.level > 0)
            shown << r.key + u8("=") + AutoEntrySettings::levelText(r.level);
    // In item order: the title comes first in this standard.
    EXPECT_EQ(shown, QStringList({u8("写真タイトル=第5階層"), u8("写真区分=第1階層"), u8("工種=第2階層"),
                                  u8("種別=第3階層"), u8("細別=第4階層")}));
    // These four items must not be offered for automatic entry at all, not even with level 0.
    for (const auto& r : rows)
        EXPECT_FALSE(QStringList({u8("印刷対象"), u8("電子納品対象"), u8("写真ファイル名"), u8("写真ファイル日本語名")})
                         .contains(r.key));
    // Eleven choices are level 0 and the levels 1 to 10. Level 10 is read back from its text to
    // cover a number with two digits.
    EXPECT_EQ(AutoEntrySettings::levelChoices().size(), 11);
    EXPECT_EQ(AutoEntrySettings::levelOf(u8("第10階層")), 10);

    // The rows are a copy, so changing a level here has no effect on the folder's settings until
    // apply() is called.
    for (auto& r : rows)
        if (r.key == u8("撮影箇所"))
            r.level = 3;
    // The callback stands in for saving the album. When it returns false, the new level and the
    // overwrite flag both have to go back to what they were.
    EXPECT_FALSE(settings.apply(rows, true, [] { return false; }));
    EXPECT_EQ(a.ui.lastShown().text, u8("フォルダ名自動設定を保存できませんでした。"));
    EXPECT_EQ(a.album.SetFolder().PhotoPropertyList().value(u8("撮影箇所")), u8("0"));
    EXPECT_FALSE(settings.overwrite());

    // The same rows are applied again with a callback that succeeds, so the saving alone makes the
    // difference.
    EXPECT_TRUE(settings.apply(rows, true, [] { return true; }));
    EXPECT_EQ(a.ui.lastShown().title, u8("設定完了"));
    EXPECT_EQ(a.ui.lastShown().text, u8("設定しました"));
    EXPECT_EQ(a.album.SetFolder().PhotoPropertyList().value(u8("撮影箇所")), u8("3"));
    EXPECT_TRUE(settings.overwrite());
}

} // namespace
