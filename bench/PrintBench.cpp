// Speed and memory of the album print.
//
// Two albums on disk (R5 standard, folders of 100 photos, items filled) of
// generated 4000 x 3000 photos, printed "3枚フォーマット" with their items:
// - the PDF of the small album and of the large one, each with the process's
//   peak resident memory reset before it (/proc/self/clear_refs), so that the
//   two peaks compare: memory must not grow with the album;
// - a baseline in the same run on the large album: for every page, its photos
//   decoded at their printed size in the PDF (300 dpi of the box) and encoded
//   as JPEG, the work no PDF writer can avoid;
// - page 300 of the large album composed alone and painted as the preview
//   paints it (100 dpi).
//
// Sizes come from the environment, so that a quick run is possible:
//   ZV_PRINT_BENCH_PHOTOS   photos of the large album (1000)
//   ZV_PRINT_BENCH_SMALL    photos of the small album (100)
//   ZV_PRINT_BENCH_WIDTH    photo width (4000); the height is 3/4 of it
//   ZV_PRINT_BENCH_DIR      working folder (a temporary folder)
// Goals: peak RSS of the large PDF within +50 MB of the small one; PDF time
// per page at most 2 x the baseline per page; page 300 in the preview in
// under 0.5 s.

#include "BenchSupport.h"
#include "import/PhotoListManager.h"
#include "imaging/ImageLoader.h"
#include "model/Album.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "print/PageRenderer.h"
#include "print/PdfSink.h"
#include "print/PrintSession.h"
#include "print/ReportStyleXml.h"
#include "store/AlbumPersisterCsa.h"
#include "store/DatabaseAlbumStore.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

// Peak resident memory (VmHWM) in MB; resetPeak() starts it again from now.
double peakMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// A site-like picture: sky, ground, a few coloured blocks; `seed` varies it.
bool makeSource(const QString& path, int width, int seed)
{
    QImage image(width, width * 3 / 4, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, image.height() / 2.0);
    sky.setColorAt(0, QColor(80 + seed * 10, 120, 220));
    sky.setColorAt(1, QColor(220, 220, 240));
    p.fillRect(0, 0, image.width(), image.height() / 2, sky);
    QLinearGradient ground(0, image.height() / 2.0, 0, image.height());
    ground.setColorAt(0, QColor(140, 120, 80));
    ground.setColorAt(1, QColor(70, 60, 40));
    p.fillRect(0, image.height() / 2, image.width(), image.height() / 2, ground);
    for (int i = 0; i < 12; ++i) {
        p.fillRect(QRect((i * 331 + seed * 97) % width, image.height() / 2 - (i * 53 % 300), width / 12, width / 15),
                   QColor::fromHsv((i * 40 + seed * 25) % 360, 180, 200));
    }
    p.end();
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    return writer.write(image);
}

struct PrintAlbum {
    std::unique_ptr<zv::Album> album = std::make_unique<zv::Album>();
    std::shared_ptr<zv::DatabaseAlbumStore> store;
    std::unique_ptr<zv::PrintSession> session;
    int photos = 0;

    ~PrintAlbum()
    {
        session.reset();
        if (album->Enabled())
            album->CloseAlbum();
        if (store)
            store->CloseDB();
    }
};

bool makeAlbum(PrintAlbum& a, const QString& folder, int photos, const QStringList& sources)
{
    QDir().mkpath(folder);
    zv::AlbumContext context;
    context.standardKind = QStringLiteral("koji");
    context.programVersion = QStringLiteral("18.0.0");
    a.album->setContext(context);
    a.album->setTemplateFolder(zv::paths::programDir() + QStringLiteral("/Templates/"));
    if (!a.album->CreateAlbum(QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版")))
        return false;
    zv::AlbumPersisterCsa::Options options;
    options.standard.kind = QStringLiteral("koji");
    options.standard.programDir = zv::paths::programDir();
    zv::AlbumPersisterCsa persister(QDir(folder).filePath(QStringLiteral("album.csa")), options);
    a.store = std::make_shared<zv::DatabaseAlbumStore>();
    if (!persister.CreateStore(*a.album, a.store))
        return false;

    zv::PhotoList& list = a.album->PhotoList();
    zv::FolderList* node = nullptr;
    for (int i = 0; i < photos; ++i) {
        if (i % 100 == 0) {
            node = zv::Import_FolderNew(a.album->FolderList(),
                                        QStringLiteral("施工状況\\工区%1").arg(i / 100 + 1, 3, 10, QLatin1Char('0')));
            if (!node)
                return false;
        }
        auto photo = std::make_unique<zv::Photo>();
        photo->setPropertyList(list.PhotoPropertyList().Clone());
        const QString key = list.GetNewKey();
        photo->setKey(key);
        photo->setPhotoFolder(list.PhotoFolder());
        photo->setPhotoFileName(key + QStringLiteral(".JPG"));
        zv::PropertyList& items = photo->propertyList();
        items.setValue(QStringLiteral("写真タイトル"), QStringLiteral("掘削状況 その%1").arg(i + 1));
        items.setValue(QStringLiteral("写真区分"), QStringLiteral("施工状況写真"));
        items.setValue(QStringLiteral("工種"), QStringLiteral("道路土工"));
        items.setValue(QStringLiteral("種別"), QStringLiteral("掘削工"));
        items.setValue(QStringLiteral("撮影箇所"), QStringLiteral("No.%1 右側").arg(i % 40));
        // The files share their data: a thousand 12-megapixel photos would
        // fill the disk, and the print reads each one anyway.
        const QByteArray target = QFile::encodeName(photo->PhotoFullPath());
        if (::link(QFile::encodeName(sources.at(i % sources.size())).constData(), target.constData()) != 0
            && !QFile::copy(sources.at(i % sources.size()), photo->PhotoFullPath()))
            return false;
        if (!a.store->InsertPhotoData(*photo, list.PhotoPropertyList(), node->FolNumber(), true))
            return false;
        list.Add(std::move(photo))->setFolderKey(node->FullPath());
    }
    a.photos = photos;

    a.session = std::make_unique<zv::PrintSession>(*a.album);
    if (!a.session->openWholeAlbum())
        return false;
    a.session->applyStyleToControl();
    zv::PrintSession::Controls c = a.session->controlsFromStyle();
    c.style.PhotoPropertyListEnabled = true;
    for (zv::PrintItem& item : c.style.PhotoPropertyList)
        item.Value = QStringList{QStringLiteral("写真タイトル"), QStringLiteral("工種"), QStringLiteral("種別"),
                                 QStringLiteral("撮影箇所")}
                             .contains(item.Key)
                         ? QStringLiteral("1")
                         : QStringLiteral("0");
    return a.session->RePreview(c);
}

struct Results {
    double smallMs = 0, smallPeak = 0;
    double largeMs = 0, largePeak = 0;
    double baselineMs = 0;
    double previewMs = 0;
    int smallPages = 0, largePages = 0;
};

PrintAlbum* g_small = nullptr;
PrintAlbum* g_large = nullptr;
QString g_work;
Results g_results;

void writePdf(benchmark::State& state, PrintAlbum& a, double* ms, double* peak, int* pages, const char* name)
{
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        const QString path = QDir(g_work).filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
        QFile::remove(path);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        if (a.session->writePdf(path) != zv::PrintSession::Outcome::Done)
            state.SkipWithError("the PDF was not written");
        *ms = double(t.elapsed());
        *peak = peakMb();
        *pages = a.session->pageCount();
    }
    state.counters["pages"] = *pages;
    state.counters["peak_MB"] = *peak;
}

void BM_PdfSmallAlbum(benchmark::State& state)
{
    writePdf(state, *g_small, &g_results.smallMs, &g_results.smallPeak, &g_results.smallPages, "small");
}

void BM_PdfLargeAlbum(benchmark::State& state)
{
    writePdf(state, *g_large, &g_results.largeMs, &g_results.largePeak, &g_results.largePages, "large");
}

// Every page's photos decoded at their printed size in the PDF and encoded as JPEG.
void BM_DecodeAndEncodeBaseline(benchmark::State& state)
{
    zv::PrintSession& s = *g_large->session;
    zv::RenderOptions options;
    options.dpiX = options.dpiY = zv::PdfSink::kResolution;
    options.maxImageDpi = zv::PdfSink::kImageDpi;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (int page = 1; page <= s.pageCount(); ++page) {
            state.PauseTiming();
            const zv::PageScene scene = s.composePage(page);
            state.ResumeTiming();
            for (const zv::ScenePicture& p : scene.pictures) {
                const QImage image = zv::imaging::loadImageScaled(p.path, zv::PageRenderer::decodeSize(p.pixels, p.box, options));
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                QImageWriter writer(&buffer, "jpeg");
                writer.setQuality(94);
                writer.write(image);
                benchmark::DoNotOptimize(bytes.size());
            }
        }
        g_results.baselineMs = double(t.elapsed());
    }
}

void BM_PreviewPage300(benchmark::State& state)
{
    zv::PrintSession& s = *g_large->session;
    const int page = std::min(300, s.pageCount());
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const zv::PageScene scene = s.previewPage(page);
        const QImage image = zv::PageRenderer::toImage(scene, 100, s.style().PreviewQuality);
        benchmark::DoNotOptimize(image.width());
        g_results.previewMs = double(t.elapsed());
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    const int large = zvbench::envInt("ZV_PRINT_BENCH_PHOTOS", 1000);
    const int small = zvbench::envInt("ZV_PRINT_BENCH_SMALL", 100);
    const int width = zvbench::envInt("ZV_PRINT_BENCH_WIDTH", 4000);
    QTemporaryDir temp;
    g_work = zvbench::prepareWorkFolder("ZV_PRINT_BENCH_DIR", temp);
    zv::reportstyle::registerWithAlbum();
    zv::ScriptedInteraction ui; // progress and questions without a display

    std::printf("making photos of %d x %d and albums of %d and %d photos in %s...\n", width, width * 3 / 4, small, large,
                qPrintable(g_work));
    std::fflush(stdout);
    QStringList sources;
    for (int i = 0; i < 8; ++i) {
        sources << QDir(g_work).filePath(QStringLiteral("source%1.jpg").arg(i));
        if (!makeSource(sources.last(), width, i)) {
            std::printf("could not write the photos\n");
            return 1;
        }
    }
    PrintAlbum smallAlbum;
    PrintAlbum largeAlbum;
    if (!makeAlbum(smallAlbum, QDir(g_work).filePath(QStringLiteral("small")), small, sources)
        || !makeAlbum(largeAlbum, QDir(g_work).filePath(QStringLiteral("large")), large, sources)) {
        std::printf("could not make the albums: %s\n", qPrintable(ui.texts().join(QLatin1Char('\n'))));
        return 1;
    }
    g_small = &smallAlbum;
    g_large = &largeAlbum;

    benchmark::Initialize(&argc, argv);
    struct Bench {
        const char* name;
        void (*run)(benchmark::State&);
    };
    const Bench benches[] = {{"BM_PdfSmallAlbum", BM_PdfSmallAlbum},
                             {"BM_PdfLargeAlbum", BM_PdfLargeAlbum},
                             {"BM_DecodeAndEncodeBaseline", BM_DecodeAndEncodeBaseline},
                             {"BM_PreviewPage300", BM_PreviewPage300}};
    for (const Bench& b : benches)
        benchmark::RegisterBenchmark(b.name, b.run)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const Results& r = g_results;
    const double pdfPerPage = r.largePages ? r.largeMs / r.largePages : 0;
    const double basePerPage = r.largePages ? r.baselineMs / r.largePages : 0;
    std::printf("\n3 photos of %d x %d per page\n", width, width * 3 / 4);
    std::printf("  PDF of %4d photos (%3d pages): %9.0f ms, peak RSS %6.1f MB\n", small, r.smallPages, r.smallMs, r.smallPeak);
    std::printf("  PDF of %4d photos (%3d pages): %9.0f ms, peak RSS %6.1f MB  (%+.1f MB; goal <= +50)\n", large,
                r.largePages, r.largeMs, r.largePeak, r.largePeak - r.smallPeak);
    std::printf("  per page: PDF %.1f ms, decode + JPEG baseline %.1f ms  (%.2f x; goal <= 2)\n", pdfPerPage,
                basePerPage, basePerPage > 0 ? pdfPerPage / basePerPage : 0);
    std::printf("  page %d in the preview: %.0f ms  (goal < 500)\n", std::min(300, r.largePages), r.previewMs);
    return 0;
}
