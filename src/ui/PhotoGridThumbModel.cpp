/*
 * Shows the grid's rows as a flat list of icons, reading the same core model as the table model it
 * is built over. Row n here is row n of the grid, so no index mapping is needed. Resets and data
 * changes of the table model are relayed to this list's views. The stamps sit in a cache of this
 * model's own, which is replaced as a whole when the icon size changes.
 */
#include "ui/PhotoGridThumbModel.h"

#include "import/PhotoListManager.h"
#include "model/Photo.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

namespace zv::ui {

PhotoGridThumbModel::PhotoGridThumbModel(PhotoGridItemModel& table, QObject* parent)
    : QAbstractListModel(parent), m_table(table), m_stamps(std::make_unique<StampCache>(QSize(96, 96)))
{
    m_folderIcon = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    // Both halves of a reset are relayed, so views of this list drop their indexes before the rows
    // change and ask again only afterwards.
    connect(&table, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&table, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    // The column is dropped because an item stands for a whole row: a change of cells (4, 2) to
    // (6, 5) becomes items 4 to 6.
    connect(&table, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                emit dataChanged(index(from.row()), index(to.row()));
            });
}

void PhotoGridThumbModel::setIconSize(const QSize& size)
{
    if (size == m_stamps->iconSize())
        return;
    // A new size makes every cached stamp useless, so the cache is swapped inside a reset and the
    // views ask for all pictures and sizes again.
    beginResetModel();
    m_stamps = std::make_unique<StampCache>(size);
    endResetModel();
}

int PhotoGridThumbModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : grid().rowCount();
}

QVariant PhotoGridThumbModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= grid().rowCount())
        return QVariant();
    const int row = index.row();
    const bool folder = grid().rowKind(row) == GridRowKind::Folder;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return folder ? grid().folderNameAt(row) : grid().cellText(row, PhotoGridModel::kTitleColumn);
    case Qt::DecorationRole: {
        if (folder)
            return m_folderIcon;
        const Photo* photo = grid().photoAt(row);
        if (!photo)
            return QVariant();
        const QString stampPath = photo->StampFullPath();
        // The cache is asked first, which spares the file checks for a stamp already read. The
        // placeholder is written to the photo's own stamp path, so the line below reads it like
        // any other stamp.
        if (!m_stamps->contains(photo->key()) && !QFileInfo::exists(files::resolve(stampPath))
            && !QFileInfo::exists(files::resolve(photo->PhotoFullPath()))) {
            const QString noData = files::resolve(files::join(paths::programDir(), QStringLiteral("NoData.jpg")));
            if (QFileInfo::exists(noData))
                PhotoListManager::MakeStampFile(noData, stampPath);
        }
        const QPixmap stamp = m_stamps->stamp(photo->key(), stampPath);
        return stamp.isNull() ? QVariant() : QVariant(stamp);
    }
    case Qt::UserRole:
        return folder ? grid().folderKeyAt(row) : grid().photoKeyAt(row);
    default:
        return QVariant();
    }
}

Qt::ItemFlags PhotoGridThumbModel::flags(const QModelIndex& index) const
{
    // An invalid index stands for the empty area around the items, which accepts drops too.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDropEnabled;
    if (grid().isPhotoRow(index.row()))
        f |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    return f;
}

bool PhotoGridThumbModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !grid().isPhotoRow(index.row()))
        return false;
    const QString text = value.toString();
    // Leaving the editor with the same text counts as success but commits nothing.
    if (text == grid().cellText(index.row(), PhotoGridModel::kTitleColumn))
        return true;
    return grid().commitCell(index.row(), PhotoGridModel::kTitleColumn, text)
        == PhotoGridModel::CommitResult::Committed;
}

} // namespace zv::ui
