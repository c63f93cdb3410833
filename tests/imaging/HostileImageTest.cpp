// Image files that try to harm the program: a header claiming billions of
// pixels, a link where an album file should be, a FIFO.

#include "imaging/ImageInfo.h"
#include "imaging/ImageLoader.h"
#include "imaging/Stamp.h"
#include "platform/FileOpen.h"

#include "support/PhotoFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::imaging;
namespace photos = zvtest::photos;

namespace {

// Every reader of an image file, each giving its error text (empty on success).
struct Reader {
    const char* name;
    std::function<QString(const QString& path)> read;
};

const Reader kReaders[] = {
    {"readImageInfo", [](const QString& p) { const ImageInfo i = readImageInfo(p); return i.ok ? QString() : i.error; }},
    {"loadImage", [](const QString& p) { QString e; return loadImage(p, &e).isNull() ? e : QString(); }},
    {"loadImageScaled", [](const QString& p) { QString e; return loadImageScaled(p, {32, 32}, &e).isNull() ? e : QString(); }},
    {"makeStampFromFile", [](const QString& p) { QString e; return makeStampFromFile(p, kStampCanvas, &e).isNull() ? e : QString(); }},
};

void expectEveryReaderReads(const QString& path)
{
    for (const Reader& r : kReaders)
        EXPECT_EQ(r.read(path), QString()) << r.name;
}

// Restores the size limit of the settings at the end of a test.
struct PixelLimit {
    explicit PixelLimit(qint64 pixels) { setMaxImagePixels(pixels); }
    ~PixelLimit() { setMaxImagePixels(0); }
};

} // namespace

TEST(HostileImage, ABombIsRefusedFromItsHeaderWithoutDecoding)
{
    zvtest::TempDir dir;
    const QString bomb = dir.file(QStringLiteral("bomb.jpg"));
    ASSERT_TRUE(photos::makeDecompressionBomb(bomb));
    EXPECT_LT(QFileInfo(bomb).size(), 1024);

    QElapsedTimer clock;
    clock.start();
    for (const Reader& r : kReaders) {
        const QString error = r.read(bomb);
        EXPECT_TRUE(error.contains(QStringLiteral("画像が大きすぎるため読み込めません：") + bomb)) << r.name << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("60000 × 60000 画素、上限 200 メガピクセル"))) << r.name << error.toStdString();
    }
    // Refused from the header: a decode would take many seconds and gigabytes.
    EXPECT_LT(clock.elapsed(), 5000);

    // The same picture within the limit is read.
    ASSERT_TRUE(photos::makeDecompressionBomb(bomb, 8, 8));
    expectEveryReaderReads(bomb);
}

TEST(HostileImage, TheLimitIsASettingAndQtsAllocationLimitFollowsIt)
{
    zvtest::TempDir dir;
    const QString photo = dir.file(QStringLiteral("p.jpg"));
    ASSERT_TRUE(photos::makeJpeg(photo, 40, 30));

    EXPECT_EQ(maxImagePixels(), 200LL * 1000 * 1000);
    applyAllocationLimit();
    EXPECT_EQ(QImageReader::allocationLimit(), 763); // 800,000,000 bytes in MiB, rounded up

    {
        const PixelLimit limit(1199);
        for (const Reader& r : kReaders)
            EXPECT_TRUE(r.read(photo).contains(QStringLiteral("（40 × 30 画素、"))) << r.name;
    }
    {
        const PixelLimit limit(1200);
        expectEveryReaderReads(photo);
    }
}

TEST(HostileImage, AlbumFilesAreNeverReadThroughALink)
{
    zvtest::TempDir dir;
    const QString outside = dir.file(QStringLiteral("private.jpg"));
    ASSERT_TRUE(photos::makeJpeg(outside, 40, 30));
    const QString link = dir.file(QStringLiteral("P0000004.JPG"));
    ASSERT_TRUE(QFile::link(outside, link));
    const QString passwd = dir.file(QStringLiteral("P0000005.JPG"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc/passwd"), passwd));
    const QString fifo = dir.file(QStringLiteral("P0000006.JPG"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    for (const QString& path : {link, passwd}) {
        QString error;
        EXPECT_EQ(files::openForReading(path, &error), -1);
        EXPECT_EQ(error, QStringLiteral("ファイルを開けません：%1（シンボリックリンクは開きません）").arg(path));
        for (const Reader& r : kReaders)
            EXPECT_TRUE(r.read(path).contains(QStringLiteral("シンボリックリンクは開きません"))) << r.name;

        const QString copy = dir.file(QStringLiteral("PIC/copy.jpg"));
        QDir().mkpath(dir.file(QStringLiteral("PIC")));
        const files::WriteResult copied = files::copyAtomic(path, copy);
        EXPECT_FALSE(copied.ok);
        EXPECT_TRUE(copied.error.contains(path)) << copied.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(copy));
        EXPECT_TRUE(QDir(dir.file(QStringLiteral("PIC"))).isEmpty());
    }

    // A FIFO is refused at once instead of waiting for a writer.
    QString error;
    EXPECT_EQ(files::openForReading(fifo, &error), -1);
    EXPECT_TRUE(error.contains(QStringLiteral("通常のファイルではありません")));
    EXPECT_FALSE(readImageInfo(fifo).ok);

    // The file itself reads as before.
    expectEveryReaderReads(outside);
}
