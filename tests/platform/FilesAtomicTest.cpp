// The one atomic write and copy: byte for byte, and on a full disk or a
// failing device the old file stays whole and the call fails.

#include "platform/Files.h"
#include "platform/WriteTemporaries.h"

#include "support/FullDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

#include <unistd.h>

using namespace zv;
namespace fulldisk = zvtest::fulldisk;

namespace {

const files::Flush kFlushes[] = {files::Flush::Now, files::Flush::Later};

// Bytes that differ at every offset, so that a chunk written twice or skipped shows.
QByteArray patterned(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        data[i] = char(x);
    }
    return data;
}

QStringList filesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

// One way of putting new bytes at a target, as the callers use it: the
// bytes are set aside first (the copy's source file is written then, before
// any disk fills), then put in place.
struct Replacement {
    const char* name;
    std::function<void(const QByteArray& bytes)> prepare;
    std::function<files::WriteResult(const QString& target, files::Flush flush)> run;
};

QList<Replacement> replacements(const QString& sourceFolder)
{
    auto bytes = std::make_shared<QByteArray>();
    const QString source = sourceFolder + QStringLiteral("/source.bin");
    return {
        {"write", [bytes](const QByteArray& b) { *bytes = b; },
         [bytes](const QString& target, files::Flush flush) { return files::writeAtomic(target, *bytes, flush); }},
        {"copy", [source](const QByteArray& b) { zvtest::writeFile(source, b); },
         [source](const QString& target, files::Flush flush) { return files::copyAtomic(source, target, flush); }},
    };
}

} // namespace

TEST(FilesAtomic, CopiesByteForByteOverAnExistingTargetKeepingTheTime)
{
    for (const files::Flush flush : kFlushes) {
        SCOPED_TRACE(int(flush));
        zvtest::TempDir dir;
        // Larger than any copy buffer, small, and empty.
        const QList<QByteArray> contents = {patterned(5 * 1024 * 1024 + 123), patterned(777), QByteArray()};
        const QDateTime time(QDate(2023, 11, 2), QTime(9, 15, 0, 250));
        int n = 0;
        for (const QByteArray& bytes : contents) {
            const QString source = dir.file(QStringLiteral("IMG_%1.JPG").arg(++n));
            zvtest::writeFile(source, bytes);
            QFile f(source);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(time, QFileDevice::FileModificationTime));
            f.close();
            const QString target = dir.file(QStringLiteral("P%1.JPG").arg(n, 7, 10, QLatin1Char('0')));
            zvtest::writeFile(target, "an older photo, longer than nothing");

            const files::WriteResult r = files::copyAtomic(source, target, flush);
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            EXPECT_EQ(zvtest::readFile(target), bytes);
            EXPECT_EQ(QFileInfo(target).lastModified(), time);
        }
        // Nothing else is left in the folder (no temporary file).
        EXPECT_EQ(filesIn(dir.path()).size(), 6);
    }
}

TEST(FilesAtomic, FailedCopyLeavesTheTargetAloneAndNoTemporaryFile)
{
    for (const files::Flush flush : kFlushes) {
        SCOPED_TRACE(int(flush));
        zvtest::TempDir dir;
        const QString target = dir.file("P0000001.JPG");
        zvtest::writeFile(target, "keep me");
        const files::WriteResult missing = files::copyAtomic(dir.file("missing.jpg"), target, flush);
        EXPECT_FALSE(missing.ok);
        EXPECT_FALSE(missing.error.isEmpty());
        EXPECT_EQ(zvtest::readFile(target), QByteArray("keep me"));

        zvtest::writeFile(dir.file("a.jpg"), patterned(300000));
        EXPECT_FALSE(files::copyAtomic(dir.file("a.jpg"), dir.file("no/such/folder/P.JPG"), flush).ok);

        // The bytes are written, but the copy cannot take the target's place
        // (a folder of that name holding a file): the written bytes go away.
        QDir(dir.path()).mkpath("P0000002.JPG");
        zvtest::writeFile(dir.file("P0000002.JPG/inside"), "x");
        const files::WriteResult blocked = files::copyAtomic(dir.file("a.jpg"), dir.file("P0000002.JPG"), flush);
        EXPECT_FALSE(blocked.ok);
        EXPECT_TRUE(blocked.error.contains(dir.file("P0000002.JPG"))) << blocked.error.toStdString();
        EXPECT_TRUE(QFileInfo(dir.file("P0000002.JPG")).isDir());
        EXPECT_EQ(filesIn(dir.path()), QStringList({"P0000001.JPG", "a.jpg"}));
    }
}

// The disk fills at byte N of the new file, for N across the file: the call
// fails naming the file and the reason, the old file stays byte for byte,
// no temporary file is left; with room for every byte the file is replaced.
TEST(FilesAtomic, AFullDiskAtAnyByteLeavesTheOldFileWhole)
{
    zvtest::TempDir dir;
    QDir().mkpath(dir.file("album"));
    QDir().mkpath(dir.file("sources"));
    const QString target = dir.file("album/現場①.csa");
    const QByteArray old = "<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<ZorvaneAlbum/>\r\n";
    const QByteArray next = patterned(6818);
    QList<int> points;
    for (int n = 0; n < next.size(); n += n < 64 || n >= next.size() - 64 ? 1 : 97)
        points << n;

    for (const Replacement& way : replacements(dir.file("sources"))) {
        for (const files::Flush flush : kFlushes) {
            SCOPED_TRACE(testing::Message() << way.name << " flush " << int(flush));
            zvtest::writeFile(target, old);
            way.prepare(next);
            for (const int room : points) {
                fulldisk::Scope disk;
                fulldisk::fillAfter(room);
                const files::WriteResult result = way.run(target, flush);
                fulldisk::reset();
                ASSERT_FALSE(result.ok) << "room " << room;
                EXPECT_TRUE(result.error.contains(target)) << result.error.toStdString();
                EXPECT_TRUE(result.error.contains(qt_error_string(ENOSPC))) << result.error.toStdString();
                ASSERT_EQ(zvtest::readFile(target), old) << "room " << room;
                ASSERT_EQ(filesIn(dir.file("album")), QStringList({"現場①.csa"})) << "room " << room;
            }
            // A file that was not there before is not there after a failure.
            const QString fresh = dir.file("album/P0000001.JPG");
            for (const int room : {0, 1, 4096, int(next.size()) - 1}) {
                fulldisk::Scope disk;
                fulldisk::fillAfter(room);
                const files::WriteResult result = way.run(fresh, flush);
                fulldisk::reset();
                EXPECT_FALSE(result.ok) << "room " << room;
                ASSERT_EQ(filesIn(dir.file("album")), QStringList({"現場①.csa"})) << "room " << room;
            }
            fulldisk::Scope disk;
            fulldisk::fillAfter(2 * next.size());
            const files::WriteResult whole = way.run(target, flush);
            const files::WriteResult made = way.run(fresh, flush);
            fulldisk::reset();
            ASSERT_TRUE(whole.ok) << whole.error.toStdString();
            ASSERT_TRUE(made.ok) << made.error.toStdString();
            EXPECT_EQ(zvtest::readFile(target), next);
            EXPECT_EQ(zvtest::readFile(fresh), next);
            QFile::remove(fresh);
        }
    }
}

// The device takes the bytes but cannot write them out (a failed write-back,
// reported by the next flush, and on network file systems by the close): a
// write flushed at once fails before its rename and the old file stays; a
// batch left to the write-back learns it from its flush at the end.
TEST(FilesAtomic, AFailedWriteBackIsAFailure)
{
    zvtest::TempDir dir;
    QDir().mkpath(dir.file("sources"));
    const QString target = dir.file("settings.ini");
    const QByteArray old = "[system]\r\nkey=old\r\n";
    for (const fulldisk::WriteBack where : {fulldisk::WriteBack::FailsAtFlush, fulldisk::WriteBack::FailsAlsoAtClose}) {
        for (const Replacement& way : replacements(dir.file("sources"))) {
            for (const files::Flush flush : kFlushes) {
                SCOPED_TRACE(testing::Message() << way.name << " flush " << int(flush) << " at close " << int(where));
                zvtest::writeFile(target, old);
                way.prepare("[system]\r\nkey=new\r\n");
                files::FileSystemFlush batch(dir.path());
                fulldisk::Scope disk;
                fulldisk::failWriteBack(EIO, where);
                const files::WriteResult r = way.run(target, flush);
                const files::WriteResult flushed = batch.finish();
                fulldisk::reset();
                if (flush == files::Flush::Now || where == fulldisk::WriteBack::FailsAlsoAtClose) {
                    EXPECT_FALSE(r.ok);
                    EXPECT_TRUE(r.error.contains(target)) << r.error.toStdString();
                    EXPECT_TRUE(r.error.contains(qt_error_string(EIO))) << r.error.toStdString();
                    EXPECT_EQ(zvtest::readFile(target), old);
                } else {
                    EXPECT_TRUE(r.ok) << r.error.toStdString();
                }
                EXPECT_FALSE(flushed.ok);
                EXPECT_TRUE(flushed.error.contains(dir.path())) << flushed.error.toStdString();
                EXPECT_EQ(filesIn(dir.path()), QStringList({"settings.ini"}));
            }
        }
    }
}

TEST(FilesAtomic, FileSystemFlushOfABatch)
{
    zvtest::TempDir dir;
    // Made before the image's folder exists: the file system of its parent.
    files::FileSystemFlush flush(dir.file("image/disk1"));
    QDir().mkpath(dir.file("image/disk1/PHOTO/PIC"));
    ASSERT_TRUE(files::copyAtomic(QStringLiteral(ZORVANE_SOURCE_DIR "/README.md"),
                                  dir.file("image/disk1/PHOTO/PIC/P0000001.JPG"), files::Flush::Later)
                    .ok);
    ASSERT_TRUE(files::writeAtomic(dir.file("image/disk1/PHOTO/PHOTO.XML"), "xml", files::Flush::Later).ok);
    const files::WriteResult r = flush.finish();
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(zvtest::readFile(dir.file("image/disk1/PHOTO/PHOTO.XML")), QByteArray("xml"));
}

TEST(FilesAtomic, LinksPermissionsAndFilesThatMayNotBeWritten)
{
    zvtest::TempDir dir;
    // A write goes through a link to the file it names; the link stays.
    zvtest::writeFile(dir.file("real.ini"), "old");
    ASSERT_TRUE(QFile::link(dir.file("real.ini"), dir.file("link.ini")));
    ASSERT_TRUE(files::writeAtomic(dir.file("link.ini"), "new").ok);
    EXPECT_TRUE(QFileInfo(dir.file("link.ini")).isSymLink());
    EXPECT_EQ(zvtest::readFile(dir.file("real.ini")), QByteArray("new"));

    // A copy replaces a link at its target and never writes where it points.
    zvtest::writeFile(dir.file("elsewhere.jpg"), "not to be touched");
    ASSERT_TRUE(QFile::link(dir.file("elsewhere.jpg"), dir.file("P0000001.JPG")));
    ASSERT_TRUE(files::copyAtomic(dir.file("real.ini"), dir.file("P0000001.JPG")).ok);
    EXPECT_FALSE(QFileInfo(dir.file("P0000001.JPG")).isSymLink());
    EXPECT_EQ(zvtest::readFile(dir.file("P0000001.JPG")), QByteArray("new"));
    EXPECT_EQ(zvtest::readFile(dir.file("elsewhere.jpg")), QByteArray("not to be touched"));

    // A replaced file keeps its permissions.
    const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(dir.file("real.ini"), own));
    ASSERT_TRUE(files::writeAtomic(dir.file("real.ini"), "newer").ok);
    EXPECT_EQ(QFile::permissions(dir.file("real.ini")) & ~(QFile::ReadUser | QFile::WriteUser), own);

    // A file its owner made read-only is not replaced (root may write anyway).
    if (::geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(dir.file("real.ini"), QFile::ReadOwner | QFile::ReadUser));
        const files::WriteResult refused = files::writeAtomic(dir.file("real.ini"), "newest");
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(zvtest::readFile(dir.file("real.ini")), QByteArray("newer"));
    }
}

TEST(FilesAtomic, TemporaryNamesAreRecognised)
{
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {"P0000001.JPG.zvtmp1234-0", true},
        {"P0000001.BMP.zvtmp7-15", true},
        {"P0000001.JPG", false},
        {".zvtmp1234-0", false},
        {"P0000001.JPG.zvtmp1234", false},
        {"P0000001.JPG.zvtmp1234-0.JPG", false},
        {"P0000001.JPGzvtmp1234-0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zv::files::isWriteTemporary(QString::fromUtf8(c.name)), c.temporary) << c.name;
}
