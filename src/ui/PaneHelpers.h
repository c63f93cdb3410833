#pragma once

#include <QHash>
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

namespace zv {
class PhotoList;
class PhotoListManager;
class PhotoTransfer;
}

namespace zv::ui {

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
// command, carries it as its data and is kept in `actions` under it.
QAction* addPaneCommand(QMenu* menu, QHash<QString, QAction*>& actions, const QString& command,
                        const QString& text);

// Lets a paste make its new photos through the import component; when the
// component reads blackboards, each new photo takes the record of its source
// file (`list` is the album's photo list).
void preparePaste(PhotoTransfer& transfer, PhotoListManager& manager, PhotoList& list, const QString& actionMode);

} // namespace zv::ui
