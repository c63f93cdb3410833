/*
 * Lays out one report page as a PageScene of pictures, texts, lines and frames placed in twips,
 * without drawing anything. compose() walks the page's entries cell by cell and hands each to
 * composeBoardEntry() or composeGridEntry(); these place images through addPicture() and then let
 * itemTexts() fill the text column that is left. headerAndFooter() comes last and positions its
 * blocks through placePart(). Content that does not fit or cannot be read is no error: it is
 * flagged in the scene as overflow or unreadable.
 */
#include "print/PageComposer.h"

#include "model/PhotoColumns.h"
#include "model/PropertyList.h"
#include "print/PrintSources.h"

#include <QFileInfo>

namespace zv {

namespace {

// itemTexts() recognises the delivery name item by comparing its caption with this text, so a
// definition with a differing caption is handled as a plain column.
const QString kDeliveryCaption = QStringLiteral("写真ファイル名");
const QString kReference = QStringLiteral("参考図");

// Matches the exact position strings of the style; any other value is neither upper nor lower.
bool isUpper(const QString& position)
{
    return position == QStringLiteral("右上") || position == QStringLiteral("左上") || position == QStringLiteral("中央上");
}

bool isLower(const QString& position)
{
    return position == QStringLiteral("右下") || position == QStringLiteral("左下") || position == QStringLiteral("中央下");
}

} // namespace

namespace composer {

// Largest size with the image's proportions that fits the box, enlarging small images too. The
// longer side is tried first and the other side decides if that overflows: 4000 x 3000 pixels in a
// 3000 x 2000 box give 3000 x 2250, too high, and so 2667 x 2000. Without a usable pixel size the
// whole box is returned.
QSizeF fit(const QSize& pixels, const QSizeF& box)
{
    if (pixels.width() <= 0 || pixels.height() <= 0)
        return box;
    const double w = pixels.width();
    const double h = pixels.height();
    if (w >= h) {
        QSizeF s(box.width(), box.width() * h / w);
        if (s.height() > box.height())
            s = QSizeF(box.height() * w / h, box.height());
        return s;
    }
    QSizeF s(box.height() * w / h, box.height());
    if (s.width() > box.width())
        s = QSizeF(box.width(), box.width() * h / w);
    return s;
}

} // namespace composer

// One entry's area in twips from the paper's corner, separators not included.
struct PageComposer::Cell {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// Room for item texts: x0 and cw span underlines and frames, y is the top of the first line, and
// no line may reach below bottom. A value line has to stay narrower than limit, which is less than
// cw where captions take their share.
struct PageComposer::TextColumn {
    double x0 = 0;
    double cw = 0;
    double y = 0;
    double bottom = 0;
    double limit = 0;
};

// Measures the widest caption among the printed items that have a column, so that values line up
// behind the captions in every cell. It stays unmeasured when the item list is off.
PageComposer::PageComposer(const ReportStyle& style, PrintSources& sources)
    : m_style(style), m_sources(sources),
      m_itemMetrics(std::make_unique<TwipsMetrics>(
          PrintFont{style.PhotoFontName, style.PhotoFontSize, style.PhotoFontBold, style.PhotoFontItalic})),
      m_numberMetrics(std::make_unique<TwipsMetrics>(
          PrintFont{style.PageNFontName, style.PageNFontSize, style.PageNFontBold, style.PageNFontItalic}))
{
    if (!style.PhotoPropertyListEnabled)
        return;
    const PropertyList* defs = m_sources.photoDefinitions();
    for (const PrintItem& item : style.PhotoPropertyList) {
        if (!item.printed() || !defs)
            continue;
        const Property* def = defs->Item(item.Key);
        if (def && photocolumns::columnOf(*defs, item.Key) > 0)
            m_captionWidth = std::max(m_captionWidth, m_itemMetrics->width(def->Caption()));
    }
}

PageComposer::~PageComposer() = default;

// pageIndex counts from 1. An index outside the table gives a scene with paper and fonts but no
// content.
PageScene PageComposer::compose(const PageTable& pages, int pageIndex)
{
    PageScene scene;
    scene.pageIndex = pageIndex;
    scene.paper = QSizeF(m_style.PageTwipsWidth, m_style.PageTwipsHeight);
    // Texts refer to these by kItemFont and kPageNumberFont, so the order has to match those
    // constants. The fonts must also equal the ones measured in the constructor, or line breaks
    // and alignment go wrong.
    scene.fonts = {PrintFont{m_style.PhotoFontName, m_style.PhotoFontSize, m_style.PhotoFontBold, m_style.PhotoFontItalic},
                   PrintFont{m_style.PageNFontName, m_style.PageNFontSize, m_style.PageNFontBold, m_style.PageNFontItalic}};
    if (pageIndex < 1 || pageIndex > pages.size())
        return scene;
    const PrintPage& page = pages.at(pageIndex - 1);
    scene.pageNumber = page.number;

    const int columns = std::max<int>(1, m_style.PhotoCountHorizontal);
    const bool board = m_style.FormatName == pageformat::Board;
    int column = 1;
    int row = 1;
    for (int i = 0; i < page.entries.size(); ++i) {
        Cell cell;
        cell.width = m_style.CellTwipsWidth();
        cell.height = m_style.CellTwipsHeight();
        // Entries fill a row from left to right, then the next row. With a margin of 1000, cells
        // 4000 wide and a separator of 200, column 2 starts at 5200. Rows are not limited here;
        // the page table decides how many entries there are.
        cell.left = m_style.MarginTwipsLeft + (cell.width + m_style.SeparatorTwips) * (column - 1);
        cell.top = m_style.MarginTwipsTop + (cell.height + m_style.SeparatorTwips) * (row - 1);
        if (board)
            composeBoardEntry(scene, page.entries.at(i), cell);
        else
            composeGridEntry(scene, page.entries.at(i), cell, i == 0);
        ++scene.entries;
        if (++column > columns) {
            column = 1;
            ++row;
        }
    }
    headerAndFooter(scene, pageIndex, page.number);
    return scene;
}

// Places an image at topLeft, not centred in its box, and returns the size it takes up so that
// callers can put texts below it. An unreadable file takes the whole box, gets a frame and its
// name as text, and is still listed in pictures with readable false, which drawing code has to
// check.
QSizeF PageComposer::addPicture(PageScene& scene, ScenePicture::Kind kind, const QString& fileName,
                                const QString& path, const QPointF& topLeft, const QSizeF& box, const QString& tag)
{
    ScenePicture p;
    p.kind = kind;
    p.fileName = fileName;
    p.path = path;
    p.tag = tag;
    p.pixels = m_sources.pixelSize(path);
    p.readable = !path.isEmpty() && p.pixels.isValid() && !p.pixels.isEmpty();
    const QSizeF drawn = p.readable ? composer::fit(p.pixels, box) : box;
    p.box = QRectF(topLeft, drawn);
    if (!p.readable) {
        scene.unreadable << fileName;
        scene.rects.append({SceneRect::Role::MissingFile, p.box});
        scene.texts.append({SceneText::Role::FileName,
                            topLeft + QPointF(60, 30), fileName, PageScene::kItemFont});
    }
    scene.pictures.append(p);
    return drawn;
}

void PageComposer::composeGridEntry(PageScene& scene, const PrintCandidate& entry, const Cell& cell, bool first)
{
    const ReportStyle& s = m_style;
    const bool twoPhotos = s.FormatName == pageformat::TwoPhotos;
    // With neither item texts, drawings nor boards to show beside it, the photo may use the full
    // cell.
    const bool full = !(s.PhotoPropertyListEnabled || s.DraftEnabled || s.BoardEnabled);
    const double w = s.PhotoTwipsWidth(full) - 100;
    const double h = s.PhotoTwipsHeight(false, full) - 100;
    const bool photo = !entry.IsDraft;

    const QString path = photo ? m_sources.photoPath(entry.FileName) : m_sources.drawingPath(entry.FileName);
    const QPointF at(cell.left + 100, cell.top + 100);
    const QSizeF drawn = addPicture(scene, photo ? ScenePicture::Kind::Photo : ScenePicture::Kind::Drawing,
                                    entry.FileName, path, at, QSizeF(w, h),
                                    entry.FileName + (first ? QStringLiteral(",1") : QStringLiteral(",0")));

    // Item texts stop at the photo box, in "2Photos" (texts below the photo)
    // at the cell's bottom.
    double textBottom = twoPhotos ? cell.top + cell.height : cell.top + 100 + h;

    if (s.PhotoChkPriFrame)
        scene.rects.append({SceneRect::Role::CellFrame, QRectF(cell.left, cell.top, cell.width, cell.height)});

    // Drawings and the board share the place beside the photo, and drawings win: with this set no
    // board is placed, even for a photo without drawings.
    const bool drawingsBeside = s.DraftEnabled && !s.DraftLarge;
    if (photo && s.BoardEnabled && !drawingsBeside) {
        const QString boardFile = m_sources.boardPath(entry.FileName);
        if (!boardFile.isEmpty()) {
            // The board takes the lower half beside the photo. For w = 6000 its box is (4000 -
            // 300) / 1.5 = 2467 wide and starts 150 to the right of the photo box. Item texts then
            // have to end at its top.
            const QSizeF box((w * 2 / 3 - w / 20) / 1.5, h / 2);
            const QPointF boardAt(cell.left + 100 + w + w / 40, cell.top + 100 + h / 2);
            addPicture(scene, ScenePicture::Kind::Board, QFileInfo(boardFile).fileName(), boardFile, boardAt, box,
                       QString());
            textBottom = boardAt.y();
        }
    }
    if (photo && drawingsBeside) {
        // Up to three drawings share a strip along the bottom quarter. For w = 6000 each slot is
        // 3700 / 3 = 1233 wide, and x advances by the slot and not by the drawn width, which keeps
        // the spacing even.
        const QSizeF box((w * 2 / 3 - w / 20) / 3, h / 4);
        const double y = cell.top + 100 + h - h / 4;
        double x = cell.left + 100 + w + w / 40;
        const QStringList drawings = m_sources.drawingsOf(entry.PhotoNo);
        int drawnCount = 0;
        for (const QString& name : drawings) {
            if (drawnCount == 3)
                break;
            addPicture(scene, ScenePicture::Kind::Drawing, name, m_sources.drawingPath(name), QPointF(x, y), box,
                       QString());
            x += box.width() + box.width() / 40;
            ++drawnCount;
        }
        // Without any drawing the texts keep the full height.
        if (drawnCount > 0)
            textBottom = y;
    }

    if (!s.PhotoPropertyListEnabled)
        return;
    TextColumn column;
    const double pw = s.PhotoTwipsWidth(false);
    if (twoPhotos) {
        column.x0 = cell.left + 200;
        column.cw = pw - 300;
        // Starts below the photo as drawn, not below its box, so a flat photo leaves more lines
        // for texts.
        column.y = cell.top + 100 + drawn.height() + 30;
    } else {
        column.x0 = cell.left + pw + 200;
        column.cw = pw * 2 / 3 - 300;
        column.y = cell.top + 100;
    }
    column.bottom = textBottom;
    column.limit = s.PhotoPropertyNameEnabled ? column.cw - m_captionWidth : column.cw;
    itemTexts(scene, entry, column);
}

// A single board without item texts fills the cell; otherwise it is held to 3/5 of the width and
// 9/10 of the height, with the texts below. If there is no board file, the empty path makes
// addPicture() show a placeholder with the entry's file name.
void PageComposer::composeBoardEntry(PageScene& scene, const PrintCandidate& entry, const Cell& cell)
{
    const ReportStyle& s = m_style;
    const bool whole = s.PhotoCountHorizontal == 1 && s.PhotoCountVertical == 1 && !s.PhotoPropertyListEnabled;
    const QSizeF box = whole ? QSizeF(cell.width, cell.height) : QSizeF(cell.width * 3 / 5, cell.height * 0.9);
    const QString boardFile = m_sources.boardPath(entry.FileName);
    const QSizeF drawn = addPicture(scene, ScenePicture::Kind::Board,
                                    boardFile.isEmpty() ? entry.FileName : QFileInfo(boardFile).fileName(),
                                    boardFile, QPointF(cell.left, cell.top), box, entry.FileName + QStringLiteral(",0"));
    if (!s.PhotoPropertyListEnabled)
        return;
    const double space = m_itemMetrics->width(QStringLiteral(" "));
    TextColumn column;
    column.x0 = cell.left;
    column.cw = cell.width;
    column.y = cell.top + drawn.height() + m_itemMetrics->lineHeight() / 4;
    column.bottom = cell.top + cell.height;
    column.limit = s.PhotoPropertyNameEnabled ? cell.width - m_captionWidth - space : cell.width - space;
    itemTexts(scene, entry, column);
}

int PageComposer::fittingLength(const QString& text, double limit) const
{
    // Widths grow with the prefix: the longest prefix below the limit by
    // halving, never splitting a surrogate pair.
    int low = 0;
    int high = int(text.size());
    while (low < high) {
        // Rounding up is what ends the search: with low 3 and high 4, rounding down would give 3
        // again and again.
        const int mid = (low + high + 1) / 2;
        if (m_itemMetrics->width(text.left(mid)) < limit)
            low = mid;
        else
            high = mid - 1;
    }
    // Stepping back can leave 0 when the first character is a surrogate pair; callers treat that
    // as nothing fitting.
    if (low > 0 && low < text.size() && text.at(low - 1).isHighSurrogate())
        --low;
    return low;
}

// Writes the printed items downwards from c.y, wrapping long values, and stops for good once a
// line would pass c.bottom. A column without width gets no text at all, and a draft entry gets
// just the reference word.
void PageComposer::itemTexts(PageScene& scene, const PrintCandidate& entry, TextColumn c)
{
    const ReportStyle& s = m_style;
    if (c.limit <= 0) {
        scene.overflow = true;
        return;
    }
    if (entry.IsDraft) {
        scene.texts.append({SceneText::Role::Reference, QPointF(c.x0, c.y), kReference, PageScene::kItemFont});
        return;
    }
    const bool captions = s.PhotoPropertyNameEnabled;
    const double lh = m_itemMetrics->lineHeight();
    const PropertyList* defs = m_sources.photoDefinitions();
    const std::optional<store::PhotoRow> row = m_sources.photoRow(entry.PhotoNo);
    double y = c.y;
    const double valueX = captions ? c.x0 + m_captionWidth : c.x0;

    for (const PrintItem& item : s.PhotoPropertyList) {
        if (!item.printed())
            continue;
        if (y + lh > c.bottom) {
            scene.overflow = true;
            return;
        }
        const Property* def = defs ? defs->Item(item.Key) : nullptr;
        // An item without a definition or column has an empty caption and value but still takes up
        // a line.
        const int pcol = def ? photocolumns::columnOf(*defs, item.Key) : 0;
        QString caption = pcol > 0 ? def->Caption() : QString();
        QString value = pcol > 0 && row ? row->pcol(pcol) : QString();
        // Skipping here happens before y moves, so the item leaves no gap.
        if (caption == kDeliveryCaption) {
            if (!entry.NohinFlg)
                continue;
            value = m_sources.deliveryName(entry.FileName);
        }
        if (captions)
            scene.texts.append({SceneText::Role::Caption, QPointF(c.x0, y), caption, PageScene::kItemFont});

        bool firstLine = true;
        bool stop = false;
        // Values break at CR, and a following LF is removed: "A", CR, LF, "B" gives two lines.
        // Empty pieces produce no line, so blank lines inside a value disappear.
        const QStringList pieces = value.split(QLatin1Char('\r'));
        for (QString rest : pieces) {
            if (rest.startsWith(QLatin1Char('\n')))
                rest.remove(0, 1);
            while (!rest.isEmpty()) {
                const int n = fittingLength(rest, c.limit);
                if (n == 0) {
                    scene.overflow = true;
                    stop = true; // on to the next item
                    break;
                }
                const QString prefix = rest.left(n);
                rest.remove(0, n);
                // These offsets make the frames of wrapped lines meet. With y = 1000 and lh = 200
                // the first frame runs from 970 to 1220; the next line is at 1230, and its frame
                // starts at 1220.
                double top = y - 30;
                double underline = y + lh + 30;
                QString text = captions ? QStringLiteral(":") + prefix : prefix;
                if (!firstLine) {
                    y += lh + 30;
                    if (y + lh > c.bottom) {
                        scene.overflow = true;
                        return;
                    }
                    top = y - 10;
                    underline = y + lh;
                    text = captions ? QStringLiteral(" ") + prefix : prefix;
                }
                scene.texts.append({SceneText::Role::Value, QPointF(valueX, y), text, PageScene::kItemFont});
                if (s.PhotoPropertyLine)
                    scene.lines.append({QLineF(c.x0, underline, c.x0 + c.cw, underline)});
                if (s.PhotoPropertyFrame)
                    scene.rects.append({SceneRect::Role::LineBox,
                                        QRectF(QPointF(c.x0 - 100, top), QPointF(c.x0 + c.cw + 100, y + lh + 20))});
                firstLine = false;
            }
            if (stop)
                break;
        }
        // Counts from the item's last line: with lh = 200, a two-line item at 1000 has its second
        // line at 1230, and the next item starts at 1480.
        y += lh * 1.25;
    }
}

// Gathers the header and footer as parts, then places those that are visible. The number joins one
// of the two according to PageNPosition; an unknown position leaves it out of both.
void PageComposer::headerAndFooter(PageScene& scene, int pageIndex, int pageNumber)
{
    const ReportStyle& s = m_style;
    using Place = ScenePart::Place;
    using Align = ScenePart::Align;
    const QString hdr = s.PhotoChkheader ? s.PhotoTxtHeader : QString();
    const QString ftr = s.PhotoChkFooter ? s.PhotoTxtFooter : QString();
    QList<ScenePart> parts;
    bool visible = true;
    if (!s.PageNumberEnabled) {
        parts = {{Place::Header, Align::Centre, hdr, true}, {Place::Footer, Align::Centre, ftr, true}};
    } else {
        // The range is tested against the page's index, while the printed number is based on
        // page.number.
        visible = pageIndex >= s.StartPage && pageIndex <= s.EndPage;
        // With PageNumberStart 1 and StartPage 3, page number 5 is printed as 3.
        const QString number = s.PageNPrefixStr + QString::number(pageNumber + s.PageNumberStart - s.StartPage);
        scene.numberText = number;
        scene.numberVisible = visible;
        const QString spaced = QLatin1Char(' ') + number + QLatin1Char(' ');
        const QString& p = s.PageNPosition;
        if (p == QStringLiteral("右上"))
            parts = {{Place::Header, Align::Centre, hdr}, {Place::Header, Align::Right, spaced}};
        else if (p == QStringLiteral("左上"))
            parts = {{Place::Header, Align::Left, spaced}, {Place::Header, Align::Centre, hdr}};
        else if (p == QStringLiteral("中央上"))
            parts = {{Place::Header, Align::Centre, QLatin1Char(' ') + number + QLatin1Char('\n') + hdr + QLatin1Char(' ')}};
        else
            parts = {{Place::Header, Align::Centre, QLatin1Char(' ') + hdr + QLatin1Char(' ')}};
        if (p == QStringLiteral("右下"))
            parts += {{Place::Footer, Align::Centre, ftr}, {Place::Footer, Align::Right, spaced}};
        else if (p == QStringLiteral("左下"))
            parts += {{Place::Footer, Align::Left, spaced}, {Place::Footer, Align::Centre, ftr}};
        else if (p == QStringLiteral("中央下"))
            parts += {{Place::Footer, Align::Centre, QLatin1Char(' ') + ftr + QLatin1Char('\n') + number + QLatin1Char(' ')}};
        else
            parts += {{Place::Footer, Align::Centre, QLatin1Char(' ') + ftr + QLatin1Char(' ')}};
        // Outside the page range this hides the header and footer texts too, not just the number.
        for (ScenePart& part : parts)
            part.visible = visible;
    }
    const double distance = s.PageNPosition1 * 56.7;
    for (const ScenePart& part : parts) {
        if (part.text.trimmed().isEmpty())
            continue;
        // Hidden parts are still recorded, so the scene tells what was left out.
        scene.parts.append(part);
        if (!part.visible)
            continue; // a hidden number is not drawn at all
        const bool header = part.place == Place::Header;
        // The distance applies only at the edge that holds the number; the other block gets 0 and
        // is centred in its margin.
        placePart(scene, part,
                  header ? (isUpper(s.PageNPosition) ? distance : 0) : (isLower(s.PageNPosition) ? distance : 0));
    }
}

// Aligns each line by its own width but positions the lines vertically as one block. A positive
// distance is the gap between block and paper edge. Otherwise the block is centred in the margin:
// a margin of 1000 and a block of 300 leave 350 above it. A block taller than the margin starts at
// the margin's upper edge.
void PageComposer::placePart(PageScene& scene, const ScenePart& part, double distance)
{
    const ReportStyle& s = m_style;
    const QStringList lines = part.text.split(QLatin1Char('\n'));
    const double lh = m_numberMetrics->lineHeight();
    const double block = lh * lines.size();
    const double pageW = s.PageTwipsWidth;
    const double pageH = s.PageTwipsHeight;
    double top = 0;
    if (part.place == ScenePart::Place::Header)
        top = distance > 0 ? distance : std::max(0.0, (s.MarginTwipsTop - block) / 2);
    else
        top = distance > 0 ? pageH - distance - block
                           : pageH - s.MarginTwipsBottom + std::max(0.0, (s.MarginTwipsBottom - block) / 2);
    const SceneText::Role role =
        part.place == ScenePart::Place::Header ? SceneText::Role::Header : SceneText::Role::Footer;
    for (const QString& line : lines) {
        const double width = m_numberMetrics->width(line);
        double x = s.MarginTwipsLeft;
        // Centring is between the side margins, not on the paper, so unequal margins shift the
        // text.
        if (part.align == ScenePart::Align::Right)
            x = pageW - s.MarginTwipsRight - width;
        else if (part.align == ScenePart::Align::Centre)
            x = (s.MarginTwipsLeft + pageW - s.MarginTwipsRight - width) / 2;
        // A blank line adds no text but keeps its height, so a number above an empty header stays
        // where it would be with one.
        if (!line.trimmed().isEmpty())
            scene.texts.append({role, QPointF(x, top), line, PageScene::kPageNumberFont});
        top += lh;
    }
}

// Keeps the order in which the texts were added; without a match the list is empty.
QStringList PageScene::textsOf(SceneText::Role role) const
{
    QStringList out;
    for (const SceneText& t : texts)
        if (t.role == role)
            out << t.text;
    return out;
}

} // namespace zv
