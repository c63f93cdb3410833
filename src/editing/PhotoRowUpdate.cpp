/*
 * Writes changed photo items to the album database, as one photo row or as a batch over many
 * photos. The batch changes values in memory as they arrive, notes the old ones and gathers one
 * row update per run of changes to a photo. Its final write sends them together and undoes the
 * memory changes if that fails. Without a connected database store, only memory changes.
 */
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
    // Text that is not a number gives 0: " 1 " stores 1, an empty value stores 0.
    if (const Property* p = photo.propertyList().Item(kRepresentative))
        update.columns << qMakePair(QStringLiteral("DaihyoFlg"), QVariant(p->Value().trimmed().toInt()));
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
    store::PhotoUpdate update = DatabaseAlbumStore::pcolUpdate(
        photo, photocolumns::keys(album.PhotoList().PhotoPropertyList()), {}, !album.context().generalAlbum);
    if (changedKeys.contains(kRepresentative))
        addRepresentative(update, photo);
    return store->database().updatePhoto(photo.PhotoFileName(), update);
}

ChangeBatch::ChangeBatch(Album& album) : m_album(album), m_store(connectedStore(album))
{
    if (m_store)
        m_columns = std::make_unique<const DatabaseAlbumStore::PcolUpdates>(
            photocolumns::keys(album.PhotoList().PhotoPropertyList()), !album.context().generalAlbum);
}

ChangeBatch::~ChangeBatch() = default;

void ChangeBatch::set(Photo& photo, const QString& key, Property* item, const QString& value,
                      const QString* photoFileName)
{
    ++m_count;
    if (item) {
        // The old value must be noted before setValue(), since putBack() has no other source for
        // it.
        m_undo.append(Undo{item, item->Value()});
        item->setValue(value);
    }
    if (!m_store)
        return;
    // Only the previous photo is compared: changes in the order A, A, B, A make three updates, two
    // of them for A.
    if (m_lastPhoto != &photo) {
        m_lastPhoto = &photo;
        m_updates.append({m_texts.add(photoFileName ? *photoFileName : photo.PhotoFileName()), m_columns->start()});
    }
    store::PhotoUpdate& update = m_updates.last().update;
    m_columns->set(update, key, QVariant(m_texts.add(item ? item->Value() : QString())));
    // The index is kept rather than a reference because the list may move as it grows; the second
    // test allows one entry per update.
    if (key == kRepresentative
        && (m_representative.isEmpty() || m_representative.last().first != m_updates.size() - 1))
        m_representative.append({m_updates.size() - 1, &photo});
}

void ChangeBatch::reserve(qsizetype photos)
{
    m_undo.reserve(photos);
    if (m_store)
        m_updates.reserve(photos);
}

void ChangeBatch::putBack()
{
    // Newest first matters when an item was set twice: going 1, 2, 3 notes 1 and 2, and walking
    // backwards ends on 1.
    for (auto it = m_undo.crbegin(); it != m_undo.crend(); ++it)
        it->item->setValue(it->value);
}

bool ChangeBatch::write(const QString& operation, const QString& errorTitle)
{
    if (!m_store || m_updates.isEmpty())
        return true;
    // Must run before the removal below, which would shift the indexes noted in set().
    for (const auto& [index, photo] : std::as_const(m_representative))
        addRepresentative(m_updates[index].update, *photo);
    // Changes of items without a column leave nothing to write.
    const auto nothing = [](const store::PhotoRowUpdate& u) { return u.update.columns.isEmpty(); };
    if (std::any_of(m_updates.cbegin(), m_updates.cend(), nothing))
        m_updates.removeIf(nothing);
    if (m_store->database().updatePhotos(m_updates, operation))
        return true;
    // Nothing was stored: every photo goes back to what it was.
    putBack();
    showMessage(errorTitle, m_store->database().lastError().text, MessageIcon::Warning);
    return false;
}

} // namespace zv::photorows
