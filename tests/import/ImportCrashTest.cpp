// Crash safety of the import: a child process imports photos and is killed
// (SIGKILL) at a random moment. The album must then open, and every photo it
// holds must have its file and its stamp; every photo the child reported as
// made must be there; the photo and stamp folders hold the files of the rows
// and nothing else (what the kill left without a row was moved aside).

#include "import/PhotoListManager.h"
#include "imaging/ImageInfo.h"
#include "model/AlbumFiles.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "platform/ScriptedInteraction.h"
#include "store/AlbumDatabase.h"

#include "support/AlbumOnDisk.h"
#include "support/CrashRun.h"
#include "support/PhotoFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace zv;
using namespace zvtest;

namespace {

// Imports the files over and over and reports each made photo's file name.
// Never returns.
[[noreturn]] void childImport(const AlbumOnDisk& disk, const QStringList& files, CrashChild& out)
{
    ScriptedInteraction ui;
    Album album;
    std::shared_ptr<DatabaseAlbumStore> store;
    if (!disk.open(album, store))
        _exit(2);
    PhotoListManager manager;
    manager.setAlbum(&album);
    out.ready();
    for (int round = 0; round < 1000; ++round) {
        for (const QString& f : files) {
            Photo* p = manager.ImportFile(f, ImportTarget::unsortedBox());
            if (!p)
                _exit(3);
            out.send(p->PhotoFileName().toStdString());
        }
    }
    _exit(0);
}

TEST(ImportCrash, AKilledImportLeavesEveryRowWithItsFileAndStamp)
{
    TempDir dir;
    ScriptedInteraction ui;
    AlbumOnDisk disk(dir.path());
    ASSERT_TRUE(disk.createClosed());
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        files << dir.file(QStringLiteral("src%1.jpg").arg(i));
        ASSERT_TRUE(zvtest::photos::makeJpeg(files.last(), 800 + 16 * i, 600, {QStringLiteral("2023:11:02 09:15:00"), {}}));
    }

    QList<QByteArray> sources;
    for (const QString& f : files)
        sources << readFile(f);

    std::mt19937 random(20231102);
    std::uniform_int_distribution<int> delayUs(0, 250000);
    QSet<QString> reported;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const CrashRun run =
            runAndKill([&](CrashChild& out) { childImport(disk, files, out); }, delayUs(random));
        ASSERT_TRUE(run.ready) << "the child could not open the album";
        for (const std::string& line : run.lines)
            reported.insert(QString::fromStdString(line));

        Album album;
        std::shared_ptr<DatabaseAlbumStore> store;
        ASSERT_TRUE(disk.open(album, store));
        EXPECT_EQ(store->database().connection().scalar(QStringLiteral("PRAGMA integrity_check"), {}, QString())
                      .toString(),
                  QStringLiteral("ok"));
        QSet<QString> present;
        for (const Photo& p : album.PhotoList()) {
            present.insert(p.PhotoFileName());
            EXPECT_TRUE(sources.contains(readFile(p.PhotoFullPath()))) << p.PhotoFileName().toStdString();
            const imaging::ImageInfo stamp = imaging::readImageInfo(p.StampFullPath());
            EXPECT_TRUE(stamp.ok && stamp.width == 128 && stamp.height == 128) << p.StampFileName().toStdString();
        }
        for (const QString& name : reported)
            EXPECT_TRUE(present.contains(name)) << name.toStdString();

        QSet<QString> stamps;
        for (const Photo& p : album.PhotoList())
            stamps.insert(p.StampFileName());
        const QDir files(albumfiles::filesFolder(disk.path()));
        const auto namesIn = [&](const char* sub) {
            const QStringList names = QDir(files.filePath(QLatin1String(sub))).entryList(QDir::Files | QDir::Hidden);
            return QSet<QString>(names.begin(), names.end());
        };
        EXPECT_EQ(namesIn("Photo"), present);
        EXPECT_EQ(namesIn("Stamp"), stamps);
        album.CloseAlbum();
    }
    // The child got far enough to make photos, so the kills fell among them.
    EXPECT_GE(reported.size(), 4);
}

} // namespace
