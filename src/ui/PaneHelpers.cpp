#include "ui/PaneHelpers.h"

#include "board/BlackboardRetrieval.h"
#include "board/PhotoListManager.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "store/PhotoTransfer.h"

#include <QAction>
#include <QDropEvent>
#include <QMenu>

namespace zv::ui {

bool answerDrag(QDropEvent* event, Qt::DropAction action)
{
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return false;
    }
    event->setDropAction(action);
    event->accept();
    return true;
}

QAction* addPaneCommand(QMenu* menu, QHash<QString, QAction*>& actions, const QString& command,
                        const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(command);
    action->setData(command);
    actions.insert(command, action);
    return action;
}

void preparePaste(PhotoTransfer& transfer, PhotoListManager& manager, PhotoList& list, const QString& actionMode)
{
    PhotoListManager* maker = &manager;
    transfer.setPhotoMaker([maker](const QString& path) { return maker->AddPhotoFromFile(path); });
    if (manager.GetBoard()) {
        PhotoList* photos = &list;
        transfer.setBoardLookup([photos](Photo& photo, const QString& path) {
            blackboardSearch().fetchForPhoto(photo.key(), path, photos->PhotoFolder());
        });
    }
    transfer.setActionMode(actionMode);
}

} // namespace zv::ui
