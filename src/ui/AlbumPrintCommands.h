#pragma once

#include "ui/AlbumPrintSettingUI.h"

namespace zv::ui {

class AlbumUI;
class ListPhotoFolderCtl;
class SortPhotoFolderCtl;

// Gives the desktop its album print: the album document reads and writes its
// print settings, and the commands "FilePrintSetting" (the whole album),
// "FilePrintDirect" (the printer dialog at once), the tree's "PopupPrint"
// (a folder) and the photo list's "PopupPrint" (the selected photos) open the
// print window on the open album. The window ends before the album closes.
void installAlbumPrint(AlbumUI& window, SortPhotoFolderCtl& tree, ListPhotoFolderCtl& list,
                       const AlbumPrintHooks& hooks = {});

// The print window open on the main window's album, if any.
AlbumPrintSettingUI* openPrintWindow(const AlbumUI& window);

} // namespace zv::ui
