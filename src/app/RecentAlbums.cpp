#include "app/RecentAlbums.h"

#include "app/IniMerge.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/TextCodec.h"

#include <QDateTime>
#include <QFileInfo>

namespace zv {
namespace {
constexpr int kFileAccessError = 75;

bool recordable(const QString& path)
{
    return !path.trimmed().isEmpty() && !path.contains(QLatin1Char('\t')) &&
           !path.contains(QLatin1Char('\r')) && !path.contains(QLatin1Char('\n'));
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
    if (m_filePath.isEmpty() || !QFileInfo::exists(m_filePath))
        return true;
    bool ok = false;
    const QByteArray bytes = files::readAll(m_filePath, &ok);
    if (!ok) {
        showMessage(QStringLiteral("GetUsedFileInfo"),
                    QStringLiteral("ファイル:%1が読み込めません").arg(m_filePath), MessageIcon::Error);
        return false;
    }
    const QStringList lines = splitTextLines(cp932::decode(bytes));
    for (int i = 0; i < lines.size() && i < kSlots; ++i) {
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
    if (!recordable(path))
        return true;
    QVector<Entry> next;
    next.append(Entry{path, nowText()});
    for (const Entry& e : std::as_const(m_slots)) {
        if (next.size() >= kSlots)
            break;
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
        if (!e.path.isEmpty() && e.path.trimmed() == path) {
            e = Entry{};
            break;
        }
    }
    if (!write(QStringLiteral("SetUsedFileInfo")))
        return false;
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
    QByteArray data;
    for (const Entry& e : std::as_const(m_slots)) {
        if (e.path.trimmed().isEmpty() || !recordable(e.path))
            continue;
        data += cp932::encodeLossy(e.path + QLatin1Char('\t') + e.used) + "\r\n";
    }
    const files::WriteResult w = files::writeAtomic(m_filePath, data);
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
