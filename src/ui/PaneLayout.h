#pragma once

#include <climits>

namespace zv::ui {

// Horizontal geometry of the main window's three panes and two splitters, in
// pixels of the client area. The box lies left of splitter 1, the tree
// between the splitters and the list right of splitter 2. Kept apart from the
// widgets so the clamps can be checked without a display.
class PaneLayout {
public:
    // `margin`: the least distance the splitters keep from each other and from
    // the client's edges (1000 twips); `splitterWidth`: width of a splitter.
    PaneLayout(int margin, int splitterWidth);

    struct Span {
        int left = 0;
        int width = 0;
    };

    // A new client width. Nothing happens for a width of 0 or less; when
    // splitter 2 lies beyond the width (also before the first layout), the
    // splitters are placed anew: the box gets a fifth of the width, the tree
    // a quarter and the list the rest.
    void setClientWidth(int width);
    int clientWidth() const { return m_clientWidth; }

    // Drags a splitter by `dx` and clamps it.
    void dragSplitter1(int dx);
    void dragSplitter2(int dx);

    // Shows or hides the unsorted box with splitter 1; splitter 2 moves so the
    // tree keeps its width.
    void setBoxVisible(bool visible);
    bool boxVisible() const { return m_boxVisible; }

    int splitter1Left() const { return m_split1; }
    int splitter2Left() const { return m_split2; }
    int splitterWidth() const { return m_splitterWidth; }
    int margin() const { return m_margin; }
    void setSplitters(int split1Left, int split2Left);

    Span box() const;
    Span tree() const;
    Span list() const;

    // 1000 twips at a resolution in dots per inch.
    static int twipsToPixels(int twips, int dpi);

private:
    void clamp1();
    void clamp2();

    int m_margin;
    int m_splitterWidth;
    int m_clientWidth = 0;
    int m_split1 = 0;
    int m_split2 = INT_MAX; // beyond any width: the first layout places the splitters
    bool m_boxVisible = true;
};

} // namespace zv::ui
