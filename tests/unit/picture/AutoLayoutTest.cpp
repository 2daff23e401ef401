// The layout of lists without positions, checked by geometry on random
// charts of every shape the structured tests make.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "picture/ListLayout.h"
#include "tests/support/FlowchartBuilder.h"
#include "tests/support/RandomFlowchart.h"

using namespace vormel;

namespace {

// Edges are treated as half-open, so boxes that only touch do not count. For example, a box at x 0
// with width 10 has Right 10, and a box at x 10 fails 10 < 10, so they do not overlap.
bool Overlap(const Box& a, const Box& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

// Whether the straight segment from P to Q passes through the inside of Box
// (its border excluded).
bool ThroughInside(Point p, Point q, const Box& box) {
    // Shrinking by one pixel on each side leaves the border out, so a line running along the edge
    // of a box is not counted as passing through it.
    const Box inside{box.x + 1, box.y + 1, box.width - 2, box.height - 2};
    if (p.x == q.x) {
        return p.x > inside.x && p.x < inside.Right() && std::max(p.y, q.y) > inside.y &&
               std::min(p.y, q.y) < inside.Bottom();
    }
    if (p.y == q.y) {
        return p.y > inside.y && p.y < inside.Bottom() && std::max(p.x, q.x) > inside.x &&
               std::min(p.x, q.x) < inside.Right();
    }
    // Any segment that is neither vertical nor horizontal is reported as passing through, so it
    // fails the check against every box.
    return true;  // a slanted segment is a fault of its own
}

bool OnBorder(Point p, const Box& box) {
    const bool acrossX = p.x >= box.x && p.x <= box.Right();
    const bool acrossY = p.y >= box.y && p.y <= box.Bottom();
    return (acrossX && (p.y == box.y || p.y == box.Bottom())) ||
           (acrossY && (p.x == box.x || p.x == box.Right()));
}

// On the outline of the shape of Kind drawn in Box: the diamond of a
// condition (to a pixel), the border of any other box.
bool OnOutline(Point p, const Box& box, ElementKind kind) {
    // Points on a condition's diamond satisfy |dx|*halfHeight + |dy|*halfWidth =
    // halfWidth*halfHeight. A width of 100 and height of 40 give 50*20 = 1000 at the corner (50,
    // 0).
    if (kind != ElementKind::Condition) return OnBorder(p, box);
    const long long halfWidth = box.width / 2;
    const long long halfHeight = box.height / 2;
    const long long measure =
        std::llabs(p.x - box.Center().x) * halfHeight + std::llabs(p.y - box.Center().y) * halfWidth;
    // A step of one pixel in x changes the measure by halfHeight, and a step in y by halfWidth.
    // The tolerance of their sum therefore allows about a pixel off the outline on each axis,
    // which is 70 for the 100 by 40 box.
    return std::llabs(measure - halfWidth * halfHeight) <= halfWidth + halfHeight;
}

// Whether two segments lie on one line and share more than a point.
bool SharePiece(Point a, Point b, Point c, Point d) {
    // The strict comparison lets collinear segments meet at a single end. For example, (0,0)-(0,5)
    // and (0,5)-(0,9) give 5 > 5, which is false.
    if (a.x == b.x && c.x == d.x && a.x == c.x) {
        return std::min(std::max(a.y, b.y), std::max(c.y, d.y)) >
               std::max(std::min(a.y, b.y), std::min(c.y, d.y));
    }
    if (a.y == b.y && c.y == d.y && a.y == c.y) {
        return std::min(std::max(a.x, b.x), std::max(c.x, d.x)) >
               std::max(std::min(a.x, b.x), std::min(c.x, d.x));
    }
    return false;
}

struct Way {
    int connector;
    int from;
    int to;
};

void CheckGeometry(const TDataObject& list) {
    const ListLayout layout(list);
    EXPECT_TRUE(layout.Warning().empty()) << layout.Warning();
    // Connectors have no box of their own, so only the other kinds are checked for overlap and
    // crossing.
    std::vector<int> elements;
    for (int i = 0; i < layout.Count(); ++i) {
        if (layout.Kind(i) != ElementKind::Connector) elements.push_back(i);
    }
    for (std::size_t a = 0; a < elements.size(); ++a) {
        for (std::size_t b = a + 1; b < elements.size(); ++b) {
            EXPECT_FALSE(Overlap(layout.BoxOf(elements[a]), layout.BoxOf(elements[b])))
                << "children " << elements[a] << " and " << elements[b];
        }
    }
    std::vector<Way> ways;
    for (int i = 0; i < layout.Count(); ++i) {
        const ListWays::Way* way =
            layout.Kind(i) == ElementKind::Connector ? layout.Ways().Through(i) : nullptr;
        // Ways with no target and ways that return to their own start are skipped. They are left
        // out of the shared-line check as well.
        if (way == nullptr || way->to < 0 || way->to == way->from) continue;
        ways.push_back({i, way->from, way->to});
        const auto path = layout.Path(i);
        // ASSERT leaves CheckGeometry at once, because front() and back() below would be invalid
        // on a shorter path.
        ASSERT_GE(path.size(), 2u) << "connector " << i;
        EXPECT_TRUE(OnOutline(path.back(), layout.BoxOf(way->to), layout.Kind(way->to)))
            << "connector " << i << " ends off its target";
        EXPECT_TRUE(OnOutline(path.front(), layout.BoxOf(way->from), layout.Kind(way->from)))
            << "connector " << i << " starts off its start";
        for (std::size_t k = 0; k + 1 < path.size(); ++k) {
            for (const int element : elements) {
                // A path must touch its own start and target, so only the other boxes count as
                // obstacles.
                if (element == way->from || element == way->to) continue;
                EXPECT_FALSE(ThroughInside(path[k], path[k + 1], layout.BoxOf(element)))
                    << "connector " << i << " runs through child " << element;
            }
        }
    }
    // Lines of two ways never lie on top of each other, loops or not.
    for (std::size_t a = 0; a < ways.size(); ++a) {
        for (std::size_t b = a + 1; b < ways.size(); ++b) {
            // Each pair compares every segment of one path with every segment of the other.
            const auto p = layout.Path(ways[a].connector);
            const auto q = layout.Path(ways[b].connector);
            for (std::size_t i = 0; i + 1 < p.size(); ++i) {
                for (std::size_t j = 0; j + 1 < q.size(); ++j) {
                    EXPECT_FALSE(SharePiece(p[i], p[i + 1], q[j], q[j + 1]))
                        << "connectors " << ways[a].connector << " and " << ways[b].connector;
                }
            }
        }
    }
}

TEST(AutoLayoutTest, RandomChartsWithoutPositionsHaveCleanGeometry) {
    // The fixed seed makes every run build the same charts, so a failure can be reproduced.
    std::mt19937 random(19);
    for (int round = 0; round < 6; ++round) {
        // The sizes grow from 4 to 19 in steps of 3, with one chart of each shape at each size.
        const int size = 4 + round * 3;
        for (int shape = 0; shape < 3; ++shape) {
            SCOPED_TRACE("round " + std::to_string(round) + ", shape " + std::to_string(shape));
            const Chart chart = shape == 0   ? StructuredChart(random, size)
                                : shape == 1 ? ReducibleChart(random, size, true)
                                             : IrreducibleChart(random, size);
            auto project = NewProject();
            AddChartList(*project, "Main", chart);
            // AddChartList adds the chart as a list under the new project, and the test reads it
            // back as child 0.
            CheckGeometry(*project->Child(0));
        }
    }
}

}  // namespace
