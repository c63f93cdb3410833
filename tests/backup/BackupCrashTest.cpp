// Killed with SIGKILL at random moments: a backup of an open album and a
// merge into it. The album must reopen sound and unchanged (or, for a merge
// that had committed, fully merged), and no album file may name an
// incomplete backup.

#include "BackupFixture.h"

#include "backup/AlbumBackup.h"
#include "backup/AlbumLayout.h"
#include "backup/AlbumMerge.h"
#include "backup/BackupRun.h"
#include "support/CrashRun.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <random>

using namespace zv;
using zvtest::BackupAlbum;

namespace {

// Answers every question with yes and shows nothing.
class AnswerYes : public Interaction {
public:
    // The object hands itself to its own scope member, so it takes part only while it is alive. In
    // the child processes it is a local made before the album is opened. It is never destroyed
    // there, because the child ends by _exit or by the kill.
    AnswerYes() : m_scope(*this) {}
    void message(const QString&, const QString&, MessageIcon) override {}
    Answer question(const QString&, const QString&, Buttons buttons, Answer, MessageIcon) override
    {
        // Where No is on offer the answer is Yes, and the default answer passed in is ignored. The
        // endless loop below depends on this: its second pass finds the copy made by the first,
        // and that copy has to be confirmed for replacement.
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
    }
    void progressBegin(const QString&, const QString&, int) override {}
    void progressUpdate(int, const QString&) override {}
    bool progressCancelled() override { return false; }
    void progressEnd() override {}
    void processEvents() override {}

private:
    InteractionScope m_scope;
};

// Shared by both tests, so the delays of the merge test also depend on how many draws the backup
// test took before it.
std::mt19937& randomEngine()
{
    // Seeded once, on the first draw, which happens in the parent while the arguments of
    // runAndKill are made. The printed seed is the only record of the delays of a failing run.
    static std::mt19937 engine = [] {
        const unsigned seed = std::random_device{}();
        std::printf("crash seed %u\n", seed);
        return std::mt19937(seed);
    }();
    return engine;
}

// Checks that an album on disk is complete: its database opens sound and
// holds `tables`, its sub-folders hold `files`.
void expectComplete(const QString& albumFile, const QString& tables, const QMap<QString, QByteArray>& files)
{
    const backup::AlbumLayout layout = backup::AlbumLayout::of(albumFile);
    // A database that cannot be opened fails here and again in the next check, where tableDump
    // gives a "<cannot open ...>" line instead of rows.
    EXPECT_TRUE(zvtest::integrityOk(layout.databaseFile())) << albumFile.toStdString();
    EXPECT_EQ(zvtest::tableDump(layout.databaseFile()), tables);
    // Compares whole maps of path to bytes, so a surplus file fails just as a missing or truncated
    // one does.
    EXPECT_EQ(zvtest::albumFiles(layout.filesFolder()), files);
}

} // namespace

TEST(BackupCrash, KilledBackupsNeverLeaveAnAlbumFileNamingAnIncompleteCopy)
{
    zvtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("現場.csa"));
    QString tables;
    QMap<QString, QByteArray> files;
    {
        BackupAlbum album(path);
        ASSERT_TRUE(album.create());
        // 40 images of 300,000 bytes make 12,000,000 bytes. The split size of 5 used below leaves
        // 4,666,163 bytes for each medium, so a split always spans at least three media. Photos 8,
        // 16, 24, 32 and 40 carry a drawing.
        for (int i = 1; i <= 40; ++i)
            ASSERT_TRUE(album.photo(QStringLiteral("写真%1").arg(i), 300000, i % 8 == 0 ? 1 : 0,
                                    i % 2 ? QStringLiteral("A\\B") : QStringLiteral("C"), i % 5 == 0, i % 3 == 0));
        ASSERT_TRUE(album.savePro());
        // The reference is read through the live connection, before the end of the block closes
        // the album. After that, only the children and the checks open it.
        tables = zvtest::tableDump(album.connection());
        files = zvtest::albumFiles(album.filesFolder());
    }
    const QString destination = dir.file(QStringLiteral("保存先"));
    const QString copy = QDir(destination).filePath(QStringLiteral("現場.csa"));
    const QString splitRoot = dir.file(QStringLiteral("分割"));

    int completed = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // The destination and the split folder are not cleared between rounds, so later kills also
        // hit a backup that is replacing an older one.
        const zvtest::CrashRun run = zvtest::runAndKill(
            [&](zvtest::CrashChild& out) {
                AnswerYes yes;
                BackupAlbum album(path);
                // The codes 2, 3 and 4 tell which step failed. _exit ends the child at once,
                // without running destructors or the test framework's own shutdown in the forked
                // copy.
                if (!album.open())
                    _exit(2);
                backup::BackupContext context;
                context.openAlbum = &album.album;
                out.ready();
                // Without an end to this loop, the child can leave by itself only through a
                // failure. That is why the parent may insist that it was killed.
                for (;;) {
                    if (!backup::BackupAlbum(path, destination, context))
                        _exit(3);
                    out.send("backup");
                    if (!backup::SplitBackupToFolder(path, splitRoot, 5, context))
                        _exit(4);
                    out.send("split");
                }
            },
            int(std::uniform_int_distribution<int>(0, 1500000)(randomEngine())));
        ASSERT_TRUE(run.ready);
        ASSERT_TRUE(run.killed()) << "exit " << run.exitCode();
        // One line arrives for each finished backup or split, so the sum over the rounds counts
        // both kinds.
        completed += int(run.lines.size());

        // The album itself: sound and as it was.
        expectComplete(path, tables, files);
        // A backup album file always names a complete backup.
        if (QFileInfo::exists(copy))
            expectComplete(copy, tables, files);
        // Media are numbered from 1 and the walk ends at the first number without an album file. A
        // medium holds only part of the album, so its tables cannot be compared with the original:
        // it must be sound and have rows.
        for (int n = 1;; ++n) {
            const QString medium = QDir(splitRoot).filePath(QStringLiteral("Media%1/現場.csa").arg(n));
            if (!QFileInfo::exists(medium))
                break;
            const backup::AlbumLayout layout = backup::AlbumLayout::of(medium);
            EXPECT_TRUE(zvtest::integrityOk(layout.databaseFile())) << medium.toStdString();
            EXPECT_FALSE(zvtest::tableDump(layout.databaseFile()).isEmpty());
        }
    }
    // With no finished backup in eight rounds, the checks on the copies might have had nothing to
    // look at, and the test would pass without proving anything.
    EXPECT_GT(completed, 0) << "no run finished a backup before it was killed";
}

TEST(BackupCrash, KilledMergeLeavesTheAlbumAsItWasOrFullyMerged)
{
    zvtest::TempDir dir;
    const QString pristine = dir.file(QStringLiteral("原本"));
    const QString targetPath = dir.file(QStringLiteral("作業/受入.csa"));
    const QString otherPath = dir.file(QStringLiteral("他.csa"));
    {
        BackupAlbum target(QDir(pristine).filePath(QStringLiteral("受入.csa")));
        ASSERT_TRUE(target.create());
        for (int i = 1; i <= 20; ++i)
            ASSERT_TRUE(target.photo(QStringLiteral("受%1").arg(i), 1000, 0, QStringLiteral("共通")));
        ASSERT_TRUE(target.savePro());
        BackupAlbum other(otherPath);
        ASSERT_TRUE(other.create());
        // These 150 photos go into three sub-folders of 共通, a folder the target has as well, so
        // the merge meets an existing folder. Their 15,000,000 bytes of images give the kill time
        // to fall in the middle of the copying.
        for (int i = 1; i <= 150; ++i)
            ASSERT_TRUE(other.photo(QStringLiteral("他%1").arg(i), 100000, i % 10 == 0 ? 1 : 0,
                                    QStringLiteral("共通\\下%1").arg(i % 3)));
        ASSERT_TRUE(other.savePro());
    }

    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const QString work = QFileInfo(targetPath).absolutePath();
        // A merge that got through changes the album for good, so each round starts again from the
        // untouched copy.
        QDir(work).removeRecursively();
        ASSERT_TRUE(files::copyFolder(pristine, work).ok);
        QString before;
        {
            BackupAlbum target(targetPath);
            ASSERT_TRUE(target.open());
            // Dumped in a block of its own, so that the parent has closed the album before the
            // child opens it.
            before = zvtest::tableDump(target.connection());
        }
        const zvtest::CrashRun run = zvtest::runAndKill(
            [&](zvtest::CrashChild& out) {
                AnswerYes yes;
                BackupAlbum target(targetPath);
                if (!target.open())
                    _exit(2);
                out.ready();
                backup::BackupRun progress{QString(), QString()};
                if (!backup::mergeAlbum(target.album, otherPath, progress))
                    _exit(3);
                out.send("merged");
                _exit(0);
            },
            int(std::uniform_int_distribution<int>(0, 1200000)(randomEngine())));
        ASSERT_TRUE(run.ready);
        // Unlike the backup loop, a merge can finish before the kill comes, so exit code 0 is
        // accepted. Codes 2 and 3 mean that opening or merging failed.
        ASSERT_TRUE(run.killed() || run.exitCode() == 0) << "exit " << run.exitCode();

        BackupAlbum target(targetPath);
        ASSERT_TRUE(target.open());
        EXPECT_TRUE(store::integrityOk(target.connection()));
        // Reported merged: all of it is there. Not reported: nothing of it,
        // unless the kill fell between the commit and the report.
        const int count = target.album.PhotoList().count();
        if (!run.lines.empty())
            EXPECT_EQ(count, 170);
        else if (count != 170)
            EXPECT_EQ(zvtest::tableDump(target.connection()), before);
        // Every photo row names a file that is there.
        for (const Photo& p : target.album.PhotoList())
            EXPECT_TRUE(QFileInfo::exists(p.PhotoFullPath())) << p.PhotoFullPath().toStdString();
    }
}
