#pragma once

#include "print/PageScene.h"
#include "print/PageTable.h"
#include "print/ReportStyle.h"

#include <memory>

namespace zv {

class PrintSources;
class TwipsMetrics;

// Makes one page of the album print as a scene: photos in the grid, drawings
// and blackboard images beside them or in cells of their own, item texts,
// frames, header and footer. The style's PageTwipsWidth and PageTwipsHeight
// give the paper.
class PageComposer {
public:
    PageComposer(const ReportStyle& style, PrintSources& sources);
    ~PageComposer();
    PageComposer(const PageComposer&) = delete;
    PageComposer& operator=(const PageComposer&) = delete;

    // Page `pageIndex` (1-based) of the table.
    PageScene compose(const PageTable& pages, int pageIndex);

    // The widest printed caption of the printed items (0 without items).
    double captionWidth() const { return m_captionWidth; }

private:
    struct Cell;
    struct TextColumn;
    void composeGridEntry(PageScene& scene, const PrintCandidate& entry, const Cell& cell, bool first);
    void composeBoardEntry(PageScene& scene, const PrintCandidate& entry, const Cell& cell);
    void itemTexts(PageScene& scene, const PrintCandidate& entry, TextColumn column);
    void headerAndFooter(PageScene& scene, int pageIndex, int pageNumber);
    void placePart(PageScene& scene, const ScenePart& part, double distance);
    // Adds a picture of `path` fitted into the box at `topLeft`; an
    // unreadable file gets a frame with its name. Returns the drawn size.
    QSizeF addPicture(PageScene& scene, ScenePicture::Kind kind, const QString& fileName, const QString& path,
                      const QPointF& topLeft, const QSizeF& box, const QString& tag);
    // The longest prefix of `text` narrower than `limit`; 0 when not one
    // character fits.
    int fittingLength(const QString& text, double limit) const;

    const ReportStyle& m_style;
    PrintSources& m_sources;
    std::unique_ptr<TwipsMetrics> m_itemMetrics;
    std::unique_ptr<TwipsMetrics> m_numberMetrics;
    double m_captionWidth = 0;
};

namespace composer {
// Fits a picture of `pixels` into `box`: landscape pictures (width >= height)
// take the box width, portrait ones its height, reduced to stay inside.
QSizeF fit(const QSize& pixels, const QSizeF& box);
} // namespace composer

} // namespace zv
