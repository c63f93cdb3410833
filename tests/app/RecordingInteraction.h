/*
 * Stands in for the program's dialogs during a test. The object makes itself the current
 * zv::Interaction when constructed, collects what the code under test would have shown, and puts
 * the previous one back when destroyed.
 */
#pragma once

#include "platform/Interaction.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zvtest {

// Records every message and question; questions take scripted answers in
// order, then the default answer. Installed for the lifetime of the object.
class RecordingInteraction : public zv::Interaction {
public:
    struct Message {
        QString title;
        QString text;
        zv::MessageIcon icon;
    };

    // setInteraction() hands back the one it replaces. Nested objects must therefore be destroyed
    // in reverse order, or a pointer to a dead object would be reinstalled.
    RecordingInteraction() { m_previous = zv::setInteraction(this); }
    ~RecordingInteraction() override { zv::setInteraction(m_previous); }

    void message(const QString& title, const QString& text, zv::MessageIcon icon) override
    {
        messages.append({title, text, icon});
    }
    zv::Answer question(const QString& title, const QString& text, zv::Buttons, zv::Answer defaultAnswer,
                        zv::MessageIcon) override
    {
        // The caller's icon is dropped and Question recorded instead. A queued answer is returned
        // without comparing it with the buttons offered.
        questions.append({title, text, zv::MessageIcon::Question});
        if (!answers.isEmpty())
            return answers.takeFirst();
        return defaultAnswer;
    }
    void progressBegin(const QString&, const QString&, int) override {}
    void progressUpdate(int, const QString&) override {}
    bool progressCancelled() override { return false; }
    void progressEnd() override {}
    void processEvents() override {}

    QStringList texts() const
    {
        QStringList out;
        for (const Message& m : messages)
            out << m.text;
        return out;
    }
    // Compares whole message texts; a part of one does not match.
    bool saw(const QString& text) const { return texts().contains(text); }

    QList<Message> messages;
    QList<Message> questions;
    QList<zv::Answer> answers;

private:
    zv::Interaction* m_previous = nullptr;
};

} // namespace zvtest
