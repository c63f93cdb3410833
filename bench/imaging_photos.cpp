// Speed of the per-photo imaging work of an import and a delivery run:
// the stamp of a 12-megapixel JPEG (decoded at reduced size), the header
// read for bits per pixel, the Exif shooting date and the exact copy.
#include "platform/Files.h"
#include "imaging/ImageInfo.h"
#include "imaging/ImageLoader.h"
#include "imaging/ShootingDate.h"
#include "imaging/Stamp.h"

#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// One 4000 × 3000 JPEG shared by every benchmark of the run.
const QString& bigJpeg()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("big.jpg"));
        QImage image(4000, 3000, QImage::Format_RGB888);
        QPainter painter(&image);
        QLinearGradient g(0, 0, 4000, 3000);
        g.setColorAt(0, Qt::darkGreen);
        g.setColorAt(1, Qt::lightGray);
        painter.fillRect(image.rect(), g);
        painter.end();
        QImageWriter w(p, "jpeg");
        w.setQuality(90);
        w.write(image);
        return p;
    }();
    return path;
}

void BM_StampOf12MegapixelJpeg(benchmark::State& state)
{
    const QString photo = bigJpeg();
    for (auto _ : state) {
        QImage stamp = zv::imaging::makeStampFromFile(photo);
        benchmark::DoNotOptimize(stamp);
    }
}
BENCHMARK(BM_StampOf12MegapixelJpeg)->Unit(benchmark::kMillisecond);

// The same stamp made from a full decode, for comparison.
void BM_StampOf12MegapixelJpegFullDecode(benchmark::State& state)
{
    const QString photo = bigJpeg();
    for (auto _ : state) {
        QImage stamp = zv::imaging::makeStamp(zv::imaging::loadImage(photo));
        benchmark::DoNotOptimize(stamp);
    }
}
BENCHMARK(BM_StampOf12MegapixelJpegFullDecode)->Unit(benchmark::kMillisecond);

void BM_HeaderInfo(benchmark::State& state)
{
    const QString photo = bigJpeg();
    for (auto _ : state) {
        auto info = zv::imaging::readImageInfo(photo);
        benchmark::DoNotOptimize(info);
    }
}
BENCHMARK(BM_HeaderInfo)->Unit(benchmark::kMicrosecond);

void BM_ShootingDate(benchmark::State& state)
{
    const QString photo = bigJpeg();
    for (auto _ : state) {
        auto date = zv::imaging::readShootingDate(photo);
        benchmark::DoNotOptimize(date);
    }
}
BENCHMARK(BM_ShootingDate)->Unit(benchmark::kMicrosecond);

void BM_ExactCopy(benchmark::State& state)
{
    const QString photo = bigJpeg();
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("P0000001.JPG"));
    for (auto _ : state) {
        auto r = zv::files::copyAtomic(photo, target);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ExactCopy)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
