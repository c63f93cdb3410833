#include "app/InputHistory.h"

#include "app/IniMerge.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/TextCodec.h"

#include <QFileInfo>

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
    bool ok = false;
    const QByteArray bytes = files::readAll(path, &ok);
    if (!ok)
        return;
    for (const QString& line : splitTextLines(cp932::decode(bytes))) {
        if (line.isEmpty() || indexOf(line) >= 0)
            continue;
        if (m_entries.size() >= kMaxEntries)
            break;
        m_entries << line;
    }
}

bool InputHistory::save(const QString& path) const
{
    QByteArray data;
    for (const QString& e : m_entries) {
        if (!e.isEmpty())
            data += cp932::encodeLossy(e) + "\r\n";
    }
    const files::WriteResult w = files::writeAtomic(path, data);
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
    const files::WriteResult w = files::writeAtomic(path, QByteArray());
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
    while (!prefix.isEmpty() && prefix.back() == QLatin1Char(' '))
        prefix.chop(1);
    QStringList out;
    for (const QString& e : m_entries) {
        if (e.startsWith(prefix, Qt::CaseSensitive))
            out << e;
    }
    return out;
}

void InputHistory::choose(const QString& text)
{
    if (text.isEmpty())
        return;
    const int i = indexOf(text);
    if (i >= 0)
        m_entries.removeAt(i);
    m_entries.prepend(text);
    while (m_entries.size() > kMaxEntries)
        m_entries.removeLast();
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
