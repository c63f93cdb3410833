#pragma once

#include "editing/PhotoSort.h"

#include <QDialog>

#include <array>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace zv::ui {

// "並べ替え": up to three items, each ascending or descending, by which the
// photos of the current folder (or the photos selected in the photo list)
// are sorted when "OK" is pressed.
class PhotoSortDialog : public QDialog {
    Q_OBJECT
public:
    explicit PhotoSortDialog(Album& album, QWidget* parent = nullptr);

    // The folder whose photos are sorted and the photo keys selected in the
    // list (fewer than two: the whole folder). Without a folder "OK" stays
    // disabled.
    void SetPhotoList(const QString& folderKey, const QStringList& selected = {});
    // Chooses the item (by caption, empty: none) and direction of a frame.
    void setKey(int frame, const QString& caption, bool ascending = true);
    QList<SortKey> keys() const;
    // "OK": sorts; false when the sort failed.
    bool sort();

    QComboBox* itemChoice(int frame) const { return m_items[size_t(frame)]; }
    QPushButton* okButton() const { return m_ok; }

private:
    Album& m_album;
    QString m_folder;
    QStringList m_selected;
    QStringList m_keys;
    std::array<QComboBox*, 3> m_items{};
    std::array<QRadioButton*, 3> m_ascending{};
    std::array<QRadioButton*, 3> m_descending{};
    QPushButton* m_ok = nullptr;
};

} // namespace zv::ui
