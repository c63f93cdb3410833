/*
 * Creates the editors of grid cells and carries their text to and from the model. The cell's type
 * decides which widget is made; filling it and reading it back then go by the widget's Qt base
 * class instead. The text editors check their CP932 length after every text change, so typed,
 * pasted and loaded text pass the same limit.
 */
#include "ui/PhotoGridDelegate.h"

#include "platform/TextCodec.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QTextCursor>

namespace zv::ui {

ByteLimitedLineEdit::ByteLimitedLineEdit(int maxBytes, QWidget* parent) : QLineEdit(parent), m_maxBytes(maxBytes)
{
    // textChanged also fires for setText(), which textEdited would not, so text loaded from the
    // model is limited too.
    connect(this, &QLineEdit::textChanged, this, [this] { enforce(); });
}

void ByteLimitedLineEdit::enforce()
{
    const QString t = text();
    if (cp932::byteLength(t) <= m_maxBytes)
        return;
    const int cursor = cursorPosition();
    // setText() fires textChanged and enters this method again; the cut text now fits, so the
    // inner call returns at the length check. With a limit of 4, three kana of two bytes each make
    // 6 and are cut.
    setText(cp932::truncateToBytes(t, m_maxBytes));
    // setText() leaves the cursor at the end, so the old position is put back, but no further than
    // the shortened text: position 3 in a text cut to 2 characters becomes 2.
    setCursorPosition(qMin(cursor, int(text().size())));
}

MultiLineCellEdit::MultiLineCellEdit(int maxBytes, QWidget* parent) : QPlainTextEdit(parent), m_maxBytes(maxBytes)
{
    // Tab leaves the cell instead of entering a tab character.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { enforce(); });
}

void MultiLineCellEdit::enforce()
{
    if (m_enforcing)
        return;
    const QString t = toPlainText();
    if (cp932::byteLength(t) <= m_maxBytes)
        return;
    // setPlainText() fires textChanged again; the flag makes that inner call return at once.
    m_enforcing = true;
    setPlainText(cp932::truncateToBytes(t, m_maxBytes));
    moveCursor(QTextCursor::End);
    m_enforcing = false;
}

void MultiLineCellEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->modifiers() & Qt::ShiftModifier) {
            insertPlainText(QStringLiteral("\n"));
        } else {
            emit finished();
        }
        // Accepting the key keeps it from travelling on to the view behind the editor.
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

PhotoGridDelegate::PhotoGridDelegate(const PhotoGridModel& grid, QObject* parent)
    : QStyledItemDelegate(parent), m_grid(grid)
{
}

QWidget* PhotoGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    const int row = index.row();
    const int column = index.column();
    if (m_grid.isLocked(row, column))
        return nullptr;
    switch (m_grid.cellType(row, column)) {
    case GridCellType::Text:
        if (m_grid.isMultiLineColumn(column)) {
            auto* edit = new MultiLineCellEdit(m_grid.maxBytes(column), parent);
            connect(edit, &MultiLineCellEdit::finished, this, [this, edit] {
                // createEditor() is const but the signals are not, hence the cast. The commit has
                // to come before the close, which gives the editor up along with its text.
                auto* self = const_cast<PhotoGridDelegate*>(this);
                emit self->commitData(edit);
                emit self->closeEditor(edit, QAbstractItemDelegate::NoHint);
            });
            return edit;
        }
        return new ByteLimitedLineEdit(m_grid.maxBytes(column), parent);
    case GridCellType::Date:
        return new ByteLimitedLineEdit(m_grid.maxBytes(column), parent);
    case GridCellType::Combo: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        // Typed text is used for this cell only and does not join the list of choices.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(m_grid.choices(column));
        return combo;
    }
    default:
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

void PhotoGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(editor)) {
        multi->setPlainText(text);
        multi->moveCursor(QTextCursor::End);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Text that is not among the choices gives index -1, which empties the edit field; setting
        // the edit text afterwards shows it all the same.
        combo->setCurrentIndex(combo->findText(text));
        combo->setEditText(text);
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void PhotoGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        model->setData(index, line->text(), Qt::EditRole);
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(editor))
        model->setData(index, multi->toPlainText(), Qt::EditRole);
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        model->setData(index, combo->currentText(), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

void PhotoGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    if (qobject_cast<QPlainTextEdit*>(editor)) {
        QRect r = option.rect;
        // At least four text lines high: with a font height of 16, a row of 20 gets an editor of
        // 64, while a row of 80 keeps its 80. The editor may therefore cover rows below.
        r.setHeight(qMax(r.height(), 4 * option.fontMetrics.height()));
        editor->setGeometry(r);
        return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

} // namespace zv::ui
