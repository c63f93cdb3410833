#pragma once

#include <QLineEdit>
#include <QStringList>

class QCompleter;
class QStringListModel;

namespace zv {
class InputHistory;
}

namespace zv::ui {

// A text field that offers the input history in a drop-down list while the
// user types: the entries starting with the text typed so far (case kept,
// trailing blanks ignored), most recently chosen first. Choosing one writes
// it into the field and moves it to the front of the history. Used by the
// photo list grid's editors and the item dialogs.
class InputHistoryCombo : public QLineEdit {
    Q_OBJECT
public:
    // `history` defaults to the program-wide one; offering follows the
    // "オートコンプリート" setting unless set with setOffering.
    explicit InputHistoryCombo(QWidget* parent = nullptr, InputHistory* history = nullptr);

    void setHistory(InputHistory* history) { m_history = history; }
    InputHistory* history() const { return m_history; }
    void setOffering(bool on) { m_offering = on; }
    bool offering() const { return m_offering; }

    // Fills the drop-down for the current text and shows it when it has
    // entries (hides it otherwise). Returns the offered entries.
    QStringList offer();
    // Takes a text from the drop-down: into the field and to the front of
    // the history.
    void choose(const QString& text);

    QCompleter* dropDown() const { return m_completer; }
    QStringList offeredEntries() const;

signals:
    // A history entry was chosen into the field.
    void chosen(const QString& text);

private:
    InputHistory* m_history = nullptr;
    QCompleter* m_completer = nullptr;
    QStringListModel* m_model = nullptr;
    bool m_offering = true;
};

} // namespace zv::ui
