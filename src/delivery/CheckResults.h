#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <vector>

namespace zv {

// One finding of the delivery data check: the seven cells of its row and,
// beside them, what the row concerns (not shown).
struct CheckRow {
    enum Column { Target, Title, FileName, Item, Col, Line, Message, ColumnCount };
    QString cells[ColumnCount];
    QString photoKey; // photo rows: the photo
    QString itemKey;  // the item the row concerns (album, photo or index item)

    const QString& operator[](int column) const { return cells[column]; }
};

// The result grid: seven columns "対象", "写真タイトル", "ファイル名",
// "項目名", "列", "行", "エラー内容", one row per finding in the order found.
class CheckResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CheckResultModel(QObject* parent = nullptr);

    static const QStringList& headings();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void clear();
    void append(CheckRow row);
    // Rewrites one cell of a row (a replacement that could not be stored).
    void setCell(int row, int column, const QString& text);
    const CheckRow& row(int i) const { return m_rows[size_t(i)]; }
    const std::vector<CheckRow>& rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }

private:
    std::vector<CheckRow> m_rows;
};

// Texts of the "対象" column.
namespace checktarget {
inline const QString Album = QStringLiteral("アルバム情報");
inline const QString Photo = QStringLiteral("写真情報");
}

} // namespace zv
