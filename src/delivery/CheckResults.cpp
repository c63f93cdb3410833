/*
 * Keeps the findings in one vector and presents them as a flat Qt table. Changes go through clear,
 * append and setCell, which notify attached views, while the check code reads whole rows directly
 * through row and rows.
 */
#include "delivery/CheckResults.h"

namespace zv {

CheckResultModel::CheckResultModel(QObject* parent) : QAbstractTableModel(parent) {}

const QStringList& CheckResultModel::headings()
{
    static const QStringList texts = {
        QStringLiteral("対象"), QStringLiteral("写真タイトル"), QStringLiteral("ファイル名"),
        QStringLiteral("項目名"), QStringLiteral("列"), QStringLiteral("行"), QStringLiteral("エラー内容")};
    return texts;
}

int CheckResultModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : count();
}

int CheckResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : CheckRow::ColumnCount;
}

QVariant CheckResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count() || index.column() >= CheckRow::ColumnCount)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_rows[size_t(index.row())].cells[index.column()];
    return {};
}

QVariant CheckResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < headings().size() ? headings().at(section) : QVariant();
    // Row headers count from 1, model rows from 0.
    return section + 1;
}

void CheckResultModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void CheckResultModel::append(CheckRow row)
{
    const int at = count();
    // Views must hear of the insertion before the vector grows; first and last are equal because
    // one row is added.
    beginInsertRows(QModelIndex(), at, at);
    m_rows.push_back(std::move(row));
    endInsertRows();
}

void CheckResultModel::setCell(int row, int column, const QString& text)
{
    // A position outside the grid is ignored without a notification.
    if (row < 0 || row >= count() || column < 0 || column >= CheckRow::ColumnCount)
        return;
    m_rows[size_t(row)].cells[column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

} // namespace zv
