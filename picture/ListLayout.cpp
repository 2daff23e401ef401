/*
 * Places the children of one list and traces the lines between them. The constructor reads the
 * children through a ListSheet, classifies each child once and builds the list's ways. It then
 * takes stored positions and drops them again when they all pile on one spot. An AutoLayout places
 * every element still without a position, writing into the same boxes below the placed ones. Last,
 * every connector's and comment's path goes into one shared point array and the view box is
 * measured, each step using what the one before left in boxes_.
 */
#include "picture/ListLayout.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/TextUtils.h"
#include "flowchart/FlowchartVocabulary.h"
#include "tree/NameMemo.h"

namespace vormel {

namespace {

// Space around the whole drawing, and the top of the automatic layout when no element has a stored
// position.
constexpr int kMargin = 20;
// Space between the lowest element placed by stored positions and the automatic layout below it.
constexpr int kGapAboveAutoLayout = 40;
// Names stand above their boxes.
constexpr int kNameHeight = 16;

// What each child is, as far as its drawing goes, its type's spelling
// classified once (ASCII letter case ignored).
std::vector<ElementKind> KindsOf(const TDataObject& list) {
    std::vector<ElementKind> kinds;
    kinds.reserve(static_cast<std::size_t>(list.ChildCount()));
    // Keyed by type number, so each distinct type is classified once however many children share
    // it.
    NameMemo<ElementKind> kindsByType(KindOfType);
    for (int i = 0; i < list.ChildCount(); ++i) kinds.push_back(kindsByType.Of(list.Child(i)->TypeNumber()));
    return kinds;
}

}  // namespace

Box ListLayout::DefaultBox(ElementKind kind) {
    if (IsTerminator(kind)) return {0, 0, 80, 30};
    return {0, 0, 160, 40};
}

// sheet_, kinds_ and ways_ are initialised in their declared order, which this relies on, since
// ways_ is built from the other two.
ListLayout::ListLayout(const TDataObject& list) : sheet_(list), kinds_(KindsOf(list)), ways_(sheet_, kinds_) {
    const auto count = static_cast<std::size_t>(list.ChildCount());
    boxes_.resize(count);
    std::vector<bool> positioned(count, false);
    ReadGeometry(positioned);
    // Runs after ReadGeometry because it judges the positions that step read, and it may clear
    // them all again.
    DropPiledPositions(list, positioned);
    Extent drawn;
    for (std::size_t i = 0; i < count; ++i) {
        if (positioned[i] && kinds_[i] != ElementKind::Connector) drawn.Add(boxes_[i]);
    }
    // Example: stored elements whose extent ends at y = 300 start the automatic layout at 340;
    // with nothing placed it starts at 20.
    const int autoTop = drawn.Empty() ? kMargin : drawn.WithMargin(0).Bottom() + kGapAboveAutoLayout;
    if (std::find(positioned.begin(), positioned.end(), false) != positioned.end()) {
        // Given which elements already have positions, AutoLayout fills boxes_ from autoTop and
        // offers the routes that TraceConnectorPaths takes for connectors.
        autoLayout_.emplace(list, sheet_, kinds_, ways_, positioned, ClampCoordinate(autoTop), boxes_);
        // A warning about piled positions takes precedence over the layout's own.
        if (warning_.empty()) warning_ = autoLayout_->Warning();
    }
    // Must follow the layout, because straight paths and routes depend on the final boxes, and the
    // view box in turn depends on the paths.
    TraceConnectorPaths();
    FindViewBox();
}

std::span<const Point> ListLayout::Path(int child) const {
    // Children that are neither connectors nor comments with an arrow get an empty span.
    return std::span<const Point>(points_).subspan(pathStart_[child], pathStart_[child + 1] - pathStart_[child]);
}

void ListLayout::ReadGeometry(std::vector<bool>& positioned) {
    using Field = ListSheet::Field;
    for (int i = 0; i < Count(); ++i) {
        if (kinds_[i] == ElementKind::Connector) {
            positioned[i] = true;  // drawn from its knees or its ends
            continue;
        }
        const std::string_view left = sheet_.Value(i, Field::Left);
        const std::string_view top = sheet_.Value(i, Field::Top);
        // An element lacking either coordinate stays unpositioned and is left to the automatic
        // layout.
        if (left.empty() || top.empty()) continue;
        Box box = DefaultBox(kinds_[i]);
        box.x = CoordinateOf(left);
        box.y = CoordinateOf(top);
        // Terminators keep the default 80 by 30 size; other elements take a stored size only when
        // "Width" is present, with the height read alongside it.
        const std::string_view width =
            IsTerminator(kinds_[i]) ? std::string_view() : sheet_.Value(i, Field::Width);
        if (!width.empty()) {
            box.width = SizeOf(width);
            box.height = SizeOf(sheet_.Value(i, Field::Height));
        }
        boxes_[i] = box;
        positioned[i] = true;
    }
}

// Two or more elements, all at the same spot (as a project stored without
// positions has them, all at 0, 0), cannot be drawn where they are.
void ListLayout::DropPiledPositions(const TDataObject& list, std::vector<bool>& positioned) {
    int count = 0;
    std::optional<Point> spot;
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        if (!positioned[i] || kinds_[i] == ElementKind::Connector) continue;
        const Point corner{boxes_[i].x, boxes_[i].y};
        // A second, different spot means the positions can be used, so nothing is dropped.
        if (spot && !(*spot == corner)) return;
        spot = corner;
        ++count;
    }
    // A single positioned element, or none at all, is not treated as a pile.
    if (count < 2) return;
    // Every non-connector becomes unpositioned and is laid out automatically, and connectors stop
    // following stored knees, taking routes or straight lines instead.
    for (std::size_t i = 0; i < kinds_.size(); ++i) positioned[i] = kinds_[i] == ElementKind::Connector;
    storedLines_ = false;
    warning_ = "Warning: the picture of list " + std::string(list.AttributeView(kNameAttribute)) +
               " lays its elements out anew: their stored positions put them all at " +
               std::to_string(spot->x) + ", " + std::to_string(spot->y);
}

void ListLayout::TraceConnectorPaths() {
    using Field = ListSheet::Field;
    pathStart_.reserve(kinds_.size() + 1);
    for (int i = 0; i < Count(); ++i) {
        // Every child records where its path starts, even with no points, so the ranges stay
        // aligned with child indexes.
        pathStart_.push_back(static_cast<int>(points_.size()));
        // A comment's pointer is the single point named by its ArrowX and ArrowY.
        if (kinds_[i] == ElementKind::Comment && !sheet_.Value(i, Field::ArrowX).empty()) {
            points_.push_back(
                {CoordinateOf(sheet_.Value(i, Field::ArrowX)), CoordinateOf(sheet_.Value(i, Field::ArrowY))});
        } else if (kinds_[i] == ElementKind::Connector) {
            const std::span<const Point> route =
                autoLayout_ ? autoLayout_->RouteOf(i) : std::span<const Point>();
            // Stored knees come first while stored positions are kept; otherwise the automatic
            // route is used, and failing that a straight line.
            if (storedLines_ && StrToInt(sheet_.Value(i, Field::Knees)) > 0) {
                AddKneePath(i);
            } else if (!route.empty()) {
                points_.insert(points_.end(), route.begin(), route.end());
            } else {
                AddStraightPath(i);
            }
        }
    }
    // Closes the last child's range.
    pathStart_.push_back(static_cast<int>(points_.size()));
}

// Each knee is one segment from ("Left"k, "Top"k) to ("Right"k, "Bottom"k);
// a segment that begins where the last one ended adds only its end.
void ListLayout::AddKneePath(int connector) {
    using Series = ListSheet::Series;
    const int knees = StrToInt(sheet_.Value(connector, ListSheet::Field::Knees));
    const std::size_t first = points_.size();
    for (int k = 0; k < knees; ++k) {
        const std::string_view left = sheet_.Numbered(connector, Series::KneeLeft, k);
        const std::string_view top = sheet_.Numbered(connector, Series::KneeTop, k);
        const std::string_view right = sheet_.Numbered(connector, Series::KneeRight, k);
        const std::string_view bottom = sheet_.Numbered(connector, Series::KneeBottom, k);
        // A count beyond the knees written ends at the first knee missing.
        if (left.empty() && top.empty() && right.empty() && bottom.empty()) break;
        const Point start{CoordinateOf(left), CoordinateOf(top)};
        const Point end{CoordinateOf(right), CoordinateOf(bottom)};
        // Example: knees (0,0)-(10,0) and (10,0)-(10,20) give the points (0,0), (10,0), (10,20); a
        // knee that starts elsewhere adds its start too, so the line jumps there.
        if (points_.size() == first || !(points_.back() == start)) points_.push_back(start);
        points_.push_back(end);
    }
}

// A connector written by hand may lack its "TagStart": the first element
// whose outputs name it is its start then.
void ListLayout::AddStraightPath(int connector) {
    int start = sheet_.Element(sheet_.Value(connector, ListSheet::Field::TagStart));
    // Through gives the first way found through this connector, so when several elements name it,
    // the earliest in the list is taken as its start.
    if (start < 0 && ways_.Through(connector) != nullptr) start = ways_.Through(connector)->from;
    const int end = sheet_.Element(sheet_.Value(connector, ListSheet::Field::TagEnd));
    // A missing end, or a connector from an element back to itself, leaves the path empty.
    if (start < 0 || end < 0 || start == end) return;
    // Each end lies on its element's outline, facing the other element's centre.
    points_.push_back(OutlinePointTowards(start, boxes_[end].Center()));
    points_.push_back(OutlinePointTowards(end, boxes_[start].Center()));
}

Point ListLayout::OutlinePointTowards(int child, Point target) const {
    if (kinds_[child] == ElementKind::Condition) return DiamondPointTowards(boxes_[child], target);
    return BorderPointTowards(boxes_[child], target);
}

void ListLayout::FindViewBox() {
    Extent extent;
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        if (kinds_[i] == ElementKind::Connector) continue;
        Box withName = boxes_[i];
        // Each box grows upward by 16 so that the name drawn above it stays inside the view.
        withName.y -= kNameHeight;
        withName.height += kNameHeight;
        extent.Add(withName);
    }
    // Path points count too, so lines and pointers that reach beyond the boxes are not cut off.
    for (const Point& point : points_) extent.Add(point);
    viewBox_ = extent.WithMargin(kMargin);
}

}  // namespace vormel
