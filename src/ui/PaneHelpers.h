#pragma once

#include <QHash>
#include <functional>
#include <QString>
#include <Qt>

class QAction;
class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QLabel;
class QWidget;
class QDropEvent;
class QMenu;
class QMimeData;

namespace zv {
class Album;
class PhotoList;
class PhotoListObserver;
class PhotoListManager;
class PhotoTransfer;
}

namespace zv::ui {

class PaneCommands;

// Pieces the three panes of the main window share.

// The boxed frame of a pane and its column of parts: no spacing, one pixel
// inside the frame. The pane adds its heading, bars and views in order.
QBoxLayout* paneColumn(QFrame* pane);

// A pane's heading strip: its caption label first (returned in `caption`);
// the pane adds the rest of the strip to the returned layout.
QHBoxLayout* paneHeading(QWidget* pane, const QString& text, QWidget** heading, QLabel** caption);

// Answers a drag over a pane's view with the action the pane chose for it;
// Qt::IgnoreAction refuses it. Returns whether the drag is accepted.
bool answerDrag(QDropEvent* event, Qt::DropAction action);

// Adds a command to a pane's pop-up menu: the action is named after the
// command, carries it as its data and follows its availability in `commands`.
QAction* addPaneCommand(QMenu* menu, PaneCommands& commands, const QString& command, const QString& text);

// Lets a paste make its new photos through the import component; when the
// component reads blackboards, each new photo takes the record of its source
// file (`list` is the album's photo list).
void preparePaste(PhotoTransfer& transfer, PhotoListManager& manager, PhotoList& list, const QString& actionMode);

// The photo's image on the system clipboard (the photo list's and the unsorted
// box's "クリップボードへ出力"); a message says how it went.
bool exportPhotoToClipboard(const QString& photoPath, const QString& title);

// A modal window of one text box and a close button: `text` to read or to
// edit; returns the text it holds when it closes.
QString textWindow(QWidget* parent, const QString& title, const QString& text, bool readOnly, int width, int height);

// Stops observing `observed` and clears it. The album replaces its photo
// list when it closes: only a list that is still the album's is told.
void forgetPhotoList(Album* album, PhotoList*& observed, PhotoListObserver* observer);

// Runs a drag of the data from the view (the system's drag and drop) with
// the actions offered and the default one.
using DragRunner = std::function<void(QWidget* source, QMimeData* data, Qt::DropActions actions,
                                      Qt::DropAction defaultAction)>;
DragRunner systemDrag();

} // namespace zv::ui
