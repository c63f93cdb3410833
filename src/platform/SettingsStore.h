#pragma once

#include <QString>

namespace zv {

// The per-user settings store: an INI file kept by QSettings at
// <XDG config home>/Ostrel/qx18<suffix>.ini (organisation "Ostrel",
// application "qx18" followed by the suffix that the branding sets once at
// start-up). Values are strings in groups; the program's own settings live in
// the group "system". Every call opens the store anew, so a changed
// XDG_CONFIG_HOME or suffix takes effect at once.
class SettingsStore {
public:
    static const QString& systemGroup(); // "system"

    // The suffix after "qx18" (the branding's registry suffix); empty by default.
    static void setSuffix(const QString& suffix);
    static QString suffix();

    // "qx18" + suffix.
    static QString applicationName();

    // The file that holds the store.
    static QString filePath();

    // The stored text, or `defaultValue` when the key is absent.
    static QString get(const QString& key, const QString& defaultValue = QString(),
                       const QString& group = systemGroup());

    static bool contains(const QString& key, const QString& group = systemGroup());

    // Stores the text and writes the store to disk; false when it cannot be
    // written.
    static bool set(const QString& key, const QString& value,
                    const QString& group = systemGroup());

    // Removes the key; false when the store cannot be written.
    static bool remove(const QString& key, const QString& group = systemGroup());

    // False when the store exists but cannot be read or parsed.
    static bool isReadable();
};

} // namespace zv
