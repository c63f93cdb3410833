#pragma once

#include "platform/Interaction.h"

#include <QMap>

#include <functional>

namespace zv {

// Interaction of the command line: messages and progress go to standard
// error; questions take the answer given for their title (or text), else the
// default answer.
class ConsoleInteraction : public Interaction {
public:
    void message(const QString& title, const QString& text, MessageIcon icon) override;
    Answer question(const QString& title, const QString& text, Buttons buttons,
                    Answer defaultAnswer, MessageIcon icon) override;
    void progressBegin(const QString& title, const QString& label, int maximum) override;
    void progressUpdate(int value, const QString& label) override;
    bool progressCancelled() override { return m_cancelled && m_cancelled(); }
    void progressEnd() override;
    void processEvents() override {}

    // Answers for questions whose title or text contains `match`.
    void setAnswer(const QString& match, Answer answer) { m_answers.insert(match, answer); }
    void setQuiet(bool quiet) { m_quiet = quiet; }
    void setShowProgress(bool show) { m_showProgress = show; }
    // What cancels a running progress (the command line's interrupt); none: nothing does.
    void setCancelCheck(std::function<bool()> check) { m_cancelled = std::move(check); }

private:
    QMap<QString, Answer> m_answers;
    bool m_quiet = false;
    bool m_showProgress = false;
    int m_maximum = 0;
    std::function<bool()> m_cancelled;
};

} // namespace zv
