// The crash harness on a full disk: a child process imports photos, edits
// their items, makes folders and rewrites the album document until its disk
// fills, at a random byte, and then ends. Afterwards the album must open,
// its database pass the integrity check, every change the child reported as
// done be there, the change that met the full disk be there wholly or not at
// all, every photo row have its file and stamp with no file left over, and
// the document be byte for byte the last one written.

#include "import/PhotoListManager.h"
#include "imaging/ImageInfo.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "platform/ScriptedInteraction.h"

#include "store/AlbumPersisterTestSupport.h"
#include "store/CrashSteps.h"
#include "support/FullDisk.h"
#include "support/PhotoFixtures.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <unistd.h>

using namespace zv;

namespace {

const QString kTitle = QStringLiteral("写真タイトル");
const QString kJapaneseName = QStringLiteral("写真ファイル日本語名");

QString sourceName(int k)
{
    return QStringLiteral("写真%1").arg(k);
}

QString editedTitle(int k)
{
    return QStringLiteral("編集済㈱\"%1\"").arg(k);
}

QString folderName(int k)
{
    return QStringLiteral("F①'%1").arg(k);
}

// The album as the child works on it: opened, with the import of the panes.
struct Worker {
    Worker(const QString& path, const QString& sources) : handle(path, false), sources(sources) {}

    Photo* photoOf(int k)
    {
        for (Photo& p : handle.album.PhotoList())
            if (p.propertyList().value(kJapaneseName) == sourceName(k))
                return &p;
        return nullptr;
    }

    bool folderRow(int k)
    {
        for (const store::FolderRow& r : handle.store->database().folders())
            if (r.folderMei == folderName(k))
                return true;
        return false;
    }

    zvtest::AlbumHandle handle;
    PhotoListManager manager;
    QString sources;
};

using Step = zvtest::CrashStep<Worker>;

QList<Step> fullDiskSteps()
{
    QList<Step> steps;
    steps.append({"import a photo",
                  [](Worker& w, int k) {
                      const QString file = w.sources + QLatin1Char('/') + sourceName(k) + QStringLiteral(".jpg");
                      return w.manager.ImportFile(file, ImportTarget::unsortedBox()) != nullptr;
                  },
                  [](Worker& w, int k) { return w.photoOf(k) != nullptr; },
                  [](Worker& w, int k) { return w.photoOf(k) == nullptr; }});
    steps.append({"edit its title",
                  [](Worker& w, int k) {
                      Photo* photo = w.photoOf(k);
                      if (!photo)
                          return false;
                      photo->propertyList().setValue(kTitle, editedTitle(k));
                      return w.handle.store->UpdatePhotoData(*photo, w.handle.album.PhotoList().PhotoPropertyList(),
                                                             {kTitle}, true);
                  },
                  [](Worker& w, int k) {
                      const Photo* photo = w.photoOf(k);
                      return photo && photo->propertyList().value(kTitle) == editedTitle(k);
                  },
                  [](Worker& w, int k) {
                      const Photo* photo = w.photoOf(k);
                      return photo && photo->propertyList().value(kTitle) == sourceName(k);
                  }});
    steps.append({"make a folder",
                  [](Worker& w, int k) { return w.handle.addFolder(folderName(k)) != nullptr; },
                  [](Worker& w, int k) { return w.folderRow(k); },
                  [](Worker& w, int k) { return !w.folderRow(k); }});
    steps.append({"rewrite the album document",
                  [](Worker& w, int k) {
                      w.handle.album.PropertyList().setValue(QStringLiteral("アルバム名"), zvtest::DocumentVersions::name(k));
                      return w.handle.savePro();
                  },
                  [](Worker&, int) { return true; }, // checked on the bytes
                  [](Worker&, int) { return true; }});
    return steps;
}

// Opens the album, then lets the disk fill after `room` bytes and runs the
// steps until one fails. Never returns.
[[noreturn]] void childRun(const QString& path, const QString& sources, int first, std::int64_t room,
                           zvtest::CrashChild& out)
{
    const QList<Step> steps = fullDiskSteps();
    ScriptedInteraction quiet;
    Worker w(path, sources);
    if (!w.handle.open())
        _exit(2);
    w.manager.setAlbum(&w.handle.album);
    out.ready();
    zvtest::fulldisk::fillAfter(room);
    zvtest::runCrashSteps(steps, w, first, out);
}

QSet<QString> filesIn(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    return QSet<QString>(names.begin(), names.end());
}

} // namespace

TEST(ImportFullDisk, TheDiskFillsAtRandomWhileImportingAndEditing)
{
    zvtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("満杯.csa"));
    const QString sources = dir.file(QStringLiteral("sources"));
    QDir().mkpath(sources);
    QList<QByteArray> photos;
    for (int i = 0; i < 4; ++i) {
        const QString file = sources + QStringLiteral("/base%1.jpg").arg(i);
        ASSERT_TRUE(zvtest::photos::makeJpeg(file, 640 + 16 * i, 480, {QStringLiteral("2023:11:02 09:15:00"), {}}));
        photos << zvtest::readFile(file);
    }
    zvtest::DocumentVersions versions;
    {
        ScriptedInteraction ui;
        zvtest::AlbumHandle h(path, false);
        ASSERT_TRUE(h.create());
        ASSERT_TRUE(versions.writeReference(h, path));
    }

    const QList<Step> steps = fullDiskSteps();
    const int documentStep = int(steps.size()) - 1;
    std::random_device seeder;
    const unsigned seed = seeder();
    std::mt19937 random(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);

    zvtest::CrashProgress progress;
    int documentVersion = 0;
    for (int round = 0; round < 8; ++round) {
        const int first = round * 10000 + 1;
        // The photo files of this round's items: links to the four photos.
        for (int k = first; k < first + 200; ++k) {
            const QByteArray link = QFile::encodeName(sources + QLatin1Char('/') + sourceName(k) + QStringLiteral(".jpg"));
            const QByteArray base = QFile::encodeName(sources + QStringLiteral("/base%1.jpg").arg(k % 4));
            ASSERT_EQ(::link(base.constData(), link.constData()), 0);
        }
        const std::int64_t room = std::uniform_int_distribution<std::int64_t>(0, 1'500'000)(random);
        SCOPED_TRACE(testing::Message() << "round " << round << ", room " << room);
        const zvtest::CrashRun run =
            zvtest::runToEnd([&](zvtest::CrashChild& out) { childRun(path, sources, first, room, out); });
        ASSERT_TRUE(run.ready) << "the child could not open the album";
        ASSERT_EQ(run.exitCode(), 3) << "the child did not meet the full disk";
        progress.read(run, first, int(steps.size()));
        documentVersion = std::max(documentVersion, progress.lastItemThrough(documentStep));

        // The document: the last one written whole; a write that met the
        // full disk left it alone.
        ASSERT_EQ(zvtest::readFile(path), versions.of(documentVersion)) << "document of version " << documentVersion;

        ScriptedInteraction ui;
        Worker w(path, sources);
        ASSERT_TRUE(w.handle.open()) << ui.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(w.handle.store->database().connection().scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                  QStringLiteral("ok"));
        ASSERT_NO_FATAL_FAILURE(zvtest::expectCrashSteps(steps, w, progress, documentStep));
        EXPECT_EQ(w.handle.album.Name(), zvtest::DocumentVersions::name(documentVersion));

        // Every photo has its file and its stamp, and no file is left over
        // (no photo without a row, no temporary file).
        QSet<QString> photoFiles, stampFiles;
        const PhotoList& list = w.handle.album.PhotoList();
        for (const Photo& p : list) {
            photoFiles.insert(p.PhotoFileName());
            stampFiles.insert(QFileInfo(p.StampFullPath()).fileName());
            EXPECT_TRUE(photos.contains(zvtest::readFile(p.PhotoFullPath()))) << p.PhotoFileName().toStdString();
            const imaging::ImageInfo stamp = imaging::readImageInfo(p.StampFullPath());
            EXPECT_TRUE(stamp.ok && stamp.width == 128 && stamp.height == 128) << p.StampFileName().toStdString();
        }
        EXPECT_EQ(filesIn(list.PhotoFolder()), photoFiles);
        EXPECT_EQ(filesIn(list.StampFolder()), stampFiles);
        w.handle.close();
    }
    EXPECT_GT(progress.reported, 0);
}
