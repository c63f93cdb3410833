// Crash safety of the album database: a child process runs store operations
// and is killed (SIGKILL) at a random moment; the database must then open,
// pass the integrity check, hold every operation the child reported as done,
// and hold no operation half.
//
// To cover a further operation, add a step to crashSteps(): what it does for
// item k, and what must hold in the database once it is done.

#include "model/PhotoColumns.h"
#include "store/AlbumDatabase.h"

#include "CrashSteps.h"
#include "support/TestSupport.h"

#include <QMap>

#include <gtest/gtest.h>

#include <random>

using namespace zv::store;
// This kind of album brings the fixed folder 1, where a photo lands when its row names no folder;
// the first two steps expect it there.
const zv::ManagementFolder kConstruction = zv::managementFolderFor(QStringLiteral("koji"));

namespace {

QString photoFile(int k)
{
    return QStringLiteral("P%1.JPG").arg(k, 7, 10, QLatin1Char('0'));
}

QString folderName(int k)
{
    // The quote and the circled digit would expose SQL pasted together from text. The number makes
    // the name unique, which folderOf relies on to find it again.
    return QStringLiteral("F①'%1").arg(k);
}

using CrashStep = zvtest::CrashStep<AlbumDatabase>;

int draftCount(AlbumDatabase& db, int k)
{
    return int(db.draftsOfPhoto(k).size());
}

int digestRows(AlbumDatabase& db, int k)
{
    // Counting instead of looking for one row also catches a digest row written twice.
    int n = 0;
    for (const DigestRow& r : db.digests())
        n += r.photoNo == k;
    return n;
}

std::optional<FolderRow> folderOf(AlbumDatabase& db, int k)
{
    for (const FolderRow& r : db.childFolders(-1))
        if (r.folderMei == folderName(k))
            return r;
    return std::nullopt;
}

bool removedAt(int k)
{
    return k % 2 == 0;
}

QList<CrashStep> crashSteps()
{
    // The steps run in this order for one item, and each check describes the state after its own
    // step with the earlier ones in place. A step has to be a single commit, since the test
    // accepts only all of it or none.
    QList<CrashStep> steps;
    steps.append({"insert a photo with two drawings",
                  [](AlbumDatabase& db, int k) {
                      // The outer transaction joins photo and drawings into one commit; leaving
                      // early at a failed call rolls it back. Drawing numbers 2k and 2k + 1 do not
                      // meet between items: 3 gets 6 and 7, 4 gets 8 and 9.
                      SqlTransaction tx(db.connection());
                      PhotoRow row;
                      row.photoNo = k;
                      row.photoFileName = photoFile(k);
                      row.pcols = QStringList{QStringLiteral("写真%1").arg(k), QStringLiteral("する"),
                                              QStringLiteral("する"), QStringLiteral("しない"),
                                              QStringLiteral("㈱'%1").arg(k)};
                      DraftRow a{2 * k, k, QStringLiteral("D%1.PDF").arg(2 * k), {}};
                      DraftRow b{2 * k + 1, k, QStringLiteral("D%1.PDF").arg(2 * k + 1), {}};
                      return tx.begin() && db.insertPhoto(row) && db.insertDrafts({a, b}) && tx.commit();
                  },
                  [](AlbumDatabase& db, int k) {
                      const auto p = db.photo(photoFile(k));
                      return p && p->folderNo == 1 && !p->digestFlg && draftCount(db, k) == 2 && digestRows(db, k) == 0
                          && p->pcol(5) == QStringLiteral("㈱'%1").arg(k);
                  }});
    steps.append({"choose it for the digest",
                  [](AlbumDatabase& db, int k) {
                      // No transaction is opened here: setting item 4 changes the flag and adds
                      // the digest row, and updatePhoto itself must keep the two together.
                      PhotoUpdate u;
                      u.columns << qMakePair(zv::photocolumns::columnName(4), QVariant(QStringLiteral("する")));
                      return db.updatePhoto(photoFile(k), u);
                  },
                  [](AlbumDatabase& db, int k) {
                      const auto p = db.photo(photoFile(k));
                      return p && p->folderNo == 1 && p->digestFlg && digestRows(db, k) == 1 && draftCount(db, k) == 2;
                  }});
    steps.append({"make a folder and move the photo into it",
                  [](AlbumDatabase& db, int k) {
                      SqlTransaction tx(db.connection());
                      if (!tx.begin())
                          return false;
                      const auto f = db.addFolder(folderName(k), QStringLiteral("User"), -1);
                      return f && db.movePhotosToFolder({{photoFile(k), {}}}, f->folderNo) && tx.commit();
                  },
                  [](AlbumDatabase& db, int k) {
                      const auto p = db.photo(photoFile(k));
                      const auto f = folderOf(db, k);
                      return p && f && p->folderNo == f->folderNo && p->pListNo == 1 && p->digestFlg
                          && digestRows(db, k) == 1 && draftCount(db, k) == 2;
                  }});
    steps.append({"remove every other photo with its drawings and digest row",
                  [](AlbumDatabase& db, int k) { return !removedAt(k) || db.removePhoto(photoFile(k)); },
                  [](AlbumDatabase& db, int k) {
                      // For odd items the step changed nothing, so photo and drawings are still
                      // expected; for even ones the folder made earlier stays behind empty.
                      if (!removedAt(k))
                          return db.photo(photoFile(k)).has_value() && draftCount(db, k) == 2;
                      return !db.photo(photoFile(k)) && draftCount(db, k) == 0 && digestRows(db, k) == 0
                          && folderOf(db, k).has_value();
                  }});
    return steps;
}

// Runs the steps for k = first, first + 1, ... and reports "step k" after
// each commit. Never returns.
[[noreturn]] void childRun(const QString& path, int first, zvtest::CrashChild& out)
{
    const QList<CrashStep> steps = crashSteps();
    AlbumDatabase db;
    // _exit ends the child at once, without the exit handlers of the test program. ready() comes
    // after opening, so its absence tells the parent that opening failed.
    if (!db.open(path))
        _exit(2);
    out.ready();
    zvtest::runCrashSteps(steps, db, first, out);
}

TEST(AlbumDatabaseCrash, KilledWriterLeavesACompleteDatabase)
{
    zvtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("crash.accdb"));
    {
        // The scope ends the parent's hold on the file before a child opens it, because the
        // database works in exclusive locking mode.
        AlbumDatabase db;
        ASSERT_TRUE(db.create(path, kConstruction));
    }
    const QList<CrashStep> steps = crashSteps();
    std::random_device seeder;
    const unsigned seed = seeder();
    std::mt19937 random(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);

    zvtest::CrashProgress progress;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Each round gets its own range, 1, 10001, 20001 and so on, because the photos of earlier
        // rounds stay in the database and are checked again after each later kill.
        const int first = round * 10000 + 1;
        const zvtest::CrashRun run = zvtest::runAndKill(
            [&](zvtest::CrashChild& out) { childRun(path, first, out); },
            std::uniform_int_distribution<int>(5'000, 200'000)(random));
        ASSERT_TRUE(run.ready) << "the child could not open the database";
        ASSERT_TRUE(run.killed()) << "the child ended on its own with " << run.exitCode();

        progress.read(run, first, int(steps.size()));
        QMap<int, int>& lastStep = progress.lastStep;
        const int inFlight = progress.inFlightItem;

        AlbumDatabase db;
        ASSERT_TRUE(db.open(path)) << db.lastError().text.toStdString();
        EXPECT_EQ(db.connection().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

        // Everything reported is there in full; the operation running at the
        // kill is there in full or not at all.
        for (auto it = lastStep.constBegin(); it != lastStep.constEnd(); ++it) {
            const int k = it.key(), s = it.value();
            const bool inFlightHere = k == inFlight && s + 1 < steps.size();
            // A commit can succeed just before the kill and its report be lost, so the item in
            // work may match either its reported step or the next.
            const bool ok = steps.at(s).holds(db, k) || (inFlightHere && steps.at(s + 1).holds(db, k));
            EXPECT_TRUE(ok) << "item " << k << " after \"" << steps.at(s).name << "\"";
        }
        if (!lastStep.contains(inFlight)) {
            EXPECT_TRUE(!db.photo(photoFile(inFlight)) || steps.at(0).holds(db, inFlight))
                << "item " << inFlight << " is half there";
            if (db.photo(photoFile(inFlight)))
                lastStep[inFlight] = 0; // committed without a report: known from now on
        } else if (lastStep[inFlight] + 1 < steps.size() && steps.at(lastStep[inFlight] + 1).holds(db, inFlight)
                   && !steps.at(lastStep[inFlight]).holds(db, inFlight)) {
            // The unreported step is recorded, since later rounds no longer treat this item as in
            // work: a photo chosen for the digest would fail the first step's check for zero
            // digest rows.
            ++lastStep[inFlight];
        }

        // Whole-database rules.
        for (const DraftRow& d : db.drafts())
            EXPECT_TRUE(db.photoByNo(d.photoNo)) << "drawing " << d.draftNo;
        for (const PhotoRow& p : db.photos()) {
            EXPECT_EQ(draftCount(db, p.photoNo), 2) << p.photoNo;
            EXPECT_EQ(digestRows(db, p.photoNo), p.digestFlg ? 1 : 0) << p.photoNo;
            EXPECT_TRUE(db.folder(p.folderNo)) << p.photoNo;
        }
        // The database is carried on into the next round, so damage found now would be reported
        // again there.
        if (HasFailure())
            break;
    }
    // Without this, a child killed before its first commit in all rounds would let the test pass
    // with nothing checked.
    EXPECT_GT(progress.reported, 0) << "the child never got an operation done";
}

} // namespace
