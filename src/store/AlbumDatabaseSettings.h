#pragma once

#include <QString>

namespace zv::store {

// Settings of the album database.
//
// The album databases of the older engine were protected by a built-in
// password. The current database has none (exclusivity comes from the file
// lock); the value is kept here, as a setting with the same default, only so
// that a conversion of an older database can read it. The start-up code may
// replace it from the settings store.
class AlbumDatabaseSettings {
public:
    static QString legacyPassword();
    static void setLegacyPassword(const QString& password);
};

} // namespace zv::store
