/*
 * Wires the photo windows into the main window, the folder tree and the photo list by handing each
 * a lambda that runs later. Most of these look up the current album, give up if there is none, and
 * run a modal dialog on the stack, passing results back through callbacks or a refresh of the
 * list. The lambdas hold the window and panes by reference, so those must outlive any call to
 * them, while the hooks and the album lookup are copied in.
 */
#include "ui/PhotoTools.h"

#include "app/AppState.h"
#include "editing/PhotoSort.h"
#include "import/PhotoListManager.h"
#include "model/Album.h"
#include "model/FolderList.h"
#include "ui/AlbumUI.h"
#include "ui/AutoEntryDialog.h"
#include "ui/ListPhotoFolderCtl.h"
#include "ui/PhotoSortDialog.h"
#include "ui/SearchReplaceDialog.h"
#include "ui/SelectionDialog.h"
#include "ui/SortPhotoFolderCtl.h"

#include <QFileDialog>

#include <algorithm>

namespace zv::ui {
namespace {

QString chooseWithDialog(QWidget* parent, const QString& title, const QString& folder, const QStringList& filters,
                         int* filterIndex)
{
    QString selected;
    const QString path = QFileDialog::getOpenFileName(parent, title, folder, filters.join(QStringLiteral(";;")),
                                                      &selected);
    // The dialog reports the filter as text, so its position is searched for: the second of three
    // filters gives 1. Text that matches no filter gives -1, which is raised to 0.
    if (filterIndex)
        *filterIndex = std::max(0, int(filters.indexOf(selected)));
    return path;
}

// The photos of the list's sort selection (photo file names) as photo keys.
QStringList selectedKeys(const Album& album)
{
    // Keys come out in the order of the selection, not of the album. A name that matches no photo
    // adds nothing.
    QStringList keys;
    for (const QString& name : ListPhotoFolderCtl::sortSelection())
        for (const Photo& p : album.PhotoList())
            if (p.PhotoFileName() == name) {
                // The first photo with the name wins, so one selected name never yields two keys.
                keys << p.key();
                break;
            }
    return keys;
}

} // namespace

void installPhotoTools(AlbumUI& window, SortPhotoFolderCtl& tree, ListPhotoFolderCtl& list,
                       PhotoListManager* manager, PhotoToolHooks hooks)
{
    // Has to happen before the lambdas below copy hooks, or they would carry an empty chooser.
    if (!hooks.chooseFile)
        hooks.chooseFile = chooseWithDialog;
    // Evaluated at each command rather than once here, because the session can be absent or
    // different by then.
    auto album = [&window]() -> Album* { return window.session() ? window.session()->album() : nullptr; };

    // "写真情報" from the list (its command, double-clicks, the check's jumps).
    list.setPhotoWindow([&window, &list, manager, hooks, album](Photo& photo, const QString& itemKey,
                                                               const QString& imagePath, bool* dirtyTemplate) {
        Album* a = album();
        if (!a)
            return false;
        // Lives only for this call; exec() blocks until the window closes, so the references
        // captured by its callbacks stay valid.
        PhotoPropertyUI dialog(*a, &window);
        dialog.setNextKey([&list](const QString& key, const QString& direction) {
            return list.GetNextKey(key, direction);
        });
        dialog.setFileChooser(hooks.chooseFile);
        dialog.setStartFolder(manager ? manager->ReadPath() : QString());
        dialog.setActionMode(appState().modeCode);
        // The item key and image path are handed over before setPhoto, which fills the window.
        dialog.setActiveAttr(itemKey);
        dialog.setStrFilePathUI(imagePath);
        dialog.setPhoto(photo);
        dialog.exec();
        // The caller may pass null when it does not need the flag.
        if (dirtyTemplate)
            *dirtyTemplate = dialog.DirtyTemplate();
        // The list shows whatever was saved, also when the last photo was cancelled.
        return !dialog.Canceled() || dialog.savedAny();
    });

    // "検索と置換" from the tree.
    tree.setCommandHandler(QStringLiteral("EditFolderSearch"), [&window, hooks, album](const QString& folder) {
        Album* a = album();
        if (!a)
            return;
        SearchReplaceDialog dialog(*a, folder,
                                   [&window](const QString& photoKey, const QString& itemKey) {
                                       window.SearchActivePhotoProperty(photoKey, itemKey);
                                   },
                                   &window);
        dialog.exec();
    });

    // "並べ替え" of the main window, on the list's current folder and selection.
    window.registerCommand(QStringLiteral("EditSort"), [&window, &list, hooks, album] {
        Album* a = album();
        if (!a || !list.selectedForSort())
            return;
        PhotoSortDialog dialog(*a, &window);
        // With fewer than two keys the whole folder is sorted, so a single selected photo does not
        // restrict the sort.
        dialog.SetPhotoList(list.currentFolder(), selectedKeys(*a));
        dialog.exec();
        // Runs after a cancel too, since the result of exec() is not checked.
        list.refreshView(false);
        list.resetSortColumn();
    });
    // The list's "並び替え－昇順/降順": the same sort by one column.
    list.setSortRunner([](Album& album, const FolderList& folder, const QString& itemKey, bool ascending) {
        // The inner braces make a list of one sort key, and no selection is passed along.
        PhotoSort(album).sortFolder(folder.FullPath(), {{itemKey, ascending}});
    });

    // "電子納品・印刷選択設定" of the list.
    list.setSelCheckAction([&window, &list, hooks, album] {
        Album* a = album();
        if (!a)
            return;
        SelectionDialog dialog(*a, list.currentFolder(), appState().isTorima(), [&list] { list.refreshView(true); },
                               &window);
        dialog.exec();
    });

    // "フォルダ名自動入力設定" of the main window.
    window.registerCommand(QStringLiteral("PhotoFolderKeySettei"), [&window, hooks, album] {
        Album* a = album();
        if (!a)
            return;
        // The dialog saves through this callback, which yields false when no session is open or
        // the save fails.
        AutoEntryDialog dialog(*a, [&window] { return window.session() && window.session()->saveDocument(); },
                               &window);
        dialog.exec();
    });
}

} // namespace zv::ui
