#pragma once

#include <QString>
#include <QStringList>

namespace zv {

class PropertyList;

// Which PHOTOT column holds which photo item: the photo item definitions in
// list order, without the items whose keys contain "参考図", "記録形式" or
// "付加情報", numbered from 1 (item n in column "PCol<n>").
namespace photocolumns {

// True when the item is stored in a PCol column.
bool isStoredInPCol(const QString& key);
// The keys of PCol1, PCol2, ... in order.
QStringList keys(const PropertyList& photoDefinitions);
// Column number of an item (1-based), 0 when it has no PCol column.
int columnOf(const PropertyList& photoDefinitions, const QString& key);
// The same over the ordered photo item keys of a template.
int columnOf(const QStringList& photoItemKeys, const QString& key);
// "PCol" + n.
QString columnName(int number);
// n of a "PCol<n>" column name (any letter case), 0 when the name is not one.
int columnNumber(const QString& column);

} // namespace photocolumns
} // namespace zv
