#pragma once

#include <QHash>
#include <QString>
#include <Qt>

class QAction;
class QDropEvent;
class QMenu;

namespace zv {
class PhotoList;
class PhotoListManager;
class PhotoTransfer;
}

namespace zv::ui {

// Pieces the three panes of the main window share.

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
