// Speed of writing the delivery image.
//
// An album of N photos (R5 standard, spread over folders of 100 photos, items
// filled) is exported through the export dialog's OK (AlbumExportXmlCore:
// PHOTO.XML, DTD, photos copied under their new names), next to a baseline
// measured in the same run on the same files: `cp -r` of the album's photo
// folder. The export ends by flushing the image to disk, which `cp -r` does
// not do; a second baseline, `cp -r` followed by a flush of the copy (`sync -f`),
// shows what a copy costs that is on disk when it ends. Every measured run
// starts with nothing left to write (an untimed sync before it), so that no
// run pays for the data of the one before.
//
// Sizes come from the environment, so that a quick run is possible:
//   ZV_EXPORT_BENCH_PHOTOS   N (5000)
//   ZV_EXPORT_BENCH_KB       size of each photo file in KB (1000); the files
//                            are a small JPEG padded to that size, which the
//                            export copies byte for byte like any JPEG
//   ZV_EXPORT_BENCH_DIR      working folder (a temporary folder)
// Goal: the export takes at most 1.3 × the copy.

#include "delivery/AlbumExportXmlCore.h"
#include "model/Album.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

int envInt(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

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

Setup* g_setup = nullptr;
double g_copyMs = 0;
double g_durableCopyMs = 0;
double g_exportMs = 0;

// Writes out what earlier steps left in the page cache, outside the timing.
void settle(benchmark::State& state)
{
    state.PauseTiming();
    ::sync();
    state.ResumeTiming();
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

void BM_CopyPhotoFolder(benchmark::State& state)
{
    int run = 0;
    for (auto _ : state) {
        settle(state);
        const QString target = QDir(g_setup->work).filePath(QStringLiteral("copy%1").arg(++run));
        const int status = QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), g_setup->photoFolder, target});
        if (status != 0)
            state.SkipWithError("cp -r failed");
    }
}

void BM_CopyPhotoFolderAndSync(benchmark::State& state)
{
    int run = 0;
    for (auto _ : state) {
        settle(state);
        const QString target = QDir(g_setup->work).filePath(QStringLiteral("synced%1").arg(++run));
        int status = QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), g_setup->photoFolder, target});
        if (status == 0)
            status = QProcess::execute(QStringLiteral("sync"), {QStringLiteral("-f"), target});
        if (status != 0)
            state.SkipWithError("cp -r or sync failed");
    }
}

void BM_ExportDeliveryImage(benchmark::State& state)
{
    zv::ScriptedInteraction ui; // answers "open the folder?" with its default, No
    int run = 0;
    for (auto _ : state) {
        settle(state);
        zv::AlbumExportXmlCore core;
        core.setAlbum(g_setup->album.get());
        core.setIsAllAlbum(true);
        core.chosenFolder = QDir(g_setup->work).filePath(QStringLiteral("image%1").arg(++run));
        core.createFolder = false;
        core.dataCheck = false;
        if (core.ok() != zv::AlbumExportXmlCore::OkResult::Succeeded)
            state.SkipWithError(ui.texts().join(QLatin1Char('\n')).toUtf8().constData());
    }
}

// Records the wall time of each benchmark for the comparison at the end.
class Recorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            const double ms = r.real_accumulated_time * 1e3 / double(r.iterations ? r.iterations : 1);
            if (r.benchmark_name().find("AndSync") != std::string::npos)
                g_durableCopyMs = ms;
            else if (r.benchmark_name().find("Copy") != std::string::npos)
                g_copyMs = ms;
            else if (r.benchmark_name().find("Export") != std::string::npos)
                g_exportMs = ms;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const int photos = envInt("ZV_EXPORT_BENCH_PHOTOS", 5000);
    const int kb = envInt("ZV_EXPORT_BENCH_KB", 1000);
    QTemporaryDir temp;
    Setup setup;
    setup.work = qEnvironmentVariableIsSet("ZV_EXPORT_BENCH_DIR") ? qEnvironmentVariable("ZV_EXPORT_BENCH_DIR")
                                                                  : temp.path();
    QDir().mkpath(setup.work);
    // Settings and the diagnostic log go into the working folder.
    qputenv("XDG_CONFIG_HOME", QDir(setup.work).filePath(QStringLiteral("config")).toUtf8());
    zv::paths::setUserDataDir(QDir(setup.work).filePath(QStringLiteral("user")));
    QDir().mkpath(QDir(setup.work).filePath(QStringLiteral("user")));

    std::printf("making an album of %d photos of %d KB in %s...\n", photos, kb, qPrintable(setup.work));
    std::fflush(stdout);
    if (!makeAlbum(setup, photos, kb)) {
        std::printf("could not make the album\n");
        return 1;
    }
    g_setup = &setup;

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_CopyPhotoFolder", BM_CopyPhotoFolder)
        ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CopyPhotoFolderAndSync", BM_CopyPhotoFolderAndSync)
        ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ExportDeliveryImage", BM_ExportDeliveryImage)
        ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
    Recorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%d photos, %.1f MB in all\n", setup.photos, double(setup.bytes) / 1e6);
    std::printf("  cp -r of the photo folder: %10.1f ms\n", g_copyMs);
    std::printf("  cp -r, then sync -f:       %10.1f ms\n", g_durableCopyMs);
    std::printf("  export (OK of the dialog): %10.1f ms  (%.2f x the copy; goal <= 1.3; %.2f x the copy with sync)\n",
                g_exportMs, g_copyMs > 0 ? g_exportMs / g_copyMs : 0,
                g_durableCopyMs > 0 ? g_exportMs / g_durableCopyMs : 0);
    return 0;
}
