#include "ui/PaneHelpers.h"

#include "board/BlackboardRetrieval.h"
#include "import/PhotoListManager.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "editing/PhotoTransfer.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QDropEvent>
#include <QMenu>

namespace zv::ui {

QBoxLayout* paneColumn(QFrame* pane)
{
    pane->setFrameShape(QFrame::Box);
    pane->setLineWidth(1);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    return layout;
}

QHBoxLayout* paneHeading(QWidget* pane, const QString& text, QWidget** heading, QLabel** caption)
{
    *heading = new QWidget(pane);
    auto* layout = new QHBoxLayout(*heading);
    layout->setContentsMargins(4, 2, 2, 2);
    *caption = new QLabel(text, *heading);
    layout->addWidget(*caption);
    return layout;
}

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
