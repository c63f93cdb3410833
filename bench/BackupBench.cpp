// Speed of the one-piece backup of an open album.
//
// An album of N photos (R5 standard, rows in the database, a photo file and a
// stamp each) is backed up in one piece into a new folder on the same disk,
// next to a baseline measured in the same run on the same files: `tar -cf`
// of the album folder (album file and files folder) into one archive. The
// backup ends by flushing the copy to disk, which `tar -cf` does not do; a
// second baseline, `tar -cf` followed by a flush of the archive (`sync -f`),
// shows what a copy costs that is on disk when it ends. Every measured run
// starts with nothing left to write (an untimed sync before it).
//
// Sizes come from the environment:
//   ZV_BACKUP_BENCH_PHOTOS   N (2000)
//   ZV_BACKUP_BENCH_KB       size of each photo file in KB (1000): 2 GB in all
//   ZV_BACKUP_BENCH_DIR      working folder (a temporary folder)
// Goal: the backup takes at most 1.3 × `tar -cf`.

#include "BenchSupport.h"
#include "backup/AlbumBackup.h"
#include "model/Album.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "store/AlbumPersisterCsa.h"
#include "store/DatabaseAlbumStore.h"
#include "store/SqlConnection.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

struct Setup {
    QString work;
    QString albumFile;
    zv::Album album;
    std::shared_ptr<zv::DatabaseAlbumStore> store = std::make_shared<zv::DatabaseAlbumStore>();
    int photos = 0;
    qint64 bytes = 0;
};

Setup* g_setup = nullptr;
double g_tarMs = 0;
double g_durableTarMs = 0;
double g_backupMs = 0;

void settle(benchmark::State& state)
{
    state.PauseTiming();
    ::sync();
    state.ResumeTiming();
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool makeAlbum(Setup& s, int photos, int kb)
{
    s.albumFile = QDir(s.work).filePath(QStringLiteral("album/現場.csa"));
    QDir().mkpath(QDir(s.work).filePath(QStringLiteral("album")));
    zv::AlbumContext context;
    context.standardKind = QStringLiteral("koji");
    s.album.setContext(context);
    s.album.setTemplateFolder(zv::paths::programDir() + QStringLiteral("/Templates/"));
    if (!s.album.CreateAlbum(QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版")))
        return false;
    zv::AlbumPersisterCsa::Options options;
    options.standard.kind = context.standardKind;
    options.standard.programDir = zv::paths::programDir();
    zv::AlbumPersisterCsa persister(s.albumFile, options);
    if (!persister.CreateStore(s.album, s.store))
        return false;

    QByteArray bytes(kb * 1024, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131 + 7) & 0xff);
    const QByteArray stamp(49206, '\x7f');
    zv::PhotoList& list = s.album.PhotoList();
    zv::store::SqlTransaction tx(s.store->database().connection());
    if (!tx.begin())
        return false;
    for (int i = 0; i < photos; ++i) {
        zv::Photo* photo = list.Add();
        const QString key = list.GetNewKey();
        photo->setKey(key);
        photo->setPhotoFileName(key + QStringLiteral(".JPG"));
        photo->setStampFileName(key + QStringLiteral(".BMP"));
        photo->propertyList().setValue(QStringLiteral("写真タイトル"), QStringLiteral("掘削状況 その%1").arg(i + 1));
        bytes[0] = char(i);
        if (!write(photo->PhotoFullPath(), bytes) || !write(photo->StampFullPath(), stamp))
            return false;
        if (!s.store->InsertPhotoData(*photo, list.PhotoPropertyList(), 1, true))
            return false;
        s.bytes += bytes.size() + stamp.size();
    }
    s.photos = photos;
    return tx.commit();
}

void BM_TarAlbumFolder(benchmark::State& state)
{
    int run = 0;
    for (auto _ : state) {
        settle(state);
        const QString archive = QDir(g_setup->work).filePath(QStringLiteral("tar%1.tar").arg(++run));
        if (QProcess::execute(QStringLiteral("tar"), {QStringLiteral("-cf"), archive, QStringLiteral("-C"),
                                                      QDir(g_setup->work).filePath(QStringLiteral("album")),
                                                      QStringLiteral(".")})
            != 0)
            state.SkipWithError("tar -cf failed");
    }
}

void BM_TarAlbumFolderAndSync(benchmark::State& state)
{
    int run = 0;
    for (auto _ : state) {
        settle(state);
        const QString archive = QDir(g_setup->work).filePath(QStringLiteral("synced%1.tar").arg(++run));
        int status = QProcess::execute(QStringLiteral("tar"), {QStringLiteral("-cf"), archive, QStringLiteral("-C"),
                                                               QDir(g_setup->work).filePath(QStringLiteral("album")),
                                                               QStringLiteral(".")});
        if (status == 0)
            status = QProcess::execute(QStringLiteral("sync"), {QStringLiteral("-f"), archive});
        if (status != 0)
            state.SkipWithError("tar -cf or sync failed");
    }
}

void BM_BackupAlbum(benchmark::State& state)
{
    zv::ScriptedInteraction ui;
    zv::backup::BackupContext context;
    context.openAlbum = &g_setup->album;
    int run = 0;
    for (auto _ : state) {
        settle(state);
        const QString target = QDir(g_setup->work).filePath(QStringLiteral("backup%1").arg(++run));
        if (!zv::backup::BackupAlbum(g_setup->albumFile, target, context))
            state.SkipWithError(ui.texts().join(QLatin1Char('\n')).toUtf8().constData());
    }
}

class Recorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            const double ms = r.real_accumulated_time * 1e3 / double(r.iterations ? r.iterations : 1);
            if (r.benchmark_name().find("AndSync") != std::string::npos)
                g_durableTarMs = ms;
            else if (r.benchmark_name().find("Tar") != std::string::npos)
                g_tarMs = ms;
            else if (r.benchmark_name().find("Backup") != std::string::npos)
                g_backupMs = ms;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const int photos = zvbench::envInt("ZV_BACKUP_BENCH_PHOTOS", 2000);
    const int kb = zvbench::envInt("ZV_BACKUP_BENCH_KB", 1000);
    QTemporaryDir temp;
    Setup setup;
    setup.work = zvbench::prepareWorkFolder("ZV_BACKUP_BENCH_DIR", temp);

    std::printf("making an album of %d photos of %d KB in %s...\n", photos, kb, qPrintable(setup.work));
    std::fflush(stdout);
    if (!makeAlbum(setup, photos, kb)) {
        std::printf("could not make the album\n");
        return 1;
    }
    g_setup = &setup;

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_TarAlbumFolder", BM_TarAlbumFolder)
        ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_TarAlbumFolderAndSync", BM_TarAlbumFolderAndSync)
        ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BackupAlbum", BM_BackupAlbum)
        ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
    Recorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    setup.album.CloseAlbum();

    std::printf("\n%d photos with stamps, %.1f MB in all\n", setup.photos, double(setup.bytes) / 1e6);
    std::printf("  tar -cf of the album folder:  %10.1f ms\n", g_tarMs);
    std::printf("  tar -cf, then sync -f:        %10.1f ms\n", g_durableTarMs);
    std::printf("  one-piece backup:             %10.1f ms  (%.2f x tar; goal <= 1.3; %.2f x tar with sync)\n",
                g_backupMs, g_tarMs > 0 ? g_backupMs / g_tarMs : 0,
                g_durableTarMs > 0 ? g_backupMs / g_durableTarMs : 0);
    return 0;
}
