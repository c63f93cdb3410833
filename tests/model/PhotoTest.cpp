/*
 * Exercises the photo and draft lists: key numbering, folder notifications, counting, ordering and
 * removal, plus the iterator that walks them. Most cases build a list, add photos through a shared
 * helper and compare either the list's state or a text log written by an observer. Because
 * handlers and observers write to the same log, one comparison checks both which events came and
 * in what order. The removal case also joins the list to the in-memory store and to real files in
 * a temporary folder.
 */
#include "ModelTestSupport.h"

#include "model/CollectionIterator.h"
#include "model/PhotoList.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Turns each notification into one line of text, so the order across different callbacks can be
// compared as a single string list.
struct EventLog : PhotoListObserver {
    QStringList log;
    void photoListUpdate() override { log << "Update"; }
    void folderKeyChanged(const QString& f) override { log << "FolderKeyChanged " + f; }
    void appendPhoto(const QString& p, const QString& f) override { log << "AppendPhoto " + p + " " + f; }
    void removePhoto(const QString& p, const QString& f) override { log << "RemovePhoto " + p + " " + f; }
};

// Builds four item definitions whose caption equals the key. Keys ending in 001 are marked
// multi-value, as they are the first instance from which later ones are cloned.
std::unique_ptr<PropertyList> photoDefinitions()
{
    auto defs = std::make_unique<PropertyList>();
    for (const char* key : {"写真ファイル名", "写真タイトル", "記録形式001", "参考図ファイル名001"}) {
        Property* p = defs->Add();
        p->setKey(QString::fromUtf8(key));
        p->setCaption(QString::fromUtf8(key));
        if (QString::fromUtf8(key).endsWith("001"))
            p->setMultiValue(true);
    }
    return defs;
}

// Adds a photo as test data. The key is set first because both file names are built from it. The
// folder is set while IsRemake is on, which keeps this initial placement from raising folder,
// remove or append notifications; the flag is then turned off so later changes are announced.
Photo* addPhoto(PhotoList& list, const QString& folder = QString())
{
    Photo* p = list.Add();
    p->setKey(list.GetNewKey());
    p->setPhotoFileName(p->key() + ".JPG");
    p->setStampFileName(p->key() + ".BMP");
    p->setIsRemake(true);
    p->setFolderKey(folder);
    p->setIsRemake(false);
    return p;
}

} // namespace

TEST(PhotoList, NewKeysContinueAfterRemovalsAndAfterReset)
{
    PhotoList list;
    EXPECT_EQ(list.GetNewKey(), "P0000001");
    // The call above used up number 1 without adding a photo. The reset makes the list count again
    // from the keys present, here none, so the first photo gets P0000001 after all.
    list.resetKeyCache();
    Photo* a = addPhoto(list);
    Photo* b = addPhoto(list);
    EXPECT_EQ(a->key(), "P0000001");
    EXPECT_EQ(b->key(), "P0000002");

    list.Remove(b); // no store: memory only
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.GetNewKey(), "P0000003"); // the removed key is not reused

    // Keys given from outside: the next key is computed again from those present.
    Photo* merged = list.Add();
    merged->setKey("P0000120");
    // Without the reset the list would go on from its remembered number. The highest key present
    // is now 120, so the next is 121.
    list.resetKeyCache();
    EXPECT_EQ(list.GetNewKey(), "P0000121");

    DraftList drafts;
    EXPECT_EQ(drafts.GetNewKey(), "D0000001");
    Draft* d = drafts.Add();
    d->setKey("D0000007");
    drafts.resetKeyCache();
    EXPECT_EQ(drafts.GetNewKey(), "D0000008");
    // No draft was added between the two calls, so 9 follows 8 from the remembered number and not
    // from the drafts in the list.
    EXPECT_EQ(drafts.GetNewKey(), "D0000009");
}

TEST(PhotoList, NewPhotoTakesClonedItemsAndFolders)
{
    PhotoList list;
    list.setPhotoPropertyList(photoDefinitions());
    list.setPhotoFolder("/a/Photo/");
    list.setStampFolder("/a/Stamp/");
    Photo* p = list.Add();
    p->setKey("P0000001");
    p->setPhotoFileName("P0000001.JPG");
    p->setStampFileName("P0000001.BMP");
    EXPECT_EQ(p->Parent(), &list);
    EXPECT_EQ(p->propertyList().count(), 4);
    EXPECT_EQ(p->PhotoFullPath(), "/a/Photo/P0000001.JPG");
    EXPECT_EQ(p->StampFullPath(), "/a/Stamp/P0000001.BMP");
    // The photo works on its own copies, so its file name does not show up in the list's
    // definitions.
    EXPECT_EQ(list.PhotoPropertyList().value(photokeys::PhotoFileName), QString());
}

TEST(PhotoList, FolderChangeRaisesNotificationsInOrder)
{
    PhotoList list;
    EventLog events;
    list.addObserver(&events);
    Photo* p = addPhoto(list, "未整理箱");
    QStringList photoLog;
    // Writes to the observer's log as well, so that the photo's own handler takes its place in the
    // compared order.
    p->setChangedHandler([&](Photo& ph) { photoLog << ph.FolderKey(); events.log << "Photo"; });
    events.log.clear();

    p->setFolderKey("A\\B");
    // The photo's handler runs first, then the general update, then the old and the new folder are
    // named, and the photo leaves the old folder before it enters the new one.
    EXPECT_EQ(events.log, QStringList({"Photo", "Update", "FolderKeyChanged 未整理箱",
                                       "FolderKeyChanged A\\B", "RemovePhoto P0000001 未整理箱",
                                       "AppendPhoto P0000001 A\\B"}));

    // Entering from no folder: no RemovePhoto.
    Photo* fresh = list.Add();
    fresh->setKey("P0000009");
    events.log.clear();
    fresh->setFolderKey("A");
    // The old folder is empty, so its FolderKeyChanged line ends after the space. This photo has
    // no changed handler, hence no Photo line.
    EXPECT_EQ(events.log, QStringList({"Update", "FolderKeyChanged ", "FolderKeyChanged A",
                                       "AppendPhoto P0000009 A"}));

    // IsRemake: only Update. EnableEvent off: no FolderKeyChanged.
    events.log.clear();
    p->setIsRemake(true);
    p->setFolderKey("C");
    EXPECT_EQ(events.log, QStringList({"Photo", "Update"}));
    p->setIsRemake(false);
    events.log.clear();
    list.setEnableEvent(false);
    p->setFolderKey("D");
    // RemovePhoto names C, so the move made under IsRemake was stored although it was not
    // announced.
    EXPECT_EQ(events.log, QStringList({"Photo", "Update", "RemovePhoto P0000001 C",
                                       "AppendPhoto P0000001 D"}));
    list.setEnableEvent(true);

    // While dropping onto the tree the new folder is recorded instead of RemovePhoto.
    events.log.clear();
    list.setRecordDropTarget(true);
    p->setFolderKey("E");
    list.setRecordDropTarget(false);
    EXPECT_EQ(list.dropTargetPath(), "E");
    EXPECT_FALSE(events.log.join(",").contains("RemovePhoto"));
}

TEST(PhotoList, ItemChangeRelaysThroughPhotoToList)
{
    PhotoList list;
    list.setPhotoPropertyList(photoDefinitions());
    EventLog events;
    list.addObserver(&events);
    Photo* p = addPhoto(list);
    p->setChangedHandler([&](Photo&) { events.log << "Photo"; });
    struct L : PropertyListener {
        QStringList* log;
        void propertyChanged(Property& prop) override { *log << "Property " + prop.Value(); }
    } listener;
    // The listener writes through this pointer, so it must be set before an item value changes.
    listener.log = &events.log;
    Property* title = p->propertyList().Item(photokeys::PhotoTitle);
    title->setListener(&listener);
    events.log.clear();

    title->setValue("床掘");
    // One item change travels outwards: the photo's handler, the list's observers, and last the
    // item's own listener.
    EXPECT_EQ(events.log, QStringList({"Photo", "Update", "Property 床掘"}));
}

TEST(PhotoList, CountWithSubFoldersExcludesLookAlikeSiblings)
{
    PhotoList list;
    // AB begins with the same letter as A but is its sibling. Counting A with subfolders must give
    // 3 (A, A\B, A\B\C); a bare prefix test would also take AB and AB\A and give 5.
    for (const char* folder : {"A", "A\\B", "A\\B\\C", "AB", "AB\\A", "未整理箱"})
        addPhoto(list, QString::fromUtf8(folder));
    EXPECT_EQ(list.count(), 6);
    EXPECT_EQ(list.count("A"), 1);
    EXPECT_EQ(list.count("A", true), 3);
    EXPECT_EQ(list.count("AB", true), 2);
    EXPECT_EQ(list.count("A\\B", true), 2);

    list.CheckSelectPhoto("A");
    QStringList selected;
    for (const Photo& p : list)
        if (p.IsSelected())
            selected << p.FolderKey();
    // Selecting a folder also selects the photos in its subfolders, by the same rule as the count,
    // so AB stays out.
    EXPECT_EQ(selected, QStringList({"A", "A\\B", "A\\B\\C"}));
}

TEST(PhotoList, MovesKeepOrderRules)
{
    PhotoList list;
    Photo* p1 = addPhoto(list);
    Photo* p2 = addPhoto(list);
    Photo* p3 = addPhoto(list);
    // Joins the last digit of each key in list order, so three photos in their original order read
    // 123.
    auto order = [&] {
        QStringList keys;
        for (const Photo& p : list)
            keys << p.key().right(1);
        return keys.join("");
    };
    list.MoveAfter(p1, p1);
    EXPECT_EQ(order(), "123");
    list.MoveAfter(p1, p3);
    EXPECT_EQ(order(), "231");
    list.MoveBefore(p1, p2);
    EXPECT_EQ(order(), "123");
    // Position 0 brings photo 3 to the front, 123 becoming 312. Position 99 lies past the end and
    // puts it last again.
    list.Move("P0000003", 0);
    EXPECT_EQ(order(), "312");
    list.Move("P0000003", 99);
    EXPECT_EQ(order(), "123");
    EXPECT_EQ(list.Item("P0000002"), p2);
    // Positions count from 1, which leaves 0 free to mean that there is no such photo.
    EXPECT_EQ(p3->index(), 3);
    EXPECT_EQ(list.GetIndex(nullptr), 0);
}

TEST(PhotoList, RemoveGoesThroughStoreAndKeepsPhotoWhenRowStays)
{
    zvtest::TempDir dir;
    zvtest::FakeStore store;
    PhotoList list;
    list.setPhotoPropertyList(photoDefinitions());
    list.setPhotoFolder(dir.path() + "/");
    list.setStampFolder(dir.path() + "/");
    list.setStore(&store);
    EventLog events;
    list.addObserver(&events);

    Photo* kept = addPhoto(list, "未整理箱");
    Photo* gone = addPhoto(list, "未整理箱");
    // Real files are written so that the test can see whether Remove deletes them or leaves them.
    for (Photo* p : {kept, gone}) {
        zvtest::writeFile(p->PhotoFullPath(), "jpeg");
        zvtest::writeFile(p->StampFullPath(), "bmp");
    }
    store.photos.insert(gone->PhotoFileName(), 2); // kept has no row

    events.log.clear();
    // The store answers that it found no row for this name. Remove then gives up before it touches
    // the files or the list.
    EXPECT_FALSE(list.Remove(kept));
    EXPECT_EQ(list.count(), 2);
    EXPECT_TRUE(QFile::exists(kept->PhotoFullPath()));
    EXPECT_TRUE(events.log.isEmpty()); // nothing was removed, nothing is announced

    // The paths are copied while the photo is still in the list, because the pointer must not be
    // used once it is removed.
    const QString photoPath = gone->PhotoFullPath();
    const QString stampPath = gone->StampFullPath();
    EXPECT_TRUE(list.Remove(gone));
    EXPECT_EQ(list.count(), 1);
    EXPECT_FALSE(QFile::exists(photoPath));
    EXPECT_FALSE(QFile::exists(stampPath));
    // The 2 is the photo number from the deleted row, not the photo's position or key.
    EXPECT_TRUE(store.calls.contains("DeleteDraftFromPhoto 2"));
    EXPECT_EQ(events.log.last(), "RemovePhoto P0000002 未整理箱"); // after rows, files and memory

    store.failDeletePhoto = true;
    // Here the store call itself fails instead of finding no row; the outcome is the same and the
    // photo stays.
    EXPECT_FALSE(list.Remove(kept));
    EXPECT_EQ(list.count(), 1);
}

TEST(Photo, DrawingInstancesAreClonedAfterThePreviousSerial)
{
    PhotoList list;
    list.setPhotoPropertyList(photoDefinitions());
    Photo* p = addPhoto(list);
    // Just instance 001 exists, so asking for number 3 creates 002 on the way and puts the value
    // in 003.
    Property* third = p->setMultiValueItem("参考図ファイル名", 3, "D0000003.JPG");
    ASSERT_NE(third, nullptr);
    QStringList keys;
    for (const Property& item : p->propertyList())
        keys << item.Key();
    EXPECT_EQ(keys, QStringList({"写真ファイル名", "写真タイトル", "記録形式001", "参考図ファイル名001",
                                 "参考図ファイル名002", "参考図ファイル名003"}));
    // The key pads the serial to three digits while the caption shows the plain number: 002 gives
    // a caption ending in 2.
    EXPECT_EQ(p->propertyList().Item("参考図ファイル名002")->Caption(), "参考図ファイル名2");
    EXPECT_EQ(third->Caption(), "参考図ファイル名3");
    EXPECT_TRUE(third->MultiValue());
    EXPECT_EQ(p->setMultiValueItem("付加情報予備", 2, "x"), nullptr); // no instance 001

    // The definitions stay untouched.
    EXPECT_EQ(list.PhotoPropertyList().count(), 4);
}

TEST(DraftList, RemoveDeletesFileAndForgetsDraft)
{
    zvtest::TempDir dir;
    DraftList drafts;
    drafts.setDraftFolder(dir.path() + "/");
    Draft* d = drafts.Add();
    d->setKey(drafts.GetNewKey());
    d->setDraftFileName(d->key() + ".PDF");
    EXPECT_EQ(d->DraftFolder(), dir.path() + "/");
    zvtest::writeFile(d->DraftFullPath(), "pdf");
    // Kept for the check after the removal, when the draft can no longer be asked.
    const QString path = d->DraftFullPath();

    drafts.Remove("D0000001");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(drafts.IsExists("D0000001"));
    drafts.Remove("D0000001"); // absent: nothing
}

TEST(CollectionIterator, WalksInOrderAndRefusesUseBeforeInitialize)
{
    PhotoList list;
    addPhoto(list);
    addPhoto(list);
    CollectionIterator<PhotoList, Photo> it;
    // Caught by hand and not with EXPECT_THROW, because the number, source and description are
    // compared too.
    try {
        it.hasNext();
        FAIL() << "no error";
    } catch (const ModelError& e) {
        EXPECT_EQ(e.number(), 445);
        EXPECT_EQ(e.source(), "CollectionIterator");
        EXPECT_EQ(e.description(), "初期化されていない状態で呼ばれました");
    }
    EXPECT_THROW(it.getNext(), ModelError);

    it.Initialize(list);
    QStringList keys;
    while (it.hasNext())
        keys << it.getNext()->key();
    EXPECT_EQ(keys, QStringList({"P0000001", "P0000002"}));

    // The same iterator walks item lists.
    CollectionIterator<PropertyList, Property> items;
    items.Initialize(list.IndexItem(1)->propertyList());
    // The list has no definitions, so its photo has no items, and an initialized iterator over an
    // empty list ends at once.
    EXPECT_FALSE(items.hasNext());
}
