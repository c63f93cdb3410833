#include "model/PhotoColumns.h"

#include "model/PropertyList.h"

namespace zv::photocolumns {

bool isStoredInPCol(const QString& key)
{
    return !key.contains(QStringLiteral("参考図")) && !key.contains(QStringLiteral("記録形式"))
        && !key.contains(QStringLiteral("付加情報"));
}

QStringList keys(const PropertyList& photoDefinitions)
{
    QStringList result;
    for (const Property& p : photoDefinitions)
        if (isStoredInPCol(p.Key()))
            result << p.Key();
    return result;
}

int columnOf(const PropertyList& photoDefinitions, const QString& key)
{
    if (!isStoredInPCol(key))
        return 0;
    int n = 0;
    for (const Property& p : photoDefinitions) {
        if (!isStoredInPCol(p.Key()))
            continue;
        ++n;
        if (p.Key() == key)
            return n;
    }
    return 0;
}

QString columnName(int number)
{
    return QStringLiteral("PCol%1").arg(number);
}

} // namespace zv::photocolumns
