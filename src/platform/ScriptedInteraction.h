#pragma once

#include "platform/Interaction.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace zv {

// The interaction of tests: records every message, question and progress
// call with its exact texts, answers questions from a queue of scripted
// answers (the question's default answer when the queue is empty) and can
// cancel a progress after a given number of updates.
//
// Installs itself as the process-wide interaction while it lives and puts
// the previous one back when destroyed.
class ScriptedInteraction : public Interaction {
public:
    enum class Kind { Message, Question, ProgressBegin, ProgressUpdate, ProgressEnd };

    struct Event {
        Kind kind = Kind::Message;
        QString title;             // message, question, progress title
        QString text;              // message or question text, progress label
        MessageIcon icon = MessageIcon::None;
        Buttons buttons = Buttons::Ok;   // questions
        Answer defaultAnswer = Answer::Ok; // questions
        Answer answer = Answer::Ok;      // questions: the answer given
        int value = 0;             // progress maximum or update value
    };

    ScriptedInteraction();
    ~ScriptedInteraction() override;
    ScriptedInteraction(const ScriptedInteraction&) = delete;
    ScriptedInteraction& operator=(const ScriptedInteraction&) = delete;

    // Script.
    void queueAnswer(Answer answer) { m_answers.enqueue(answer); }
    void queueAnswers(std::initializer_list<Answer> answers);
    // progressCancelled() turns true once `updates` updates have been made
    // since the latest progressBegin() (0: at once); -1 never cancels.
    void cancelProgressAfter(int updates) { m_cancelAfter = updates; }

    // Record.
    const QList<Event>& events() const { return m_events; }
    QList<Event> messages() const { return ofKind(Kind::Message); }
    QList<Event> questions() const { return ofKind(Kind::Question); }
    QList<Event> ofKind(Kind kind) const;
    // Texts of the messages and questions, in order.
    QStringList texts() const;
    // The last message or question; an empty event when there was none.
    Event lastShown() const;
    int remainingAnswers() const { return int(m_answers.size()); }
    int processEventsCalls() const { return m_processEvents; }
    bool progressOpen() const { return m_progressOpen; }
    void clear();

    // Interaction.
    void message(const QString& title, const QString& text, MessageIcon icon) override;
    Answer question(const QString& title, const QString& text, Buttons buttons,
                    Answer defaultAnswer, MessageIcon icon) override;
    void progressBegin(const QString& title, const QString& label, int maximum) override;
    void progressUpdate(int value, const QString& label) override;
    bool progressCancelled() override;
    void progressEnd() override;
    void processEvents() override { ++m_processEvents; }

private:
    Interaction* m_previous = nullptr;
    QList<Event> m_events;
    QQueue<Answer> m_answers;
    int m_cancelAfter = -1;
    int m_updatesSinceBegin = 0;
    int m_processEvents = 0;
    bool m_progressOpen = false;
};

} // namespace zv
