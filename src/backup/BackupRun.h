#pragma once

#include "platform/Interaction.h"

#include <QString>

namespace zv::backup {

// One backup or copy as the user follows it: the progress window (a title,
// the caption and the current step, a cancel button), the number of the
// current step that an unexpected failure names, and the closing messages.
// The window closes before any message is shown and when this object goes.
class BackupRun {
public:
    explicit BackupRun(const QString& title, const QString& caption);
    ~BackupRun();
    BackupRun(const BackupRun&) = delete;
    BackupRun& operator=(const BackupRun&) = delete;

    // Shows the progress window (once).
    void begin();
    // The current step: its number (for "エラー箇所: ") and its text.
    void step(int number, const QString& text = QString());
    // Shows a text below the caption without changing the step number.
    void show(const QString& text);
    int stepNumber() const { return m_step; }

    // Lets pending window events run; false once the user has cancelled.
    bool keepGoing();
    bool cancelled() const { return m_cancelled; }

    void end();
    // Closes the window and shows a message.
    void report(const QString& title, const QString& text, MessageIcon icon);
    // "アルバムのバックアップに失敗しました。" + description + CR + "エラー箇所: " + step.
    void unexpected(const QString& description);
    // The stop after a cancel: "バックアップ処理を中断しました。".
    void interrupted();

private:
    QString m_title;
    QString m_caption;
    int m_step = 0;
    bool m_open = false;
    bool m_cancelled = false;
};

} // namespace zv::backup
