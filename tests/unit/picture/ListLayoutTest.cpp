/*
 * Tests ListLayout, which turns a list's children into boxes and connector paths. It keeps stored
 * positions and sizes where they are given, clamps them to the coordinate range, and gives
 * terminators a default size. It lays out along the flow any element without a position, and any
 * list whose positions all coincide. Connector paths come from stored knees or, without knees,
 * from border points between the two ends found by tag. The free functions BorderPointTowards and
 * DiamondPointTowards are also checked on their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/Geometry.h"
#include "picture/ListLayout.h"
#include "tests/support/FlowchartBuilder.h"

using namespace vormel;

namespace {

// Copies whatever range Path returns into a vector, so whole paths can be compared with EXPECT_EQ.
std::vector<Point> PathOf(const ListLayout& layout, int child) {
    const auto path = layout.Path(child);
    return {path.begin(), path.end()};
}

// True when Inner lies wholly within Outer, edges included.
bool Inside(const Box& outer, const Box& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

TEST(ListLayoutTest, BoxesComeFromTheElementsAndTerminatorsGetTheDefaultSize) {
    TDataObject list;
    AddObject(list, "Process", "Tag: 1; Top: 90; Left: 40; Height: 40; Width: 160");
    // The ENTRY's stored 99 by 99 is ignored and it gets 80 by 30, while the Block with no size
    // gets 160 by 40; the upper case type name still reads as Entry.
    AddObject(list, "ENTRY", "Tag: 2; Top: 20; Left: 80; Height: 99; Width: 99");
    AddObject(list, "Block", "Tag: 3; Top: 5; Left: 6");
    const ListLayout layout(list);
    EXPECT_EQ(layout.Kind(0), ElementKind::Process);
    EXPECT_EQ(layout.Kind(1), ElementKind::Entry);
    const Box process = layout.BoxOf(0);
    EXPECT_EQ((std::vector<int>{process.x, process.y, process.width, process.height}), (std::vector<int>{40, 90, 160, 40}));
    const Box entry = layout.BoxOf(1);
    EXPECT_EQ((std::vector<int>{entry.x, entry.y, entry.width, entry.height}), (std::vector<int>{80, 20, 80, 30}));
    const Box block = layout.BoxOf(2);
    EXPECT_EQ((std::vector<int>{block.x, block.y, block.width, block.height}), (std::vector<int>{6, 5, 160, 40}));
}

TEST(ListLayoutTest, CoordinatesBeyondSixteenBitsAndNegativeSizesAreClamped) {
    TDataObject list;
    // Each value lands on a bound: Left far below the range gives kMinCoordinate, Top 99999 and
    // the huge Width give kMaxCoordinate, and Height -5 becomes 0.
    AddObject(list, "Process", "Tag: 1; Top: 99999; Left: -2147483648; Height: -5; Width: 2147483647");
    // A comment's path is its one arrow point, so ArrowX -70000 and ArrowY 70000 clamp to the
    // lower and upper bound.
    AddObject(list, "Comment", "Tag: 2; Top: 0; Left: 0; Height: 1; Width: 1; ArrowX: -70000; ArrowY: 70000");
    // Right0 is written in hex; both ends of the single knee clamp the same way, while Bottom0 1
    // stays as it is.
    AddObject(list, "Connector", "Tag: 3; Knees: 1; Left0: 40000; Top0: -40000; Right0: $7FFFFFFF; Bottom0: 1");
    const ListLayout layout(list);
    const Box box = layout.BoxOf(0);
    EXPECT_EQ((std::vector<int>{box.x, box.y, box.width, box.height}),
              (std::vector<int>{kMinCoordinate, kMaxCoordinate, kMaxCoordinate, 0}));
    EXPECT_EQ(PathOf(layout, 1), (std::vector<Point>{{kMinCoordinate, kMaxCoordinate}}));
    EXPECT_EQ(PathOf(layout, 2), (std::vector<Point>{{kMaxCoordinate, kMinCoordinate}, {kMaxCoordinate, 1}}));
    // The view box holds it all and stays bounded.
    const Box view = layout.ViewBox();
    EXPECT_TRUE(Inside(view, box));
    // Even with boxes at both extremes, the view stays within three times the coordinate span on
    // each axis.
    EXPECT_LE(view.width, 3 * (kMaxCoordinate + 1));
    EXPECT_LE(view.height, 3 * (kMaxCoordinate + 1));
}

TEST(ListLayoutTest, KneesMakeOnePolylineAndAnyGapAddsTheNextStart) {
    TDataObject list;
    AddObject(list, "Connector",
              "Tag: 1; Knees: 3; Left0: 200; Top0: 295; Right0: 240; Bottom0: 295; Type0: H; "
              "Left1: 240; Top1: 295; Right1: 240; Bottom1: 200; Type1: V; "
              "Left2: 230; Top2: 200; Right2: 200; Bottom2: 200; Type2: H");
    // A count beyond the knees written stops at the first missing one.
    AddObject(list, "Connector", "Tag: 2; Knees: 2000000000; Left0: 1; Top0: 2; Right0: 3; Bottom0: 4");
    const ListLayout layout(list);
    // Where one knee ends where the next begins, only one point is kept, as at 240, 295; the gap
    // from 240, 200 to 230, 200 adds the third knee's start.
    EXPECT_EQ(PathOf(layout, 0), (std::vector<Point>{{200, 295}, {240, 295}, {240, 200}, {230, 200}, {200, 200}}));
    EXPECT_EQ(PathOf(layout, 1), (std::vector<Point>{{1, 2}, {3, 4}}));
}

TEST(ListLayoutTest, ConnectorWithoutKneesRunsBetweenTheBordersOfItsEnds) {
    TDataObject list;
    AddObject(list, "Process", "Tag: a; Top: 0; Left: 0; Height: 40; Width: 160");
    AddObject(list, "Process", "Tag: B; Top: 100; Left: 0; Height: 40; Width: 160");
    // Tags match regardless of letter case here: A finds a and b finds B, so the path runs from
    // the bottom centre of a, 80, 40, to the top centre of B, 80, 100.
    AddObject(list, "Connector", "Tag: c; TagStart: A; TagEnd: b; Knees: 0");
    AddObject(list, "Connector", "Tag: d; TagStart: a; TagEnd: nowhere");
    AddObject(list, "Connector", "Tag: e; TagStart: a; TagEnd: a");
    const ListLayout layout(list);
    EXPECT_EQ(PathOf(layout, 2), (std::vector<Point>{{80, 40}, {80, 100}}));
    // An end tag that finds nothing, or a connector from an element to itself, gets no path at
    // all.
    EXPECT_TRUE(PathOf(layout, 3).empty());
    EXPECT_TRUE(PathOf(layout, 4).empty());
}

TEST(ListLayoutTest, BorderPointLeavesThroughTheSideFacingTheTarget) {
    const Box box{0, 0, 100, 40};  // centre 50, 20
    EXPECT_EQ(BorderPointTowards(box, {250, 20}), (Point{100, 20}));
    EXPECT_EQ(BorderPointTowards(box, {50, -100}), (Point{50, 0}));
    // Target 150, 60 lies 100 right of and 40 below the centre, twice the half width and twice the
    // half height, so the line leaves through the corner 100, 40.
    EXPECT_EQ(BorderPointTowards(box, {150, 60}), (Point{100, 40}));
    EXPECT_EQ(BorderPointTowards(box, {50, 20}), (Point{50, 20}));
    // The diamond drawn in the box: its right corner, its bottom corner, and
    // halfway along its lower right side.
    EXPECT_EQ(DiamondPointTowards(box, {250, 20}), (Point{100, 20}));
    EXPECT_EQ(DiamondPointTowards(box, {50, 300}), (Point{50, 40}));
    // Toward 100, 40 the direction is 50, 20; 50 over the half width 50 plus 20 over the half
    // height 20 makes 2, so the diamond's border lies halfway, at 75, 30.
    EXPECT_EQ(DiamondPointTowards(box, {100, 40}), (Point{75, 30}));
    // A target at the centre gives back the centre itself, for the box and for the diamond.
    EXPECT_EQ(DiamondPointTowards(box, {50, 20}), (Point{50, 20}));
}

// Without positions: laid out from the top down along the flow, the exit
// below the branch, the way without a condition straight down, the comment
// beside the flow, and the connectors running from border to border.
TEST(ListLayoutTest, ElementsWithoutPositionFollowTheFlow) {
    TDataObject list;
    AddObject(list, "Comment", "Tag: 9; Strings: 1; String0: note");                      // 0
    AddObject(list, "Exit", "Tag: 5");                                                    // 1
    AddObject(list, "Condition", "Tag: 3; Outputs: 1; Output0: c4");                     // 2
    AddObject(list, "Process", "Tag: 2; Outputs: 2; Output0: c3; Output1: c5");          // 3
    AddObject(list, "Entry", "Tag: 1; Outputs: 1; Output0: c2");                         // 4
    AddObject(list, "Process", "Tag: 4; Outputs: 1; Output0: c5");                       // 5
    // The connectors c2 to c5 are appended after the six elements, so child 6 is c2, the entry's
    // output.
    for (const char* tag : {"2", "3", "4", "5"}) AddConnector(list, std::string("c") + tag, tag);
    const ListLayout layout(list);
    const Box entry = layout.BoxOf(4);
    const Box first = layout.BoxOf(3);
    const Box condition = layout.BoxOf(2);
    const Box inside = layout.BoxOf(5);
    const Box exit = layout.BoxOf(1);
    const Box comment = layout.BoxOf(0);
    EXPECT_LT(entry.Bottom(), first.y);
    EXPECT_LT(first.Bottom(), condition.y);
    EXPECT_LT(condition.Bottom(), inside.y);
    EXPECT_LT(inside.Bottom(), exit.y);
    EXPECT_EQ(entry.Center().x, first.Center().x);
    EXPECT_EQ(first.Center().x, exit.Center().x);
    // The comment sits to the right of every element in the flow.
    for (const Box& box : {entry, first, condition, inside, exit}) EXPECT_GT(comment.x, box.Right());
    EXPECT_TRUE(layout.Warning().empty());
    // The way from the entry: from the bottom of the entry to the top of
    // the process below it.
    const std::vector<Point> way = PathOf(layout, 6);
    ASSERT_GE(way.size(), 2u);
    EXPECT_EQ(way.front().y, entry.Bottom());
    EXPECT_EQ(way.back().y, first.y);
}

// Stored positions that put every element on one spot are laid out anew,
// with a warning; without any stored position there is no warning.
TEST(ListLayoutTest, PiledPositionsAreLaidOutAnewWithAWarning) {
    TDataObject list;
    list.AddAttribute("Name", "Main");
    AddObject(list, "Entry", "Tag: 1; Top: 0; Left: 0; Outputs: 1; Output0: c2");
    // Every stored position is 0, 0 and the process's stored size is 0 by 0; the new layout
    // replaces both.
    AddObject(list, "Process", "Tag: 2; Top: 0; Left: 0; Height: 0; Width: 0; Outputs: 1; Output0: c3");
    AddObject(list, "Exit", "Tag: 3; Top: 0; Left: 0");
    AddConnector(list, "c2", "2");
    AddConnector(list, "c3", "3");
    const ListLayout layout(list);
    EXPECT_EQ(layout.Warning(),
              "Warning: the picture of list Main lays its elements out anew: their stored positions put them "
              "all at 0, 0");
    EXPECT_LT(layout.BoxOf(0).Bottom(), layout.BoxOf(1).y);
    EXPECT_LT(layout.BoxOf(1).Bottom(), layout.BoxOf(2).y);
    EXPECT_GT(layout.BoxOf(1).width, 0);
}

TEST(ListLayoutTest, MixedListsKeepTheirPositionsAndPlaceTheRestBelow) {
    TDataObject list;
    AddObject(list, "Entry", "Tag: 1; Top: 300; Left: 500; Outputs: 1; Output0: c2");
    AddObject(list, "Process", "Tag: 2");
    AddConnector(list, "c2", "2");
    const ListLayout layout(list);
    EXPECT_EQ(layout.BoxOf(0).x, 500);
    EXPECT_EQ(layout.BoxOf(0).y, 300);
    // The unpositioned process goes below the positioned entry rather than at the origin.
    EXPECT_GT(layout.BoxOf(1).y, layout.BoxOf(0).Bottom());
}

// The longest list, none of it positioned, stays within 16 bits and its
// boxes do not overlap.
TEST(ListLayoutTest, LongestListWithoutPositionsStaysBounded) {
    TDataObject list;
    // All 16380 processes lack a position, and each box must still fit between 0 and
    // kMaxCoordinate.
    constexpr int kChildren = 16380;
    for (int i = 0; i < kChildren; ++i) AddObject(list, "Process", "Tag: " + std::to_string(i));
    const ListLayout layout(list);
    std::vector<std::pair<int, int>> corners;
    for (int i = 0; i < kChildren; ++i) {
        const Box box = layout.BoxOf(i);
        ASSERT_GE(box.x, 0);
        ASSERT_LE(box.Right(), kMaxCoordinate);
        ASSERT_LE(box.Bottom(), kMaxCoordinate);
        corners.emplace_back(box.x, box.y);
    }
    std::sort(corners.begin(), corners.end());
    // Sorting the corners and then looking for equal neighbours checks that no two boxes share a
    // top-left corner.
    EXPECT_EQ(std::adjacent_find(corners.begin(), corners.end()), corners.end());
}

}  // namespace
