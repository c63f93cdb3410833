// Speed of writing the delivery image.
//
// An album of N photos (R5 standard, spread over folders of 100 photos, items
// filled) is exported through the export dialog's OK (AlbumExportXmlCore:
// PHOTO.XML, DTD, photos copied under their new names, every write checked,
// the image flushed with one syncfs() at the end), next to baselines measured
// in the same run on the same files:
//   cp -r <album>.Files/Photo <target>              (the copy alone)
//   cp -r <album>.Files/Photo <target> && sync -f <target>
//                                                   (a copy that is on disk
//                                                    when it ends)
// The three are run in turn, R rounds, in the opposite order every other
// round; each run starts with nothing left to write (an untimed sync before
// it) and its output is removed after it, so that no run pays for the data of
// another and a busy machine slows all three alike; the medians compare.
//
// Sizes come from the environment, so that a quick run is possible:
//   ZV_EXPORT_BENCH_PHOTOS   N (5000)
//   ZV_EXPORT_BENCH_KB       size of each photo file in KB (1000); the files
//                            are a small JPEG padded to that size, which the
//                            export copies byte for byte like any JPEG
//   ZV_EXPORT_BENCH_ROUNDS   R (5)
//   ZV_EXPORT_BENCH_DIR      working folder (a temporary folder)
// Goal: the export takes at most 1.3 × `cp -r` + `sync -f` (medians).

#include "BenchSupport.h"
#include "delivery/AlbumExportXmlCore.h"
#include "model/Album.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray photoBytes(int bytes)
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    if (bytes > data.size())
        data.append(QByteArray(bytes - data.size(), '\0'));
    return data;
}

struct Setup {
    QString work;
    QString photoFolder;
    std::unique_ptr<zv::Album> album;
    int photos = 0;
    qint64 bytes = 0;
};

// Writes out what earlier steps left in the page cache, outside the timing.
void settle()
{
    ::sync();
}

// Processor time (user and system) of this process or of its finished
// children, in ms.
double cpuMs(int who)
{
    struct rusage u {};
    ::getrusage(who, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// What one timed run took: wall time and processor time, in ms; a wall time
// of -1 when it failed.
struct Timing {
    double wall = -1;
    double cpu = 0;
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    if (n == 0)
        return 0;
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

bool makeAlbum(Setup& s, int photos, int kb)
{
    s.photoFolder = QDir(s.work).filePath(QStringLiteral("album.Files/Photo"));
    QDir().mkpath(s.photoFolder);
    s.album = std::make_unique<zv::Album>();
    s.album->setTemplateFolder(zv::paths::programDir() + QStringLiteral("/Templates/"));
    if (!s.album->CreateAlbum(QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版")))
        return false;
    s.album->setVersion(QStringLiteral("18.0.0"));
    s.album->PhotoList().setPhotoFolder(s.photoFolder + QLatin1Char('/'));

    const QByteArray bytes = photoBytes(kb * 1024);
    zv::FolderList& root = s.album->FolderList();
    zv::PhotoList& list = s.album->PhotoList();
    QString folderKey;
    for (int i = 0; i < photos; ++i) {
        if (i % 100 == 0) {
            folderKey = QStringLiteral("施工状況%1").arg(i / 100 + 1, 3, 10, QLatin1Char('0'));
            root.Add(nullptr, zv::FolderList::newFolder(folderKey, QStringLiteral("User")));
        }
        zv::Photo* photo = list.Add();
        const QString key = list.GetNewKey();
        photo->setKey(key);
        photo->setPhotoFolder(s.photoFolder + QLatin1Char('/'));
        photo->setPhotoFileName(key + QStringLiteral(".JPG"));
        photo->setFolderKey(folderKey);
        zv::PropertyList& items = photo->propertyList();
        items.setValue(QStringLiteral("写真タイトル"), QStringLiteral("掘削状況 その%1").arg(i + 1));
        items.setValue(QStringLiteral("写真区分"), QStringLiteral("施工状況写真"));
        items.setValue(QStringLiteral("工種"), QStringLiteral("道路土工"));
        items.setValue(QStringLiteral("種別"), QStringLiteral("掘削工"));
        items.setValue(QStringLiteral("細別"), QStringLiteral("土砂掘削"));
        items.setValue(QStringLiteral("撮影箇所"), QStringLiteral("No.%1").arg(i % 40));
        items.setValue(QStringLiteral("撮影年月日"), QStringLiteral("20230601"));
        QFile f(photo->PhotoFullPath());
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
        s.bytes += bytes.size();
    }
    s.photos = photos;
    return true;
}

// One timed run of each kind.
Timing copyRun(const Setup& s, const QString& target, bool flush)
{
    settle();
    const double cpu = cpuMs(RUSAGE_CHILDREN);
    QElapsedTimer timer;
    timer.start();
    int status = QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), s.photoFolder, target});
    if (status == 0 && flush)
        status = QProcess::execute(QStringLiteral("sync"), {QStringLiteral("-f"), target});
    Timing t;
    if (status == 0)
        t.wall = double(timer.nsecsElapsed()) / 1e6;
    t.cpu = cpuMs(RUSAGE_CHILDREN) - cpu;
    return t;
}

Timing exportRun(const Setup& s, const QString& target)
{
    zv::ScriptedInteraction ui; // answers "open the folder?" with its default, No
    settle();
    const double cpu = cpuMs(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    zv::AlbumExportXmlCore core;
    core.setAlbum(s.album.get());
    core.setIsAllAlbum(true);
    core.chosenFolder = target;
    core.createFolder = false;
    core.dataCheck = false;
    Timing t;
    if (core.ok() == zv::AlbumExportXmlCore::OkResult::Succeeded)
        t.wall = double(timer.nsecsElapsed()) / 1e6;
    else
        std::printf("export failed: %s\n", qPrintable(ui.texts().join(QLatin1Char('\n'))));
    t.cpu = cpuMs(RUSAGE_SELF) - cpu;
    return t;
}

} // namespace

int main()
{
    const int photos = zvbench::envInt("ZV_EXPORT_BENCH_PHOTOS", 5000);
    const int kb = zvbench::envInt("ZV_EXPORT_BENCH_KB", 1000);
    const int rounds = zvbench::envInt("ZV_EXPORT_BENCH_ROUNDS", 5);
    QTemporaryDir temp;
    Setup setup;
    setup.work = zvbench::prepareWorkFolder("ZV_EXPORT_BENCH_DIR", temp);

    std::printf("making an album of %d photos of %d KB in %s...\n", photos, kb, qPrintable(setup.work));
    std::fflush(stdout);
    if (!makeAlbum(setup, photos, kb)) {
        std::printf("could not make the album\n");
        return 1;
    }

    QList<double> copies, durableCopies, exports, copyCpu, exportCpu;
    for (int round = 1; round <= rounds; ++round) {
        // Each output goes at once, so that every run finds the same files in
        // memory; the order turns round every other round.
        auto once = [&](const QString& name, const std::function<Timing(const QString&)>& run) {
            const QString target = QDir(setup.work).filePath(name + QString::number(round));
            const Timing t = run(target);
            QDir(target).removeRecursively();
            return t;
        };
        auto copyOnly = [&](const QString& t) { return copyRun(setup, t, false); };
        auto copyAndSync = [&](const QString& t) { return copyRun(setup, t, true); };
        auto exportOnly = [&](const QString& t) { return exportRun(setup, t); };
        Timing copy, durable, image;
        if (round % 2) {
            copy = once(QStringLiteral("copy"), copyOnly);
            durable = once(QStringLiteral("synced"), copyAndSync);
            image = once(QStringLiteral("image"), exportOnly);
        } else {
            image = once(QStringLiteral("image"), exportOnly);
            durable = once(QStringLiteral("synced"), copyAndSync);
            copy = once(QStringLiteral("copy"), copyOnly);
        }
        if (copy.wall < 0 || durable.wall < 0 || image.wall < 0) {
            std::printf("round %d failed\n", round);
            return 1;
        }
        copies << copy.wall;
        durableCopies << durable.wall;
        exports << image.wall;
        copyCpu << durable.cpu;
        exportCpu << image.cpu;
        std::printf("round %d: cp -r %.1f ms, cp -r + sync -f %.1f ms (processor %.1f ms), export %.1f ms "
                    "(processor %.1f ms)\n",
                    round, copy.wall, durable.wall, durable.cpu, image.wall, image.cpu);
        std::fflush(stdout);
    }

    const double copy = median(copies), durable = median(durableCopies), image = median(exports);
    std::printf("\n%d photos, %.1f MB in all; medians of %d alternating rounds\n", setup.photos,
                double(setup.bytes) / 1e6, rounds);
    std::printf("  cp -r of the photo folder: %10.1f ms\n", copy);
    std::printf("  cp -r, then sync -f:       %10.1f ms  (processor %.1f ms)\n", durable, median(copyCpu));
    std::printf("  export (OK of the dialog): %10.1f ms  (processor %.1f ms; %.2f x cp -r + sync -f; goal <= 1.3; "
                "%.2f x cp -r alone)\n",
                image, median(exportCpu), durable > 0 ? image / durable : 0, copy > 0 ? image / copy : 0);
    return durable > 0 && image / durable <= 1.3 ? 0 : 2;
}
