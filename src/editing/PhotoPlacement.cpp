/*
 * Moves a photo into a folder by filling its items, writing its database row and only then
 * changing its folder key and album order. Both public entry points end in write(), which differs
 * for them only in the folder key, the folder number and whether items are assigned. The item
 * values are captured before the assignment, so a failed database write can be undone in memory.
 */
#include "editing/PhotoPlacement.h"

#include "app/AppState.h"
#include "import/FolderAssignment.h"
#include "model/Album.h"
#include "model/AlbumFiles.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "store/DatabaseAlbumStore.h"

namespace zv {

namespace {

QStringList itemValues(const Photo& photo)
{
    QStringList values;
    for (const Property& p : photo.propertyList())
        values << p.Value();
    return values;
}

// Pairs values with items by position, so it relies on the list having kept its order since
// itemValues() was called.
void restoreItemValues(Photo& photo, const QStringList& values)
{
    int i = 0;
    for (Property& p : photo.propertyList()) {
        if (i >= values.size())
            break;
        if (p.Value() != values.at(i))
            p.setValue(values.at(i));
        ++i;
    }
}

} // namespace

PhotoPlacement::PhotoPlacement(Album& album) : m_album(album) {}

bool PhotoPlacement::isUnsortedBox(const FolderList& folder)
{
    return folder.FolderType().compare(folderkeys::TypeTemp, Qt::CaseInsensitive) == 0;
}

bool PhotoPlacement::place(Photo& photo, const FolderList& folder, Order order)
{
    if (isUnsortedBox(folder))
        return placeInUnsortedBox(photo, order);
    return write(photo, folder.FullPath(), folder.FolNumber(), true, order);
}

bool PhotoPlacement::placeInUnsortedBox(Photo& photo, Order order)
{
    return write(photo, folderkeys::Unsorted, 1, false, order);
}

bool PhotoPlacement::write(Photo& photo, const QString& folderKey, int folderNo, bool assign, Order order)
{
    const QStringList before = itemValues(photo);
    if (assign) {
        TreeLevelCtl::Context context;
        context.torimaMode = m_album.context().torimaMode;
        context.torimaCombinations = m_torima ? m_torima : &appState().torimaCombinations;
        TreeLevelCtl::fillItems(photo, folderKey, m_album.SetFolder(), context);
    }
    PhotoList& list = m_album.PhotoList();
    auto* store = dynamic_cast<DatabaseAlbumStore*>(m_album.store());
    // Either sign is enough to make it a general album: the context flag or the album path.
    const bool construction = !(m_album.context().generalAlbum || albumfiles::isGeneralAlbumPath(m_album.albumPath()));
    // Without a connected database store the placement happens in memory only and still succeeds.
    if (store && store->IsConnected()
        && !store->PlacePhotoInFolder(photo, list.PhotoPropertyList(), folderNo, construction)) {
        restoreItemValues(photo, before);
        return false;
    }
    if (photo.FolderKey() != folderKey)
        photo.setFolderKey(folderKey);
    // A lone photo is already at the end.
    if (order == Order::ToEnd && list.count() > 1)
        list.Move(photo.key(), list.count());
    return true;
}

} // namespace zv
