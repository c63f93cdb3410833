#pragma once

#include "ui/PhotoPropertyUI.h"

#include <functional>

namespace zv {
class PhotoListManager;
}

namespace zv::ui {

class AlbumUI;
class ListPhotoFolderCtl;
class SortPhotoFolderCtl;

// What the photo tools need besides the window and its panes; a member left
// empty is the desktop's own.
struct PhotoToolHooks {
    // The open-file dialog of "登録" and "再登録" (default: QFileDialog).
    PhotoPropertyUI::FileChooser chooseFile;
};

// Connects the photo tools to the main window and its panes: the photo
// information window ("EditPhotoProperty", double-clicks, the delivery
// check's ActivePhotoProperty), the search window (the tree's
// "EditFolderSearch"), the sort window ("EditSort") and the photo list's
// column sort, the selection dialog (the list's "SelCheck") and the
// folder-name auto entry settings ("PhotoFolderKeySettei").
void installPhotoTools(AlbumUI& window, SortPhotoFolderCtl& tree, ListPhotoFolderCtl& list,
                       PhotoListManager* manager, PhotoToolHooks hooks = {});

} // namespace zv::ui
