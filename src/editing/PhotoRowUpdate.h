#pragma once

#include "store/DatabaseAlbumStore.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

namespace zv {

class Album;
class Photo;
class Property;

// The update photo row of the editing tools: the stored item columns of a
// photo (the print, delivery and digest flags following their items) written
// to the album database, alone or for many photos in one transaction.
namespace photorows {

// The album's database store when one is connected; nullptr otherwise (an
// album in memory only, whose changes need no writing).
DatabaseAlbumStore* connectedStore(const Album& album);

// Writes every stored item column of the photo (and DaihyoFlg when
// `changedKeys` holds "代表写真"). True without a database. A failure is
// left in the database's lastError(), not shown.
bool write(Album& album, const Photo& photo, const QStringList& changedKeys = {});

// Item values set at once and written together: each set() changes the item
// in memory and remembers what it held; write() stores the changed columns of
// every photo concerned in one transaction, or puts every value back.
class ChangeBatch {
public:
    explicit ChangeBatch(Album& album);
    ~ChangeBatch();
    ChangeBatch(const ChangeBatch&) = delete;
    ChangeBatch& operator=(const ChangeBatch&) = delete;

    // Sets the photo's item `key` (`item`, nullptr when the photo has none:
    // its column is then written empty) to `value`. `photoFileName` is the
    // photo's file name when the caller has it at hand. The changes of a
    // photo are best given one after the other: each run of them is one
    // row update.
    void set(Photo& photo, const QString& key, Property* item, const QString& value,
             const QString* photoFileName = nullptr);
    // The number of values set.
    int count() const { return m_count; }
    // Room for the changes of this many photos, made before they come.
    void reserve(qsizetype photos);

    // Stores the changed columns in one transaction titled `operation` (once,
    // after the last set()). On a failure every value set goes back to what
    // it was, nothing is stored, and the database error is shown with
    // `errorTitle`. True when there was nothing to store.
    bool write(const QString& operation, const QString& errorTitle);

private:
    struct Undo {
        Property* item;
        QString value;
    };
    void putBack();

    Album& m_album;
    DatabaseAlbumStore* m_store = nullptr;
    std::unique_ptr<const DatabaseAlbumStore::PcolUpdates> m_columns;
    // The names and values written, in their stored form (before the
    // updates that point into them).
    store::StoredTexts m_texts;
    // Per run of changes of a photo: the photo's row update.
    QList<store::PhotoRowUpdate> m_updates;
    Photo* m_lastPhoto = nullptr;
    // The updates (their index) of photos whose "代表写真" changed.
    QList<QPair<qsizetype, Photo*>> m_representative;
    QList<Undo> m_undo;
    int m_count = 0;
};

} // namespace photorows
} // namespace zv
