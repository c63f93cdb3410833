#pragma once

#include "ui/StampCache.h"

#include <QAbstractListModel>
#include <QStringList>

namespace zv {
class Album;
class Photo;
class PhotoList;
}

namespace zv::ui {

// The rows of the unsorted box: the keys of the album's photos whose folder
// key is "未整理箱", in the order of the photo list. A row's text (the photo's
// "写真タイトル") and stamp are produced when the view asks for them, so only
// the visible rows ever read their stamp files.
class UnsortedPhotoModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { KeyRole = Qt::UserRole + 1 };

    explicit UnsortedPhotoModel(QObject* parent = nullptr);

    // The album whose photo list is shown (not owned); nullptr: no rows. The
    // list is looked up through the album each time, so a closed album
    // simply shows nothing.
    void setAlbum(Album* album);
    Album* album() const { return m_album; }
    PhotoList* photoList() const;

    // Reads the keys afresh from the photo list.
    void rebuild();
    void clear();
    // Adds a row at the end (nothing when the key is shown already).
    void appendKey(const QString& key);
    // Removes the row and forgets its stamp.
    void removeKey(const QString& key);

    const QStringList& keys() const { return m_keys; }
    QString keyAt(int row) const { return row >= 0 && row < m_keys.size() ? m_keys.at(row) : QString(); }
    int rowOf(const QString& key) const { return int(m_keys.indexOf(key)); }
    Photo* photoAt(int row) const;

    StampCache& stamps() { return m_stamps; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    Album* m_album = nullptr;
    QStringList m_keys;
    mutable StampCache m_stamps;
};

} // namespace zv::ui
