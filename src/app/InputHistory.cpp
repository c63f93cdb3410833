/*
 * Holds the input history in memory and moves it to and from a text file. load() and choose() both
 * look texts up through indexOf() before adding them, which keeps the entries distinct apart from
 * letter case. choose() changes only the list in memory, so save() has to follow for the change to
 * last.
 */
#include "app/InputHistory.h"

#include "platform/Interaction.h"
#include "platform/LineFile.h"

namespace zv {
namespace {
// The number a file that cannot be written reports in the history messages.
constexpr int kFileAccessError = 75;

void reportWriteError(const QString& error)
{
    showMessage(QString(), QStringLiteral("usedData.dat更新エラー　") + error + QStringLiteral(" ") +
                               QString::number(kFileAccessError),
                MessageIcon::Error);
}
} // namespace

void InputHistory::load(const QString& path)
{
    m_entries.clear();
    const linefile::Content file = linefile::read(path);
    for (const QString& line : file.lines) {
        // The first spelling in the file wins: after "Pen", a line "pen" is skipped. Skipped lines
        // do not count towards kMaxEntries.
        if (line.isEmpty() || indexOf(line) >= 0 || !linefile::refusal(line).isEmpty())
            continue;
        if (m_entries.size() >= kMaxEntries)
            break;
        m_entries << line;
    }
}

bool InputHistory::save(const QString& path) const
{
    QStringList lines;
    for (const QString& e : m_entries) {
        if (!e.isEmpty())
            lines << e;
    }
    const files::WriteResult w = linefile::write(path, lines);
    if (!w.ok) {
        reportWriteError(w.error);
        return false;
    }
    return true;
}

bool InputHistory::clear(const QString& path)
{
    if (interaction().question(QStringLiteral("オートコンプリートクリア"),
                               QStringLiteral("入力履歴をクリアします。よろしいですか？"), Buttons::YesNo,
                               Answer::No) != Answer::Yes)
        return false;
    // The file is emptied before the list, so a failed write leaves the entries in memory as they
    // were.
    const files::WriteResult w = linefile::write(path, {});
    if (!w.ok) {
        reportWriteError(w.error);
        return false;
    }
    m_entries.clear();
    return true;
}

QStringList InputHistory::offer(const QString& fieldText) const
{
    QString prefix = fieldText;
    // Only the ordinary space is cut, and only at the end: "ab  " searches for "ab", while " ab"
    // keeps its leading blank. A field of nothing but spaces offers the whole list.
    while (!prefix.isEmpty() && prefix.back() == QLatin1Char(' '))
        prefix.chop(1);
    QStringList out;
    for (const QString& e : m_entries) {
        if (e.startsWith(prefix, Qt::CaseSensitive))
            out << e;
    }
    return out;
}

bool InputHistory::choose(const QString& text)
{
    // A text of several lines is no entry of the one-line list.
    if (text.isEmpty() || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return false;
    const QString refused = linefile::refusal(text);
    if (!refused.isEmpty()) {
        showMessage(QStringLiteral("オートコンプリート"),
                    QStringLiteral("入力履歴に登録できません。") + QStringLiteral("\r\n") + refused,
                    MessageIcon::Warning);
        return false;
    }
    // The old entry goes before the new one is put in front, so the latest spelling stays:
    // choosing "b" in A, B, C gives b, A, C. A new text in a full list makes 501 entries, and the
    // last one is dropped.
    const int i = indexOf(text);
    if (i >= 0)
        m_entries.removeAt(i);
    m_entries.prepend(text);
    while (m_entries.size() > kMaxEntries)
        m_entries.removeLast();
    return true;
}

int InputHistory::indexOf(const QString& text) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace zv
