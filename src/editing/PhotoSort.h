#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zv {

class Album;
class Photo;
class PropertyList;

// One key of a sort: an item and its direction.
struct SortKey {
    QString itemKey;
    bool ascending = true;
};

// The sort of the photos of one classification folder by up to three items
// ("並べ替え" and the photo list's "並び替え－昇順/降順"), computed here and
// stored as the photos' PListNo in one transaction.
class PhotoSort {
public:
    explicit PhotoSort(Album& album);

    static constexpr int kMaxKeys = 3;

    // The one comparison of item values, ascending: empty values first, then
    // numbers by their value, then other texts (letter case ignored first).
    // Descending is the reverse. Returns <0, 0, >0.
    static int compareValues(const QString& a, const QString& b);
    // The number a value stands for: optional blanks, a sign, digits (half or
    // full width) with one optional decimal point and an exponent; none for
    // anything else.
    static std::optional<double> numericValue(const QString& value);
    // The photos ordered by the keys; photos whose values are equal keep
    // their order.
    static QList<Photo*> sorted(QList<Photo*> photos, const QList<SortKey>& keys);

    // The items a sort may use, in item order: the visible photo items except
    // "写真ファイル名".
    static QStringList sortableKeys(const PropertyList& definitions);

    // The photos of the folder in album order.
    QList<Photo*> folderPhotos(const QString& folderKey) const;
    // The folder's photos in their new order: with fewer than two of
    // `selected` (photo keys) in the folder all of them sorted; else only the
    // selected ones, sorted into the places they hold, the others staying.
    QList<Photo*> newOrder(const QString& folderKey, const QList<SortKey>& keys,
                           const QStringList& selected = {}) const;
    // Sorts the folder: PListNo 1, 2, 3, ... in the new order written in one
    // transaction, then the album's photo order. Nothing happens without a
    // key or with fewer than two photos. A failure is shown (title
    // "SortPhoto") and changes nothing.
    bool sortFolder(const QString& folderKey, const QList<SortKey>& keys, const QStringList& selected = {});

private:
    Album& m_album;
};

} // namespace zv
