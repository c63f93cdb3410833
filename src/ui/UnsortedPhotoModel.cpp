/*
 * Keeps the keys of an album's unsorted photos as list rows and looks up each photo's title and
 * stamp when a view asks for them. rebuild() refills the rows from the photo list, while
 * appendKey() and removeKey() change single rows without resetting the view. Photos are found
 * again by key through the album, so no photo pointer is stored.
 */
#include "ui/UnsortedPhotoModel.h"

#include "model/Album.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "model/PhotoList.h"

namespace zv::ui {

UnsortedPhotoModel::UnsortedPhotoModel(QObject* parent) : QAbstractListModel(parent) {}

void UnsortedPhotoModel::setAlbum(Album* album)
{
    m_album = album;
    // Stamps are looked up by photo key, so those of the previous album must go before rows of the
    // new one ask for theirs.
    m_stamps.clear();
    rebuild();
}

PhotoList* UnsortedPhotoModel::photoList() const
{
    return m_album && m_album->Enabled() ? &m_album->PhotoList() : nullptr;
}

void UnsortedPhotoModel::rebuild()
{
    QStringList keys;
    if (PhotoList* list = photoList()) {
        for (const Photo& photo : *list)
            if (photo.FolderKey() == folderkeys::Unsorted)
                keys << photo.key();
    }
    beginResetModel();
    m_keys = keys;
    endResetModel();
}

void UnsortedPhotoModel::clear()
{
    // m_album stays set, so a later rebuild() can fill the rows again.
    beginResetModel();
    m_keys.clear();
    endResetModel();
    m_stamps.clear();
}

void UnsortedPhotoModel::appendKey(const QString& key)
{
    if (m_keys.contains(key))
        return;
    const int row = int(m_keys.size());
    beginInsertRows(QModelIndex(), row, row);
    m_keys << key;
    endInsertRows();
}

void UnsortedPhotoModel::removeKey(const QString& key)
{
    const int row = rowOf(key);
    // Done before the row test, so the stamp is forgotten even when the key has no row.
    m_stamps.invalidate(key);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_keys.removeAt(row);
    endRemoveRows();
}

Photo* UnsortedPhotoModel::photoAt(int row) const
{
    PhotoList* list = photoList();
    const QString key = keyAt(row);
    return list && !key.isEmpty() ? list->Item(key) : nullptr;
}

int UnsortedPhotoModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_keys.size());
}

QVariant UnsortedPhotoModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_keys.size())
        return {};
    const QString& key = m_keys.at(index.row());
    if (role == KeyRole)
        return key;
    if (role != Qt::DisplayRole && role != Qt::DecorationRole)
        return {};
    // A key whose photo can't be found keeps its row but yields no title or stamp.
    const Photo* photo = photoAt(index.row());
    if (!photo)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return photo->propertyList().value(photokeys::PhotoTitle);
    case Qt::DecorationRole: {
        const QPixmap stamp = m_stamps.stamp(key, photo->StampFullPath());
        return stamp.isNull() ? QVariant() : QVariant(stamp);
    }
    default:
        return {};
    }
}

Qt::ItemFlags UnsortedPhotoModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace zv::ui
