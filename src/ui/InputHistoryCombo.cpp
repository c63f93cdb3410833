/*
 * Shows matching history entries below a line edit while the user types. Typing runs offer(),
 * which fills m_model and opens or hides the completer's popup, and picking an entry runs
 * choose().
 */
#include "ui/InputHistoryCombo.h"

#include "app/AppState.h"
#include "app/InputHistory.h"
#include "app/UserSettings.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStringListModel>

namespace zv::ui {

InputHistoryCombo::InputHistoryCombo(QWidget* parent, InputHistory* history)
    : QLineEdit(parent), m_history(history ? history : &appState().inputHistory)
{
    m_offering = appState().settings.isOn(UserSettings::AutoComp);
    m_model = new QStringListModel(this);
    m_completer = new QCompleter(m_model, this);
    // The list is filtered here (the history's own prefix rule), not by the completer.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseSensitive);
    m_completer->setMaxVisibleItems(InputHistory::kMaxDropDownLines);
    // The completer is tied to the field with setWidget() and not setCompleter(), so the line edit
    // does not drive it and offer() alone opens the list.
    m_completer->setWidget(this);
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& text) { choose(text); });
    // textEdited is raised by the user's typing and not by setText(), so the text written by
    // choose() does not open the list again.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (m_offering)
            offer();
    });
}

QStringList InputHistoryCombo::offer()
{
    // setHistory() may have set a null history; nothing is offered then.
    const QStringList entries = m_history ? m_history->offer(text()) : QStringList();
    m_model->setStringList(entries);
    if (entries.isEmpty()) {
        m_completer->popup()->hide();
        return entries;
    }
    m_completer->setMaxVisibleItems(InputHistory::dropDownLines(int(entries.size())));
    m_completer->complete();
    return entries;
}

QStringList InputHistoryCombo::offeredEntries() const
{
    return m_model->stringList();
}

void InputHistoryCombo::choose(const QString& text)
{
    if (m_history)
        m_history->choose(text);
    m_completer->popup()->hide();
    setText(text);
    emit chosen(text);
}

} // namespace zv::ui
