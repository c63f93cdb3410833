#include "editing/PhotoRowUpdate.h"

#include "model/Album.h"
#include "platform/Interaction.h"
#include "store/DatabaseAlbumStore.h"

#include <QHash>

#include <algorithm>

namespace zv::photorows {
namespace {

const QString kRepresentative = QStringLiteral("代表写真");

// The columns of the given keys (all stored items when empty), in column order.
store::PhotoUpdate updateOf(const Album& album, const Photo& photo, const QStringList& keys)
{
    store::PhotoUpdate update =
        DatabaseAlbumStore::pcolUpdate(photo, album.PhotoList().PhotoPropertyList(), keys, !album.context().generalAlbum);
    if (keys.isEmpty() || keys.contains(kRepresentative)) {
        if (photo.propertyList().IsExists(kRepresentative))
            update.columns << qMakePair(QStringLiteral("DaihyoFlg"),
                                        QVariant(photo.propertyList().value(kRepresentative).trimmed().toInt()));
    }
    return update;
}

} // namespace

DatabaseAlbumStore* connectedStore(const Album& album)
{
    auto* store = dynamic_cast<DatabaseAlbumStore*>(album.store());
    return store && store->IsConnected() ? store : nullptr;
}

bool write(Album& album, const Photo& photo, const QStringList& changedKeys)
{
    DatabaseAlbumStore* store = connectedStore(album);
    if (!store)
        return true;
    store::PhotoUpdate update = updateOf(album, photo, {});
    if (!changedKeys.contains(kRepresentative)) {
        update.columns.erase(std::remove_if(update.columns.begin(), update.columns.end(),
                                            [](const auto& c) { return c.first == QLatin1String("DaihyoFlg"); }),
                             update.columns.end());
    }
    return store->database().updatePhoto(photo.PhotoFileName(), update);
}

bool apply(Album& album, const QList<ItemChange>& changes, const QString& operation, const QString& errorTitle)
{
    if (changes.isEmpty())
        return true;
    // The changed keys of each photo, photos in the order they first appear.
    QList<Photo*> photos;
    QHash<Photo*, QStringList> keys;
    for (const ItemChange& c : changes) {
        if (!keys.contains(c.photo))
            photos << c.photo;
        QStringList& k = keys[c.photo];
        if (!k.contains(c.key))
            k << c.key;
    }
    for (const ItemChange& c : changes)
        c.photo->propertyList().setValue(c.key, c.newValue);

    DatabaseAlbumStore* store = connectedStore(album);
    if (!store)
        return true;
    QList<QPair<QString, store::PhotoUpdate>> updates;
    updates.reserve(photos.size());
    for (Photo* p : photos) {
        store::PhotoUpdate update = updateOf(album, *p, keys.value(p));
        if (!update.columns.isEmpty())
            updates << qMakePair(p->PhotoFileName(), update);
    }
    if (store->database().updatePhotos(updates, operation))
        return true;
    // Nothing was stored: every photo goes back to what it was.
    for (auto it = changes.crbegin(); it != changes.crend(); ++it)
        it->photo->propertyList().setValue(it->key, it->oldValue);
    showMessage(errorTitle, store->database().lastError().text, MessageIcon::Warning);
    return false;
}

} // namespace zv::photorows
