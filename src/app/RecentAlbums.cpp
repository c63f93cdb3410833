/*
 * Keeps a fixed number of recent album slots in memory and mirrors them to a tab-separated text
 * file. A change goes into the slots first and is then written out; removing and clearing also
 * read the file back, so gaps close up and memory matches the file. A file path has to be set
 * before a change, while loading without one just leaves blank slots.
 */
#include "app/RecentAlbums.h"

#include "platform/Interaction.h"
#include "platform/LineFile.h"

#include <QDateTime>

namespace zv {
namespace {
constexpr int kFileAccessError = 75;

// Filter for the write: a TAB inside a path would move the split that load looks for, so such an
// entry is left out while the others are still saved.
bool recordable(const QString& path)
{
    return !path.trimmed().isEmpty() && !path.contains(QLatin1Char('\t')) &&
           linefile::refusal(path).isEmpty();
}
} // namespace

RecentAlbums::RecentAlbums(const QString& filePath)
    : m_filePath(filePath), m_slots(kSlots)
{
}

QString RecentAlbums::nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
}

bool RecentAlbums::load()
{
    m_slots = QVector<Entry>(kSlots);
    if (m_filePath.isEmpty())
        return true;
    const linefile::Content file = linefile::read(m_filePath);
    // No file yet counts as an empty history; the error below is for one that exists but cannot be
    // read.
    if (!file.exists)
        return true;
    if (!file.ok) {
        showMessage(QStringLiteral("GetUsedFileInfo"),
                    QStringLiteral("ファイル:%1が読み込めません").arg(m_filePath), MessageIcon::Error);
        return false;
    }
    const QStringList& lines = file.lines;
    for (int i = 0; i < lines.size() && i < kSlots; ++i) {
        // Splits at the first TAB: for "C:\a.csa", TAB, "T", tab is 8, so path is the 8 characters
        // before it and used starts at 9. Without a TAB the whole line is the path.
        const int tab = lines[i].indexOf(QLatin1Char('\t'));
        Entry e;
        e.path = tab < 0 ? lines[i] : lines[i].left(tab);
        e.used = tab < 0 ? QString() : lines[i].mid(tab + 1);
        if (e.path.isEmpty())
            e.used.clear();
        m_slots[i] = e;
    }
    return true;
}

bool RecentAlbums::putAtHead(const QString& path)
{
    if (path.trimmed().isEmpty() || path.contains(QLatin1Char('\t')) || path.contains(QLatin1Char('\r'))
        || path.contains(QLatin1Char('\n')))
        return true;
    const QString refused = linefile::refusal(path);
    if (!refused.isEmpty()) {
        showMessage(QString(),
                    QStringLiteral("最近使ったファイルに記録できません。") + QStringLiteral("\r\n") + refused
                        + QStringLiteral("\r\n") + path,
                    MessageIcon::Warning);
        return false;
    }
    QVector<Entry> next;
    next.append(Entry{path, nowText()});
    for (const Entry& e : std::as_const(m_slots)) {
        if (next.size() >= kSlots)
            break;
        // With slots A, B, C and path B the result is B, A, C. The comparison is exact, so
        // spellings differing in case stay separate.
        if (e.path.trimmed().isEmpty() || e.path == path)
            continue;
        next.append(e);
    }
    while (next.size() < kSlots)
        next.append(Entry{});
    m_slots = next;
    return write(QStringLiteral("SetUsedFileInfo"));
}

bool RecentAlbums::remove(const QString& path)
{
    for (Entry& e : m_slots) {
        // The stored path is trimmed but the argument is not, so callers pass it trimmed.
        if (!e.path.isEmpty() && e.path.trimmed() == path) {
            e = Entry{};
            break;
        }
    }
    if (!write(QStringLiteral("SetUsedFileInfo")))
        return false;
    // The write skipped the blanked slot, so reloading moves the later entries up by one.
    return load();
}

bool RecentAlbums::clear()
{
    m_slots = QVector<Entry>(kSlots);
    if (!write(QStringLiteral("SetUsedFileInfo")))
        return false;
    return load();
}

QStringList RecentAlbums::paths() const
{
    QStringList out;
    for (const Entry& e : m_slots) {
        if (!e.path.trimmed().isEmpty())
            out << e.path;
    }
    return out;
}

bool RecentAlbums::write(const QString& routine)
{
    QStringList lines;
    for (const Entry& e : std::as_const(m_slots)) {
        if (recordable(e.path) && linefile::refusal(e.used).isEmpty())
            lines << e.path + QLatin1Char('\t') + e.used;
    }
    const files::WriteResult w = linefile::write(m_filePath, lines);
    if (!w.ok) {
        showMessage(QString(), QStringLiteral("usedfile.ini更新エラー　") + w.error + QStringLiteral(" ") +
                                   QString::number(kFileAccessError) + QStringLiteral(" (") + routine +
                                   QStringLiteral(")"),
                    MessageIcon::Error);
        return false;
    }
    return true;
}

} // namespace zv
