#pragma once

#include <QString>
#include <QStringList>

namespace zv {

class Album;
class FolderList;
class PhotoListManager;

// What happens to the items dropped on one of the three panes: files are
// imported, photos of the album are placed into the target folder (the one
// placement routine, PhotoPlacement), and on the tree dragged folders move.
// A drop is refused as a whole while another import or drop runs, or when
// an item's path is longer than 255 bytes; a failed row write ends it, with
// what was done before it kept. The photo list's events are off meanwhile;
// afterwards the folders that changed are announced.
class PhotoDrop {
public:
    enum class Receiver {
        UnsortedBox, // photos of other folders and files into the box
        Tree,        // folders, photos and files onto a node (none: empty space)
        PhotoList,   // photos and files into the list's folder or a sub-folder row
    };

    struct Outcome {
        bool ran = false;    // the drop was not refused before it began
        int done = 0;        // photos placed, files imported, folders moved
        QString movedFolder; // tree: the new path of the last folder moved
    };

    PhotoDrop(Album& album, PhotoListManager* importer, Receiver receiver);

    // Drops the item texts of a drag (PhotoDragData) onto `target`. For the
    // unsorted box the target is the box whatever is given.
    Outcome drop(const QStringList& itemTexts, FolderList* target);

private:
    Album& m_album;
    PhotoListManager* m_importer;
    Receiver m_receiver;
};

} // namespace zv
