#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "flowchart/ElementKind.h"
#include "flowchart/FlowchartVocabulary.h"
#include "picture/AutoLayout.h"
#include "picture/Geometry.h"
#include "picture/ListSheet.h"
#include "picture/ListWays.h"
#include "tree/DataObject.h"

namespace vormel {

// Where the children of one list are drawn: a box for every element, from
// its own "Top" and "Left" (and "Height" and "Width" where it has a size), or
// laid out automatically when it has no position; the line of every
// connector; and the box that holds it all.
class ListLayout {
public:
    explicit ListLayout(const TDataObject& list);

    int Count() const { return static_cast<int>(kinds_.size()); }
    ElementKind Kind(int child) const { return kinds_[child]; }
    const Box& BoxOf(int child) const { return boxes_[child]; }
    // A connector: the points of its line, start first, through its knees,
    // or straight from the border of its start element to that of its end
    // element when it has no knees; empty when an end is missing. A comment:
    // the point its arrow shows, if it has one.
    std::span<const Point> Path(int child) const;
    // Everything drawn, with a margin.
    const Box& ViewBox() const { return viewBox_; }
    const ListWays& Ways() const { return ways_; }
    // What was read of the children.
    const ListSheet& Sheet() const { return sheet_; }
    // What a reader of the console should know about the drawing: empty,
    // or a warning line.
    const std::string& Warning() const { return warning_; }

    // The size of an element that has a position but no size of its own.
    static Box DefaultBox(ElementKind kind);

private:
    void ReadGeometry(std::vector<bool>& positioned);
    // Forgets stored positions that put every element on one spot, with a
    // warning.
    void DropPiledPositions(const TDataObject& list, std::vector<bool>& positioned);
    // The points of every connector's path (through its stored knees, along
    // the graph layout's route, or straight between its ends) and of every
    // comment's pointer.
    void TraceConnectorPaths();
    void AddKneePath(int connector);
    void AddStraightPath(int connector);
    // Where the line from the centre of the child's shape towards Target
    // leaves the shape.
    Point OutlinePointTowards(int child, Point target) const;
    void FindViewBox();

    ListSheet sheet_;
    std::vector<ElementKind> kinds_;
    ListWays ways_;
    std::optional<AutoLayout> autoLayout_;
    bool storedLines_ = true;  // connectors are drawn through their stored knees
    std::string warning_;
    std::vector<Box> boxes_;
    // Paths of all children one after the other; child i owns the points
    // from pathStart_[i] to pathStart_[i + 1].
    std::vector<Point> points_;
    std::vector<int> pathStart_;
    Box viewBox_;
};

}  // namespace vormel
