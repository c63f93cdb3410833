#pragma once

#include "editing/PhotoGridModel.h"
#include "ui/StampCache.h"

#include <QAbstractTableModel>
#include <QIcon>

namespace zv::ui {

// What column 0 of a photo row shows.
enum class GridPicture {
    Small, // a small photo icon ("縮小表示")
    Stamp, // the photo's stamp ("拡大表示")
    Board, // the photo's blackboard image ("黒板表示")
};

// The Qt table model over a PhotoGridModel. Every value it hands to a view
// is read from the core model when the view asks for it (only visible rows
// are asked for); stamps are read lazily into a bounded cache. Edits and
// check-box clicks go to the core model's commit.
class PhotoGridItemModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PhotoGridItemModel(PhotoGridModel& grid, QObject* parent = nullptr);
    ~PhotoGridItemModel() override;

    PhotoGridModel& grid() const { return m_grid; }

    void setPicture(GridPicture picture);
    GridPicture picture() const { return m_picture; }
    StampCache& stamps() { return m_stamps; }

    // The cell shown with the search colour (-1, -1: none).
    void setHighlight(int row, int column);
    // The active row: its header is shaded.
    void setActiveRow(int row);
    int activeRow() const { return m_activeRow; }

    // Back colours: required items, and the cell found by a search.
    static QColor essentialColour() { return QColor(0xFF, 0xFF, 0x80); }
    static QColor highlightColour() { return QColor(0xFF, 0xAC, 0xB8); }

    // ---- QAbstractTableModel ----
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    QVariant picture(int row) const;
    QString boardImagePath(int row) const;

    PhotoGridModel& m_grid;
    GridPicture m_picture = GridPicture::Stamp;
    mutable StampCache m_stamps;
    mutable StampCache m_boards;
    int m_highlightRow = -1;
    int m_highlightColumn = -1;
    int m_activeRow = -1;
    QIcon m_folderIcon;
    QIcon m_photoIcon;
    QIcon m_drawingIcon;
    QIcon m_noDrawingIcon;
};

} // namespace zv::ui
