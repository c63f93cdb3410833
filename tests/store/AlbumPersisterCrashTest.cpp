// Crash safety of an album changed through the persister: a child process
// adds photos with drawings, edits their items, makes and moves folders and
// rewrites the album document, and is killed (SIGKILL) at random moments.
// After every kill the album must open, its database pass the integrity
// check, every change the child reported as done be there, the change in
// flight be there wholly or not at all, and the document be byte for byte
// the one before or the one after the write in flight.
//
// The steps run in the harness of CrashSteps.h, as the database's own crash
// test does; to cover a further change add a step to albumSteps().

#include "AlbumDatabaseTestSupport.h"
#include "AlbumPersisterTestSupport.h"
#include "CrashSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace zv;
using zvtest::AlbumHandle;

namespace {

// Made once by the test before the first child starts, so that the move step can rely on it in
// each round.
const QString kHub = QStringLiteral("移動先①");

// Key of item k, padded to seven digits: 10001 gives P0010001. The file name, stamp name and row
// lookups below are derived from it.
QString photoKey(int k)
{
    return QStringLiteral("P%1").arg(k, 7, 10, QLatin1Char('0'));
}

// The name holds an apostrophe and a character outside ASCII, so a folder row comes back under it
// only if quoting and encoding hold.
QString folderName(int k)
{
    return QStringLiteral("F①'%1").arg(k);
}

QString editedTitle(int k)
{
    return QStringLiteral("編集済㈱\"%1\"").arg(k);
}

using AlbumStep = zvtest::CrashStep<AlbumHandle>;

// Looks the drawings up by photo number, which relies on photo k having number k.
int drawingRows(AlbumHandle& h, int k)
{
    return int(h.store->database().draftsOfPhoto(k).size());
}

// Searches by name across the whole folder table, so it finds the folder both before and after the
// move.
std::optional<store::FolderRow> folderRow(AlbumHandle& h, int k)
{
    for (const store::FolderRow& r : h.store->database().folders())
        if (r.folderMei == folderName(k))
            return r;
    return std::nullopt;
}

// The fallback -99 is no folder's parent number. It differs from -1, which marks the top level, so
// a lost hub makes the move check fail instead of passing by chance.
int hubNumber(AlbumHandle& h)
{
    for (const store::FolderRow& r : h.store->database().childFolders(-1))
        if (r.folderMei == kHub)
            return r.folderNo;
    return -99;
}

// Each step holds an action, a check that it is wholly done and a check that it did not happen at
// all. A half-finished change satisfies neither check. For one item the steps build on each other:
// the edit needs the photo and the move needs the folder. The document step has to stay last,
// because the test takes the last index for it.
QList<AlbumStep> albumSteps()
{
    QList<AlbumStep> steps;
    steps.append({"add a photo with two drawings",
                  [](AlbumHandle& h, int k) {
                      PhotoList& list = h.album.PhotoList();
                      Photo* photo = list.Add();
                      photo->setKey(photoKey(k));
                      photo->setPhotoFileName(photoKey(k) + QStringLiteral(".JPG"));
                      photo->setStampFileName(photoKey(k) + QStringLiteral(".bmp"));
                      photo->setFolderKey(QStringLiteral("未整理箱"));
                      photo->propertyList().setValue(QStringLiteral("写真タイトル"), QStringLiteral("写真①%1").arg(k));
                      for (int d = 1; d <= 2; ++d) {
                          // Two numbers per item without overlap: item 1 uses 3 and 4, item 2 uses
                          // 5 and 6.
                          const QString file = QStringLiteral("D%1.PDF").arg(2 * k + d, 7, 10, QLatin1Char('0'));
                          photo->setMultiValueItem(QStringLiteral("記録形式"), d, QStringLiteral("PDF"));
                          photo->setMultiValueItem(QStringLiteral("参考図ファイル名"), d, file);
                          photo->setMultiValueItem(QStringLiteral("参考図タイトル"), d, QStringLiteral("図'%1").arg(d));
                          zvtest::writeFile(list.DraftFolder() + file, "drawing");
                      }
                      zvtest::writeFile(photo->PhotoFullPath(), "jpeg");
                      // The row goes in after the files are written, so a kill in between leaves
                      // files without a row and not a row without files.
                      return h.store->InsertPhotoData(*photo, list.PhotoPropertyList(), 1, true);
                  },
                  [](AlbumHandle& h, int k) {
                      const auto row = h.store->database().photo(photoKey(k) + QStringLiteral(".JPG"));
                      // The photo row and both drawing rows must be there together. The opposite
                      // check demands that neither exists, so a row with one drawing fails both.
                      return row && drawingRows(h, k) == 2;
                  },
                  [](AlbumHandle& h, int k) {
                      return !h.store->database().photo(photoKey(k) + QStringLiteral(".JPG")) && drawingRows(h, k) == 0;
                  }});
    steps.append({"edit its items",
                  [](AlbumHandle& h, int k) {
                      Photo* photo = h.album.PhotoList().Item(photoKey(k));
                      // Reports a failed step when an earlier one did not leave the photo behind,
                      // instead of dereferencing null.
                      if (!photo)
                          return false;
                      photo->propertyList().setValue(QStringLiteral("写真タイトル"), editedTitle(k));
                      photo->propertyList().setValue(QStringLiteral("ダイジェスト対象"), QStringLiteral("する"));
                      return h.store->UpdatePhotoData(*photo, h.album.PhotoList().PhotoPropertyList(),
                                                      {QStringLiteral("写真タイトル"), QStringLiteral("ダイジェスト対象")},
                                                      true);
                  },
                  [](AlbumHandle& h, int k) {
                      const auto row = h.store->database().photo(photoKey(k) + QStringLiteral(".JPG"));
                      int digests = 0;
                      for (const store::DigestRow& d : h.store->database().digests())
                          digests += d.photoNo == k;
                      // The edit touches the title, the digest flag and the digest table, and the
                      // three must agree. The drawings are counted again to show that the edit
                      // left them alone.
                      return row && row->pcol(5) == editedTitle(k) && row->digestFlg && digests == 1
                          && drawingRows(h, k) == 2;
                  },
                  [](AlbumHandle& h, int k) {
                      const auto row = h.store->database().photo(photoKey(k) + QStringLiteral(".JPG"));
                      int digests = 0;
                      for (const store::DigestRow& d : h.store->database().digests())
                          digests += d.photoNo == k;
                      // The row itself must still exist, since the photo was added before its edit
                      // began.
                      return row && row->pcol(5) != editedTitle(k) && !row->digestFlg && digests == 0;
                  }});
    steps.append({"make a folder",
                  [](AlbumHandle& h, int k) { return h.addFolder(folderName(k)) != nullptr; },
                  [](AlbumHandle& h, int k) { return folderRow(h, k).has_value(); },
                  [](AlbumHandle& h, int k) { return !folderRow(h, k).has_value(); }});
    steps.append({"move it under the hub",
                  [](AlbumHandle& h, int k) {
                      FolderList* hub = h.album.FolderList().Item(kHub);
                      FolderList* node = h.album.FolderList().Item(folderName(k));
                      return hub && node && hub->MoveTree(node) != nullptr;
                  },
                  [](AlbumHandle& h, int k) {
                      const auto r = folderRow(h, k);
                      // The parent is compared by number, so the hub's row is looked up afresh in
                      // the reopened album.
                      return r && r->parentNo == hubNumber(h);
                  },
                  [](AlbumHandle& h, int k) {
                      const auto r = folderRow(h, k);
                      return r && r->parentNo == -1;
                  }});
    // The two checks always agree because rows say nothing about the document. The test compares
    // the file's bytes instead and tells the harness which step this is.
    steps.append({"rewrite the album document",
                  [](AlbumHandle& h, int k) {
                      h.album.PropertyList().setValue(QStringLiteral("アルバム名"), zvtest::DocumentVersions::name(k));
                      return h.savePro();
                  },
                  [](AlbumHandle&, int) { return true; }, // checked on the bytes
                  [](AlbumHandle&, int) { return true; }});
    return steps;
}

// Runs in the child and never returns. Exit code 2 means the album did not open. In that case
// ready() was not reached, and the parent can tell this from a kill.
[[noreturn]] void childRun(const QString& path, int first, zvtest::CrashChild& out)
{
    const QList<AlbumStep> steps = albumSteps();
    zvtest::RecordingInteraction quiet;
    AlbumHandle h(path, false);
    if (!h.open())
        _exit(2);
    out.ready();
    zvtest::runCrashSteps(steps, h, first, out);
}

} // namespace

// Ten rounds work on the same album, so each child starts from whatever the previous kill left
// behind.
TEST(AlbumPersisterCrash, KilledWriterLeavesAnAlbumThatOpensWhole)
{
    zvtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("crash.csa"));
    zvtest::DocumentVersions versions;
    {
        zvtest::RecordingInteraction ui;
        // The handle lives in this block so that it is gone before the first child opens the
        // album.
        AlbumHandle h(path, false);
        ASSERT_TRUE(h.create());
        ASSERT_TRUE(h.addFolder(kHub));
        ASSERT_TRUE(versions.writeReference(h, path));
    }

    const QList<AlbumStep> steps = albumSteps();
    const int documentStep = int(steps.size()) - 1;
    std::random_device seeder;
    const unsigned seed = seeder();
    std::mt19937 random(seed);
    // The seed fixes the drawn delays only. Where a kill lands also depends on scheduling, so the
    // same seed need not stop the child at the same point.
    SCOPED_TRACE(testing::Message() << "seed " << seed);

    zvtest::CrashProgress progress;
    // Version 0 is the document as it stands before any child has rewritten it.
    int documentVersion = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Rounds start at 1, 10001, 20001 and so on up to 90001. Items of different rounds stay
        // apart as long as a child handles fewer than 10000 of them.
        const int first = round * 10000 + 1;
        const zvtest::CrashRun run = zvtest::runAndKill(
            [&](zvtest::CrashChild& out) { childRun(path, first, out); },
            std::uniform_int_distribution<int>(5'000, 300'000)(random));
        ASSERT_TRUE(run.ready) << "the child could not open the album";
        ASSERT_TRUE(run.killed()) << "the child ended on its own with " << run.exitCode();
        progress.read(run, first, int(steps.size()));
        // Taking the larger value keeps the version of an earlier round when this child was killed
        // before finishing a document write.
        documentVersion = std::max(documentVersion, progress.lastItemThrough(documentStep));

        // The document: the one before the write in flight, or the one after.
        const QByteArray document = zvtest::readFile(path);
        // The bytes were read before the parent opens the album, because opening rewrites the
        // document.
        const bool old = document == versions.of(documentVersion);
        const bool next = progress.inFlightStep == documentStep && document == versions.of(progress.inFlightItem);
        ASSERT_TRUE(old || next) << "document of neither version " << documentVersion;
        // The write in flight did get through, so its version is the one the next round starts
        // from.
        if (next)
            documentVersion = progress.inFlightItem;

        zvtest::RecordingInteraction ui;
        AlbumHandle h(path, false);
        ASSERT_TRUE(h.open()) << ui.messages.value(0).text.toStdString();
        EXPECT_EQ(h.store->database().connection().scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                  QStringLiteral("ok"));
        // A fatal assertion inside the helper would merely leave the helper. This wrapper ends the
        // test as well.
        ASSERT_NO_FATAL_FAILURE(zvtest::expectCrashSteps(steps, h, progress, documentStep));
        // Items the album shows are the rows: every photo row is loaded.
        EXPECT_EQ(h.album.PhotoList().count(), int(h.store->database().photos().size()));
        // The name travels in the document, so it ties the opened album to the version found by
        // comparing bytes.
        EXPECT_EQ(h.album.Name(), zvtest::DocumentVersions::name(documentVersion));
        // Closed before the next round, whose child has to open the same album.
        h.close();
    }
    // If each kill came before the first reported step, the rounds above would have checked
    // nothing.
    EXPECT_GT(progress.reported, 0);
}
