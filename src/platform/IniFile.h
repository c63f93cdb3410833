#pragma once

#include "platform/IniDocument.h"

#include <QString>
#include <QStringList>

namespace zv {

// Profile-string access to one INI file by path, as the Windows API does it:
// every call reads the file anew (looked up without regard to case), every
// write rewrites it atomically. The rules are those of IniDocument. A caller
// that reads many keys of one file loads an IniDocument once instead.
class IniFile {
public:
    // The value, or `defaultValue` when the file, the section or the key is
    // missing (trailing blanks of the default removed; cut at 1023 bytes).
    static QString readString(const QString& path, const QString& section, const QString& key,
                              const QString& defaultValue = QString());

    // The leading number of the value; `defaultValue` when there is none.
    static int readInt(const QString& path, const QString& section, const QString& key,
                       int defaultValue);

    // Sets the key, creating the file or the section when missing; every
    // other line keeps its bytes. `error` receives a Japanese description of
    // a failure.
    static bool writeString(const QString& path, const QString& section, const QString& key,
                            const QString& value, QString* error = nullptr);

    // Removes the key (true also when there was nothing to remove).
    static bool deleteKey(const QString& path, const QString& section, const QString& key,
                          QString* error = nullptr);

    // Removes the section with its keys (true also when it was missing).
    static bool deleteSection(const QString& path, const QString& section,
                              QString* error = nullptr);

    static QStringList sectionNames(const QString& path);
    static QStringList keyNames(const QString& path, const QString& section);
    static IniEntries readSection(const QString& path, const QString& section);
};

} // namespace zv
