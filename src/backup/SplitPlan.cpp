/*
 * Turns a medium size into a byte budget and spreads photos over media in list order, without
 * going back to fill an earlier one.
 */
#include "backup/SplitPlan.h"

#include "delivery/MediaList.h"

#include <cmath>

namespace zv::backup {

qint64 splitBudget(double sizeMB)
{
    return qint64(std::floor(sizeMB * 1024.0 * 1024.0 * 0.89));
}

double mediumCapacityMB(int position)
{
    return mediaCapacity(position) / (1024.0 * 1024.0);
}

QList<int> assignMedia(const QList<qint64>& sizes, qint64 budget, int* tooLarge)
{
    *tooLarge = -1;
    QList<int> media;
    media.reserve(sizes.size());
    int medium = 0;
    qint64 running = 0;
    int held = 0; // photos on the current medium
    for (int i = 0; i < sizes.size(); ++i) {
        const qint64 size = sizes.at(i);
        if (size > budget) {
            *tooLarge = i;
            return {};
        }
        // With budget 100, sizes 60, 40, 30 give 0, 1, 1: reaching the budget already opens a new
        // medium.
        if (held > 0 && running + size >= budget) {
            ++medium;
            running = 0;
            held = 0;
        }
        running += size;
        ++held;
        media << medium;
    }
    return media;
}

} // namespace zv::backup
