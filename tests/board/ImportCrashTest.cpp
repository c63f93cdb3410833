// Crash safety of the import: a child process imports photos and is killed
// (SIGKILL) at a random moment. The album must then open, and every photo it
// holds must have its file and its stamp; every photo the child reported as
// made must be there.

#include "board/PhotoListManager.h"
#include "imaging/ImageInfo.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "platform/ScriptedInteraction.h"
#include "store/AlbumDatabase.h"

#include "BoardTestSupport.h"
#include "support/PhotoFixtures.h"

#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

using namespace zv;
using namespace zvtest;

namespace {

// Imports the files over and over and writes each made photo's file name
// to `fd`. Never returns.
[[noreturn]] void childImport(const AlbumOnDisk& disk, const QStringList& files, int fd)
{
    ScriptedInteraction ui;
    Album album;
    std::shared_ptr<DatabaseAlbumStore> store;
    if (!disk.open(album, store))
        _exit(2);
    PhotoListManager manager;
    manager.setAlbum(&album);
    (void)!write(fd, "O\n", 2);
    for (int round = 0; round < 1000; ++round) {
        for (const QString& f : files) {
            Photo* p = manager.ImportFile(f, ImportTarget::unsortedBox());
            if (!p)
                _exit(3);
            const std::string line = p->PhotoFileName().toStdString() + '\n';
            (void)!write(fd, line.data(), line.size());
        }
    }
    _exit(0);
}

QStringList readLines(int fd)
{
    std::string all;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        all.append(buf, size_t(n));
    }
    return QString::fromStdString(all).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(ImportCrash, AKilledImportLeavesEveryRowWithItsFileAndStamp)
{
    TempDir dir;
    ScriptedInteraction ui;
    AlbumOnDisk disk(dir.path());
    {
        Album album;
        std::shared_ptr<DatabaseAlbumStore> store;
        ASSERT_TRUE(disk.create(album, store));
        album.CloseAlbum();
    }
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
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            childImport(disk, files, fds[1]);
        }
        close(fds[1]);
        char opened[2] = {};
        ASSERT_EQ(read(fds[0], opened, 2), 2) << "the child could not open the album";
        usleep(useconds_t(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        for (const QString& line : readLines(fds[0]))
            reported.insert(line);
        close(fds[0]);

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
        album.CloseAlbum();
    }
    // The child got far enough to make photos, so the kills fell among them.
    EXPECT_GE(reported.size(), 4);
}

} // namespace
