/*
 * Presents the photo grid to Qt's table views. Reads are answered from the grid by role, and edits
 * go back to it as text through commitCell(). In the other direction the grid calls two handlers,
 * installed by the constructor, which turn its resets and row changes into model signals. Kept
 * here is only what concerns the display: the kind of picture, the highlighted cell, the active
 * row, and the icons and image stores.
 */
#include "ui/PhotoGridItemModel.h"

#include "model/Photo.h"
#include "platform/Files.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QStyle>

namespace zv::ui {

PhotoGridItemModel::PhotoGridItemModel(PhotoGridModel& grid, QObject* parent)
    : QAbstractTableModel(parent), m_grid(grid), m_stamps(QSize(96, 96)), m_boards(QSize(96, 96), 16 * 1024 * 1024)
{
    QStyle* style = QApplication::style();
    m_folderIcon = style->standardIcon(QStyle::SP_DirIcon);
    m_photoIcon = style->standardIcon(QStyle::SP_FileIcon);
    m_drawingIcon = style->standardIcon(QStyle::SP_FileDialogDetailedView);
    m_noDrawingIcon = style->standardIcon(QStyle::SP_FileDialogListView);
    m_grid.setResetHandler([this] {
        beginResetModel();
        // The highlight is dropped inside the reset, since its row and column may mean another
        // cell afterwards.
        m_highlightRow = m_highlightColumn = -1;
        endResetModel();
    });
    m_grid.setRowsChangedHandler([this](int first, int last) {
        // A range that does not fit is dropped whole, not trimmed: with 5 rows, 3 to 5 is ignored
        // because the last valid row is 4.
        if (first < 0 || first > last || last >= rowCount())
            return;
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
    });
}

PhotoGridItemModel::~PhotoGridItemModel()
{
    // The handlers capture this object, and the grid is only referenced and may outlive it; left
    // in place, they would be called on a destroyed model.
    m_grid.setResetHandler(nullptr);
    m_grid.setRowsChangedHandler(nullptr);
}

void PhotoGridItemModel::setPicture(GridPicture picture)
{
    if (m_picture == picture)
        return;
    m_picture = picture;
    // Only column 0 is announced, as the choice of picture affects just the marker cells. An empty
    // grid has no valid index to announce.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

void PhotoGridItemModel::setHighlight(int row, int column)
{
    const int oldRow = m_highlightRow;
    const int oldColumn = m_highlightColumn;
    m_highlightRow = row;
    m_highlightColumn = column;
    // The new position is already stored, so a view that reads the old cell again gets its normal
    // background. The old position is checked against the present size, as are new values; -1 for
    // both just removes the highlight.
    if (oldRow >= 0 && oldRow < rowCount() && oldColumn >= 0 && oldColumn < columnCount())
        emit dataChanged(index(oldRow, oldColumn), index(oldRow, oldColumn));
    if (row >= 0 && row < rowCount() && column >= 0 && column < columnCount())
        emit dataChanged(index(row, column), index(row, column));
}

void PhotoGridItemModel::setActiveRow(int row)
{
    if (row == m_activeRow)
        return;
    const int old = m_activeRow;
    m_activeRow = row;
    // The active row shows only in the vertical header, so the cells need no repaint.
    if (old >= 0 && old < rowCount())
        emit headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < rowCount())
        emit headerDataChanged(Qt::Vertical, row, row);
}

int PhotoGridItemModel::rowCount(const QModelIndex& parent) const
{
    // Cells of a table have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_grid.rowCount();
}

int PhotoGridItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid.columnCount();
}

QString PhotoGridItemModel::boardImagePath(int row) const
{
    const Photo* photo = m_grid.photoAt(row);
    if (!photo)
        return QString();
    // The blackboard images sit in "Board" beside the photo folder, named by the photo key.
    QDir board(QFileInfo(QDir::cleanPath(photo->PhotoFolder())).dir().filePath(QStringLiteral("Board")));
    // For a photo folder "D:/Album/Photo/" and the key "K1" the path is "D:/Album/Board/K1.JPG".
    // cleanPath() has to drop the trailing slash first; with it, dir() would give the photo folder
    // itself and "Board" would be sought inside it.
    return files::resolve(board.filePath(photo->key() + QStringLiteral(".JPG")));
}

QVariant PhotoGridItemModel::picture(int row) const
{
    // Folder rows come first because they show the folder icon whatever kind of picture is chosen.
    if (m_grid.rowKind(row) == GridRowKind::Folder)
        return m_folderIcon;
    switch (m_picture) {
    case GridPicture::Small:
        return m_photoIcon;
    case GridPicture::Stamp: {
        const Photo* photo = m_grid.photoAt(row);
        if (!photo)
            return QVariant();
        const QPixmap stamp = m_stamps.stamp(photo->key(), photo->StampFullPath());
        // A null pixmap is turned into an empty value, so the cell has no decoration at all.
        return stamp.isNull() ? QVariant() : QVariant(stamp);
    }
    case GridPicture::Board: {
        // The file is looked for on each request, before the image store is asked, so a board
        // image that has been removed is no longer shown.
        const QString path = boardImagePath(row);
        if (path.isEmpty() || !QFileInfo::exists(path))
            return QVariant();
        // Board images have a store apart from the stamps, as both are requested by the photo's
        // key.
        const QPixmap image = m_boards.stamp(m_grid.photoKeyAt(row), path);
        return image.isNull() ? QVariant() : QVariant(image);
    }
    }
    return QVariant();
}

QVariant PhotoGridItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_grid.rowCount() || index.column() >= m_grid.columnCount())
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    const GridCellType type = m_grid.cellType(row, column);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // These cells show a picture or a check box, so their text is withheld from display, but
        // an edit request still gets it.
        if (type == GridCellType::Marker || type == GridCellType::DrawingMarker || type == GridCellType::CheckBox)
            return role == Qt::EditRole ? QVariant(m_grid.cellText(row, column)) : QVariant();
        return m_grid.cellText(row, column);
    case Qt::DecorationRole:
        if (type == GridCellType::Marker)
            return picture(row);
        // A photo row has an icon in either case, with or without a drawing; other rows stay
        // empty.
        if (type == GridCellType::DrawingMarker && m_grid.showsDrawingMarker() && m_grid.isPhotoRow(row))
            return m_grid.hasDrawing(row) ? m_drawingIcon : m_noDrawingIcon;
        return QVariant();
    case Qt::CheckStateRole:
        if (type == GridCellType::CheckBox)
            return m_grid.isChecked(row, column) ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::ToolTipRole:
        if (type == GridCellType::Marker || type == GridCellType::DrawingMarker || type == GridCellType::CheckBox)
            return QVariant();
        return m_grid.cellText(row, column);
    case Qt::BackgroundRole:
        // The highlight is tested first and so covers the colour of an essential item.
        if (row == m_highlightRow && column == m_highlightColumn)
            return highlightColour();
        if (m_grid.isPhotoRow(row) && m_grid.isEssential(column))
            return essentialColour();
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant PhotoGridItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < m_grid.columnCount())
            return m_grid.column(section).caption;
        return QVariant();
    }
    // Row numbers are shown from 1, so section 0 reads 1.
    if (role == Qt::DisplayRole)
        return section + 1;
    if (role == Qt::BackgroundRole)
        return section == m_activeRow ? QApplication::palette().color(QPalette::Dark) : QColor(Qt::white);
    return QVariant();
}

Qt::ItemFlags PhotoGridItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Locked cells keep these flags: they can be selected and dropped on, but neither edited nor
    // checked.
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDropEnabled;
    const int row = index.row();
    const int column = index.column();
    if (m_grid.isLocked(row, column))
        return f;
    switch (m_grid.cellType(row, column)) {
    case GridCellType::CheckBox:
        // Check boxes are not made editable, so the view toggles them through setData() with the
        // check state role and opens no editor.
        f |= Qt::ItemIsUserCheckable;
        break;
    case GridCellType::Text:
    case GridCellType::Combo:
    case GridCellType::Date:
        f |= Qt::ItemIsEditable;
        break;
    default:
        break;
    }
    return f;
}

bool PhotoGridItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    QString text;
    // The grid stores check boxes as text: Qt::Checked becomes "1", any other state "0".
    if (role == Qt::CheckStateRole)
        text = value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    else if (role == Qt::EditRole)
        text = value.toString();
    else
        return false;
    // An editor closed without a change thus counts as a success and never reaches commitCell().
    // Check states skip this comparison.
    if (role == Qt::EditRole && text == m_grid.cellText(index.row(), index.column()))
        return true; // unchanged: nothing to commit
    // No dataChanged is sent from here; the repaint depends on the grid calling the rows-changed
    // handler. Any result other than Committed is reported to the view as a failure.
    return m_grid.commitCell(index.row(), index.column(), text) == PhotoGridModel::CommitResult::Committed;
}

} // namespace zv::ui
