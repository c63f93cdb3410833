/*
 * Carries out a drop in one pass: the texts are sorted by file name, checked, and handled one by
 * one according to their kind. Folders go to FolderOperations, photos to PhotoPlacement and files
 * to the importer, while the busy scope is held and the photo list's events are off. Afterwards
 * both are restored before the affected folders are announced.
 */
#include "editing/PhotoDrop.h"

#include "editing/FolderOperations.h"
#include "editing/PhotoDragData.h"
#include "editing/PhotoPlacement.h"
#include "import/ImportBusy.h"
#include "import/PhotoImportRules.h"
#include "import/PhotoListManager.h"
#include "model/Album.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "platform/Interaction.h"

#include <QFileInfo>

namespace zv {

PhotoDrop::PhotoDrop(Album& album, PhotoListManager* importer, Receiver receiver)
    : m_album(album), m_importer(importer), m_receiver(receiver)
{
}

PhotoDrop::Outcome PhotoDrop::drop(const QStringList& itemTexts, FolderList* target)
{
    Outcome outcome;
    const bool box = m_receiver == Receiver::UnsortedBox;
    const bool tree = m_receiver == Receiver::Tree;
    const QStringList texts = dragitems::sortedByFileName(itemTexts);
    // For the tree and the list, the paths are checked before the busy scope is taken and before
    // anything is changed, so one overlong path refuses the whole drop with ran still false.
    if (!box) {
        for (const QString& text : texts) {
            if (photoimport::isPathTooLong(text)) {
                interaction().message(photoimport::PathTooLongTitle, photoimport::pathTooLongMessage(text),
                                      MessageIcon::Error);
                return outcome;
            }
        }
    }
    ImportBusyScope busy;
    if (!busy.acquired())
        return outcome;
    outcome.ran = true;

    PhotoList& list = m_album.PhotoList();
    // The earlier state is remembered because the caller may already have turned the events off;
    // it is put back at the end.
    const bool eventsWere = list.EnableEvent();
    list.setEnableEvent(false);
    PhotoPlacement placement(m_album);
    const PhotoPlacement::Order order = box ? PhotoPlacement::Order::Keep : PhotoPlacement::Order::ToEnd;
    QString movedFrom;
    QString lastFile;
    bool stop = false;
    for (const DragItem& item : dragitems::parseAll(texts)) {
        if (stop)
            break;
        switch (item.kind) {
        case DragItemKind::Folder:
            if (tree) {
                FolderList* moved = nullptr;
                const auto result = FolderOperations(m_album).moveFolder(item.value, target, &moved);
                if (result == FolderOperations::MoveOutcome::Moved) {
                    ++outcome.done;
                    outcome.movedFolder = moved->FullPath();
                } else {
                    // A Failed move lets the next item run; a result other than Moved or Failed
                    // ends the drop.
                    stop = result != FolderOperations::MoveOutcome::Failed;
                }
            }
            break;
        case DragItemKind::MasterEditBranch:
            stop = tree;
            break;
        case DragItemKind::MasterBranch:
        case DragItemKind::CsvFolder:
        case DragItemKind::MailPhoto:
            // The master, CSV and mail windows hand their items over themselves.
            break;
        case DragItemKind::Photo: {
            // Only the box can take photos and files without a target. On the tree's empty space
            // they end the drop, while folder items still reach moveFolder() with a null target.
            if (!box && !target) {
                stop = true;
                break;
            }
            Photo* photo = list.Item(item.value);
            // An unknown key, or a photo that already lies in the box, is passed over without
            // ending the drop or counting as done.
            if (!photo || (box && photo->FolderKey() == folderkeys::Unsorted))
                break;
            // Copied before the placement, because afterwards the photo's folder key can no longer
            // be relied on to name its source.
            const QString from = photo->FolderKey();
            const bool placed = box ? placement.placeInUnsortedBox(*photo, order)
                                    : placement.place(*photo, *target, order);
            if (!placed) {
                stop = true;
                break;
            }
            movedFrom = from;
            ++outcome.done;
            break;
        }
        case DragItemKind::File: {
            if (!box && !target) {
                stop = true;
                break;
            }
            if (QFileInfo(item.value).isDir())
                break;
            // Recorded before the import is tried, so the read path below follows the last file
            // reached even if it was not imported. Directories never get this far.
            lastFile = item.value;
            const ImportTarget into = box ? ImportTarget::unsortedBox() : ImportTarget::folder(*target);
            if (m_importer && m_importer->ImportFile(item.value, into))
                ++outcome.done;
            break;
        }
        }
    }

    const QString lastFolder = lastFile.isEmpty() ? QString() : QFileInfo(lastFile).absolutePath();
    if (m_importer && !lastFolder.isEmpty() && QFileInfo(lastFolder).isDir())
        m_importer->setReadPath(lastFolder);
    // Events and the busy scope are restored before the announcements, so that listeners are
    // reached and do not find the drop still holding the scope.
    list.setEnableEvent(eventsWere);
    busy.release();
    if (!movedFrom.isEmpty())
        list.changeFolderKey(movedFrom);
    if (box)
        list.changeFolderKey(folderkeys::Unsorted);
    else if (target)
        list.changeFolderKey(target->FullPath());
    return outcome;
}

} // namespace zv
