#include "editing/PhotoRowUpdate.h"

#include "model/Album.h"
#include "model/PhotoColumns.h"
#include "platform/Interaction.h"
#include "store/DatabaseAlbumStore.h"

#include <QHash>

#include <algorithm>

namespace zv::photorows {
namespace {

const QString kRepresentative = QStringLiteral("代表写真");

// DaihyoFlg follows the photo's "代表写真" when it has one.
void addRepresentative(store::PhotoUpdate& update, const Photo& photo)
{
    if (const Property* p = photo.propertyList().Item(kRepresentative))
        update.columns << qMakePair(QStringLiteral("DaihyoFlg"), QVariant(p->Value().trimmed().toInt()));
}

// The changed items of one photo, each with the value it now holds.
struct PhotoChanges {
    Photo* photo = nullptr;
    QString photoFileName;
    DatabaseAlbumStore::ItemValues values;
    bool representative = false;
};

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
    store::PhotoUpdate update = DatabaseAlbumStore::pcolUpdate(
        photo, photocolumns::keys(album.PhotoList().PhotoPropertyList()), {}, !album.context().generalAlbum);
    if (changedKeys.contains(kRepresentative))
        addRepresentative(update, photo);
    return store->database().updatePhoto(photo.PhotoFileName(), update);
}

bool apply(Album& album, const QList<ItemChange>& changes, const QString& operation, const QString& errorTitle)
{
    if (changes.isEmpty())
        return true;
    // Each change is set, and kept with its photo's changes; photos in the
    // order they first appear (the changes of a photo usually follow each
    // other). Whatever is read of a photo is read while its items are at hand.
    QList<PhotoChanges> photos;
    QHash<Photo*, qsizetype> photoIndex;
    for (const ItemChange& c : changes) {
        qsizetype at = photos.size() - 1;
        if (photos.isEmpty() || photos.last().photo != c.photo) {
            at = photoIndex.value(c.photo, -1);
            if (at < 0) {
                at = photos.size();
                photoIndex.insert(c.photo, at);
                photos.append(PhotoChanges{c.photo, c.photo->PhotoFileName(), {}, false});
            }
        }
        Property* item = c.photo->propertyList().Item(c.key);
        if (item)
            item->setValue(c.newValue);
        PhotoChanges& changed = photos[at];
        changed.values.append({c.key, item ? item->Value() : QString(QLatin1String(""))});
        if (c.key == kRepresentative)
            changed.representative = true;
    }

    DatabaseAlbumStore* store = connectedStore(album);
    if (!store)
        return true;
    const QStringList storedKeys = photocolumns::keys(album.PhotoList().PhotoPropertyList());
    const bool construction = !album.context().generalAlbum;
    QList<QPair<QString, store::PhotoUpdate>> updates;
    updates.reserve(photos.size());
    for (const PhotoChanges& changed : photos) {
        store::PhotoUpdate update = DatabaseAlbumStore::pcolUpdate(storedKeys, changed.values, construction);
        if (changed.representative)
            addRepresentative(update, *changed.photo);
        if (!update.columns.isEmpty())
            updates.append({changed.photoFileName, std::move(update)});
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
