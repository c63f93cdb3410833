/*
 * Tests the making of a photo's stamp from the arithmetic up: first the rounding, then the scaling
 * and centring whose expected values follow the same rounding rule, then whole BMP files written
 * from JPEGs on disk, and an image held in memory. The file tests generate a source in a temporary
 * folder, let writeStampFile turn it into a stamp and read the bytes back, where expectBmp24 looks
 * at the raw header and QImage at the pixels. Their expected placements are the ones the geometry
 * table gives for the same proportions, so a change of rounding shows up in both places.
 */
#include "imaging/Stamp.h"

#include "support/PhotoFixtures.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace zv::imaging;

TEST(StampTest, RoundsHalvesToTheEvenNeighbour)
{
    // The exact halves set this rule apart from rounding half up: 22.5 goes down to 22, while 21.5
    // goes up to the same 22. The values that are not ties must still go to the nearest integer.
    const struct { double value; int expected; } cases[] = {
        {21.5, 22}, {22.5, 22}, {0.5, 0}, {1.5, 2}, {85.333, 85}, {63.75, 64}, {10.5, 10}, {96.0, 96},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEven(c.value), c.expected) << c.value;
}

TEST(StampTest, GeometryKeepsTheProportionsOnTheCanvas)
{
    // The longer side fills the canvas and the other side shrinks or grows by the same factor; the
    // offset is half of the space left, and both are rounded half to even. For 10000 x 1 the
    // height would be 0.0128 and round to 0, so it is raised to 1, and the offset (128 - 1) / 2 =
    // 63.5 becomes 64.
    const struct {
        QSize photo;
        int canvas;
        QSize scaled;
        QPoint offset;
    } cases[] = {
        {{4000, 3000}, 128, {128, 96}, {0, 16}},
        {{3000, 4000}, 128, {96, 128}, {16, 0}},
        {{3000, 2000}, 128, {128, 85}, {0, 22}},  // 85.33 high, offset 21.5 -> 22
        {{2000, 3000}, 128, {85, 128}, {22, 0}},
        {{1000, 1000}, 128, {128, 128}, {0, 0}},
        {{64, 48}, 128, {128, 96}, {0, 16}},      // small photos are enlarged
        {{4000, 3000}, 85, {85, 64}, {0, 10}},    // 63.75 high, offset 10.5 -> 10
        {{10000, 1}, 128, {128, 1}, {0, 64}},     // never thinner than one pixel
    };
    for (const auto& c : cases) {
        const StampGeometry g = stampGeometry(c.photo, c.canvas);
        EXPECT_EQ(g.scaledSize, c.scaled) << c.photo.width() << "x" << c.photo.height();
        EXPECT_EQ(g.offset, c.offset) << c.photo.width() << "x" << c.photo.height();
    }
}

namespace {

// Checks the stamp file's header: a 24-bit BI_RGB bitmap of canvas × canvas.
void expectBmp24(const QByteArray& bmp, int canvas)
{
    // BMP rows are padded to a multiple of four bytes: 128 pixels take 384 bytes and need no
    // padding, 85 pixels take 255 and become 256.
    const int rowBytes = (canvas * 3 + 3) & ~3;
    // The size is asserted before the header is read, so a short buffer ends this helper instead
    // of being read past its end. The calling test still goes on.
    ASSERT_EQ(bmp.size(), 54 + rowBytes * canvas);
    const auto* p = reinterpret_cast<const uchar*>(bmp.constData());
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    EXPECT_EQ(qFromLittleEndian<quint32>(p + 2), quint32(bmp.size()));
    EXPECT_EQ(qFromLittleEndian<quint32>(p + 10), 54u);
    EXPECT_EQ(qFromLittleEndian<quint32>(p + 14), 40u);
    EXPECT_EQ(qFromLittleEndian<qint32>(p + 18), canvas);
    // A positive height means that the rows are stored from the bottom up.
    EXPECT_EQ(qFromLittleEndian<qint32>(p + 22), canvas);
    EXPECT_EQ(qFromLittleEndian<quint16>(p + 28), 24);
    EXPECT_EQ(qFromLittleEndian<quint32>(p + 30), 0u);
}

bool isWhite(QRgb c) { return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255; }

// A pixel close to the expected colour (JPEG and resampling blur the edges).
bool near(QRgb c, QColor expected)
{
    // The limit applies to each channel alone: a difference of 39 passes and 40 does not. The four
    // quadrant colours differ from each other by 255 in at least one channel, so none can pass for
    // another.
    return qAbs(qRed(c) - expected.red()) < 40 && qAbs(qGreen(c) - expected.green()) < 40
        && qAbs(qBlue(c) - expected.blue()) < 40;
}

} // namespace

TEST(StampTest, StampFilesAre24BitBitmapsWithThePhotoCentredOnWhite)
{
    zvtest::TempDir dir;
    const struct {
        QString name;
        QSize photo;
        QRect placed; // where the photo lies on the 128 canvas
    } cases[] = {
        {"landscape.jpg", {4000, 3000}, {0, 16, 128, 96}},
        {"portrait.jpg", {300, 400}, {16, 0, 96, 128}},
        {"wide.jpg", {300, 200}, {0, 22, 128, 85}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString photo = dir.file(c.name);
        ASSERT_TRUE(zvtest::photos::makeJpeg(photo, c.photo.width(), c.photo.height()));
        const QString stampPath = dir.file(c.name + ".BMP");
        const auto r = writeStampFile(photo, stampPath);
        ASSERT_TRUE(r.ok) << r.error.toStdString();

        const QByteArray bmp = zvtest::readFile(stampPath);
        // 54 header bytes and 128 rows of 384 bytes.
        EXPECT_EQ(bmp.size(), 49206);
        expectBmp24(bmp, 128);

        const QImage stamp = QImage::fromData(bmp, "BMP");
        ASSERT_EQ(stamp.size(), QSize(128, 128));
        const QRect p = c.placed;
        // White outside the photo, on all four sides where there is room.
        if (p.top() > 0) {
            // QRect::bottom() is the last row inside the rectangle, top + height - 1. For the
            // landscape photo that is 111, so rows 15 and 112 must be white and rows 16 and 111
            // must not.
            EXPECT_TRUE(isWhite(stamp.pixel(64, p.top() - 1)));
            EXPECT_TRUE(isWhite(stamp.pixel(64, p.bottom() + 1)));
            EXPECT_FALSE(isWhite(stamp.pixel(64, p.top())));
            EXPECT_FALSE(isWhite(stamp.pixel(64, p.bottom())));
        }
        if (p.left() > 0) {
            EXPECT_TRUE(isWhite(stamp.pixel(p.left() - 1, 64)));
            EXPECT_TRUE(isWhite(stamp.pixel(p.right() + 1, 64)));
            EXPECT_FALSE(isWhite(stamp.pixel(p.left(), 64)));
            EXPECT_FALSE(isWhite(stamp.pixel(p.right(), 64)));
        }
        // The quadrants keep their places: red top left, green top right,
        // blue bottom right, yellow bottom left.
        const int qx = p.width() / 4, qy = p.height() / 4;
        // A quarter of the size inwards is the middle of a quadrant, away from the blurred
        // borders; the landscape photo is sampled for red at (32, 40).
        EXPECT_TRUE(near(stamp.pixel(p.left() + qx, p.top() + qy), Qt::red));
        EXPECT_TRUE(near(stamp.pixel(p.right() - qx, p.top() + qy), Qt::green));
        EXPECT_TRUE(near(stamp.pixel(p.right() - qx, p.bottom() - qy), Qt::blue));
        EXPECT_TRUE(near(stamp.pixel(p.left() + qx, p.bottom() - qy), Qt::yellow));
    }
}

TEST(StampTest, EditedPhotoStampUsesThe85PixelCanvas)
{
    zvtest::TempDir dir;
    const QString photo = dir.file("p.jpg");
    ASSERT_TRUE(zvtest::photos::makeJpeg(photo, 400, 300));
    const auto r = writeStampFile(photo, dir.file("p.BMP"), kEditedStampCanvas);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QByteArray bmp = zvtest::readFile(dir.file("p.BMP"));
    expectBmp24(bmp, 85); // rows padded to 256 bytes: 54 + 256 × 85
    const QImage stamp = QImage::fromData(bmp, "BMP");
    // The photo becomes 85 x 64 at offset 10, so it covers rows 10 to 73; column 42 is the middle
    // of the canvas.
    EXPECT_TRUE(isWhite(stamp.pixel(42, 9)));
    EXPECT_FALSE(isWhite(stamp.pixel(42, 10)));
    EXPECT_FALSE(isWhite(stamp.pixel(42, 73)));
    EXPECT_TRUE(isWhite(stamp.pixel(42, 74)));
}

TEST(StampTest, TransparentPartsOfAnImageInMemoryBecomeWhite)
{
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QImage stamp = makeStamp(image);
    ASSERT_EQ(stamp.size(), QSize(128, 128));
    EXPECT_EQ(stamp.format(), QImage::Format_RGB888);
    // The image is scaled to 128 x 64 and covers rows 32 to 95, so this pixel lies inside the
    // photo and not in the margin: its white comes from the transparent pixels themselves.
    EXPECT_TRUE(isWhite(stamp.pixel(64, 64)));
}

TEST(StampTest, UnreadablePhotoGivesAnErrorAndNoFile)
{
    zvtest::TempDir dir;
    // The data opens with a JPEG signature, so looking at the first bytes alone would not reveal
    // that it cannot be decoded.
    zvtest::writeFile(dir.file("broken.jpg"), QByteArray("\xFF\xD8\xFF\xE0not really", 14));
    const auto r = writeStampFile(dir.file("broken.jpg"), dir.file("broken.BMP"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.file("broken.BMP")));
}
