/*
 * Reads and writes single values in a per-user INI file. Each access builds the path from the
 * config folder and the current suffix, then opens a short-lived QSettings on it, so the suffix is
 * the one piece of state kept here. It should be set before the first access, since changing it
 * later switches to another file.
 */
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace zv {
namespace {

QString g_suffix;

QString configHome()
{
    const QString v = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative path.
    if (!v.isEmpty() && QDir::isAbsolutePath(v))
        return QDir::cleanPath(v);
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

const QString& SettingsStore::systemGroup()
{
    // The static keeps the returned reference valid for later callers and default arguments.
    static const QString group = QStringLiteral("system");
    return group;
}

void SettingsStore::setSuffix(const QString& suffix) { g_suffix = suffix; }

QString SettingsStore::suffix() { return g_suffix; }

QString SettingsStore::applicationName() { return QStringLiteral("qx18") + g_suffix; }

QString SettingsStore::filePath()
{
    return configHome() + QStringLiteral("/Ostrel/") + applicationName() + QStringLiteral(".ini");
}

// Missing keys are told apart by an invalid QVariant, so a stored empty text is returned as it is
// and does not give the default. A handwritten a,b comes back as "a, b": the pieces are joined
// with a comma and a space, whatever spacing the file had.
QString SettingsStore::get(const QString& key, const QString& defaultValue, const QString& group)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.beginGroup(group);
    const QVariant v = s.value(key);
    if (!v.isValid())
        return defaultValue;
    // A value written by hand with commas and no quotes reads as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

bool SettingsStore::contains(const QString& key, const QString& group)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.beginGroup(group);
    return s.contains(key);
}

bool SettingsStore::set(const QString& key, const QString& value, const QString& group)
{
    const QString path = filePath();
    // Creates the folder first; its failure shows up in the status after sync().
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings s(path, QSettings::IniFormat);
    s.beginGroup(group);
    s.setValue(key, value);
    s.endGroup();
    // Forces the write now. Without it the data would go out when `s` is destroyed, too late for
    // status() to report a failure.
    s.sync();
    return s.status() == QSettings::NoError;
}

bool SettingsStore::remove(const QString& key, const QString& group)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.beginGroup(group);
    // QSettings takes an empty key to mean the whole current group, so passing one clears every
    // setting in it.
    s.remove(key);
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

bool SettingsStore::isReadable()
{
    const QString path = filePath();
    // No file yet is the normal first-run state and counts as readable.
    if (!QFileInfo::exists(path))
        return true;
    QSettings s(path, QSettings::IniFormat);
    // The status covers parse errors found on opening; the second test covers file permissions.
    return s.status() == QSettings::NoError && QFileInfo(path).isReadable();
}

} // namespace zv
