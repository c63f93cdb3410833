// Speed of the desktop on a large album.
//
// An album of N photos (R5 standard) spread over F classification folders
// plus U photos in the unsorted box is made through the import, closed, and
// then timed as the main window uses it:
//   - opening the album files (document and database);
//   - binding the three panes to it (tree with photo counts, unsorted box,
//     photo list);
//   - showing one folder of N / F photos in the photo list, table and
//     thumbnail view (the rows and the visible stamps drawn).
//
// Sizes come from the environment, so that a quick run is possible:
//   ZV_UI_BENCH_PHOTOS    N (10000)    ZV_UI_BENCH_FOLDERS  F (10)
//   ZV_UI_BENCH_UNSORTED  U (500)      ZV_UI_BENCH_DIR      working folder
// Goals at the default sizes: opening at most 2 s; binding the panes at most
// 1 s; a folder of 1,000 photos shown at most 0.5 s in either view.

#include "BenchSupport.h"
#include "editing/FolderOperations.h"
#include "import/PhotoListManager.h"
#include "model/Album.h"
#include "model/FolderList.h"
#include "platform/ScriptedInteraction.h"
#include "ui/CsaAlbumSession.h"
#include "ui/ListPhotoFolderCtl.h"
#include "ui/SortPhotoFolderCtl.h"
#include "ui/TempPhotoFolderCtl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// `count` small JPEG files (copies of one picture) in `folder`.
QStringList makeFiles(const QString& folder, const QString& prefix, int count)
{
    QDir().mkpath(folder);
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(120, 150, 90));
    const QString first = QDir(folder).filePath(prefix + QStringLiteral("00000.jpg"));
    image.save(first, "JPEG", 85);
    QStringList files{first};
    for (int i = 1; i < count; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("%1%2.jpg").arg(prefix).arg(i, 5, 10, QLatin1Char('0')));
        QFile::copy(first, path);
        files << path;
    }
    return files;
}

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

void report(const char* what, double took, double goal)
{
    std::printf("  %-44s %9.1f ms  (goal <= %.0f ms)%s\n", what, took, goal, took > goal ? "  OVER" : "");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int photos = zvbench::envInt("ZV_UI_BENCH_PHOTOS", 10000);
    const int folders = std::min(zvbench::envInt("ZV_UI_BENCH_FOLDERS", 10), photos);
    const int unsorted = zvbench::envInt("ZV_UI_BENCH_UNSORTED", 500);
    const int perFolder = photos / folders;

    QTemporaryDir temp;
    const QString work = qEnvironmentVariableIsSet("ZV_UI_BENCH_DIR") ? qEnvironmentVariable("ZV_UI_BENCH_DIR")
                                                                        : temp.path();
    const QString albumPath = QDir(work).filePath(QStringLiteral("large.csa"));
    zv::ScriptedInteraction ui; // no window; every message is recorded

    std::printf("making an album of %d photos in %d folders and %d unsorted...\n", perFolder * folders, folders,
                unsorted);
    std::fflush(stdout);
    {
        zv::ui::CsaAlbumSession session;
        zv::ui::NewAlbumRequest request;
        request.albumPath = albumPath;
        request.templateName = QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版");
        if (!session.createAlbum(request)) {
            std::printf("the album could not be made\n");
            return 1;
        }
        zv::PhotoListManager manager;
        manager.setAlbum(session.album());
        manager.setGetDate(false);
        zv::FolderOperations ops(*session.album());
        const QStringList files = makeFiles(QDir(work).filePath(QStringLiteral("src")), QStringLiteral("p"),
                                            std::max(perFolder, unsorted));
        for (int f = 0; f < folders; ++f) {
            zv::FolderList* folder = ops.Import_FolderNew(QStringLiteral("施工状況\\工区%1").arg(f + 1));
            if (!folder)
                return 1;
            const zv::ImportRunResult run = manager.ImportFiles(files.mid(0, perFolder), zv::ImportTarget::folder(*folder));
            if (run.photos.size() != perFolder)
                return 1;
            std::printf("  %d photos\n", (f + 1) * perFolder);
            std::fflush(stdout);
        }
        if (manager.ImportFiles(files.mid(0, unsorted), zv::ImportTarget::unsortedBox()).photos.size() != unsorted)
            return 1;
        session.save();
        session.close();
    }

    std::printf("\n%d photos:\n", perFolder * folders + unsorted);
    zv::ui::CsaAlbumSession session;
    QElapsedTimer timer;
    timer.start();
    if (!session.openAlbum(albumPath))
        return 1;
    report("opening the album", ms(timer), 2000);

    zv::ui::TempPhotoFolderCtl box;
    zv::ui::SortPhotoFolderCtl tree;
    zv::ui::ListPhotoFolderCtl list;
    for (QWidget* w : std::initializer_list<QWidget*>{&box, &tree, &list}) {
        w->resize(900, 700);
        w->show();
    }
    zv::ui::PaneBinding binding;
    binding.album = session.album();
    timer.restart();
    tree.setGetFileCount(true);
    for (zv::ui::AlbumPane* pane : std::initializer_list<zv::ui::AlbumPane*>{&box, &tree, &list}) {
        pane->bind(binding);
        pane->setPaneEnabled(true);
    }
    QCoreApplication::processEvents();
    report("binding the three panes (tree with counts)", ms(timer), 1000);

    const QString shown = QStringLiteral("施工状況\\工区1");
    timer.restart();
    list.changeCurrentFolder(shown);
    list.repaint();
    QCoreApplication::processEvents();
    const double tableMs = ms(timer);
    if (list.grid().rowCount() < perFolder) {
        std::printf("the list shows %d rows instead of %d\n", list.grid().rowCount(), perFolder);
        return 1;
    }
    char label[80];
    std::snprintf(label, sizeof label, "a folder of %d photos in the table", perFolder);
    report(label, tableMs, 500);

    timer.restart();
    list.doCommand(QStringLiteral("StampView"));
    list.repaint();
    QCoreApplication::processEvents();
    std::snprintf(label, sizeof label, "the same folder as thumbnails");
    report(label, ms(timer), 500);

    for (zv::ui::AlbumPane* pane : std::initializer_list<zv::ui::AlbumPane*>{&box, &tree, &list})
        pane->bind(zv::ui::PaneBinding{});
    session.close();
    return 0;
}
