/*
 * Prints messages and progress as lines on standard error and answers questions from a prepared
 * table without waiting for input. The quiet flag silences all of this output, yet question()
 * still returns an answer.
 */
#include "platform/ConsoleInteraction.h"

#include <cstdio>

namespace zv {
namespace {
void printLine(const QString& text)
{
    std::fputs(displayText(text).toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}
} // namespace

void ConsoleInteraction::message(const QString& title, const QString& text, MessageIcon icon)
{
    if (m_quiet)
        return;
    QString prefix;
    if (icon == MessageIcon::Error)
        prefix = QStringLiteral("エラー: ");
    else if (icon == MessageIcon::Warning)
        prefix = QStringLiteral("警告: ");
    printLine(prefix + (title.isEmpty() ? text : QStringLiteral("[%1] %2").arg(title, text)));
}

Answer ConsoleInteraction::question(const QString& title, const QString& text, Buttons,
                                    Answer defaultAnswer, MessageIcon)
{
    // QMap iterates in key order, so when several keys fit a question the one that sorts first
    // wins, whatever the order they were set in.
    for (auto it = m_answers.constBegin(); it != m_answers.constEnd(); ++it) {
        if (title.contains(it.key()) || text.contains(it.key()))
            return it.value();
    }
    if (!m_quiet)
        printLine(text);
    return defaultAnswer;
}

void ConsoleInteraction::progressBegin(const QString& title, const QString& label, int maximum)
{
    // Stored even when nothing is printed, because progressUpdate() shows it as the total.
    m_maximum = maximum;
    if (m_showProgress && !m_quiet)
        printLine(title.isEmpty() ? label : title + QStringLiteral(": ") + label);
}

void ConsoleInteraction::progressUpdate(int value, const QString& label)
{
    // The label is substituted last, so a "%1" inside it stays plain text.
    if (m_showProgress && !m_quiet && !label.isEmpty())
        printLine(QStringLiteral("%1/%2 %3").arg(value).arg(m_maximum).arg(label));
}

void ConsoleInteraction::progressEnd() {}

} // namespace zv
