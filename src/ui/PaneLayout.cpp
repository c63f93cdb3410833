#include "ui/PaneLayout.h"

#include <algorithm>
#include <cmath>

namespace zv::ui {

PaneLayout::PaneLayout(int margin, int splitterWidth)
    : m_margin(margin), m_splitterWidth(splitterWidth)
{
}

int PaneLayout::twipsToPixels(int twips, int dpi)
{
    return int(std::lround(double(twips) * dpi / 1440.0));
}

void PaneLayout::setClientWidth(int width)
{
    if (width <= 0)
        return;
    m_clientWidth = width;
    if (m_split2 > width) {
        // The photo list, where the work is done, gets the largest share:
        // the box a fifth, the tree a quarter, the list the rest.
        m_split1 = width / 5;
        m_split2 = (m_boxVisible ? m_split1 + m_splitterWidth : 0) + width / 4;
    }
}

void PaneLayout::setSplitters(int split1Left, int split2Left)
{
    m_split1 = split1Left;
    m_split2 = split2Left;
}

void PaneLayout::clamp1()
{
    if (m_split1 < m_margin)
        m_split1 = m_margin;
    if (m_split1 + m_splitterWidth > m_split2 - m_margin)
        m_split1 = m_split2 - m_margin;
}

void PaneLayout::clamp2()
{
    const int least = m_boxVisible ? m_split1 + m_splitterWidth + m_margin : m_margin;
    if (m_split2 < least)
        m_split2 = least;
    if (m_split2 + m_splitterWidth > m_clientWidth - m_margin)
        m_split2 = m_clientWidth - m_margin;
}

void PaneLayout::dragSplitter1(int dx)
{
    if (!m_boxVisible)
        return;
    m_split1 += dx;
    clamp1();
}

void PaneLayout::dragSplitter2(int dx)
{
    m_split2 += dx;
    clamp2();
}

void PaneLayout::setBoxVisible(bool visible)
{
    if (visible == m_boxVisible)
        return;
    const int boxAndSplitter = m_split1 + m_splitterWidth;
    m_boxVisible = visible;
    if (m_split2 == INT_MAX)
        return; // not placed yet: the first layout places the splitters
    // The tree keeps its width: hiding takes the box and splitter 1 off
    // splitter 2's position, showing puts them back.
    m_split2 += visible ? boxAndSplitter : -boxAndSplitter;
}

PaneLayout::Span PaneLayout::box() const
{
    if (!m_boxVisible)
        return Span{0, 0};
    return Span{0, std::max(0, m_split1)};
}

PaneLayout::Span PaneLayout::tree() const
{
    const int left = m_boxVisible ? m_split1 + m_splitterWidth : 0;
    return Span{left, std::max(0, m_split2 - left)};
}

PaneLayout::Span PaneLayout::list() const
{
    const int left = m_split2 + m_splitterWidth;
    return Span{left, std::max(0, m_clientWidth - left)};
}

} // namespace zv::ui
