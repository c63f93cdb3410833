#pragma once

#include "editing/PhotoGridModel.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>

namespace zv::ui {

// A one-line edit that holds at most a number of CP932 bytes: typed or
// pasted text beyond the limit is cut.
class ByteLimitedLineEdit : public QLineEdit {
public:
    ByteLimitedLineEdit(int maxBytes, QWidget* parent = nullptr);
    int maxBytes() const { return m_maxBytes; }

private:
    void enforce();
    int m_maxBytes;
};

// The editor of multi-line item cells: Enter ends the edit and keeps the
// text, Shift+Enter enters a line break; the byte limit holds as above.
class MultiLineCellEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    MultiLineCellEdit(int maxBytes, QWidget* parent = nullptr);

signals:
    void finished();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void enforce();
    int m_maxBytes;
    bool m_enforcing = false;
};

// Makes the editor of a grid cell by its type: text (one line, or several
// for items whose DataType begins with "3"), a combo of the item's choices
// that also takes typed text, and a date text. Check boxes are toggled by the
// view without an editor; locked cells get none.
class PhotoGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    PhotoGridDelegate(const PhotoGridModel& grid, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    const PhotoGridModel& m_grid;
};

} // namespace zv::ui
