/*
 * Flushes a small nested tree with files::syncTree, expecting success and a photo that still reads
 * back the same, then expects a missing root to fail with an error that names it.
 */
#include "platform/Files.h"

#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace zv;

TEST(FilesSyncTree, FlushesATreeAndReportsWhatItCannotFlush)
{
    zvtest::TempDir dir;
    QDir().mkpath(dir.file("image/disk1/PHOTO/PIC"));
    zvtest::writeFile(dir.file("image/disk1/PHOTO/PIC/P0000001.JPG"), "photo");
    zvtest::writeFile(dir.file("image/disk1/PHOTO/PHOTO.XML"), "xml");
    const files::WriteResult ok = files::syncTree(dir.file("image"));
    EXPECT_TRUE(ok.ok) << ok.error.toStdString();
    EXPECT_EQ(zvtest::readFile(dir.file("image/disk1/PHOTO/PIC/P0000001.JPG")), QByteArray("photo"));

    // No folder of this name is made in dir, so there is nothing to flush.
    const files::WriteResult missing = files::syncTree(dir.file("no such image"));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("no such image"))) << missing.error.toStdString();
}
