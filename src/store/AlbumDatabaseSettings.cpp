/*
 * Keeps one process-wide password value that starts from a built-in default and is replaced for
 * later readers by the setter.
 */
#include "store/AlbumDatabaseSettings.h"

namespace zv::store {

namespace {
QString& legacyPasswordValue()
{
    static QString value = QStringLiteral("MBXD3194");
    return value;
}
} // namespace

QString AlbumDatabaseSettings::legacyPassword()
{
    return legacyPasswordValue();
}

void AlbumDatabaseSettings::setLegacyPassword(const QString& password)
{
    legacyPasswordValue() = password;
}

} // namespace zv::store
