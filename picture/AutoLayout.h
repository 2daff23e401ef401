#pragma once

#include <span>
#include <string>
#include <vector>

#include "flowchart/ElementKind.h"
#include "picture/Geometry.h"
#include "picture/ListWays.h"
#include "tree/DataObject.h"

namespace vormel {

// Places the elements of a list that have no position of their own (a .VRL
// written by hand, or stored positions that cannot be drawn). The elements
// of the flow are laid out by Graphviz's layered layout (GraphLayout), each
// box sized to its text: the way without a condition straight down, the
// ways to and out of conditions to the side, lines of right angles around
// the boxes; comments, constants and variables stand in a column beside
// them. The connectors between two elements placed here get their routes.
// A list with more than kMostGraphNodes such elements, or one whose layout
// would not fit the 16-bit range of coordinates (a chain of some 450
// elements), is placed in rows in the order the flow reaches them instead,
// with a warning. Measured on the benchmark's machine, the layout of 600
// elements takes 0.4 s, of 1,200 1.2 s, of 2,400 nearly 8 s.
class AutoLayout {
public:
    static constexpr int kMostGraphNodes = 1000;

    // Placed[i] tells whether child i already has its box; the new boxes
    // begin at Top.
    AutoLayout(const TDataObject& list, const ListSheet& sheet, std::span<const ElementKind> kinds,
               const ListWays& ways, const std::vector<bool>& placed, int top, std::vector<Box>& boxes);

    // The route of a connector placed here: from the border of its start to
    // the border of its end; empty for any other.
    std::span<const Point> RouteOf(int connector) const;
    // Why the flow was placed in rows; empty when it was not.
    const std::string& Warning() const { return warning_; }

private:
    // False, with nothing placed, when the layout does not fit the 16-bit
    // range of coordinates.
    bool LayOutGraph(std::span<const int> flow, int top, std::vector<Box>& boxes);
    bool IsCondition(int connector, bool atEnd) const;
    std::vector<bool> MainPath(const std::vector<int>& nodeOf, std::size_t nodes) const;
    void PlaceInRows(std::span<const int> flow, int top, std::vector<Box>& boxes);
    void PlaceBeside(std::span<const int> side, int top, std::vector<Box>& boxes);
    // Child's box sized to its name and text lines, at the origin.
    Box SizedBox(int child);

    const ListSheet& sheet_;
    std::span<const ElementKind> kinds_;
    const ListWays& ways_;
    std::vector<std::string_view> lines_;     // of one child at a time
    std::vector<std::vector<Point>> routes_;  // by child
    std::string warning_;
};

}  // namespace vormel
