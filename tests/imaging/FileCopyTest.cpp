#include "imaging/FileCopy.h"

#include "support/PhotoFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zv::imaging;

namespace {

const CopyDurability kDurabilities[] = {CopyDurability::FlushEachFile, CopyDurability::DeferredToSync};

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

} // namespace

TEST(FileCopyTest, CopiesByteForByteOverAnExistingTargetKeepingTheTime)
{
    for (const CopyDurability durability : kDurabilities) {
        SCOPED_TRACE(int(durability));
        zvtest::TempDir dir;
        const QString photo = dir.file("IMG_0001.jpg");
        ASSERT_TRUE(zvtest::photos::makeJpeg(photo, 120, 90, {"2023:11:02 09:15:00", {}}));
        // A photo file of several megabytes (larger than any copy buffer) and
        // an empty one.
        const QString large = dir.file("IMG_0002.JPG");
        zvtest::writeFile(large, zvtest::readFile(photo) + patterned(5 * 1024 * 1024 + 123));
        const QString empty = dir.file("IMG_0003.JPG");
        zvtest::writeFile(empty, QByteArray());
        const QDateTime time(QDate(2023, 11, 2), QTime(9, 15, 0, 250));

        int n = 0;
        for (const QString& source : {photo, large, empty}) {
            ASSERT_TRUE(zvtest::photos::setModified(source, time));
            const QString target = dir.file(QStringLiteral("P%1.JPG").arg(++n, 7, 10, QLatin1Char('0')));
            zvtest::writeFile(target, "an older photo, longer than nothing");

            const auto r = copyFileExact(source, target, durability);
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            EXPECT_EQ(zvtest::readFile(target), zvtest::readFile(source)) << source.toStdString();
            EXPECT_EQ(QFileInfo(target).lastModified(), time) << source.toStdString();
        }
        // Nothing else is left in the folder (no temporary file).
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 6);
    }
}

TEST(FileCopyTest, FailedCopyLeavesTheTargetAloneAndNoTemporaryFile)
{
    for (const CopyDurability durability : kDurabilities) {
        SCOPED_TRACE(int(durability));
        zvtest::TempDir dir;
        const QString target = dir.file("P0000001.JPG");
        zvtest::writeFile(target, "keep me");
        const auto missing = copyFileExact(dir.file("missing.jpg"), target, durability);
        EXPECT_FALSE(missing.ok);
        EXPECT_FALSE(missing.error.isEmpty());
        EXPECT_EQ(zvtest::readFile(target), QByteArray("keep me"));

        zvtest::writeFile(dir.file("a.jpg"), patterned(300000));
        const auto noFolder = copyFileExact(dir.file("a.jpg"), dir.file("no/such/folder/P.JPG"), durability);
        EXPECT_FALSE(noFolder.ok);

        // The bytes are written, but the copy cannot take the target's place
        // (a folder of that name holding a file): the written bytes go away.
        QDir(dir.path()).mkpath("P0000002.JPG");
        zvtest::writeFile(dir.file("P0000002.JPG/inside"), "x");
        const auto blocked = copyFileExact(dir.file("a.jpg"), dir.file("P0000002.JPG"), durability);
        EXPECT_FALSE(blocked.ok);
        EXPECT_FALSE(blocked.error.isEmpty());
        EXPECT_TRUE(QFileInfo(dir.file("P0000002.JPG")).isDir());
        QStringList left = QDir(dir.path()).entryList(QDir::Files);
        left.sort();
        EXPECT_EQ(left, QStringList({"P0000001.JPG", "a.jpg"}));
    }
}
