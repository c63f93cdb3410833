// Merging another album or delivery data into the open album: one
// transaction, folders joined by path, items by key, new keys and files; the
// version and standard gates; names that would leave the albums' folders.

#include "BackupFixture.h"

#include "backup/AlbumLayout.h"
#include "backup/AlbumMerge.h"
#include "backup/BackupRun.h"
#include "backup/ImportCommands.h"
#include "backup/MergeTexts.h"
#include "cli/CliHome.h"
#include "model/PhotoColumns.h"
#include "store/AlbumDatabaseError.h"
#include "xml/XmlHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace zv;
using zvtest::BackupAlbum;

namespace texts = zv::mergetexts;

namespace {

// Sets an attribute of the root of an album file.
void setRootAttribute(const QString& albumFile, const QString& name, const QString& value)
{
    XmlDocument doc = LoadXml(albumFile);
    ASSERT_TRUE(doc);
    // The root belongs to doc, so doc has to stay alive until SaveXML has written it back. A
    // failed ASSERT leaves only this helper, and the calling test runs on.
    setAttribute(doc.root(), name, value);
    ASSERT_TRUE(SaveXML(albumFile, doc.root()));
}

// A second album made, filled by `fill` and closed (so it can be merged).
QString closedAlbum(const QString& path, const std::function<void(BackupAlbum&)>& fill)
{
    // The checks here are EXPECT, not ASSERT, because gtest's ASSERT macros return without a value
    // and so do not compile in a function that returns a QString. The path comes back so that
    // callers can create and name the album in one expression.
    BackupAlbum other(path);
    EXPECT_TRUE(other.create());
    fill(other);
    // Saving comes before closing, and callers edit the album's document and database directly
    // only after both.
    EXPECT_TRUE(other.savePro());
    other.close();
    return path;
}

// The target of a merge: its tables, its files (names and bytes) and its
// album as the program holds it, which a failed merge must leave as they were.
struct Snapshot {
    QString tables;
    // The listing takes in names anywhere below the files folder, so a stray file outside the four
    // compared folders also makes two snapshots differ.
    QStringList listing; // every file of the files folder
    QMap<QString, QByteArray> files; // Photo, Stamp, Draft, Board
    QString memory;
    // The braces fill the members in the order of their declaration, so a new field needs its
    // value at the same place here.
    static Snapshot of(BackupAlbum& album)
    {
        return {zvtest::tableDump(album.connection()), zvtest::filesBelow(album.filesFolder()).keys(),
                zvtest::albumFiles(album.filesFolder()), zvtest::dumpAlbum(album.album)};
    }
    // The defaulted comparison goes member by member, so a field added to the struct is compared
    // without further work.
    bool operator==(const Snapshot&) const = default;
};

// Gives each test a fresh, open target album in its own temporary directory. Tests build the other
// album or delivery data beside it, run the merge, then compare counts, items, files and messages.
class Merge : public testing::Test {
protected:
    void SetUp() override
    {
        // The file name has characters outside ASCII, so each merge in these tests also passes
        // through such a path.
        target = std::make_unique<BackupAlbum>(dir.file(QStringLiteral("受入①.csa")));
        ASSERT_TRUE(target->create());
    }

    // Runs the album merge inside a started BackupRun, which mergeAlbum takes as an argument. The
    // return value tells whether the merge went through; result may stay null when a test does not
    // need the counts.
    bool merge(const QString& other, backup::MergeResult* result = nullptr)
    {
        backup::BackupRun run(texts::AlbumProgressTitle, texts::AlbumProgressCaption);
        run.begin();
        return backup::mergeAlbum(target->album, other, run, {}, result);
    }

    // Declared before target because members are destroyed in reverse order: the album goes first,
    // then the directory that holds its files.
    zvtest::TempDir dir;
    std::unique_ptr<BackupAlbum> target;
};

// Counts the photos directly in the folder unless withSubfolders is set. In the demo test 道路土工
// gives 6 with its subfolders, while 道路土工\掘削工 alone gives 1.
int photosIn(const Album& album, const QString& folder, bool withSubfolders = false)
{
    return album.PhotoList().count(folder, withSubfolders);
}

} // namespace

TEST_F(Merge, HundredPhotosJoinFiftyWithSharedFoldersItemsByKeyAndNewDrawingKeys)
{
    ScriptedInteraction ui;
    // The first photo brings two drawings, so the target already uses D0000001 and D0000002.
    // Photos 1 to 25 go to 施工状況\土工; the other 25 get no folder and are expected in 未整理箱 below.
    for (int i = 1; i <= 50; ++i)
        ASSERT_TRUE(target->photo(QStringLiteral("受%1").arg(i), 100, i == 1 ? 2 : 0,
                                  i <= 25 ? QStringLiteral("施工状況\\土工") : QString()));
    const QString other = closedAlbum(dir.file(QStringLiteral("他.csa")), [](BackupAlbum& a) {
        // Photos 1 to 10 have one drawing each, so photo 7 owns D0000007. The first 60 share only
        // the top folder 施工状況 with the target; the remaining 40 go to 品質, which the target does
        // not have.
        for (int i = 1; i <= 100; ++i) {
            Photo* p = a.photo(QStringLiteral("他%1").arg(i), 200, i <= 10 ? 1 : 0,
                               i <= 60 ? QStringLiteral("施工状況\\舗装\\表層") : QStringLiteral("品質"));
            ASSERT_TRUE(p);
            // Each photo gets its own value, so an item that lands on the wrong photo or in the
            // wrong column shows up in the check of 管理7.
            p->propertyList().setValue(QStringLiteral("施工管理値"), QStringLiteral("管理%1").arg(i));
            ASSERT_TRUE(a.store->UpdatePhotoData(*p, a.album.PhotoList().PhotoPropertyList(), {}, true));
        }
    });
    // The other album's columns hold its items in another order than ours, and
    // one item this album does not have: its document says which is which.
    {
        XmlDocument doc = LoadXml(other);
        xmlNodePtr names = firstChildElement(doc.root(), QStringLiteral("PhotoFieldName"));
        ASSERT_TRUE(names);
        // The three nodes are only noted in this loop and changed after it. Changing keys while
        // searching could make a later comparison match a node already renamed.
        xmlNodePtr place = nullptr, value = nullptr, extra = nullptr;
        for (xmlNodePtr p : childElements(names, QStringLiteral("Property"))) {
            const QString key = GetAttribute(p, QStringLiteral("Key"));
            if (key == QStringLiteral("撮影箇所"))
                place = p;
            else if (key == QStringLiteral("施工管理値"))
                value = p;
            else if (key == QStringLiteral("請負者説明文"))
                extra = p;
        }
        ASSERT_TRUE(place && value && extra) << zvtest::readFile(other).left(3000).toStdString();
        // The two keys trade places in the document, and the UPDATE below trades the column
        // contents to match. The other album stays consistent in itself, but reading its columns
        // in the target's order would give each item the other's value.
        setAttribute(place, QStringLiteral("Key"), QStringLiteral("施工管理値"));
        setAttribute(value, QStringLiteral("Key"), QStringLiteral("撮影箇所"));
        setAttribute(extra, QStringLiteral("Key"), QStringLiteral("この版にない項目"));
        ASSERT_TRUE(SaveXML(other, doc.root()));
        // The column order is read from the target. It serves for the other album too, since both
        // were made by the same create() and the edit above changed only the other's document.
        const QStringList keys = photocolumns::keys(target->album.PhotoList().PhotoPropertyList());
        // indexOf counts from 0 and columnName from 1, hence the added 1.
        const QString a = zv::photocolumns::columnName(int(keys.indexOf(QStringLiteral("撮影箇所"))) + 1);
        const QString b = zv::photocolumns::columnName(int(keys.indexOf(QStringLiteral("施工管理値"))) + 1);
        const QString c = zv::photocolumns::columnName(int(keys.indexOf(QStringLiteral("請負者説明文"))) + 1);
        // The connection lives only in this block, so it is gone before the merge opens the same
        // album.
        store::SqlConnection db;
        ASSERT_TRUE(db.open(dir.file(QStringLiteral("他.Files/他.accdb")), false));
        // SQL evaluates the right-hand sides with the old row values, so the two assignments swap
        // the columns without a temporary one. The third column gets a text that must not turn up
        // in the target.
        ASSERT_TRUE(db.execScript(QStringLiteral("UPDATE PHOTOT SET %1=%2, %2=%1, %3='消える値'").arg(a, b, c)));
    }

    backup::MergeResult result;
    ASSERT_TRUE(merge(other, &result)) << ui.texts().join('|').toStdString();
    EXPECT_EQ(result.photos, 100);
    EXPECT_EQ(result.drawings, 10);
    // 施工状況 exists on both sides and is not counted as new; only the folders the merge had to make
    // are.
    EXPECT_EQ(result.folders, 3); // 舗装, 表層, 品質
    const Album& album = target->album;
    EXPECT_EQ(album.PhotoList().count(), 150);
    // Counts the top folders with this key. Joining by path must leave one; adding the other
    // album's tree as it stands would give two.
    int shared = 0;
    for (const FolderList& top : album.FolderList())
        shared += top.key() == QStringLiteral("施工状況");
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(photosIn(album, QStringLiteral("施工状況\\土工")), 25);
    EXPECT_EQ(photosIn(album, QStringLiteral("施工状況\\舗装\\表層")), 60);
    EXPECT_EQ(photosIn(album, QStringLiteral("品質")), 40);
    EXPECT_EQ(photosIn(album, QStringLiteral("未整理箱")), 25);

    // Items by key; the item this album lacks is left out.
    Photo* p = nullptr;
    // The photo is looked up by its title, because its key is one of the things under test.
    for (const Photo& photo : album.PhotoList())
        if (photo.propertyList().value(QStringLiteral("写真タイトル")) == QStringLiteral("他7"))
            p = const_cast<Photo*>(&photo);
    ASSERT_TRUE(p);
    // The target holds 50 photos, so the other album's photo 7 becomes number 50 + 7 = 57, and its
    // file is renamed with it.
    EXPECT_EQ(p->key(), QStringLiteral("P0000057"));
    EXPECT_EQ(p->PhotoFileName(), QStringLiteral("P0000057.JPG"));
    // Besides the swapped column, this value checks that ①, an apostrophe and a double quote come
    // through the merge unchanged.
    EXPECT_EQ(p->propertyList().value(QStringLiteral("撮影箇所")), QStringLiteral("No.他7 ①'\""));
    EXPECT_EQ(p->propertyList().value(QStringLiteral("施工管理値")), QStringLiteral("管理7"));
    // The column at this place held 消える値 in the other album under a key unknown here. Copying by
    // position would have put that text into this item.
    EXPECT_TRUE(p->propertyList().value(QStringLiteral("請負者説明文")).isEmpty());
    EXPECT_EQ(p->FolderKey(), QStringLiteral("施工状況\\舗装\\表層"));
    // Its drawing: a key above the album's two, its file copied.
    const QString drawing = p->propertyList().value(QStringLiteral("参考図ファイル名001"));
    // Two drawings in the target plus the seventh of the other album give number 9.
    EXPECT_EQ(drawing, QStringLiteral("D0000009.PDF"));
    EXPECT_EQ(zvtest::readFile(QDir(target->filesFolder()).filePath(QStringLiteral("Draft/") + drawing)),
              zvtest::readFile(dir.file(QStringLiteral("他.Files/Draft/D0000007.PDF"))));
    EXPECT_EQ(zvtest::readFile(p->PhotoFullPath()), zvtest::readFile(dir.file(QStringLiteral("他.Files/Photo/P0000007.JPG"))));
    // 2 drawings of the target and 10 merged ones.
    EXPECT_EQ(album.PhotoList().DraftList().count(), 12);

    // The database says the same after a reopen.
    const QString memory = zvtest::dumpAlbum(target->album);
    // The dump in memory is taken before saving and closing, so the comparison sets what the merge
    // left in memory against what a new opening reads from disk.
    ASSERT_TRUE(target->savePro());
    target->close();
    EXPECT_EQ(zvtest::openedDump(target->path()), memory);
}

TEST_F(Merge, AFailureAtPhotoSixtyLeavesDatabaseFilesAndMemoryAsTheyWere)
{
    ScriptedInteraction ui;
    for (int i = 1; i <= 50; ++i)
        ASSERT_TRUE(target->photo(QStringLiteral("受%1").arg(i), 100, 0, QStringLiteral("施工状況")));
    const QString other = closedAlbum(dir.file(QStringLiteral("他.csa")), [](BackupAlbum& a) {
        // Every tenth photo has a drawing, so photos before the failing one, such as 10 and 50,
        // bring drawings as well, and the undoing has to cover both kinds.
        for (int i = 1; i <= 100; ++i)
            ASSERT_TRUE(a.photo(QStringLiteral("他%1").arg(i), 200, i % 10 == 0 ? 1 : 0, QStringLiteral("新\\下")));
    });
    // The 60th photo of the merge becomes P0000110; its row cannot be written.
    ASSERT_TRUE(target->connection().execScript(QStringLiteral(
        "CREATE TRIGGER zv_fail BEFORE INSERT ON PHOTOT WHEN NEW.PhotoNo = 110 BEGIN SELECT RAISE(ABORT, 'injected'); END")));
    // Taken after the trigger is in place, so the merge is the only thing that happens between the
    // two snapshots.
    const Snapshot before = Snapshot::of(*target);
    EXPECT_FALSE(merge(other));
    // The trigger's own text must reach the user. It also proves that the merge failed at the
    // intended row and not for some earlier reason.
    EXPECT_TRUE(ui.texts().join('|').contains(QStringLiteral("injected")));
    EXPECT_TRUE(Snapshot::of(*target) == before);
    EXPECT_FALSE(target->album.FolderList().IsExists(QStringLiteral("新")));

    // Without the fault the same merge goes through.
    ASSERT_TRUE(target->connection().execScript(QStringLiteral("DROP TRIGGER zv_fail")));
    // Ending at exactly 50 + 100 photos shows that the failed attempt left no rows behind and does
    // not block a second try.
    ASSERT_TRUE(merge(other));
    EXPECT_EQ(target->album.PhotoList().count(), 150);
}

TEST_F(Merge, VersionAndStandardGates)
{
    ScriptedInteraction ui;
    const QString other = closedAlbum(dir.file(QStringLiteral("他.csa")), [](BackupAlbum& a) {
        ASSERT_TRUE(a.photo(QStringLiteral("一枚"), 100));
    });
    // Each case changes one attribute of the other album's root. An empty value means that Version
    // is removed altogether, and that case expects a refusal without any message. The accepted and
    // refused versions meet between 15.9.9 and 16.0.0.
    struct Case {
        const char* attribute;
        QString value;
        bool accepted;
        QString message; // empty: none
    } cases[] = {
        {"Version", QStringLiteral("18.0.0"), true, {}},
        {"Version", QStringLiteral("17.3.2"), true, {}},
        {"Version", QStringLiteral("16.0.0"), true, {}},
        {"Version", QStringLiteral("15.9.9"), false, texts::OldVersion},
        {"Version", QString(), false, {}},
        {"TemplateName", QStringLiteral("国土交通省 デジタル写真管理情報基準 H20年5月版"), false, texts::OtherStandard},
    };
    // Accepted cases add up in the same target, since one album may be merged repeatedly: the
    // count goes 1, 2, 3 and must then stay at 3 through the refusals.
    int photos = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        // The bytes are kept and written back at the end of the round, so each case starts from an
        // unchanged document and differs in one attribute only.
        const QByteArray original = zvtest::readFile(other);
        if (c.value.isEmpty()) {
            XmlDocument doc = LoadXml(other);
            xmlUnsetProp(doc.root(), BAD_CAST "Version");
            ASSERT_TRUE(SaveXML(other, doc.root()));
        } else {
            setRootAttribute(other, QString::fromLatin1(c.attribute), c.value);
        }
        // Messages of earlier cases must go, or the size check below would count them too.
        ui.clear();
        EXPECT_EQ(merge(other), c.accepted);
        photos += c.accepted ? 1 : 0;
        EXPECT_EQ(target->album.PhotoList().count(), photos);
        if (!c.accepted) {
            EXPECT_EQ(ui.messages().size(), c.message.isEmpty() ? 0 : 1);
            if (!c.message.isEmpty()) {
                EXPECT_EQ(ui.lastShown().text, c.message);
                EXPECT_EQ(ui.lastShown().title, texts::ImportErrorTitle);
            }
        }
        zvtest::writeFile(other, original);
    }
}

TEST_F(Merge, NamesThatLeaveTheFoldersAreRefusedAndNothingChanges)
{
    ScriptedInteraction ui;
    // One photo in the target gives the snapshots some rows and files that a refused merge could
    // damage.
    ASSERT_TRUE(target->photo(QStringLiteral("受"), 100));
    // This file really exists at the absolute path used in the drawing case, so that refusal
    // cannot be put down to a missing file.
    zvtest::writeFile(dir.file(QStringLiteral("x.JPG")), "outside the album");
    struct Case {
        const char* name;
        QString sql; // on the other album's database
        QString shown;
    } cases[] = {
        {"photo row", QStringLiteral("UPDATE PHOTOT SET PhotoFileName='../x.JPG'"), QStringLiteral("../x.JPG")},
        {"drawing row", QStringLiteral("UPDATE DRAFTT SET DraftFileName='%1'").arg(dir.file(QStringLiteral("x.JPG"))),
         dir.file(QStringLiteral("x.JPG"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own album, named after the case without the space. The photo
        // carries one drawing so that DRAFTT has a row for the second UPDATE to change.
        const QString other = closedAlbum(dir.file(QStringLiteral("%1.csa").arg(QString::fromLatin1(c.name).remove(' '))),
                                          [](BackupAlbum& a) { ASSERT_TRUE(a.photo(QStringLiteral("外"), 100, 1)); });
        {
            store::SqlConnection db;
            ASSERT_TRUE(db.open(backup::AlbumLayout::of(other).databaseFile(), false));
            ASSERT_TRUE(db.execScript(c.sql));
        }
        const Snapshot before = Snapshot::of(*target);
        EXPECT_FALSE(merge(other));
        // The refused name itself must appear in the message, so the user can find the entry at
        // fault.
        EXPECT_TRUE(ui.lastShown().text.contains(c.shown)) << ui.lastShown().text.toStdString();
        EXPECT_TRUE(Snapshot::of(*target) == before);
    }

    // A PHOTO.XML whose photo file name climbs out of its folder.
    const QString xml = dir.file(QStringLiteral("納品/PHOTO/PHOTO.XML"));
    zvtest::writeFile(xml, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                          "<!DOCTYPE photodata SYSTEM \"PHOTO05.DTD\">\n"
                                          "<photodata DTD_version=\"05\"><写真情報><写真ファイル情報>"
                                          "<写真ファイル名>../../x.JPG</写真ファイル名></写真ファイル情報>"
                                          "<撮影工種区分><写真タイトル>外</写真タイトル></撮影工種区分></写真情報></photodata>")
                                .toUtf8());
    const Snapshot before = Snapshot::of(*target);
    // Delivery data takes another entry point than albums, but has to keep the same rule: a
    // refused name leaves tables, files and memory untouched.
    EXPECT_FALSE(backup::importPhotoXml(target->album, xml));
    // The bad name may stand in any of the texts shown, while the last message is the general one
    // about photo information.
    EXPECT_TRUE(ui.texts().join('|').contains(QStringLiteral("../../x.JPG")));
    EXPECT_EQ(ui.lastShown().text, texts::importError(texts::PhotoInfoError));
    EXPECT_TRUE(Snapshot::of(*target) == before);
}

TEST_F(Merge, ItselfAndAnAlbumHeldElsewhereAreRefused)
{
    ScriptedInteraction ui;
    EXPECT_FALSE(merge(target->path()));
    EXPECT_EQ(ui.lastShown().text, texts::SameAlbum);

    const QString other = closedAlbum(dir.file(QStringLiteral("使用中.csa")),
                                      [](BackupAlbum& a) { ASSERT_TRUE(a.photo(QStringLiteral("一"), 100)); });
    store::AlbumDatabase holder; // another program's hold on the album
    // Opened through AlbumDatabase, whose hold the merge must notice. The message is expected to
    // name the album file, not the database file that is actually held.
    ASSERT_TRUE(holder.open(backup::AlbumLayout::of(other).databaseFile()));
    EXPECT_FALSE(merge(other));
    EXPECT_EQ(ui.lastShown().text, store::dbmessages::inUse(other));
    EXPECT_EQ(target->album.PhotoList().count(), 0);
    holder.close();
    // The same album merges once the hold is released, so the hold was the only reason for the
    // refusal.
    EXPECT_TRUE(merge(other));
}

TEST_F(Merge, DeliveryImageOfTheDemoIntoAnEmptyAlbum)
{
    // The demo's album and delivery image, made by the command-line program.
    const QProcessEnvironment env = zvtest::cliHome(dir);
    QProcess demo;
    demo.setProcessEnvironment(env);
    demo.start(QStringLiteral("bash"), {QStringLiteral(ZORVANE_SOURCE_DIR "/scripts/demo.sh"),
                                         QStringLiteral(ZORVANE_CLI_PATH), dir.file(QStringLiteral("demo"))});
    // The script gets up to three minutes. The exit code is read only after this wait has
    // succeeded.
    ASSERT_TRUE(demo.waitForFinished(180000));
    ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    const QString xml = dir.file(QStringLiteral("demo/納品イメージ/disk1/PHOTO/PHOTO.XML"));
    ASSERT_TRUE(QFileInfo::exists(xml));

    // Sorted by work type, then kind: the photos without a work type cannot be sorted.
    for (const Property& p : target->album.SetFolder().PhotoPropertyList()) {
        const QString level = p.Key() == QStringLiteral("工種") ? QStringLiteral("1")
                              : p.Key() == QStringLiteral("種別") ? QStringLiteral("2")
                                                                 : QStringLiteral("0");
        // The range gives const items only, so the cast is needed to change the setting in place.
        const_cast<Property&>(p).setValue(level);
    }
    ScriptedInteraction ui;
    backup::MergeResult result;
    ASSERT_TRUE(backup::importPhotoXml(target->album, xml, &result)) << ui.texts().join('|').toStdString();
    EXPECT_EQ(result.photos, 8);
    EXPECT_EQ(result.drawings, 1);
    // A successful import still shows one message, the count of photos that could not be sorted.
    EXPECT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.lastShown().text, texts::unsortedCount(2, texts::HoldingFolder));
    const Album& album = target->album;
    EXPECT_EQ(photosIn(album, texts::HoldingFolder), 2);
    EXPECT_EQ(photosIn(album, QStringLiteral("道路土工\\掘削工")), 1);
    // These 6 and the 2 in the holding folder make up all 8 imported photos.
    EXPECT_EQ(photosIn(album, QStringLiteral("道路土工"), true), 6);

    const Photo* digging = nullptr;
    for (const Photo& p : album.PhotoList())
        if (p.propertyList().value(QStringLiteral("写真タイトル")) == QStringLiteral("掘削状況"))
            digging = &p;
    ASSERT_TRUE(digging);
    EXPECT_EQ(digging->propertyList().value(QStringLiteral("撮影箇所")), QStringLiteral("No.3"));
    EXPECT_EQ(digging->propertyList().value(QStringLiteral("記録形式001")), QStringLiteral("TIF"));
    const QString drawing = digging->propertyList().value(QStringLiteral("参考図ファイル名001"));
    // The target had no drawings, so the numbering starts at 1.
    EXPECT_EQ(drawing, QStringLiteral("D0000001.TIF"));
    EXPECT_EQ(digging->propertyList().value(QStringLiteral("参考図タイトル001")), QStringLiteral("掘削平面図"));
    EXPECT_EQ(zvtest::readFile(QDir(target->filesFolder()).filePath(QStringLiteral("Draft/") + drawing)),
              zvtest::readFile(dir.file(QStringLiteral("demo/納品イメージ/disk1/PHOTO/DRA/D0000001.TIF"))));
    EXPECT_TRUE(QFileInfo::exists(digging->PhotoFullPath()));
    EXPECT_TRUE(QFileInfo::exists(digging->StampFullPath()));
    EXPECT_FALSE(digging->propertyList().value(QStringLiteral("撮影年月日")).isEmpty());

    // Stored as shown.
    const QString memory = zvtest::dumpAlbum(target->album);
    ASSERT_TRUE(target->savePro());
    target->close();
    EXPECT_EQ(zvtest::openedDump(target->path()), memory);
}

TEST_F(Merge, DeliveryDataDrawingInstancesHoldingFolderNameAndTheOldForm)
{
    ScriptedInteraction ui;
    target->folder(texts::HoldingFolder); // taken: the holding folder becomes "...1"
    const QString base = dir.file(QStringLiteral("納品/PHOTO/"));
    zvtest::writeFile(base + QStringLiteral("DRA/図A.PDF"), "drawing A");
    zvtest::writeFile(base + QStringLiteral("DRA/図B.JPG"), "drawing B");
    // Three drawing entries, the middle one with an empty file name. It must not take up a number:
    // 図A becomes instance 001 and 図B instance 002. No photo file is written beside the XML, and
    // the import is still expected to succeed.
    const QString entry = QStringLiteral(
        "<写真情報><写真ファイル情報><写真ファイル名>P0000001.JPG</写真ファイル名></写真ファイル情報>"
        "<撮影工種区分><写真タイトル>二枚の図</写真タイトル></撮影工種区分>"
        "<付加情報><参考図ファイル名>図A.PDF</参考図ファイル名><参考図タイトル>一\n二</参考図タイトル></付加情報>"
        "<付加情報><参考図ファイル名></参考図ファイル名></付加情報>"
        "<付加情報><参考図ファイル名>図B.JPG</参考図ファイル名><参考図タイトル>三</参考図タイトル></付加情報>"
        "<撮影情報><撮影年月日>2024-05-06</撮影年月日></撮影情報></写真情報>");
    // Writes the same entry under a given DTD name, so the refusal of PHOTO.DTD and the acceptance
    // of PHOTO05.DTD differ in that name alone.
    auto write = [&](const QString& dtd) {
        zvtest::writeFile(base + QStringLiteral("PHOTO.XML"),
                          (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE photodata SYSTEM \"")
                           + dtd + QStringLiteral("\">\n<photodata>") + entry + QStringLiteral("</photodata>"))
                              .toUtf8());
    };
    write(QStringLiteral("PHOTO.DTD"));
    EXPECT_FALSE(backup::importPhotoXml(target->album, base + QStringLiteral("PHOTO.XML")));
    EXPECT_EQ(ui.lastShown().text, texts::OldStandardXml);

    // With every level at 0 no item makes a folder, so the photo has to go to the holding folder.
    for (const Property& p : target->album.SetFolder().PhotoPropertyList())
        const_cast<Property&>(p).setValue(QStringLiteral("0"));
    write(QStringLiteral("PHOTO05.DTD"));
    ui.clear();
    ASSERT_TRUE(backup::importPhotoXml(target->album, base + QStringLiteral("PHOTO.XML")));
    // The message must give the name really used, with the added 1, and not the standard one.
    EXPECT_EQ(ui.lastShown().text, texts::unsortedCount(1, texts::HoldingFolder + QStringLiteral("1")));
    const Photo* p = target->album.PhotoList().IndexItem(1);
    ASSERT_TRUE(p);
    const PropertyList& items = p->propertyList();
    EXPECT_EQ(items.value(QStringLiteral("参考図ファイル名001")), QStringLiteral("D0000001.PDF"));
    EXPECT_EQ(items.value(QStringLiteral("参考図ファイル名002")), QStringLiteral("D0000002.JPG"));
    // The entry states no record format, so JPG has to follow from the file name 図B.JPG.
    EXPECT_EQ(items.value(QStringLiteral("記録形式002")), QStringLiteral("JPG"));
    // The XML holds a bare line feed, and the album stores the line break as carriage return and
    // line feed.
    EXPECT_EQ(items.value(QStringLiteral("参考図タイトル001")), QStringLiteral("一\r\n二"));
    EXPECT_EQ(items.value(QStringLiteral("参考図タイトル002")), QStringLiteral("三"));
    EXPECT_EQ(items.value(QStringLiteral("撮影年月日")), QStringLiteral("2024-05-06"));
    // The bytes tell the two drawings apart and show that D0000002 was copied from 図B, not from
    // 図A.
    EXPECT_EQ(zvtest::readFile(QDir(target->filesFolder()).filePath(QStringLiteral("Draft/D0000002.JPG"))),
              QByteArray("drawing B"));
    EXPECT_EQ(p->FolderKey(), texts::HoldingFolder + QStringLiteral("1"));
}
