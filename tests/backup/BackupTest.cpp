// Backups and copies of an open album: one piece and restore, the
// destination rules, split backups and joining them again, generations,
// templates and save-as.

#include "BackupFixture.h"

#include "backup/AlbumBackup.h"
#include "backup/AlbumLayout.h"
#include "backup/AlbumMerge.h"
#include "backup/AlbumRestore.h"
#include "backup/BackupRun.h"
#include "backup/BackupTexts.h"
#include "backup/Generations.h"
#include "backup/SplitPlan.h"
#include "store/AlbumDatabaseError.h"

#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zv;
using zvtest::BackupAlbum;

namespace texts = zv::backuptexts;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// An open album of six photos in nested folders, the unsorted box and a
// second top-level folder, with drawings, blackboard images and digest rows.
class OpenAlbum : public testing::Test {
protected:
    void SetUp() override
    {
        album = std::make_unique<BackupAlbum>(dir.file(QStringLiteral("現場①.csa")));
        ASSERT_TRUE(album->create());
        // The whole set has 1 + 2 + 1 = 4 drawings, two blackboard images (床掘 and 未整理㈱) and three
        // digest photos (床掘, 着手前 and 検査). Tests below count on these numbers, so a photo added
        // here changes them.
        ASSERT_TRUE(album->photo(QStringLiteral("床掘"), 3000, 1, QStringLiteral("施工状況\\土工\\掘削"), true, true));
        ASSERT_TRUE(album->photo(QStringLiteral("埋戻し"), 2000, 2, QStringLiteral("施工状況\\土工\\掘削")));
        ASSERT_TRUE(album->photo(QStringLiteral("着手前"), 1000, 0, QStringLiteral("着手前"), true));
        ASSERT_TRUE(album->photo(QStringLiteral("未整理㈱"), 1500, 0, QString(), false, true));
        ASSERT_TRUE(album->photo(QStringLiteral("完成"), 2500, 1, QStringLiteral("施工状況")));
        ASSERT_TRUE(album->photo(QStringLiteral("検査"), 500, 0, QStringLiteral("着手前"), true));
        // A plain pointer into the fixture's album, which therefore has to stay alive for as long
        // as the context is used.
        context.openAlbum = &album->album;
        context.written = &written;
    }

    // Declared first and so destroyed last: the album inside the folder is gone before the folder
    // object is.
    zvtest::TempDir dir;
    std::unique_ptr<BackupAlbum> album;
    backup::BackupContext context;
    QStringList written;
};

} // namespace

TEST_F(OpenAlbum, OnePieceBackupRestoresToTheSameTablesAndFilesAndTheAlbumStaysOpen)
{
    ScriptedInteraction ui;
    const QString backupDir = dir.file(QStringLiteral("保存先"));
    ASSERT_TRUE(backup::BackupAlbum(album->path(), backupDir, context));
    EXPECT_EQ(ui.lastShown().text, texts::Done);
    EXPECT_EQ(ui.lastShown().title, texts::DoneTitle);
    EXPECT_FALSE(ui.progressOpen());
    const QString backupAlbum = QDir(backupDir).filePath(QStringLiteral("現場①.csa"));
    // A one-piece backup reports a single path, that of the album file. The database and the
    // images are not listed.
    EXPECT_EQ(written, QStringList{backupAlbum});

    const QString restoreDir = dir.file(QStringLiteral("復元"));
    ASSERT_TRUE(backup::RestoreAlbum(backupAlbum, restoreDir));
    const QString restored = QDir(restoreDir).filePath(QStringLiteral("現場①.csa"));
    const QString restoredFiles = QDir(restoreDir).filePath(QStringLiteral("現場①.Files"));
    const QString restoredDb = QDir(restoredFiles).filePath(QStringLiteral("現場①.accdb"));
    EXPECT_TRUE(zvtest::integrityOk(restoredDb));
    // The left side is read from the restored file, the right side through the connection that is
    // still open. Rows stored since the album was opened must therefore have reached the copy.
    EXPECT_EQ(zvtest::tableDump(restoredDb), zvtest::tableDump(album->connection()));
    const auto files = zvtest::albumFiles(album->filesFolder());
    // The count keeps the next comparison honest, since two empty maps would be equal too.
    EXPECT_EQ(files.size(), 6 + 6 + 4 + 2); // photos, stamps, drawings, blackboards
    EXPECT_EQ(zvtest::albumFiles(restoredFiles), files);
    EXPECT_EQ(zvtest::readFile(restored), zvtest::readFile(album->path()));
    // Nothing hidden is left beside the copies.
    QStringList entries = QDir(backupDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    entries.sort();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("現場①.Files"), QStringLiteral("現場①.csa")}));

    // The open album still stores an edit.
    Photo* first = album->album.PhotoList().IndexItem(1);
    // Edited after the backup, to show that copying an open album leaves its connection able to
    // write.
    first->propertyList().setValue(QStringLiteral("写真タイトル"), QStringLiteral("後の変更"));
    ASSERT_TRUE(album->store->UpdatePhotoData(*first, album->album.PhotoList().PhotoPropertyList(), {}, true));
    const QString before = zvtest::dumpAlbum(album->album);
    // Closed first, so that the next dump comes from what is on disk and not from the objects in
    // memory.
    album->close();
    EXPECT_EQ(zvtest::openedDump(album->path()), before);
    // Shows that the edit is part of the dump compared above; the restored album must not have it,
    // as the two share no data.
    EXPECT_TRUE(before.contains(QStringLiteral("後の変更")));
    EXPECT_FALSE(zvtest::openedDump(restored).contains(QStringLiteral("後の変更")));
}

TEST_F(OpenAlbum, DestinationRulesAndAnOlderBackupInThePlace)
{
    ScriptedInteraction ui;
    // The album's own folder and its files folder are refused before anything is written.
    for (const QString& destination :
         {dir.path(), album->filesFolder(), QDir(album->filesFolder()).filePath(QStringLiteral("Photo/x"))}) {
        const auto before = zvtest::filesBelow(dir.path());
        EXPECT_FALSE(backup::BackupAlbum(album->path(), destination, context)) << destination.toStdString();
        EXPECT_EQ(ui.lastShown().text, texts::DestinationInsideAlbum);
        // Compares the lists of paths, hidden files included: a refused backup may neither add nor
        // remove a file.
        EXPECT_EQ(zvtest::filesBelow(dir.path()).keys(), before.keys());
    }

    // An older backup: "No" leaves it as it is, "Yes" replaces it whole.
    const QString target = dir.file(QStringLiteral("旧"));
    ASSERT_TRUE(backup::BackupAlbum(album->path(), target, context));
    // The album has six photos, so no file of its own has this number. The planted file tells a
    // full replacement from a copy laid over the old one: only the first makes it disappear.
    const QString stale = QDir(target).filePath(QStringLiteral("現場①.Files/Photo/P0009999.JPG"));
    zvtest::writeFile(stale, "a photo the album no longer has");
    const auto older = zvtest::filesBelow(target);
    ui.queueAnswer(Answer::No);
    EXPECT_FALSE(backup::BackupAlbum(album->path(), target, context));
    EXPECT_EQ(ui.questions().constLast().text, texts::AlbumExists);
    EXPECT_EQ(ui.questions().constLast().title, texts::ContinueTitle);
    EXPECT_EQ(ui.lastShown().text, texts::Stopped);
    // Paths and bytes both count here, so after No even the planted file must be as it was.
    EXPECT_EQ(zvtest::filesBelow(target), older);

    ui.queueAnswer(Answer::Yes);
    ASSERT_TRUE(backup::BackupAlbum(album->path(), target, context));
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_EQ(zvtest::albumFiles(QDir(target).filePath(QStringLiteral("現場①.Files"))),
              zvtest::albumFiles(album->filesFolder()));
    // Two entries are the album file and its files folder. Hidden ones are counted, so a working
    // copy or a set-aside older backup left behind would make it three.
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

TEST_F(OpenAlbum, AnAlbumHeldByAnotherProgramIsNotBackedUp)
{
    ScriptedInteraction ui;
    const QString otherPath = dir.file(QStringLiteral("他/使用中.csa"));
    {
        // The inner block closes this album again, which leaves the holder below as the only one
        // that has it open.
        BackupAlbum other(otherPath);
        ASSERT_TRUE(other.create());
    }
    store::AlbumDatabase holder; // another program's hold on it
    ASSERT_TRUE(holder.open(backup::AlbumLayout::of(otherPath).databaseFile()));
    const QString target = dir.file(QStringLiteral("保存先"));
    // The context still names the fixture's album, not this one, so the backup cannot use an open
    // connection and meets the holder's instead.
    EXPECT_FALSE(backup::BackupAlbum(otherPath, target, context));
    EXPECT_EQ(ui.lastShown().text, store::dbmessages::inUse(otherPath));
    EXPECT_TRUE(zvtest::filesBelow(target).isEmpty());
}

TEST_F(OpenAlbum, CancelDuringTheCopyLeavesNothing)
{
    ScriptedInteraction ui;
    // Set before the backup starts, so the request to stop is waiting when the copy first asks for
    // it.
    ui.cancelProgressAfter(0);
    const QString target = dir.file(QStringLiteral("中断"));
    EXPECT_FALSE(backup::BackupAlbum(album->path(), target, context));
    EXPECT_EQ(ui.lastShown().text, texts::Interrupted);
    EXPECT_TRUE(zvtest::filesBelow(target).isEmpty());
}

TEST(SplitPlan, MediaAssignmentTable)
{
    struct Case {
        const char* name;
        QList<qint64> sizes;
        qint64 budget;
        QList<int> media;
        // Index in sizes of the photo that does not fit on any medium, or -1.
        int tooLarge;
    } cases[] = {
        {"all fit", {1, 2, 3}, 10, {0, 0, 0}, -1},
        {"reaching the budget opens the next", {4, 3, 3, 5}, 10, {0, 0, 1, 1}, -1},
        {"a photo of the whole budget alone", {10, 1, 10}, 10, {0, 1, 2}, -1},
        {"an empty medium never opens another", {0, 0, 9}, 10, {0, 0, 0}, -1},
        {"larger than the budget is refused", {3, 11, 2}, 10, {}, 1},
        {"no photos", {}, 10, {}, -1},
    };
    for (const Case& c : cases) {
        // Starts at a value that no case expects, so the function has to set -1 itself when
        // nothing is too large. The refused case and the one without photos both give an empty
        // list, and only this value tells them apart.
        int tooLarge = -2;
        EXPECT_EQ(backup::assignMedia(c.sizes, c.budget, &tooLarge), c.media) << c.name;
        EXPECT_EQ(tooLarge, c.tooLarge) << c.name;
    }
    // The second entry of the media list: 630 MB, of which 0.89 is used.
    EXPECT_EQ(backup::splitBudget(backup::mediumCapacityMB(1)), qint64(630.0 * 1024 * 1024 * 0.89));
    // 5 * 1024 * 1024 = 5,242,880 bytes, of which 0.89 is 4,666,163.2; the fraction is dropped.
    // The split tests below rest on this budget.
    EXPECT_EQ(backup::splitBudget(5), 4666163);
}

TEST(SplitBackup, TwelvePhotosOverThreeMediaAndBackAgain)
{
    zvtest::TempDir dir;
    ScriptedInteraction ui;
    BackupAlbum album(dir.file(QStringLiteral("分割.csa")));
    ASSERT_TRUE(album.create());
    // Four images of 1,000,000 bytes fit into the budget of 4,666,163 and a fifth does not, so
    // twelve photos need three media. Photos 1 to 6 go to A\B, 7 to 9 to C and the rest to the
    // unsorted box. There are five drawings, two of them on photo 7, and the digest has photos 3,
    // 7 and 11.
    for (int i = 1; i <= 12; ++i) {
        const QString folder = i <= 6 ? QStringLiteral("A\\B") : i <= 9 ? QStringLiteral("C") : QString();
        const int drawings = i == 2 || i == 6 || i == 10 ? 1 : i == 7 ? 2 : 0;
        ASSERT_TRUE(album.photo(QStringLiteral("写真%1").arg(i), 1000000, drawings, folder, i % 4 == 3, i % 5 == 0));
    }
    // A photo whose stamp is missing keeps its row: the backup mirrors the album.
    ASSERT_TRUE(QFile::remove(album.album.PhotoList().Item(QStringLiteral("P0000011"))->StampFullPath()));
    // The order in a folder is not the order of the rows.
    ASSERT_TRUE(album.store->database().setPhotoOrder(
        {QStringLiteral("P0000004.JPG"), QStringLiteral("P0000001.JPG"), QStringLiteral("P0000006.JPG"),
         QStringLiteral("P0000002.JPG"), QStringLiteral("P0000005.JPG"), QStringLiteral("P0000003.JPG")}));
    // Taken after the stamp is removed and the order changed, so both must survive the round trip.
    // Photos get new numbers on each medium, which rules out a plain table dump; this one leaves
    // numbers out and shows positions and contents.
    const QString expected = zvtest::semanticDump(album.connection(), album.filesFolder());

    QStringList written;
    backup::BackupContext context;
    context.openAlbum = &album.album;
    context.written = &written;
    const QString root = dir.file(QStringLiteral("media"));
    ASSERT_TRUE(backup::SplitBackupToFolder(album.path(), root, 5, context));
    ASSERT_EQ(written.size(), 3);
    const QStringList media = backup::mediaAlbumFiles(root);
    ASSERT_EQ(media.size(), 3);
    // The album file is copied unchanged, byte for byte, even to the last medium; the division
    // shows in the database and the files.
    EXPECT_EQ(zvtest::readFile(media.at(2)), zvtest::readFile(album.path()));

    // Each medium is an album of its own: photos and drawings numbered from 1.
    int photos = 0;
    for (int n = 0; n < 3; ++n) {
        zvtest::AlbumHandle medium(media.at(n), false);
        ASSERT_TRUE(medium.open()) << n;
        store::AlbumDatabase& db = medium.store->database();
        const store::PhotoRows rows = db.photos();
        QStringList names;
        for (const store::PhotoRow& r : rows)
            names << r.photoFileName;
        // Sorted because rows need not come in the order of their numbers. A medium with four
        // photos must have exactly P0000001.JPG to P0000004.JPG, without gaps or leftovers of the
        // old numbering.
        names.sort();
        QStringList numbered;
        for (int k = 1; k <= rows.size(); ++k)
            numbered << QStringLiteral("P%1.JPG").arg(k, 7, 10, QLatin1Char('0'));
        EXPECT_EQ(names, numbered) << n;
        photos += int(rows.size());
        int j = 0;
        // Drawings are checked in row order, so the numbers must run on from one photo to the
        // next. The file name is also stored in an item of the row, and both have to change
        // together.
        for (const store::DraftRow& d : db.drafts()) {
            ++j;
            EXPECT_EQ(d.draftFileName, QStringLiteral("D%1.PDF").arg(j, 7, 10, QLatin1Char('0')));
            EXPECT_EQ(d.dcol[1], d.draftFileName);
            EXPECT_TRUE(db.photoByNo(d.photoNo).has_value()) << "drawing on a photo of the medium";
            EXPECT_TRUE(QFileInfo::exists(QDir(medium.album.PhotoList().DraftFolder()).filePath(d.draftFileName)));
        }
        for (const store::DigestRow& g : db.digests())
            EXPECT_TRUE(db.photoByNo(g.photoNo).has_value());
        // Each medium carries the whole folder tree, including folders whose photos are on another
        // one. Joining the media again must then not double these folders.
        EXPECT_EQ(db.folders().size(), album.store->database().folders().size()) << "the album's folder rows once";
        EXPECT_EQ(medium.album.PhotoList().count(), rows.size());
        EXPECT_TRUE(store::integrityOk(db.connection()));
    }
    // Together with the numbering check on each medium, the sum shows that no photo was dropped
    // and none was put on two media.
    EXPECT_EQ(photos, 12);

    // Restored: Media1 copied, the others joined with their order, flags and digest.
    const QString out = dir.file(QStringLiteral("restored"));
    ASSERT_TRUE(backup::RestoreAlbum(media.at(0), out));
    zvtest::AlbumHandle restored(QDir(out).filePath(QStringLiteral("分割.csa")), false);
    ASSERT_TRUE(restored.open());
    // The media are joined in ascending order, each with a fresh run object. The option is needed
    // here because the expected dump contains the position of each photo in its folder and the
    // digest rows.
    for (int n = 1; n < 3; ++n) {
        backup::BackupRun run{QString(), QString()};
        backup::MergeOptions options;
        options.keepOrderAndDigest = true;
        ASSERT_TRUE(backup::mergeAlbum(restored.album, media.at(n), run, options)) << ui.lastShown().text.toStdString();
    }
    EXPECT_EQ(restored.album.PhotoList().count(), 12);
    EXPECT_EQ(zvtest::semanticDump(restored.store->database().connection(),
                                   QDir(out).filePath(QStringLiteral("分割.Files"))),
              expected);
}

TEST(SplitBackup, MediumByMediumAsksForEachMediumAndRefusesAUsedOne)
{
    zvtest::TempDir dir;
    ScriptedInteraction ui;
    BackupAlbum album(dir.file(QStringLiteral("媒体.csa")));
    ASSERT_TRUE(album.create());
    // Nine photos of 1,000,000 bytes at four to a medium fill three media as 4, 4 and 1.
    for (int i = 1; i <= 9; ++i)
        ASSERT_TRUE(album.photo(QStringLiteral("写真%1").arg(i), 1000000));
    backup::BackupContext context;
    context.openAlbum = &album.album;
    const QString drive = dir.file(QStringLiteral("drive"));
    QDir().mkpath(drive);

    // A medium that already holds a backup: Cancel stops with nothing written.
    QDir().mkpath(QDir(drive).filePath(QStringLiteral("Media1")));
    ui.queueAnswers({Answer::Ok, Answer::Cancel});
    EXPECT_FALSE(backup::SplitBackupToMedia(album.path(), drive, 5, context));
    EXPECT_EQ(ui.questions().at(0).text, texts::SplitStart);
    EXPECT_EQ(ui.questions().at(1).text, texts::MediumUsed);
    EXPECT_EQ(ui.lastShown().text, texts::Interrupted);
    EXPECT_TRUE(zvtest::filesBelow(drive).isEmpty());

    // The user changes the medium (here: empties the folder) and goes on.
    QDir(QDir(drive).filePath(QStringLiteral("Media1"))).removeRecursively();
    // Also drops the recorded questions, so that the indices below count from the start of the
    // second attempt.
    ui.clear();
    // One answer for the start and one for each change of medium, after the first and after the
    // second. Nothing is asked after the third, which ends with the closing message.
    ui.queueAnswers({Answer::Ok, Answer::Ok, Answer::Ok});
    ASSERT_TRUE(backup::SplitBackupToMedia(album.path(), drive, 5, context)) << ui.texts().join('|').toStdString();
    EXPECT_EQ(ui.questions().size(), 3);
    EXPECT_EQ(ui.questions().at(1).title, texts::mediumDoneTitle(1));
    EXPECT_EQ(ui.questions().at(2).text, texts::NextMedium);
    EXPECT_EQ(ui.lastShown().text, texts::Done);
    EXPECT_EQ(backup::mediaAlbumFiles(drive).size(), 3);
}

TEST(SplitBackup, APhotoLargerThanAMediumIsRefusedBeforeAnythingIsWritten)
{
    zvtest::TempDir dir;
    ScriptedInteraction ui;
    BackupAlbum album(dir.file(QStringLiteral("大.csa")));
    ASSERT_TRUE(album.create());
    ASSERT_TRUE(album.photo(QStringLiteral("小"), 1000));
    // 5,000,000 bytes exceed the budget of 4,666,163. The small photo before it would fit, yet it
    // must not be written either: sizes are checked for the whole album before the first medium is
    // begun.
    ASSERT_TRUE(album.photo(QStringLiteral("大"), 5000000));
    backup::BackupContext context;
    context.openAlbum = &album.album;
    const QString root = dir.file(QStringLiteral("media"));
    EXPECT_FALSE(backup::SplitBackupToFolder(album.path(), root, 5, context));
    EXPECT_EQ(ui.lastShown().text, texts::photoLargerThanMedium(QStringLiteral("P0000002.JPG")));
    EXPECT_TRUE(zvtest::filesBelow(root).isEmpty());
}

TEST(Generations, KeptCountOfTheNewestWithTheRowsOfEachOpening)
{
    zvtest::TempDir dir;
    ScriptedInteraction ui;
    BackupAlbum album(dir.file(QStringLiteral("世代.csa")));
    ASSERT_TRUE(album.create());
    const QString folder = backup::generationFolderOf(backup::AlbumLayout::of(album.path()));
    // A folder whose name is not that of a generation must be neither counted nor cleared away, as
    // the check after the loop confirms.
    zvtest::writeFile(QDir(folder).filePath(QStringLiteral("自分で置いた/memo.txt")), "not a generation");
    zvtest::writeFile(QDir(folder).filePath(QStringLiteral("BackUpCount.txt")), "3");
    backup::BackupContext context;
    context.openAlbum = &album.album;

    const QDateTime t0(QDate(2024, 3, 1), QTime(9, 0, 0));
    // The second and third openings fall in the same second, so the third gets the suffix _2
    // instead of overwriting the other. The last, 70 seconds after nine, becomes 090110.
    const QDateTime openings[] = {t0, t0.addSecs(1), t0.addSecs(1), t0.addSecs(70)};
    for (int i = 0; i < 4; ++i) {
        // One photo more before each copy, so the row count tells which opening a generation
        // belongs to.
        ASSERT_TRUE(album.photo(QStringLiteral("開%1").arg(i), 100));
        ASSERT_TRUE(backup::MakeGenerationBackup(album.path(), backup::keptGenerations(QStringLiteral("3")), context,
                                                 openings[i]));
    }
    EXPECT_TRUE(ui.events().isEmpty()) << "a generation copy shows nothing";
    // Of four copies the oldest, 20240301_090000, is gone. The list runs from oldest to newest,
    // which the loop below relies on.
    EXPECT_EQ(backup::generationsIn(folder),
              (QStringList{QStringLiteral("20240301_090001"), QStringLiteral("20240301_090001_2"),
                           QStringLiteral("20240301_090110")}));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("自分で置いた/memo.txt"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("BackUpCount.txt"))));
    const backup::AlbumLayout layout = backup::AlbumLayout::of(album.path());
    // The dropped generation had one photo, so the three that are kept have 2, 3 and 4.
    int photos = 2;
    for (const QString& g : backup::generationsIn(folder)) {
        const QString db = backup::generationDatabase(QDir(folder).filePath(g), layout);
        EXPECT_TRUE(zvtest::integrityOk(db)) << g.toStdString();
        store::SqlConnection c;
        ASSERT_TRUE(c.open(db, false));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PHOTOT")).toInt(), photos++) << g.toStdString();
        EXPECT_EQ(zvtest::readFile(backup::generationAlbumFile(QDir(folder).filePath(g), layout)),
                  zvtest::readFile(album.path()));
    }
    // A setting outside 1 to 30, or one that is not a number, falls back to 20 instead of being
    // cut to the nearest limit: 31 gives 20, not 30.
    for (const char* setting : {"0", "31", "x", ""})
        EXPECT_EQ(backup::keptGenerations(QString::fromLatin1(setting)), 20) << setting;
    EXPECT_EQ(backup::keptGenerations(QStringLiteral("30")), 30);
}

TEST_F(OpenAlbum, TemplateAlbumKeepsTheStructureWithoutPhotosOrTheirTexts)
{
    ScriptedInteraction ui;
    // The full form lists the photos in the album file. Without this step the file might have no
    // photo entries at all, and their absence from the template would prove nothing.
    ASSERT_TRUE(album->saveAll());
    ASSERT_TRUE(zvtest::readFile(album->path()).contains("<Photo "));
    const QString folder = dir.file(QStringLiteral("テンプレート"));
    // A name with a path in it could place the template outside the given folder, so it is refused
    // with a message of its own.
    EXPECT_FALSE(backup::MakeTemplateAlbum(album->path(), QStringLiteral("../外"), folder, context));
    EXPECT_EQ(ui.lastShown().text, texts::BadTemplateName);
    ASSERT_TRUE(backup::MakeTemplateAlbum(album->path(), QStringLiteral("雛形"), folder, context));
    EXPECT_EQ(ui.lastShown().text, texts::TemplateSaved);
    const QString made = QDir(folder).filePath(QStringLiteral("雛形.csa"));
    const QString database = QDir(folder).filePath(QStringLiteral("雛形.Files/雛形.accdb"));
    // Searches the raw bytes of the database, because the text of deleted rows can stay behind in
    // a database file where no query would show it. The text is the title of a photo in the
    // fixture.
    EXPECT_FALSE(zvtest::readFile(database).contains(QStringLiteral("未整理㈱").toUtf8()));
    EXPECT_FALSE(zvtest::readFile(made).contains("<Photo "));
    zvtest::AlbumHandle opened(made, false);
    ASSERT_TRUE(opened.open());
    EXPECT_EQ(opened.album.PhotoList().count(), 0);
    // Compares whole folder rows, not just their number, so the tree has to come over unchanged
    // while photos, digest rows and files are left out.
    EXPECT_EQ(opened.store->database().folders(), album->store->database().folders());
    EXPECT_TRUE(opened.store->database().digests().isEmpty());
    EXPECT_TRUE(zvtest::albumFiles(QDir(folder).filePath(QStringLiteral("雛形.Files"))).isEmpty());
    opened.close();

    // An existing template is refused outright, with a message and no question, unlike a backup or
    // a save-as, which ask whether to go on.
    EXPECT_FALSE(backup::MakeTemplateAlbum(album->path(), QStringLiteral("雛形"), folder, context));
    EXPECT_EQ(ui.lastShown().text, texts::templateExists(QStringLiteral("雛形")));
    EXPECT_EQ(ui.lastShown().title, texts::TemplateStopTitle);
}

TEST_F(OpenAlbum, SaveAsCopyAsksForAnExistingAlbumAndRefusesItsOwnName)
{
    ScriptedInteraction ui;
    // Source and target are the same path, so going on would mean replacing the album with itself.
    EXPECT_FALSE(backup::CopyAlbumTo(album->path(), album->path(), context));
    EXPECT_EQ(ui.lastShown().text, texts::CopyOntoItself);

    const QString copy = dir.file(QStringLiteral("写し/新しい名前.csa"));
    ASSERT_TRUE(backup::CopyAlbumTo(album->path(), copy, context));
    EXPECT_EQ(ui.lastShown().text, texts::Saved);
    EXPECT_EQ(ui.lastShown().title, texts::SavedTitle);
    const QString files = dir.file(QStringLiteral("写し/新しい名前.Files"));
    // The database takes the new name along with the album file and the files folder, while its
    // rows stay equal to those of the open album.
    EXPECT_EQ(zvtest::tableDump(QDir(files).filePath(QStringLiteral("新しい名前.accdb"))),
              zvtest::tableDump(album->connection()));
    EXPECT_EQ(zvtest::albumFiles(files), zvtest::albumFiles(album->filesFolder()));

    // Only a files folder of the new name is there: asked as well.
    const QString other = dir.file(QStringLiteral("写し/別.csa"));
    QDir().mkpath(dir.file(QStringLiteral("写し/別.Files")));
    // The question names the album file although only the folder exists. After No, no album file
    // may have been made beside it.
    ui.queueAnswer(Answer::No);
    EXPECT_FALSE(backup::CopyAlbumTo(album->path(), other, context));
    EXPECT_EQ(ui.questions().constLast().text, texts::copyTargetExists(QStringLiteral("別.csa")));
    EXPECT_FALSE(QFileInfo::exists(other));
}
