#pragma once

#include "ui/CommandTable.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace zv {

class Album;
class PhotoListManager; // the photo import component

namespace ui {

// What a pane tells the main window. The window implements it; a pane keeps
// the pointer it was given with setEvents().
class PaneEvents {
public:
    virtual ~PaneEvents() = default;

    // The pane (or a widget inside it) received the focus.
    virtual void paneFocused(PaneId pane) = 0;
    // A command became possible or impossible in the pane.
    virtual void changeCommandEnabled(const QString& command, bool enabled) = 0;
    // Tree: the current node changed (empty key: no node). List: the user moved
    // to another folder (the tree follows).
    virtual void changeCurrentNode(PaneId pane, const QString& folderKey) = 0;
    // Tree: a photo was chosen in the tree; the list shows it.
    virtual void changeCurrentPhoto(const QString& photoKey) = 0;
    virtual void changeStatusBar(const QString& text) = 0;
    // Tree: the list must rebuild its view.
    virtual void listPhotoFolderRefreshView() = 0;
    // Tree, list: Torima mode wants the pane's subject set.
    virtual void setSubject(PaneId pane) = 0;
    // Tree: show the master folder window.
    virtual void showFolderEditTree() = 0;
    // Tree: whether there is a master folder window to show.
    virtual bool folderEditTreeAvailable() const { return false; }
    // Tree: the album's folder tree was read again; every folder node held
    // before is gone.
    virtual void folderTreeRebuilt() {}
};

// What the album binds into a pane. A null album unbinds (no album open).
struct PaneBinding {
    Album* album = nullptr;
    QString masterFolder; // tree: the masters folder of the standard
    QString masterName;   // tree: the environment's default master
};

// One of the three panes of the main window. The window talks to its panes
// only through this interface.
class AlbumPane {
public:
    virtual ~AlbumPane() = default;

    virtual PaneId paneId() const = 0;
    virtual QWidget* widget() = 0;
    virtual void setEvents(PaneEvents* events) = 0;

    // Runs a command routed to the pane by the window's dispatcher.
    virtual void doCommand(const QString& command) = 0;
    // The pane's own availability of a command (the last state it reported).
    virtual bool isCommandEnabled(const QString& command) const = 0;

    virtual void setPhotoListManager(PhotoListManager* manager) = 0;
    virtual void setActionMode(const QString& mode) = 0;
    virtual void setPaneEnabled(bool enabled) = 0;
    virtual bool paneEnabled() const = 0;
    virtual void bind(const PaneBinding& binding) = 0;

    // The key of the current folder ("" when none) and of the current photo.
    virtual QString currentFolder() const = 0;
    virtual QString currentPhoto() const = 0;
    // The status text the pane last reported.
    virtual QString statusText() const = 0;

    // ---- operations the window calls on particular panes ----
    // Tree: select the folder; list: show the folder's photos.
    virtual void changeCurrentFolder(const QString& folderKey) { (void)folderKey; }
    // List: select the photo.
    virtual void changeCurrentPhoto(const QString& photoKey) { (void)photoKey; }
    // Tree and list: rebuild the view (the list keeps its sort when `keepSort`).
    virtual void refreshView(bool keepSort = false) { (void)keepSort; }
    // List: rebuild the columns after the item definitions changed.
    virtual void refreshHeader() {}
    // List: commit a pending cell edit.
    virtual void commitPendingEdit() {}
    // List: the photos to sort; false when there is nothing to sort.
    virtual bool selectedForSort() { return false; }
    // List: reset the sort column after a sort.
    virtual void resetSortColumn() {}
    // List: activate an item's cell of a photo; with `openWindow` the photo
    // information window opens on it.
    virtual void activePhotoAttr(const QString& itemName, const QString& photoKey, bool openWindow)
    {
        (void)itemName; (void)photoKey; (void)openWindow;
    }
    // Tree: automatic photo count of folders.
    virtual bool getFileCount() const { return false; }
    virtual void setGetFileCount(bool on) { (void)on; }
    // Tree and list: the Torima subject text.
    virtual void setSubject(const QString& subject) { (void)subject; }
    // Tree: search forward / backward (F3 / Shift+F3).
    virtual void searchPhotoNext() {}
    virtual void searchPhotoPrevious() {}
    // Tree: the first-level folders of a new album ("StartFolderNew"); true
    // when every name became a folder.
    virtual bool startFolderNew(const QStringList& names)
    {
        (void)names;
        return false;
    }
    // List: the album's folder tree was read again; the pane finds its folder
    // again by its key.
    virtual void folderTreeRebuilt() {}
};

} // namespace ui
} // namespace zv
