// Speed of the delivery data check on a large album.
//
// An album of N photos (R5 standard, management index data filled, photos in
// folders of 1,000, items filled by the import and a few more) is made
// through the import and closed. Then, in one run:
//   - opening the album files (document and database), the baseline of the
//     first goal;
//   - the check of the whole album as "ToolCheck" runs it: the index data
//     with its rules, every photo's items with the template rules, and
//     PHOTO.XML and INDEX_C.XML rendered in memory and validated against
//     their DTDs;
//   - reading every photo's header once (pixel size and Exif), the baseline
//     of the second goal;
//   - the same check with the pixel range and the Exif date of every photo.
//
// Sizes come from the environment, so that a quick run is possible:
//   ZV_CHECK_BENCH_PHOTOS  N (10000)    ZV_CHECK_BENCH_DIR  working folder
// Goals: the check at most 3 x the opening; the check with pixel and Exif
// checks at most 1.5 x reading every header once (both the whole run and
// what the file checks add are printed). Every figure is the fastest of
// three runs.

#include "BenchSupport.h"
#include "delivery/DataCheck.h"
#include "delivery/IndexData.h"
#include "editing/FolderOperations.h"
#include "imaging/ImageInfo.h"
#include "imaging/Metadata.h"
#include "import/PhotoListManager.h"
#include "model/Album.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "store/AlbumPersisterCsa.h"
#include "store/DatabaseAlbumStore.h"
#include "xml/XmlHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

QStringList makeFiles(const QString& folder, int count)
{
    QDir().mkpath(folder);
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(120, 150, 90));
    const QString first = QDir(folder).filePath(QStringLiteral("p00000.jpg"));
    image.save(first, "JPEG", 85);
    QStringList files{first};
    for (int i = 1; i < count; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("p%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
        QFile::copy(first, path);
        files << path;
    }
    return files;
}

const QStringList kIndex = {
    QStringLiteral("発注年度=2024"), QStringLiteral("工事番号=R06-0123"), QStringLiteral("工事名称=道路改良工事"),
    QStringLiteral("工事実績システムバージョン番号=6.0"), QStringLiteral("工事実績システム登録番号=1234567890"),
    QStringLiteral("工事分野=道路"), QStringLiteral("工事業種=一般土木工事"), QStringLiteral("工種=道路土工"),
    QStringLiteral("工法型式=掘削工"), QStringLiteral("住所コード=13101"), QStringLiteral("住所=東京都千代田区"),
    QStringLiteral("工期開始日=2024-04-01"), QStringLiteral("工期終了日=2025-03-31"), QStringLiteral("工事内容=道路改良工事一式"),
    QStringLiteral("測地系=01"), QStringLiteral("発注者-大分類=国土交通省"), QStringLiteral("発注者-中分類=関東地方整備局"),
    QStringLiteral("発注者コード=12345678"), QStringLiteral("請負者名=サンプル建設株式会社"),
    QStringLiteral("西側境界座標経度=1394500"), QStringLiteral("東側境界座標経度=1394600"),
    QStringLiteral("北側境界座標緯度=354100"), QStringLiteral("南側境界座標緯度=354000")};

QString templateFolder()
{
    return zv::paths::programDir() + QStringLiteral("/Templates/");
}

// The album opened as the program opens it: document, then database.
struct Opened {
    zv::Album album;
    std::shared_ptr<zv::DatabaseAlbumStore> store = std::make_shared<zv::DatabaseAlbumStore>();
    zv::AlbumPersisterCsa persister;
    bool open(const QString& path)
    {
        zv::AlbumContext context;
        context.standardKind = QStringLiteral("koji");
        album.setContext(context);
        album.setTemplateFolder(templateFolder());
        store->setAlbumPath(path);
        album.setStore(store);
        zv::AlbumPersisterCsa::Options options;
        options.standard.programDir = zv::paths::programDir();
        persister = zv::AlbumPersisterCsa(path, options);
        return album.openAlbum(persister);
    }
    void close()
    {
        album.CloseAlbum();
        store->CloseDB();
    }
};

bool makeAlbum(const QString& albumPath, const QString& work, int photos)
{
    zv::Album album;
    zv::AlbumContext context;
    context.standardKind = QStringLiteral("koji");
    album.setContext(context);
    album.setTemplateFolder(templateFolder());
    if (!album.CreateAlbum(QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版")))
        return false;
    zv::AlbumPersisterCsa::Options options;
    options.standard.programDir = zv::paths::programDir();
    options.standard.kind = QStringLiteral("koji");
    options.standard.definitionFile = QStringLiteral("DEF_MLIT_R0503.xml");
    options.standard.worksFile = QStringLiteral("INDEX_MLIT_200805.xml");
    zv::AlbumPersisterCsa persister(albumPath, options);
    auto store = std::make_shared<zv::DatabaseAlbumStore>();
    if (!persister.CreateStore(album, store))
        return false;
    const xmlNodePtr index = album.indexData().root();
    for (const QString& pair : kIndex) {
        const int eq = int(pair.indexOf(QLatin1Char('=')));
        for (const zv::indexdata::Item& item : zv::indexdata::items(index)) {
            if (item.name == pair.left(eq)) {
                zv::setAttribute(item.element, QStringLiteral("Value"), pair.mid(eq + 1));
                break;
            }
        }
    }
    zv::PhotoListManager manager;
    manager.setAlbum(&album);
    manager.setGetDate(false);
    zv::FolderOperations ops(album);
    const int perFolder = 1000;
    const QStringList files = makeFiles(QDir(work).filePath(QStringLiteral("src")), std::min(perFolder, photos));
    for (int done = 0; done < photos; done += perFolder) {
        zv::FolderList* folder = ops.Import_FolderNew(QStringLiteral("施工状況写真\\工区%1").arg(done / perFolder + 1));
        const int n = std::min(perFolder, photos - done);
        if (!folder || manager.ImportFiles(files.mid(0, n), zv::ImportTarget::folder(*folder)).photos.size() != n)
            return false;
        std::printf("  %d photos\n", done + n);
        std::fflush(stdout);
    }
    for (zv::Photo& photo : album.PhotoList()) {
        zv::PropertyList& items = photo.propertyList();
        items.setValue(QStringLiteral("写真区分"), QStringLiteral("施工状況写真"));
        items.setValue(QStringLiteral("工種"), QStringLiteral("道路土工"));
        items.setValue(QStringLiteral("撮影年月日"), QStringLiteral("2024-05-01"));
        store->UpdatePhotoData(photo, album.PhotoList().PhotoPropertyList(), {}, true);
    }
    const bool saved = album.SavePro(persister, false);
    album.CloseAlbum();
    store->CloseDB();
    return saved;
}

void report(const char* what, double took)
{
    std::printf("  %-58s %9.1f ms\n", what, took);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int photos = zvbench::envInt("ZV_CHECK_BENCH_PHOTOS", 10000);
    QTemporaryDir temp;
    const QString work = qEnvironmentVariableIsSet("ZV_CHECK_BENCH_DIR") ? qEnvironmentVariable("ZV_CHECK_BENCH_DIR")
                                                                           : temp.path();
    const QString albumPath = QDir(work).filePath(QStringLiteral("large.csa"));
    zv::paths::setUserDataDir(QDir(work).filePath(QStringLiteral("user")));
    zv::ScriptedInteraction ui; // no window; every message is recorded

    // An album left in ZV_CHECK_BENCH_DIR by an earlier run is used again.
    std::printf("making an album of %d photos...\n", photos);
    std::fflush(stdout);
    if (!QFile::exists(albumPath) && !makeAlbum(albumPath, work, photos)) {
        std::printf("the album could not be made\n");
        return 1;
    }

    std::printf("\n%d photos:\n", photos);
    // Each figure is the fastest of a few runs: the machine's noise is not
    // the program's time.
    constexpr int kRuns = 3;
    auto runCheck = [](zv::Album& album, bool files, int* rows) {
        zv::DataCheck check;
        check.reportEnd = false;
        check.status = [](const QString&) {};
        check.setAlbum(&album);
        check.setIsAllAlbum(true);
        check.pixelCheck = files;
        check.pixelMin = QStringLiteral("5");
        check.exifCheck = files;
        check.validateFiles = !qEnvironmentVariableIsSet("ZV_CHECK_BENCH_NOVALIDATE");
        QElapsedTimer t;
        t.start();
        const zv::DataCheck::Outcome outcome = check.run();
        *rows = outcome == zv::DataCheck::Outcome::Completed ? check.rowCount() : -1;
        return ms(t);
    };
    auto readHeaders = [](const zv::Album& album, int* read) {
        QElapsedTimer t;
        t.start();
        *read = 0;
        for (const zv::Photo& photo : album.PhotoList()) {
            const zv::imaging::ImageInfo info = zv::imaging::readImageInfo(photo.PhotoFullPath());
            const zv::imaging::Metadata meta = zv::imaging::Metadata::read(photo.PhotoFullPath());
            *read += info.ok && meta.ok() ? 1 : 0;
        }
        return ms(t);
    };
    // The four figures are taken one after the other in every run, so that
    // a slow spell of the machine weighs on all of them alike; each is the
    // fastest of the runs.
    double openMs = 0, checkMs = 0, headersMs = 0, filesMs = 0;
    int checkRows = 0, filesRows = 0, read = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        Opened opened;
        if (!opened.open(albumPath))
            return 1;
        const double open = ms(timer);
        const double check = runCheck(opened.album, false, &checkRows);
        const double headers = readHeaders(opened.album, &read);
        const double withFiles = runCheck(opened.album, true, &filesRows);
        opened.close();
        openMs = run == 0 ? open : std::min(openMs, open);
        checkMs = run == 0 ? check : std::min(checkMs, check);
        headersMs = run == 0 ? headers : std::min(headersMs, headers);
        filesMs = run == 0 ? withFiles : std::min(filesMs, withFiles);
    }
    report("opening the album (baseline 1)", openMs);
    std::printf("  %-58s %9.1f ms  (%d rows; %.2f x the opening; goal <= 3)\n",
                "check: items, rules, validation in memory", checkMs, checkRows, checkMs / openMs);
    std::printf("  %-58s %9.1f ms  (%d read)\n", "reading every photo's header once (baseline 2)", headersMs, read);
    std::printf("  %-58s %9.1f ms  (%d rows; %.2f x reading the headers)\n", "check with pixel range and Exif date",
                filesMs, filesRows, filesMs / headersMs);
    std::printf("  %-58s %9.1f ms  (%.2f x reading the headers; goal <= 1.5)\n", "  of which the file checks add",
                filesMs - checkMs, (filesMs - checkMs) / headersMs);
    return 0;
}
