/*
 * Stands in for the user: calls made through the interaction interface are appended to one event
 * list in call order, and questions take their answers from a queue. A test creates the object,
 * scripts answers or a cancel point, runs the code and then reads the events back. Progress calls
 * also drive a counter that decides when cancelling is reported.
 */
#include "platform/ScriptedInteraction.h"

namespace zv {

ScriptedInteraction::ScriptedInteraction()
    : m_previous(setInteraction(this))
{
}

// Puts back what the constructor found, so nested instances must be destroyed in reverse order of
// creation; otherwise a pointer to a dead instance could be installed again.
ScriptedInteraction::~ScriptedInteraction()
{
    setInteraction(m_previous);
}

void ScriptedInteraction::queueAnswers(std::initializer_list<Answer> answers)
{
    // Answers join the end of the queue, behind those still waiting, and are used first in, first
    // out.
    for (Answer a : answers)
        m_answers.enqueue(a);
}

QList<ScriptedInteraction::Event> ScriptedInteraction::ofKind(Kind kind) const
{
    QList<Event> out;
    for (const Event& e : m_events) {
        if (e.kind == kind)
            out.append(e);
    }
    return out;
}

QStringList ScriptedInteraction::texts() const
{
    QStringList out;
    for (const Event& e : m_events) {
        if (e.kind == Kind::Message || e.kind == Kind::Question)
            out.append(e.text);
    }
    return out;
}

ScriptedInteraction::Event ScriptedInteraction::lastShown() const
{
    for (auto it = m_events.crbegin(); it != m_events.crend(); ++it) {
        if (it->kind == Kind::Message || it->kind == Kind::Question)
            return *it;
    }
    return Event();
}

// Resets both the script and the record, including the cancel point, but leaves the object
// installed.
void ScriptedInteraction::clear()
{
    m_events.clear();
    m_answers.clear();
    m_cancelAfter = -1;
    m_updatesSinceBegin = 0;
    m_processEvents = 0;
    m_progressOpen = false;
}

void ScriptedInteraction::message(const QString& title, const QString& text, MessageIcon icon)
{
    Event e;
    e.kind = Kind::Message;
    e.title = title;
    e.text = text;
    e.icon = icon;
    m_events.append(e);
}

Answer ScriptedInteraction::question(const QString& title, const QString& text, Buttons buttons,
                                     Answer defaultAnswer, MessageIcon icon)
{
    Event e;
    e.kind = Kind::Question;
    e.title = title;
    e.text = text;
    e.icon = icon;
    e.buttons = buttons;
    e.defaultAnswer = defaultAnswer;
    // The answer is stored in the event before it is appended, so the record shows what the caller
    // received, whether scripted or default.
    e.answer = m_answers.isEmpty() ? defaultAnswer : m_answers.dequeue();
    m_events.append(e);
    return e.answer;
}

void ScriptedInteraction::progressBegin(const QString& title, const QString& label, int maximum)
{
    Event e;
    e.kind = Kind::ProgressBegin;
    e.title = title;
    e.text = label;
    e.value = maximum;
    m_events.append(e);
    // The count restarts for each progress, while the cancel point stays set and applies to the
    // next one as well.
    m_updatesSinceBegin = 0;
    m_progressOpen = true;
}

void ScriptedInteraction::progressUpdate(int value, const QString& label)
{
    Event e;
    e.kind = Kind::ProgressUpdate;
    e.text = label;
    e.value = value;
    m_events.append(e);
    ++m_updatesSinceBegin;
}

bool ScriptedInteraction::progressCancelled()
{
    // With a cancel point of 2 this is false after one update and true from the second on. It
    // stays true after progressEnd(), until a new begin or clear(). The first test keeps -1 from
    // matching at once.
    return m_cancelAfter >= 0 && m_updatesSinceBegin >= m_cancelAfter;
}

void ScriptedInteraction::progressEnd()
{
    Event e;
    e.kind = Kind::ProgressEnd;
    m_events.append(e);
    m_progressOpen = false;
}

} // namespace zv
