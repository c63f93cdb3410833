#include "editing/PhotoSort.h"

#include "model/Album.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "platform/Interaction.h"
#include "store/DatabaseAlbumStore.h"

#include <algorithm>
#include <cmath>

namespace zv {

PhotoSort::PhotoSort(Album& album) : m_album(album) {}

QString PhotoSort::sortValue(const QString& value)
{
    bool number = false;
    const double n = value.trimmed().toDouble(&number);
    if (number && std::isfinite(n) && n >= 0 && n < 1e16)
        return QStringLiteral("%1").arg(qint64(std::llround(n)), 16, 10, QLatin1Char('0'));
    return value;
}

bool PhotoSort::sortFolder(const FolderList& folder, const QList<Key>& keys, const QStringList& selectedFileNames)
{
    QList<Key> used;
    for (const Key& k : keys)
        if (!k.itemKey.isEmpty())
            used << k;
    PhotoList& list = m_album.PhotoList();
    const QString folderKey = folder.FullPath();
    QList<Photo*> photos; // the folder's photos in album order
    for (Photo& p : list)
        if (p.FolderKey() == folderKey)
            photos << &p;
    if (used.isEmpty() || photos.size() <= 1)
        return true;

    auto before = [&](const Photo* a, const Photo* b) {
        for (const Key& k : used) {
            const QString va = sortValue(a->propertyList().value(k.itemKey));
            const QString vb = sortValue(b->propertyList().value(k.itemKey));
            if (va == vb)
                continue;
            // An empty value is the stored null: first when ascending.
            const bool less = va.isEmpty() || (!vb.isEmpty() && va < vb);
            return k.ascending ? less : !less;
        }
        return false;
    };

    QList<Photo*> order;
    QList<Photo*> selected;
    for (Photo* p : photos)
        if (selectedFileNames.contains(p->PhotoFileName()))
            selected << p;
    if (selected.size() < 2) {
        order = photos;
        std::stable_sort(order.begin(), order.end(), before);
    } else {
        std::stable_sort(selected.begin(), selected.end(), before);
        bool placed = false;
        for (Photo* p : photos) {
            if (!selectedFileNames.contains(p->PhotoFileName())) {
                order << p;
            } else if (!placed) {
                order += selected;
                placed = true;
            }
        }
    }

    // The stored order first, then memory.
    if (auto* store = dynamic_cast<DatabaseAlbumStore*>(m_album.store()); store && store->IsConnected()) {
        QStringList names;
        for (const Photo* p : order)
            names << p->PhotoFileName();
        if (!store->database().setPhotoOrder(names)) {
            interaction().message(QStringLiteral("SortPhoto"), store->database().lastError().text, MessageIcon::Error);
            return false;
        }
    }
    // The folder's photos take its places in the album order, in the new
    // order; the other photos keep theirs. Each place gets its photo by a
    // swap with the photo there (two moves that leave the rest as it was).
    QList<int> places;
    for (const Photo* p : photos)
        places << list.GetIndex(p);
    for (int i = 0; i < order.size(); ++i) {
        const int place = places.at(i);
        Photo* occupant = list.IndexItem(place);
        Photo* wanted = order.at(i);
        if (occupant == wanted)
            continue;
        const int from = list.GetIndex(wanted); // a later place of the folder
        list.Move(wanted->key(), place);
        list.Move(occupant->key(), from);
    }
    list.Update();
    return true;
}

} // namespace zv
