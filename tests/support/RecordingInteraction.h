/*
 * Replaces the program's user interaction during a test, so that code which shows messages, asks
 * questions or reports progress runs without a user. What is shown collects in public lists, in
 * call order, for the test to compare afterwards.
 */
#pragma once

#include "platform/Interaction.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zvtest {

// Installed as zv::interaction() while it lives: records every message and
// the progress labels and values, and answers questions with their default.
class RecordingInteraction : public zv::Interaction {
public:
    struct Message {
        QString title;
        QString text;
        zv::MessageIcon icon;
    };

    // The destructor reinstalls what this call returned, so nested recorders must end in reverse
    // order of their creation.
    RecordingInteraction() { m_previous = zv::setInteraction(this); }
    ~RecordingInteraction() override { zv::setInteraction(m_previous); }
    RecordingInteraction(const RecordingInteraction&) = delete;
    RecordingInteraction& operator=(const RecordingInteraction&) = delete;

    void message(const QString& title, const QString& text, zv::MessageIcon icon) override
    {
        messages.append({title, text, icon});
    }
    zv::Answer question(const QString&, const QString&, zv::Buttons, zv::Answer defaultAnswer,
                        zv::MessageIcon) override
    {
        return defaultAnswer;
    }
    void progressBegin(const QString&, const QString& label, int) override { progressLabels << label; }
    void progressUpdate(int value, const QString&) override { progressValues << value; }
    // Work that polls for cancelling is never stopped from here and runs to its own end.
    bool progressCancelled() override { return false; }
    void progressEnd() override {}
    void processEvents() override {}

    QList<Message> messages;
    QStringList progressLabels;
    QList<int> progressValues;

private:
    zv::Interaction* m_previous = nullptr;
};

} // namespace zvtest
