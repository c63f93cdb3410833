/*
 * Edits a list of properties in place, one row per item, with each row writing to its Property as
 * the user types. Refresh fills a row from its item; after that, changes of the text box or combo
 * box come back through textChanged and comboChanged, which check the length and store the value.
 * m_filling marks changes made by the code itself, so they are not taken for input. A row that
 * changes its height emits NewLine, and the list answers by stacking all rows again. Rows hold
 * plain pointers to the items, so the items must stay in place while they are shown.
 */
#include "ui/PropertyCtl.h"

#include "app/AppState.h"
#include "app/InputHistory.h"
#include "app/UserSettings.h"
#include "model/PropertyList.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>
#include <QStyle>
#include <QTextDocument>

namespace zv::ui {
namespace {

// Twips, turned into pixels by px() with integer division: the editor starts at 2650 / 15 = 176
// and is 4500 / 15 = 300 wide, and a whole row is 7450 / 15 = 496 wide.
constexpr int kCaptionLeft = 300;
constexpr int kCaptionTop = 30;
constexpr int kEditorLeft = 2650;
constexpr int kEditorWidth = 4500;
constexpr int kRowMargin = 300;

const QString kHighlight = QStringLiteral("#FFACB8"); // 0xB8ACFF stored blue, green, red

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

// ---------------------------------------------------------------- text box

PropertyTextEdit::PropertyTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

void PropertyTextEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Sent before the key is handled, so enter() sees the text without the new line break;
        // recordHistory would refuse a text that contains one.
        emit enterPressed();
        // A single-line item never takes the line break.
        if (property("multiLine").toBool())
            QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // The key still reaches the base class below, so the cursor moves as well.
    if (key == Qt::Key_Down || key == Qt::Key_Up)
        emit arrowPressed(key == Qt::Key_Down);
    QPlainTextEdit::keyPressEvent(event);
}

void PropertyTextEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A popup that takes the focus does not count as leaving the item; otherwise leave() would
    // record half-typed text and clear m_changed.
    if (event->reason() != Qt::PopupFocusReason)
        emit left();
}

void PropertyTextEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

// ---------------------------------------------------------------- one item

PropertyCtl::PropertyCtl(QWidget* parent) : QWidget(parent)
{
    m_icon = new QLabel(this);
    m_caption = new QLabel(this);
    m_text = new PropertyTextEdit(this);
    m_combo = new QComboBox(this);
    m_text->hide();
    m_combo->hide();
    // History and the auto-complete setting are read once here; a later change of the setting does
    // not reach an existing row unless setAutoComplete is called.
    m_history = &appState().inputHistory;
    m_autoComplete = appState().settings.isOn(UserSettings::AutoComp);

    m_offered = new QStringListModel(this);
    m_completer = new QCompleter(m_offered, this);
    // The model already holds just the entries that InputHistory offered, so the completer must
    // show them all and not filter again.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseSensitive);
    m_completer->setMaxVisibleItems(InputHistory::kMaxDropDownLines);
    m_completer->setWidget(m_text);
    // QPlainTextEdit has no completer support of its own, so the chosen entry is put in by hand.
    // Settext leads to textChanged, which gives it the same length check and storage as typed
    // text.
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& chosen) {
        if (m_history)
            m_history->choose(chosen);
        m_completer->popup()->hide();
        Settext(chosen);
    });

    connect(m_text, &QPlainTextEdit::textChanged, this, &PropertyCtl::textChanged);
    connect(m_text, &PropertyTextEdit::enterPressed, this, &PropertyCtl::enter);
    connect(m_text, &PropertyTextEdit::left, this, &PropertyCtl::leave);
    connect(m_text, &PropertyTextEdit::doubleClicked, this, [this] {
        if (m_autoComplete)
            offerHistory();
    });
    connect(m_combo, &QComboBox::currentTextChanged, this, &PropertyCtl::comboChanged);
    m_text->installEventFilter(this);
    m_combo->installEventFilter(this);
}

bool PropertyCtl::multiLine() const
{
    return m_property && m_property->DataType().startsWith(QLatin1Char('3'));
}

int PropertyCtl::textHeight() const
{
    // Counting line breaks is enough because wrapping is off: "a\nb\nc" has 2 breaks and so 3
    // lines. With a line spacing of 18, a frame of 1 and a document margin of 4 the height is 54 +
    // 2 + 8 = 64.
    const int lines = int(m_text->toPlainText().count(QLatin1Char('\n'))) + 1;
    return m_text->fontMetrics().lineSpacing() * lines + 2 * m_text->frameWidth()
        + int(2 * m_text->document()->documentMargin());
}

void PropertyCtl::SetProperty(Property* property)
{
    // The pointer is kept without taking ownership, so the property must outlive its use by this
    // row.
    m_property = property;
    Refresh();
}

void PropertyCtl::Refresh()
{
    // Clearing and filling the editors emits change signals. Without this flag, m_combo->clear()
    // could reach comboChanged and store an empty value in the item. Each way out of this method
    // must reset it.
    m_filling = true;
    m_text->hide();
    m_combo->hide();
    m_changed = false;
    if (!m_property) {
        m_filling = false;
        return;
    }
    const Property& p = *m_property;
    m_caption->setText(p.Caption());
    m_caption->setToolTip(p.Description());
    m_caption->setStyleSheet(p.Essential() ? QStringLiteral("color: red;") : QString());
    m_icon->setPixmap(style()
                          ->standardIcon(p.ExportXML() ? QStyle::SP_DialogSaveButton : QStyle::SP_FileIcon)
                          .pixmap(16, 16));
    m_icon->setToolTip(p.ExportXML() ? QStringLiteral("電子納品データ対象です") : QString());
    // A locked item can still be edited in action mode "11". The mode is read only here, so it has
    // to be set before SetProperty or be followed by Refresh.
    const bool locked = p.Locked() && m_mode != QLatin1String("11");
    const QString& type = p.PropertyType();
    if (type == QLatin1String("Text") || type == QLatin1String("Date")) {
        // keyPressEvent and textChanged read this dynamic property to decide about line breaks. A
        // "Date" item stays single-line whatever its DataType.
        m_text->setProperty("multiLine", type == QLatin1String("Text") && multiLine());
        m_text->setPlainText(p.Value());
        m_text->setReadOnly(locked);
        m_text->setEnabled(!locked);
        m_text->show();
    } else if (type == QLatin1String("ComboText") || type == QLatin1String("ComboList")
               || type == QLatin1String("CheckBox")) {
        m_combo->clear();
        m_combo->setEditable(type == QLatin1String("ComboText"));
        if (!p.SelectItems().isEmpty())
            m_combo->addItems(p.SelectItems().split(QLatin1Char(';')));
        const int at = m_combo->findText(p.Value());
        if (at >= 0) {
            m_combo->setCurrentIndex(at);
        } else if (m_combo->isEditable()) {
            m_combo->setEditText(p.Value());
        } else {
            // A stored value outside the list is shown as it is.
            m_combo->insertItem(0, p.Value());
            m_combo->setCurrentIndex(0);
        }
        m_combo->setEnabled(!locked);
        m_combo->show();
    }
    // The text that textChanged falls back to when the first edit is already too long.
    m_previous = p.Value();
    m_filling = false;
    layoutRow();
}

void PropertyCtl::layoutRow()
{
    m_icon->setGeometry(2, px(kCaptionTop), 16, 16);
    m_caption->setGeometry(px(kCaptionLeft), px(kCaptionTop), px(kEditorLeft - kCaptionLeft), m_caption->sizeHint().height());
    // isVisibleTo(this) tells whether the editor is the chosen one even while the row itself is
    // not shown yet; isVisible() would be false then and the row would be laid out without an
    // editor.
    QWidget* editor = m_text->isVisibleTo(this) ? static_cast<QWidget*>(m_text)
                    : m_combo->isVisibleTo(this) ? static_cast<QWidget*>(m_combo)
                                                 : nullptr;
    int height = m_caption->sizeHint().height() + px(kCaptionTop);
    if (editor) {
        const int h = editor == m_text ? textHeight() : m_combo->sizeHint().height();
        editor->setGeometry(px(kEditorLeft), 0, px(kEditorWidth), h);
        height = std::max(height, h);
    }
    const int oldHeight = this->height();
    resize(px(kEditorLeft + kEditorWidth + kRowMargin), height);
    // Only a change of height moves the rows below, so typing within a line causes no restacking.
    if (oldHeight != height)
        emit NewLine();
}

QString PropertyCtl::text() const
{
    if (m_text->isVisibleTo(this))
        return m_text->toPlainText();
    if (m_combo->isVisibleTo(this))
        return m_combo->currentText();
    return QString();
}

void PropertyCtl::Settext(const QString& text)
{
    // No value is stored here; the editor's change signal does that. A combo box that is not
    // editable ignores a text missing from its list, and a row without an editor ignores every
    // text.
    if (m_text->isVisibleTo(this)) {
        m_text->setPlainText(text);
        m_text->moveCursor(QTextCursor::End);
    } else if (m_combo->isVisibleTo(this)) {
        if (m_combo->isEditable())
            m_combo->setEditText(text);
        else if (const int at = m_combo->findText(text); at >= 0)
            m_combo->setCurrentIndex(at);
    }
}

void PropertyCtl::textChanged()
{
    if (m_filling || !m_property)
        return;
    QString text = m_text->toPlainText();
    if (!m_text->property("multiLine").toBool() && hasLineBreak(text)) {
        // Enter and pasted line breaks never break a single-line item.
        text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    }
    // A text that is too long is refused as a whole, not cut: the last accepted text comes back,
    // even after a long paste.
    if (!m_property->fitsLength(text))
        text = m_previous;
    if (text != m_text->toPlainText()) {
        // setPlainText emits textChanged again, and the flag stops that nested call at the top of
        // this method.
        m_filling = true;
        // setPlainText moves the cursor to the start, so its place is restored, limited to the new
        // length: if the cursor stood at 6 and the text falls back to 5 characters, it goes to 5.
        const int position = std::min(m_text->textCursor().position(), int(text.size()));
        m_text->setPlainText(text);
        QTextCursor cursor = m_text->textCursor();
        cursor.setPosition(position);
        m_text->setTextCursor(cursor);
        m_filling = false;
    }
    if (text != m_property->Value()) {
        m_property->setValue(text);
        m_changed = true;
    }
    m_previous = text;
    layoutRow();
    // Texts with line breaks are never recorded, so nothing is offered for a multi-line item once
    // it has one.
    if (m_autoComplete && !(multiLine() && hasLineBreak(text)))
        offerHistory();
}

void PropertyCtl::comboChanged(const QString& text)
{
    if (m_filling || !m_property)
        return;
    // For an editable combo box the item's stored value serves as the last accepted text, since
    // every accepted change is stored at once.
    if (!m_property->fitsLength(text)) {
        m_filling = true;
        m_combo->setEditText(m_property->Value());
        m_filling = false;
        return;
    }
    if (text != m_property->Value()) {
        m_property->setValue(text);
        m_changed = true;
    }
}

QStringList PropertyCtl::offerHistory()
{
    const QStringList entries = m_history ? m_history->offer(text()) : QStringList();
    m_offered->setStringList(entries);
    // The popup needs a visible row, but the entries are returned either way, so a caller gets
    // them from a hidden row too.
    if (entries.isEmpty() || !isVisible()) {
        m_completer->popup()->hide();
        return entries;
    }
    m_completer->setMaxVisibleItems(InputHistory::dropDownLines(int(entries.size())));
    m_completer->complete(QRect(0, 0, m_text->width(), m_text->height()));
    return entries;
}

void PropertyCtl::recordHistory()
{
    const QString t = text();
    if (m_history && !t.trimmed().isEmpty() && !hasLineBreak(t))
        m_history->choose(t);
}

void PropertyCtl::enter()
{
    // Enter records the text even if it was not changed, unlike leave(), which requires m_changed.
    m_completer->popup()->hide();
    recordHistory();
}

void PropertyCtl::leave()
{
    // While the popup is open the text may be unfinished; an entry picked there is recorded by the
    // activated handler instead.
    if (!m_completer->popup()->isVisible() && m_changed)
        recordHistory();
    m_changed = false;
}

void PropertyCtl::setEditorsEnabled(bool on)
{
    m_text->setEnabled(on);
    m_combo->setEnabled(on);
}

void PropertyCtl::SetErrBackColar()
{
    m_highlighted = true;
    const QString sheet = QStringLiteral("background-color: %1;").arg(kHighlight);
    m_text->setStyleSheet(sheet);
    m_combo->setStyleSheet(sheet);
}

void PropertyCtl::setEditorFont(const QFont& font)
{
    m_caption->setFont(font);
    m_text->setFont(font);
    m_combo->setFont(font);
    layoutRow();
}

bool PropertyCtl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == m_text || watched == m_combo))
        emit focused(m_property);
    if (event->type() == QEvent::KeyPress && watched == m_text) {
        // Escape is consumed only to close the popup. Otherwise it passes on, so a surrounding
        // dialog can still react to it.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_completer->popup()->isVisible()) {
            m_completer->popup()->hide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the list

PropertyListCtl::PropertyListCtl(QWidget* parent) : QWidget(parent), m_font(settingsFont()) {}

QFont PropertyListCtl::settingsFont()
{
    const UserSettings& s = appState().settings;
    QFont font(s.value(UserSettings::FontName));
    bool ok = false;
    const int size = s.value(UserSettings::FontSize).toInt(&ok);
    // A size that is missing, not a number or not positive becomes 11, because QFont accepts only
    // point sizes above 0.
    font.setPointSize(ok && size > 0 ? size : 11);
    font.setBold(s.isOn(UserSettings::FontBold));
    font.setItalic(s.isOn(UserSettings::FontItalic));
    return font;
}

void PropertyListCtl::setEditorFont(const QFont& font)
{
    m_font = font;
    for (PropertyCtl* row : m_rows)
        row->setEditorFont(font);
    restack();
}

void PropertyListCtl::setPropertyList(PropertyList* list, const QString& activeKey)
{
    for (PropertyCtl* row : m_rows)
        delete row;
    m_rows.clear();
    m_list = list;
    if (list) {
        for (Property& p : *list) {
            if (!p.Visible() || p.Caption() == QLatin1String("写真ファイル名"))
                continue;
            auto* row = new PropertyCtl(this);
            // Mode and font come before SetProperty, because Refresh uses the mode for locking and
            // measures the row with the font.
            row->setActionMode(m_mode);
            row->setEditorFont(m_font);
            row->SetProperty(&p);
            if (!activeKey.isEmpty() && p.Key() == activeKey)
                row->SetErrBackColar();
            // Connected after the first fill, so building the rows does not restack each time; the
            // single call at the end places them all.
            connect(row, &PropertyCtl::NewLine, this, &PropertyListCtl::restack);
            connect(row, &PropertyCtl::focused, this, &PropertyListCtl::ChangeCurrentProperty);
            row->show();
            m_rows.push_back(row);
        }
    }
    restack();
}

void PropertyListCtl::restack()
{
    int top = 0;
    int width = 0;
    for (PropertyCtl* row : m_rows) {
        // Blank rows leave no gap: heights 20, 35 and 20 give tops 0, 20 and 55, or 0 and 20 when
        // the middle row is blank. setBlankFlg does not call this itself.
        if (row->BlankFlg())
            continue;
        row->move(0, top);
        top += row->height();
        width = std::max(width, row->width());
    }
    const QSize size(width, top);
    if (size != this->size()) {
        // The minimum size keeps a surrounding layout from squeezing the rows; RESIZE follows only
        // when the total size really changed.
        setMinimumSize(size);
        resize(size);
        emit RESIZE();
    }
}

PropertyCtl* PropertyListCtl::rowOf(const QString& key) const
{
    for (PropertyCtl* row : m_rows)
        if (row->getProperty() && row->getProperty()->Key() == key)
            return row;
    return nullptr;
}

void PropertyListCtl::SetData(int row, const QString& text)
{
    // An index out of range is ignored here, while row() throws for it through at().
    if (row < 0 || row >= rowCount())
        return;
    PropertyCtl* r = m_rows.at(size_t(row));
    r->Settext(text);
    if (r->textBox()->isVisibleTo(r))
        r->textBox()->setFocus();
    else
        r->comboBox()->setFocus();
}

void PropertyListCtl::getLTValue(int row, int* left, int* top) const
{
    // Both outputs stay untouched for a bad index, so the caller should give them a value
    // beforehand. Either pointer may be null.
    if (row < 0 || row >= rowCount())
        return;
    const PropertyCtl* r = m_rows.at(size_t(row));
    if (left)
        *left = r->x();
    if (top)
        *top = r->y() + r->height();
}

} // namespace zv::ui
