// Speed of photo import.
//
// 1. Import of N generated 4000 × 3000 JPEGs with Exif into a new album,
//    time per photo next to a baseline measured in the same run on the same
//    files: decoding each at 1/8 scale (libjpeg-turbo's scaled decode, through
//    Qt's JPEG reader) and copying it byte for byte.
// 2. Growth: an import that fills a new album to M photos; the time per photo
//    of the last S photos against the first S.
//
// Sizes come from the environment, so that a quick run is possible:
//   ZV_IMPORT_BENCH_PHOTOS   N (500)      ZV_IMPORT_BENCH_WIDTH/HEIGHT (4000/3000)
//   ZV_IMPORT_BENCH_ALBUM    M (10000)    ZV_IMPORT_BENCH_SAMPLE  S (100)
//   ZV_IMPORT_BENCH_GROWTH_WIDTH/HEIGHT   photos of the growth import (640/480)
//   ZV_IMPORT_BENCH_DIR      working folder (a temporary folder)
// Goals: import at most 1.5 × the baseline; no slowdown as the album grows.

#include "BenchSupport.h"
#include "import/PhotoListManager.h"
#include "imaging/Metadata.h"
#include "model/Album.h"
#include "model/Photo.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "store/AlbumPersisterCsa.h"
#include "store/DatabaseAlbumStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// A photo-like picture: a gradient under coloured noise blocks, so that the
// JPEG is about as large as a camera's.
QImage picture(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB888);
    QPainter painter(&image);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor::fromHsv((seed * 47) % 360, 120, 160));
    g.setColorAt(1, Qt::lightGray);
    painter.fillRect(image.rect(), g);
    QRandomGenerator random(quint32(seed + 1));
    const int block = std::max(4, width / 400);
    for (int y = 0; y < height; y += block)
        for (int x = 0; x < width; x += block)
            if (random.bounded(3) == 0)
                painter.fillRect(x, y, block, block, QColor::fromRgb(random.generate() | 0xFF000000u));
    painter.end();
    return image;
}

// N JPEG files with Exif dates; a few distinct pictures are encoded and the
// files differ in their Exif.
QStringList makeJpegs(const QString& folder, const QString& prefix, int count, int width, int height)
{
    QDir().mkpath(folder);
    const int distinct = std::min(count, 8);
    QStringList bases;
    for (int i = 0; i < distinct; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("%1base%2.jpg").arg(prefix).arg(i));
        QImageWriter w(path, "jpeg");
        w.setQuality(92);
        w.write(picture(width, height, i));
        bases << path;
    }
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("%1%2.jpg").arg(prefix).arg(i, 5, 10, QLatin1Char('0')));
        QFile::remove(path);
        QFile::copy(bases.at(i % distinct), path);
        const QString date = QStringLiteral("2023:11:%1 09:%2:00").arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                 .arg(i % 60, 2, 10, QLatin1Char('0'));
        zv::imaging::writeExifTexts(path, {{QStringLiteral("Exif.Photo.DateTimeOriginal"), date},
                                           {QStringLiteral("Exif.Image.DateTime"), date}});
        files << path;
    }
    for (const QString& b : bases)
        QFile::remove(b);
    return files;
}

struct BenchAlbum {
    zv::Album album;
    std::shared_ptr<zv::DatabaseAlbumStore> store;
    zv::PhotoListManager manager;

    bool create(const QString& path)
    {
        zv::AlbumContext c;
        c.standardKind = QStringLiteral("koji");
        c.programVersion = QStringLiteral("18.0.0");
        album.setContext(c);
        album.setTemplateFolder(zv::paths::programDir() + QStringLiteral("/Templates/"));
        if (!album.CreateAlbum(QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版")))
            return false;
        store = std::make_shared<zv::DatabaseAlbumStore>();
        zv::AlbumPersisterCsa::Options o;
        o.standard.kind = c.standardKind;
        o.standard.programDir = zv::paths::programDir();
        zv::AlbumPersisterCsa persister(path, o);
        if (!persister.CreateStore(album, store))
            return false;
        manager.setAlbum(&album);
        return true;
    }
};

double msPerPhoto(qint64 ns, int count)
{
    return count > 0 ? double(ns) / 1e6 / count : 0;
}

} // namespace

int main()
{
    const int photos = zvbench::envInt("ZV_IMPORT_BENCH_PHOTOS", 500);
    const int width = zvbench::envInt("ZV_IMPORT_BENCH_WIDTH", 4000);
    const int height = zvbench::envInt("ZV_IMPORT_BENCH_HEIGHT", 3000);
    const int albumSize = zvbench::envInt("ZV_IMPORT_BENCH_ALBUM", 10000);
    const int sample = std::min(zvbench::envInt("ZV_IMPORT_BENCH_SAMPLE", 100), albumSize / 2);
    const int growthWidth = zvbench::envInt("ZV_IMPORT_BENCH_GROWTH_WIDTH", 640);
    const int growthHeight = zvbench::envInt("ZV_IMPORT_BENCH_GROWTH_HEIGHT", 480);

    QTemporaryDir temp;
    const QString work = qEnvironmentVariableIsSet("ZV_IMPORT_BENCH_DIR")
        ? qEnvironmentVariable("ZV_IMPORT_BENCH_DIR")
        : temp.path();
    zv::ScriptedInteraction ui; // no window; every message is recorded

    // ---- 1. import against the baseline ----
    std::printf("generating %d JPEGs of %d x %d with Exif...\n", photos, width, height);
    std::fflush(stdout);
    const QStringList files = makeJpegs(QDir(work).filePath(QStringLiteral("src")), QStringLiteral("photo"), photos,
                                        width, height);
    qint64 bytes = 0;
    for (const QString& f : files)
        bytes += QFileInfo(f).size();

    const QString copies = QDir(work).filePath(QStringLiteral("baseline"));
    QDir().mkpath(copies);
    QElapsedTimer timer;
    timer.start();
    for (const QString& f : files) {
        QImageReader reader(f);
        reader.setScaledSize(QSize((width + 7) / 8, (height + 7) / 8));
        const QImage small = reader.read();
        if (small.isNull())
            return 1;
        const QString target = QDir(copies).filePath(QFileInfo(f).fileName());
        QFile::remove(target);
        if (!QFile::copy(f, target))
            return 1;
    }
    const qint64 baselineNs = timer.nsecsElapsed();

    BenchAlbum first;
    if (!first.create(QDir(work).filePath(QStringLiteral("import.csa"))))
        return 1;
    timer.restart();
    const zv::ImportRunResult run = first.manager.ImportFiles(files, zv::ImportTarget::unsortedBox());
    const qint64 importNs = timer.nsecsElapsed();
    if (run.photos.size() != files.size()) {
        std::printf("only %lld of %lld photos imported\n", qlonglong(run.photos.size()), qlonglong(files.size()));
        return 1;
    }
    const double base = msPerPhoto(baselineNs, photos);
    const double imp = msPerPhoto(importNs, photos);
    std::printf("\n%d photos of %d x %d, %.1f MB on average\n", photos, width, height,
                double(bytes) / photos / 1e6);
    std::printf("  baseline (1/8 decode + byte copy): %8.2f ms per photo\n", base);
    std::printf("  import:                            %8.2f ms per photo  (%.2f x baseline; goal <= 1.5)\n", imp,
                base > 0 ? imp / base : 0);
    std::fflush(stdout);
    first.album.CloseAlbum();

    // ---- 2. growth ----
    std::printf("\ngrowth: importing %d photos of %d x %d into a new album...\n", albumSize, growthWidth,
                growthHeight);
    std::fflush(stdout);
    const QStringList growthFiles = makeJpegs(QDir(work).filePath(QStringLiteral("growth")), QStringLiteral("g"),
                                              std::min(albumSize, 50), growthWidth, growthHeight);
    BenchAlbum grown;
    if (!grown.create(QDir(work).filePath(QStringLiteral("growth.csa"))))
        return 1;
    qint64 firstNs = 0;
    qint64 lastNs = 0;
    for (int i = 0; i < albumSize; ++i) {
        timer.restart();
        zv::Photo* p = grown.manager.ImportFile(growthFiles.at(i % growthFiles.size()), zv::ImportTarget::unsortedBox());
        const qint64 ns = timer.nsecsElapsed();
        if (!p)
            return 1;
        if (i < sample)
            firstNs += ns;
        if (i >= albumSize - sample)
            lastNs += ns;
        if ((i + 1) % 1000 == 0) {
            std::printf("  %d photos\n", i + 1);
            std::fflush(stdout);
        }
    }
    const double early = msPerPhoto(firstNs, sample);
    const double late = msPerPhoto(lastNs, sample);
    std::printf("  first %d photos: %8.2f ms per photo\n", sample, early);
    std::printf("  last  %d photos: %8.2f ms per photo  (%.2f x the first; goal: no slowdown)\n", sample, late,
                early > 0 ? late / early : 0);
    grown.album.CloseAlbum();
    return 0;
}
