#include "imaging/FileCopy.h"

#include "support/PhotoFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zv::imaging;

TEST(FileCopyTest, CopiesByteForByteOverAnExistingTargetKeepingTheTime)
{
    zvtest::TempDir dir;
    const QString source = dir.file("IMG_0001.jpg");
    ASSERT_TRUE(zvtest::photos::makeJpeg(source, 120, 90, {"2023:11:02 09:15:00", {}}));
    const QDateTime time(QDate(2023, 11, 2), QTime(9, 15, 0));
    ASSERT_TRUE(zvtest::photos::setModified(source, time));
    const QString target = dir.file("P0000001.JPG");
    zvtest::writeFile(target, "an older photo, longer than nothing");

    const auto r = copyFileExact(source, target);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(zvtest::readFile(target), zvtest::readFile(source));
    EXPECT_EQ(QFileInfo(target).lastModified(), time);
    // Nothing else is left in the folder (no temporary file).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(FileCopyTest, FailedCopyLeavesTheTargetAlone)
{
    zvtest::TempDir dir;
    const QString target = dir.file("P0000001.JPG");
    zvtest::writeFile(target, "keep me");
    const auto missing = copyFileExact(dir.file("missing.jpg"), target);
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());
    EXPECT_EQ(zvtest::readFile(target), QByteArray("keep me"));

    zvtest::writeFile(dir.file("a.jpg"), "data");
    const auto noFolder = copyFileExact(dir.file("a.jpg"), dir.file("no/such/folder/P.JPG"));
    EXPECT_FALSE(noFolder.ok);
}
