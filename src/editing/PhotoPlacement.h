#pragma once

#include <QList>
#include <QString>

namespace zv {

class Album;
class FolderList;
class Photo;
struct TorimaGroup;

// The one way a photo enters a folder of the album, whatever moves it there
// (a drop on the tree, the list or the unsorted box, a paste, an insert of
// cut photos, a folder copy):
//  - a classification folder: the folder assignment fills the photo's items
//    from the folder path;
//  - the unsorted box: no folder assignment (the box is no classification);
//  - the photo's row goes to the folder's number, last in the folder, with
//    every stored item; the photo then takes the folder key.
// When the row cannot be written (the store has reported it) the photo's
// items are put back and nothing else changes: the caller ends its operation.
class PhotoPlacement {
public:
    enum class Order {
        Keep,  // the photo keeps its place in the album's photo order
        ToEnd, // it goes to the end of the album's photo order (a dropped photo)
    };

    explicit PhotoPlacement(Album& album);

    // The Torima combination table of the folder assignment (default: the
    // one read at start-up).
    void setTorimaCombinations(const QList<TorimaGroup>* table) { m_torima = table; }

    bool place(Photo& photo, const FolderList& folder, Order order = Order::Keep);
    bool placeInUnsortedBox(Photo& photo, Order order = Order::Keep);

    // The folder is the unsorted box ("Temp").
    static bool isUnsortedBox(const FolderList& folder);

private:
    bool write(Photo& photo, const QString& folderKey, int folderNo, bool assign, Order order);

    Album& m_album;
    const QList<TorimaGroup>* m_torima = nullptr;
};

} // namespace zv
