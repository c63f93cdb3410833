#pragma once

#include "print/PrintCandidates.h"

#include <QList>

#include <functional>

namespace zv {

class ReportStyle;

// One page of the album print: the number printed on it and its entries in
// cell order.
struct PrintPage {
    int number = 0;
    PrintCandidates entries;
};
// Pages numbered from 1: page n is at index n - 1.
using PageTable = QList<PrintPage>;

namespace pagination {

// Whether drawings get cells of their own: the format "Zoom", or enlarged
// drawings on in "3Photos", "2Photos" and "Free".
bool enlargedDrawings(const ReportStyle& style);

// Distributes the candidates onto pages by the style's filters, page breaks,
// folder breaks and grid. For the format "Board" only photos with a
// blackboard image (`hasBoard`) are taken, without flag filters or page breaks.
PageTable paginate(const PrintCandidates& candidates, const ReportStyle& style,
                   const std::function<bool(const PrintCandidate&)>& hasBoard = {});

// Number of entries on all pages.
int entryCount(const PageTable& pages);

} // namespace pagination
} // namespace zv
