#pragma once

#include <span>
#include <vector>

#include "picture/Geometry.h"

namespace vormel {

// A layered layout of a directed graph by Graphviz's dot, through its C
// library: nodes of given sizes in ranks from the top down, edges drawn as
// lines of right angles around the nodes. Only the positions come from the
// library. Graphviz keeps global state, so layouts run one at a time.
class GraphLayout {
public:
    struct Edge {
        int from;
        int to;
        int weight;  // the heavier, the straighter and shorter
    };

    // Lays out nodes of Sizes (their width and height; x and y unused) with
    // Edges between them, the nodes that Straight marks in one straight
    // line where it can. The boxes start at Origin.
    GraphLayout(std::span<const Box> sizes, const std::vector<bool>& straight, std::span<const Edge> edges,
                Point origin);

    // Each node's box, and each edge's points from its start to its end.
    const std::vector<Box>& Boxes() const { return boxes_; }
    const std::vector<std::vector<Point>>& Routes() const { return routes_; }
    // Whether the library laid the graph out and the whole layout lies
    // within the 16-bit range of coordinates; where it does not, boxes and
    // routes are cut to it, or missing when the library failed.
    bool WithinBounds() const { return withinBounds_; }

private:
    std::vector<Box> boxes_;
    std::vector<std::vector<Point>> routes_;
    bool withinBounds_ = true;
};

}  // namespace vormel
