/*
 * Decides which candidates are printed and on which page, in one pass that keeps their order. One
 * selection rule, chosen from the style, accepts or skips a candidate, and an accepted one starts
 * a page or joins the last. The folder of the last accepted entry is carried along to find folder
 * breaks and restart the numbering.
 */
#include "print/PageTable.h"

#include "print/ReportStyle.h"

namespace zv::pagination {

bool enlargedDrawings(const ReportStyle& style)
{
    if (style.FormatName == pageformat::Zoom)
        return true;
    return style.DraftEnabled && style.DraftLarge
        && (style.FormatName == pageformat::ThreePhotos || style.FormatName == pageformat::TwoPhotos
            || style.FormatName == pageformat::Free);
}

PageTable paginate(const PrintCandidates& candidates, const ReportStyle& style,
                   const std::function<bool(const PrintCandidate&)>& hasBoard)
{
    PageTable pages;
    // Counts below 1 are taken as 1; a grid of 2 by 3 holds 6 entries.
    const int perPage = std::max(1, int(style.PhotoCountHorizontal)) * std::max(1, int(style.PhotoCountVertical));
    const bool board = style.FormatName == pageformat::Board;
    const bool enlarged = enlargedDrawings(style);
    int previousFolder = 0;
    int number = 0;

    for (const PrintCandidate& c : candidates) {
        bool taken = false;
        // The first mode that is on decides alone. Drawings copy their photo's DigestFlg and
        // follow it, but have DaihyoFlg cleared and drop out there.
        if (board)
            taken = c.isPhoto() && hasBoard && hasBoard(c);
        else if (style.DigeastEnabled)
            taken = c.DigestFlg;
        else if (style.DaihyoEnabled)
            taken = c.DaihyoFlg;
        else
            taken = (!style.FilterPrint || c.PrintFlg) && (c.isPhoto() || enlarged);
        if (!taken)
            continue;

        const bool folderChanged = c.FolderNo != previousFolder;
        // The empty test comes first because last() needs an existing page.
        const bool newPage = pages.isEmpty() || (!board && c.isPhoto() && c.NewPageFlg)
            || (style.NextPageFolder && folderChanged) || pages.last().entries.size() >= perPage;
        if (newPage) {
            number = style.NextPageNumberFolder && folderChanged ? 1 : number + 1;
            pages.append(PrintPage{number, {}});
        }
        pages.last().entries.append(c);
        previousFolder = c.FolderNo;
    }
    return pages;
}

int entryCount(const PageTable& pages)
{
    int n = 0;
    for (const PrintPage& p : pages)
        n += int(p.entries.size());
    return n;
}

} // namespace zv::pagination
