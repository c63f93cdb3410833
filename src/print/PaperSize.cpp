/*
 * Looks up a paper code in Qt's page sizes, converts it to whole twips and turns it to the wanted
 * orientation.
 */
#include "print/PaperSize.h"

#include <QPageSize>

#include <cmath>
#include <utility>

namespace zv::paper {

bool isKnown(int paperCode)
{
    return paperCode > 0 && QPageSize::id(paperCode) != QPageSize::Custom;
}

QSizeF twips(int paperCode, int orientation, const QSizeF& fallback)
{
    QSizeF mm;
    if (isKnown(paperCode))
        mm = QPageSize(QPageSize::id(paperCode)).size(QPageSize::Millimeter);
    QSizeF t;
    if (mm.isValid() && !mm.isEmpty())
        t = QSizeF(std::round(mm.width() * kTwipsPerMillimetre), std::round(mm.height() * kTwipsPerMillimetre));
    else if (fallback.width() > 0 && fallback.height() > 0)
        t = fallback;
    else
        return twips(kA4, orientation);
    // The stored width and height are the paper's; landscape turns them.
    const bool landscape = orientation == 1;
    // Swaps the sides only when the shape disagrees with the orientation: A4 is 11906 x 16838
    // twips and becomes 16838 x 11906 for orientation 1.
    if (landscape != (t.width() > t.height()))
        t.transpose();
    return t;
}

} // namespace zv::paper
