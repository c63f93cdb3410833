#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zv {

class Album;
class DatabaseAlbumStore;
class Photo;

// One item of a photo to change, with the value it has now.
struct ItemChange {
    Photo* photo = nullptr;
    QString key;
    QString oldValue;
    QString newValue;
};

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

// Sets each change's new value and writes the changed columns of every photo
// concerned in one transaction titled `operation`. On a failure every value
// is put back, nothing is stored, and the database error is shown with
// `errorTitle`. True when there was nothing to change.
bool apply(Album& album, const QList<ItemChange>& changes, const QString& operation, const QString& errorTitle);

} // namespace photorows
} // namespace zv

Q_DECLARE_TYPEINFO(zv::ItemChange, Q_RELOCATABLE_TYPE);
