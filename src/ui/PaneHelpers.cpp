/*
 * Builds the frames, heading strips and menu entries of the panes, and does small jobs for them
 * around the clipboard, text windows, drags and pastes. The functions keep no state of their own:
 * widgets go to the Qt parent passed in, and the paste callbacks only borrow the objects they work
 * on.
 */
#include "ui/PaneHelpers.h"

#include "board/BlackboardRetrieval.h"
#include "import/PhotoListManager.h"
#include "model/Album.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "editing/PhotoTransfer.h"
#include "ui/PaneCommands.h"

#include <QAction>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QDrag>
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
    // The strip becomes a child of the pane here but is in no layout yet; the caller still has to
    // add it to the pane's column.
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
    // The chosen action is set and then accepted with accept(), because acceptProposedAction()
    // would put the proposed action back in its place.
    event->setDropAction(action);
    event->accept();
    return true;
}

QAction* addPaneCommand(QMenu* menu, PaneCommands& commands, const QString& command, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(command);
    action->setData(command);
    // Registering also sets the enabled state at once, so the entry of a command nobody has set
    // yet starts greyed out.
    commands.addAction(command, action);
    return action;
}

bool exportPhotoToClipboard(const QString& photoPath, const QString& title)
{
    Q_UNUSED(title);
    const QImage image(files::resolve(photoPath));
    // A missing file and one that Qt cannot decode both give a null image; the clipboard then
    // keeps what it held.
    if (image.isNull()) {
        interaction().message(QStringLiteral("実行時エラー"),
                              QFileInfo(photoPath).fileName() + QStringLiteral(" を読み込めません"),
                              MessageIcon::Error);
        return false;
    }
    QGuiApplication::clipboard()->setImage(image);
    interaction().message(QStringLiteral("クリップボードへの出力"), QStringLiteral("クリップボードへ出力しました"),
                          MessageIcon::Information);
    return true;
}

QString textWindow(QWidget* parent, const QString& title, const QString& text, bool readOnly, int width, int height)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QPlainTextEdit(&dialog);
    edit->setReadOnly(readOnly);
    edit->setPlainText(text);
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // Close has the reject role, so its click arrives as rejected; without this connection the
    // button would not end the dialog.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(width, height);
    dialog.exec();
    // The text is read while the dialog still owns the edit. However the window is closed, the
    // edited text is returned, so there is no cancelling.
    return edit->toPlainText();
}

void forgetPhotoList(Album* album, PhotoList*& observed, PhotoListObserver* observer)
{
    // Only addresses are compared here: a pointer to a list the album has since replaced is
    // cleared without being dereferenced.
    if (observed && album && &album->PhotoList() == observed)
        observed->removeObserver(observer);
    observed = nullptr;
}

DragRunner systemDrag()
{
    return [](QWidget* source, QMimeData* data, Qt::DropActions actions, Qt::DropAction defaultAction) {
        auto* drag = new QDrag(source);
        // The drag takes over the data, and Qt disposes of the drag object itself, so the caller
        // deletes neither. exec() returns once the drag has ended.
        drag->setMimeData(data);
        drag->exec(actions, defaultAction);
    };
}

void preparePaste(PhotoTransfer& transfer, PhotoListManager& manager, PhotoList& list, const QString& actionMode)
{
    // Both callbacks hold plain pointers, so the manager and the list must live for as long as the
    // transfer may call them.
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
