#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zv {

class Album;
class FolderList;

// Puts the photos of one folder in the order of up to three of their items
// (the sort of the photo list and of the sort window): the photos' order in
// the album and their PListNo in the folder follow.
//  - With fewer than two photos selected the whole folder is sorted.
//  - With two or more selected, only they are sorted; they form one block
//    where the first of them was, the other photos keep their places.
// Values compare as the stored order does: a number by its 16-digit form, so
// 2, 9, 10 come in that order; an empty value first when ascending.
class PhotoSort {
public:
    struct Key {
        QString itemKey;
        bool ascending = true;
    };

    explicit PhotoSort(Album& album);

    // `selectedFileNames`: the PhotoFileName of the selected photos. False
    // (reported, titled "SortPhoto") when the new order could not be stored;
    // the album's order in memory is then unchanged.
    bool sortFolder(const FolderList& folder, const QList<Key>& keys, const QStringList& selectedFileNames = {});

    // The value a photo item sorts by (numbers as 16 digits with leading
    // zeros); empty for an empty value.
    static QString sortValue(const QString& value);

private:
    Album& m_album;
};

} // namespace zv
