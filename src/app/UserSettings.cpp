/*
 * Holds the user's settings as a table of texts addressed by index and moves them to and from the
 * settings store. The constructor fills in the defaults, load() replaces them with stored texts,
 * and the setters change the table alone or the store as well.
 */
#include "app/UserSettings.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QStandardPaths>

namespace zv {
namespace {
// The order must match the Index enum, since the position is the only link: kKeys[9] is
// "PhotoAuto" because PhotoAuto is 9.
const char* const kKeys[UserSettings::kCount] = {
    "FontBold", "FontItalic", "FontName", "FontSize", "自動ｱｯﾌﾟﾃﾞｰﾄ", "miseiri", "savepath",
    "nohinpath", "rqOnlineChk", "PhotoAuto", "AutoComp", "BackUp", "ErrCheck", "PhotoZoom",
    "ReportStyle",
};
} // namespace

UserSettings::UserSettings()
{
    for (int i = 0; i < kCount; ++i)
        m_values << defaultValue(i);
}

QString UserSettings::key(int index)
{
    if (index < 0 || index >= kCount)
        return {};
    return QString::fromUtf8(kKeys[index]);
}

QString UserSettings::documentsFolder()
{
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    return docs;
}

QString UserSettings::defaultValue(int index)
{
    switch (index) {
    case FontBold:
    case FontItalic:
        return QStringLiteral("0");
    case FontName:
        return QStringLiteral("ＭＳ Ｐゴシック");
    case FontSize:
        return QStringLiteral("11");
    case AutoUpdate:
    case Miseiri:
    case PhotoAuto:
    case AutoComp:
    case PhotoZoom:
        return QStringLiteral("1");
    case SavePath:
    case NohinPath:
        return documentsFolder();
    case OnlineCheck:
    case ErrCheck:
    case ReportStyle:
        return QStringLiteral("0");
    case BackUp:
        return QStringLiteral("20");
    default:
        return {};
    }
}

bool UserSettings::load()
{
    bool ok = SettingsStore::isReadable();
    for (int i = 0; i < kCount; ++i) {
        const QString stored = ok ? SettingsStore::get(key(i)) : QString();
        // An empty stored text counts as missing, so an emptied setting comes back as its default
        // at the next load.
        if (!stored.isEmpty()) {
            m_values[i] = stored;
            continue;
        }
        m_values[i] = defaultValue(i);
        // After the first failed write the store is left alone, and the remaining entries take
        // their defaults.
        if (ok && !SettingsStore::set(key(i), m_values[i]))
            ok = false;
    }
    return ok;
}

bool UserSettings::save() const
{
    for (int i = 0; i < kCount; ++i) {
        if (!SettingsStore::set(key(i), m_values[i]))
            return false;
    }
    return true;
}

QString UserSettings::value(int index) const
{
    return index >= 0 && index < kCount ? m_values[index] : QString();
}

void UserSettings::setValue(int index, const QString& value)
{
    if (index >= 0 && index < kCount)
        m_values[index] = value;
}

bool UserSettings::store(int index, const QString& value)
{
    setValue(index, value);
    return SettingsStore::set(key(index), value);
}

int UserSettings::readProgramNumber()
{
    bool ok = false;
    const int n = SettingsStore::get(QStringLiteral("ﾌﾟﾛｸﾞﾗﾑNo")).trimmed().toInt(&ok);
    // Text that is no number, or one outside 16 bits such as "40000", gives 0.
    if (!ok || n < -32768 || n > 32767)
        return 0;
    return n;
}

} // namespace zv
