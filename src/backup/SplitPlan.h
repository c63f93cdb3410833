#pragma once

#include <QList>
#include <QString>

namespace zv::backup {

// Bytes a split backup puts on one medium: 0.89 of the size in megabytes.
qint64 splitBudget(double sizeMB);

// Capacity in megabytes of the entry at a 0-based position of the media list
// ("Media.ini"); 0 for a position without capacity.
double mediumCapacityMB(int position);

// The medium (0-based) of each photo of a split backup, photos in order with
// their sizes in bytes: a photo goes on the current medium unless that one
// already holds something and the photo would bring it to the budget or
// beyond; then it opens the next medium. A photo larger than the budget cannot
// go on any medium: the result is empty and `tooLarge` its index.
QList<int> assignMedia(const QList<qint64>& sizes, qint64 budget, int* tooLarge);

} // namespace zv::backup
