/*
 * Holds the table of page formats and computes a report style's slots, margins and cell sizes.
 * Each format owns one slot in PrintStyles, found again through FormatName, where margins are
 * stored as whole twips. Sizes are derived in steps: the page less margins and separators gives
 * the cell, and the cell gives the photo box, which hasPhotoBox() tests for usable room.
 */
#include "print/ReportStyle.h"

#include <cmath>

namespace zv {

// Captions must match exactly, with no trimming.
bool isUnlistedPrintCaption(const QString& caption)
{
    return caption == QStringLiteral("印刷") || caption == QStringLiteral("電子納品")
        || caption == QStringLiteral("写真ファイル名");
}

namespace pageformat {

const std::array<PageFormat, 6>& all()
{
    // The slot number indexes PrintStyles in fillSlots(), so it must be unique and within that
    // array. "Free" and "Board" carry 0 columns and rows, whereas "Index" gives 3 x 4 = 12 cells.
    static const std::array<PageFormat, 6> table = {{
        // name       caption              slot orientation columns rows
        {"3Photos", "3枚フォーマット", 0, 0, 1, 3},
        {"2Photos", "2枚フォーマット", 1, 0, 1, 2},
        {"Free", "フォーマット指定", 2, 0, 0, 0},
        {"Zoom", "拡大写真", 3, 1, 1, 1},
        {"Index", "インデックス印刷", 4, 0, 3, 4},
        {"Board", "黒板一覧印刷", 5, 0, 0, 0},
    }};
    return table;
}

// The pointer refers to the static table and stays valid; an unknown name gives null, which
// callers must check.
const PageFormat* byName(const QString& name)
{
    for (const PageFormat& f : all())
        if (name == QLatin1String(f.name))
            return &f;
    return nullptr;
}

const PageFormat* byCaption(const QString& caption)
{
    // Captions hold Japanese text and are decoded as UTF-8; the Latin-1 comparison used for names
    // would not match them.
    for (const PageFormat& f : all())
        if (caption == QString::fromUtf8(f.caption))
            return &f;
    return nullptr;
}

} // namespace pageformat

namespace {

qint32 wholeTwips(float twips)
{
    // Rounds to the nearest twip, halves away from zero: 566.9 becomes 567, where a plain cast
    // would give 566.
    return qint32(std::lround(twips));
}

} // namespace

ReportStyle::ReportStyle()
{
    // Member initialisers have already run here, so the slots pick up the style's initial margins.
    fillSlots();
}

void ReportStyle::fillSlots()
{
    for (const PageFormat& f : pageformat::all()) {
        PrintStyleSlot& s = PrintStyles.at(f.slot);
        // Clearing the slot first returns the fields not set below to their defaults, so a refill
        // keeps nothing from earlier use.
        s = PrintStyleSlot{};
        s.PrintStyleName = QString::fromLatin1(f.name);
        s.PrintStylePaperSize = 9;
        s.PrintStyleOrientation = f.orientation;
        s.PrintStyleMarginTop = wholeTwips(MarginTwipsTop);
        s.PrintStyleMarginLeft = wholeTwips(MarginTwipsLeft);
        s.PrintStyleMarginBottom = wholeTwips(MarginTwipsBottom);
        s.PrintStyleMarginRight = wholeTwips(MarginTwipsRight);
    }
    GetDefaultPrintStyle = false;
}

PrintStyleSlot* ReportStyle::currentSlot()
{
    // Matches by the stored name, not by position. Null means that FormatName belongs to no slot.
    for (PrintStyleSlot& s : PrintStyles)
        if (s.PrintStyleName == FormatName)
            return &s;
    return nullptr;
}

const PrintStyleSlot* ReportStyle::currentSlot() const
{
    // The other overload only searches, so casting const away modifies nothing.
    return const_cast<ReportStyle*>(this)->currentSlot();
}

void ReportStyle::marginsToCurrentSlot()
{
    // With an unknown format no slot is touched. Otherwise the margins are rounded, so a fraction
    // of a twip is lost in the slot but kept in the style.
    if (PrintStyleSlot* s = currentSlot()) {
        s->PrintStyleMarginTop = wholeTwips(MarginTwipsTop);
        s->PrintStyleMarginLeft = wholeTwips(MarginTwipsLeft);
        s->PrintStyleMarginBottom = wholeTwips(MarginTwipsBottom);
        s->PrintStyleMarginRight = wholeTwips(MarginTwipsRight);
    }
}

void ReportStyle::copyMarginsToExtraSets()
{
    // Both prefixed sets are overwritten with the current margins, side by side.
    AMarginTwipsTop = PMarginTwipsTop = MarginTwipsTop;
    AMarginTwipsLeft = PMarginTwipsLeft = MarginTwipsLeft;
    AMarginTwipsBottom = PMarginTwipsBottom = MarginTwipsBottom;
    AMarginTwipsRight = PMarginTwipsRight = MarginTwipsRight;
}

float ReportStyle::CellTwipsWidth() const
{
    // A count below 1 is taken as one column, which avoids dividing by zero.
    const int n = PhotoCountHorizontal > 0 ? PhotoCountHorizontal : 1;
    // There is one separator fewer than columns. A page 12000 wide with margins of 1000 each,
    // separators of 200 and 3 columns gives (10000 - 400) / 3 = 3200. Margins wider than the page
    // make the result negative.
    return (PageTwipsWidth - (MarginTwipsLeft + MarginTwipsRight) - (n - 1) * SeparatorTwips) / n;
}

float ReportStyle::CellTwipsHeight() const
{
    const int n = PhotoCountVertical > 0 ? PhotoCountVertical : 1;
    return (PageTwipsHeight - (MarginTwipsTop + MarginTwipsBottom) - (n - 1) * SeparatorTwips) / n;
}

float ReportStyle::PhotoTwipsWidth(bool full, const QString& format) const
{
    const float cell = CellTwipsWidth();
    if (full)
        return cell;
    // A cell of 3200 gives a photo width of 2560 in the two-photo format and 1920 in the others.
    return format == pageformat::TwoPhotos ? cell * 0.8f : cell * 3 / 5;
}

float ReportStyle::PhotoTwipsHeight(bool reduced, bool full, const QString& format) const
{
    // The reduction comes before the test of `full`, so it applies to full photos too. A cell of
    // 5000 reduced is 4500, and the two-photo format then takes 3600 of it unless `full` is set.
    float height = CellTwipsHeight();
    if (reduced)
        height *= 0.9f;
    if (full)
        return height;
    return format == pageformat::TwoPhotos ? height * 0.8f : height;
}

bool ReportStyle::hasPhotoBox() const
{
    // The counts are tested separately because the cell functions replace a count below 1 by 1,
    // and an empty grid would otherwise pass. The box must exceed 100 twips both ways; exactly 100
    // fails.
    return PhotoCountHorizontal >= 1 && PhotoCountVertical >= 1 && PhotoTwipsWidth(false) - 100 > 0
        && PhotoTwipsHeight(false, false) - 100 > 0;
}

// Floats are compared exactly. The slots in PrintStyles, the page size and GetDefaultPrintStyle
// take no part, so styles differing only there count as equal. A newly stored field must be added
// here, or a change to it goes unnoticed.
bool ReportStyle::sameStoredFields(const ReportStyle& o) const
{
    return FormatName == o.FormatName && PhotoCountHorizontal == o.PhotoCountHorizontal
        && PhotoCountVertical == o.PhotoCountVertical && SeparatorTwips == o.SeparatorTwips
        && MarginTwipsTop == o.MarginTwipsTop && MarginTwipsLeft == o.MarginTwipsLeft
        && MarginTwipsBottom == o.MarginTwipsBottom && MarginTwipsRight == o.MarginTwipsRight
        && AMarginTwipsTop == o.AMarginTwipsTop && AMarginTwipsLeft == o.AMarginTwipsLeft
        && AMarginTwipsBottom == o.AMarginTwipsBottom && AMarginTwipsRight == o.AMarginTwipsRight
        && PMarginTwipsTop == o.PMarginTwipsTop && PMarginTwipsLeft == o.PMarginTwipsLeft
        && PMarginTwipsBottom == o.PMarginTwipsBottom && PMarginTwipsRight == o.PMarginTwipsRight
        && PhotoPropertyListEnabled == o.PhotoPropertyListEnabled
        && PhotoPropertyNameEnabled == o.PhotoPropertyNameEnabled && PhotoPropertyList == o.PhotoPropertyList
        && PPhotoPropertyList == o.PPhotoPropertyList && DraftEnabled == o.DraftEnabled
        && DraftLarge == o.DraftLarge && BoardEnabled == o.BoardEnabled && DaihyoEnabled == o.DaihyoEnabled
        && DigeastEnabled == o.DigeastEnabled && PhotoFontName == o.PhotoFontName
        && PhotoFontSize == o.PhotoFontSize && PhotoFontBold == o.PhotoFontBold
        && PhotoFontItalic == o.PhotoFontItalic && PageNumberEnabled == o.PageNumberEnabled
        && PageNumberStart == o.PageNumberStart && PageNPrefixStr == o.PageNPrefixStr
        && StartPage == o.StartPage && EndPage == o.EndPage && PageNPosition == o.PageNPosition
        && PageNPosition1 == o.PageNPosition1 && PageNFontName == o.PageNFontName
        && PageNFontSize == o.PageNFontSize && PageNFontBold == o.PageNFontBold
        && PageNFontItalic == o.PageNFontItalic && NextPageFolder == o.NextPageFolder
        && NextPageNumberFolder == o.NextPageNumberFolder && PreviewQuality == o.PreviewQuality
        && PrintQuality == o.PrintQuality && PrintOnePageSpool == o.PrintOnePageSpool
        && PrintJobPage == o.PrintJobPage;
}

} // namespace zv
