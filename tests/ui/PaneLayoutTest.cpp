#include "ui/PaneLayout.h"

#include <gtest/gtest.h>

using zv::ui::PaneLayout;

namespace {

// A 1000-pixel client with a margin of 67 (1000 twips at 96 dpi) and 4-pixel splitters.
PaneLayout placed()
{
    PaneLayout l(PaneLayout::twipsToPixels(1000, 96), 4);
    l.setClientWidth(1000);
    return l;
}

} // namespace

// The photo list gets the largest share: the box a fifth, the tree a quarter.
TEST(PaneLayout, FirstLayoutGivesTheListTheLargestShare)
{
    EXPECT_EQ(PaneLayout::twipsToPixels(1000, 96), 67);
    PaneLayout l = placed();
    EXPECT_EQ(l.splitter1Left(), 200);
    EXPECT_EQ(l.splitter2Left(), 454);
    EXPECT_EQ(l.box().width, 200);
    EXPECT_EQ(l.tree().left, 204);
    EXPECT_EQ(l.tree().width, 250);
    EXPECT_EQ(l.list().left, 458);
    EXPECT_EQ(l.list().width, 542);

    PaneLayout hidden(67, 4);
    hidden.setBoxVisible(false);
    hidden.setClientWidth(1000);
    EXPECT_EQ(hidden.tree().width, 250);
    EXPECT_EQ(hidden.list().width, 746);
}

TEST(PaneLayout, DragClamps)
{
    struct Case {
        const char* what;
        int splitter;
        int dx;
        int split1;
        int split2;
    } cases[] = {
        {"splitter 1 far right stops a margin before splitter 2", 1, 5000, 454 - 67, 454},
        {"splitter 1 far left stops at the margin", 1, -5000, 67, 454},
        {"splitter 1 small move", 1, -10, 190, 454},
        {"splitter 2 far left stops a margin after splitter 1", 2, -5000, 200, 204 + 67},
        {"splitter 2 far right stops a margin before the edge", 2, 5000, 200, 1000 - 67},
        {"splitter 2 small move", 2, 30, 200, 484},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaneLayout l = placed();
        if (c.splitter == 1)
            l.dragSplitter1(c.dx);
        else
            l.dragSplitter2(c.dx);
        EXPECT_EQ(l.splitter1Left(), c.split1);
        EXPECT_EQ(l.splitter2Left(), c.split2);
    }
}

TEST(PaneLayout, HiddenBoxLetsSplitter2GoToTheMargin)
{
    PaneLayout l = placed();
    l.setBoxVisible(false);
    // The tree keeps its width: splitter 2 moved left by the box and splitter 1.
    EXPECT_EQ(l.splitter2Left(), 454 - 204);
    EXPECT_EQ(l.tree().left, 0);
    EXPECT_EQ(l.tree().width, 250);
    EXPECT_EQ(l.box().width, 0);
    l.dragSplitter2(-5000);
    EXPECT_EQ(l.splitter2Left(), 67);
    l.dragSplitter1(100); // splitter 1 is hidden: no drag
    EXPECT_EQ(l.splitter1Left(), 200);
    l.setBoxVisible(true);
    EXPECT_EQ(l.splitter2Left(), 67 + 204);
}

TEST(PaneLayout, EnlargingAfterSplitter2WentBeyondTheEdgeResets)
{
    PaneLayout l = placed();
    l.dragSplitter2(300); // 754
    l.setClientWidth(600); // splitter 2 now lies beyond the edge
    EXPECT_EQ(l.splitter1Left(), 120);
    EXPECT_EQ(l.splitter2Left(), 274);
    l.setClientWidth(2000); // inside: kept
    EXPECT_EQ(l.splitter2Left(), 274);
    EXPECT_EQ(l.list().width, 2000 - 278);
    l.setClientWidth(0); // no client area: nothing happens
    EXPECT_EQ(l.clientWidth(), 2000);
}

TEST(PaneLayout, WidthsNeverNegative)
{
    PaneLayout l(67, 4);
    l.setClientWidth(50);
    l.setSplitters(60, 70);
    EXPECT_GE(l.list().width, 0);
    EXPECT_GE(l.tree().width, 0);
    EXPECT_GE(l.box().width, 0);
}
