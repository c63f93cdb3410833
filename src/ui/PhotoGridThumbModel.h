#pragma once

#include "ui/PhotoGridItemModel.h"

#include <QAbstractListModel>
#include <QSize>

#include <memory>

namespace zv::ui {

// The thumbnail view of the photo list: one item per subfolder (folder icon,
// its name) and one per photo (its stamp, its title), in the rows of the
// grid. Stamps are read when an item is first shown; a photo whose stamp and
// image are both missing gets a stamp of "NoData.jpg" of the program folder.
// The title of a photo item can be edited in place.
class PhotoGridThumbModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit PhotoGridThumbModel(PhotoGridItemModel& table, QObject* parent = nullptr);

    PhotoGridModel& grid() const { return m_table.grid(); }
    void setIconSize(const QSize& size);
    QSize iconSize() const { return m_stamps->iconSize(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    PhotoGridItemModel& m_table;
    std::unique_ptr<StampCache> m_stamps;
    QIcon m_folderIcon;
};

} // namespace zv::ui
