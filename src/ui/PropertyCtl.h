#pragma once

#include <QFont>
#include <QPlainTextEdit>
#include <QWidget>

#include <vector>

class QComboBox;
class QCompleter;
class QLabel;
class QStringListModel;

namespace zv {
class InputHistory;
class Property;
class PropertyList;
}

namespace zv::ui {

// The text box of an item: Enter never breaks a single-line item, a
// multi-line item (DataType "3") refuses a line that makes it too long, and
// no text goes beyond the item's byte limit.
class PropertyTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PropertyTextEdit(QWidget* parent = nullptr);
signals:
    void enterPressed();
    void left();
    void doubleClicked();
    void arrowPressed(bool down);
protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// One item editor ("PropertyCtl"): the delivery icon, the caption (red for
// an essential item, the description as its tool tip) and the editor chosen
// by the item's PropertyType: a text box for "Text" and "Date", a combo box
// for "ComboText", "ComboList" and "CheckBox", none for other types. Every
// change is stored in the item at once; the input history is offered while
// typing when "AutoComp" is on.
class PropertyCtl : public QWidget {
    Q_OBJECT
public:
    explicit PropertyCtl(QWidget* parent = nullptr);

    // Pixels of the twips of the row layout (15 twips a pixel).
    static int px(int twips) { return twips / 15; }

    void SetProperty(Property* property);
    Property* getProperty() const { return m_property; }
    // Fills the editor again from the same item.
    void Refresh();
    // Puts a text into the editor (and so into the item).
    void Settext(const QString& text);
    void setActionMode(const QString& mode) { m_mode = mode; }
    const QString& ActionMode() const { return m_mode; }
    void setEditorsEnabled(bool on);
    void setBlankFlg(bool on) { m_blank = on; setVisible(!on); }
    bool BlankFlg() const { return m_blank; }
    // Paints the editor in the highlight colour (0xB8ACFF as blue, green, red).
    void SetErrBackColar();
    bool highlighted() const { return m_highlighted; }
    void setEditorFont(const QFont& font);
    void setHistory(InputHistory* history) { m_history = history; }
    void setAutoComplete(bool on) { m_autoComplete = on; }

    QLabel* captionLabel() const { return m_caption; }
    PropertyTextEdit* textBox() const { return m_text; }
    QComboBox* comboBox() const { return m_combo; }
    // The text the editor shows.
    QString text() const;
    // Offers the history for the editor's text; the entries offered.
    QStringList offerHistory();
    QCompleter* historyList() const { return m_completer; }

signals:
    void NewLine();
    void focused(zv::Property* property);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutRow();
    void textChanged();
    void comboChanged(const QString& text);
    void enter();
    void leave();
    void recordHistory();
    bool multiLine() const;
    int textHeight() const;

    Property* m_property = nullptr;
    QString m_mode;
    QLabel* m_icon = nullptr;
    QLabel* m_caption = nullptr;
    PropertyTextEdit* m_text = nullptr;
    QComboBox* m_combo = nullptr;
    QCompleter* m_completer = nullptr;
    QStringListModel* m_offered = nullptr;
    InputHistory* m_history = nullptr;
    QString m_previous;
    bool m_filling = false;
    bool m_changed = false;
    bool m_blank = false;
    bool m_highlighted = false;
    bool m_autoComplete = true;
};

// The stacked item editors of a list ("PropertyListCtl"): one PropertyCtl
// per visible item (not "写真ファイル名"), each directly below the previous;
// a row that grows moves the rows below it.
class PropertyListCtl : public QWidget {
    Q_OBJECT
public:
    explicit PropertyListCtl(QWidget* parent = nullptr);

    // Shows the list, which is edited in place; the row of `activeKey` is
    // highlighted.
    void setPropertyList(PropertyList* list, const QString& activeKey = QString());
    PropertyList* propertyList() const { return m_list; }
    void setActionMode(const QString& mode) { m_mode = mode; }
    const QString& ActionMode() const { return m_mode; }
    void setEditorFont(const QFont& font);
    QFont editorFont() const { return m_font; }
    // Fonts of the settings "FontName", "FontSize", "FontBold", "FontItalic".
    static QFont settingsFont();

    int rowCount() const { return int(m_rows.size()); }
    PropertyCtl* row(int index) const { return m_rows.at(size_t(index)); }
    // The row of an item key; nullptr when it is not shown.
    PropertyCtl* rowOf(const QString& key) const;
    // Puts a text into the row's editor and focuses it.
    void SetData(int row, const QString& text);
    // The left edge and the bottom edge of a row.
    void getLTValue(int row, int* left, int* top) const;

signals:
    void RESIZE();
    void ChangeCurrentProperty(zv::Property* property);

private:
    void restack();

    PropertyList* m_list = nullptr;
    QString m_mode;
    QFont m_font;
    std::vector<PropertyCtl*> m_rows;
};

} // namespace zv::ui
