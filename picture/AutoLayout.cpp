#include "picture/AutoLayout.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/TextUtils.h"
#include "flowchart/FlowchartVocabulary.h"
#include "picture/ElementFace.h"
#include "picture/GraphLayout.h"
#include "picture/ListLayout.h"

namespace vormel {

namespace {

constexpr int kLeft = 20;
constexpr int kGapBeside = 60;  // between the flow and the column beside it
constexpr int kGapInColumn = 20;
// Rows, when the flow is too large for the graph layout: cells of 200 by 60
// pixels, conditions nested deeper stay in the last of four columns; bands of
// 520 rows (31,200 pixels) stand side by side, so that the 16,380 elements
// of the longest list stay within 32,000 pixels.
constexpr int kCellWidth = 200;
constexpr int kCellHeight = 60;
constexpr int kColumns = 4;
constexpr int kRowsPerBand = 520;
constexpr int kBandWidth = (kColumns + 1) * kCellWidth;
// A way without a condition pulls its ends into one straight line harder
// than a way to or out of a condition.
constexpr int kMainWeight = 8;
constexpr int kSideWeight = 1;

bool IsBeside(ElementKind kind) {
    return kind == ElementKind::Comment || kind == ElementKind::Constants || kind == ElementKind::Variables;
}

// The default box of Kind in the cell of Row and Column, centred across it.
Box BoxInCell(ElementKind kind, int row, int column, int top) {
    Box box = ListLayout::DefaultBox(kind);
    const int band = row / kRowsPerBand;
    const long long cellLeft = kLeft + static_cast<long long>(band) * kBandWidth +
                               static_cast<long long>(column) * kCellWidth;
    box.x = ClampCoordinate(cellLeft + (kCellWidth - 40 - box.width) / 2);
    box.y = ClampCoordinate(top + static_cast<long long>(row % kRowsPerBand) * kCellHeight);
    return box;
}

}  // namespace

AutoLayout::AutoLayout(const TDataObject& list, const ListSheet& sheet, std::span<const ElementKind> kinds,
                       const ListWays& ways, const std::vector<bool>& placed, int top,
                       std::vector<Box>& boxes)
    : sheet_(sheet), kinds_(kinds), ways_(ways), routes_(kinds.size()) {
    std::vector<int> flow;
    std::vector<int> beside;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (placed[i] || kinds[i] == ElementKind::Connector) continue;
        (IsBeside(kinds[i]) ? beside : flow).push_back(static_cast<int>(i));
    }
    if (flow.empty() && beside.empty()) return;
    if (static_cast<int>(flow.size()) > kMostGraphNodes || !LayOutGraph(flow, top, boxes)) {
        warning_ = "Warning: the picture of list " + std::string(list.AttributeView(kNameAttribute)) +
                   " shows its " + std::to_string(flow.size()) +
                   " elements without position in rows: too large a chart for the graph layout";
        PlaceInRows(flow, top, boxes);
    }
    PlaceBeside(beside, top, boxes);
}

std::span<const Point> AutoLayout::RouteOf(int connector) const {
    return routes_[static_cast<std::size_t>(connector)];
}

Box AutoLayout::SizedBox(int child) {
    sheet_.ReadLines(child, lines_);
    return ElementFace::SizedToText(kinds_[static_cast<std::size_t>(child)],
                                    sheet_.Value(child, ListSheet::Field::Name), lines_);
}

bool AutoLayout::LayOutGraph(std::span<const int> flow, int top, std::vector<Box>& boxes) {
    std::vector<int> nodeOf(kinds_.size(), -1);
    std::vector<Box> sizes;
    for (const int child : flow) {
        nodeOf[static_cast<std::size_t>(child)] = static_cast<int>(sizes.size());
        sizes.push_back(SizedBox(child));
    }
    // Every way pulls its ends into ranks; the connector that several
    // outputs name takes the route of the first.
    std::vector<GraphLayout::Edge> edges;
    std::vector<int> connectors;
    for (const int child : flow) {
        for (const ListWays::Way& way : ways_.From(child)) {
            if (way.to < 0 || way.to == child || nodeOf[static_cast<std::size_t>(way.to)] < 0) continue;
            const bool side = kinds_[static_cast<std::size_t>(child)] == ElementKind::Condition ||
                              kinds_[static_cast<std::size_t>(way.to)] == ElementKind::Condition;
            edges.push_back({nodeOf[static_cast<std::size_t>(child)],
                             nodeOf[static_cast<std::size_t>(way.to)], side ? kSideWeight : kMainWeight});
            connectors.push_back(ways_.Through(way.connector) == &way ? way.connector : -1);
        }
    }
    const GraphLayout layout(sizes, MainPath(nodeOf, sizes.size()), edges, {kLeft, top});
    if (!layout.WithinBounds()) return false;
    for (std::size_t n = 0; n < flow.size(); ++n)
        boxes[static_cast<std::size_t>(flow[n])] = layout.Boxes()[n];
    for (std::size_t k = 0; k < edges.size(); ++k) {
        if (connectors[k] < 0) continue;
        const Box& from = layout.Boxes()[static_cast<std::size_t>(edges[k].from)];
        const Box& to = layout.Boxes()[static_cast<std::size_t>(edges[k].to)];
        std::vector<Point> route = ClippedRoute(layout.Routes()[k], from, to);
        if (route.size() >= 2) {
            if (IsCondition(connectors[k], true))
                route.back() = OntoDiamond(route.back(), route[route.size() - 2], to);
            if (IsCondition(connectors[k], false)) route.front() = OntoDiamond(route.front(), route[1], from);
        }
        routes_[static_cast<std::size_t>(connectors[k])] = std::move(route);
    }
    return true;
}

// Whether the element at the end (or at the start) of Connector's way is a
// condition, which is drawn as a diamond in its box.
bool AutoLayout::IsCondition(int connector, bool atEnd) const {
    const ListWays::Way& way = *ways_.Through(connector);
    return kinds_[static_cast<std::size_t>(atEnd ? way.to : way.from)] == ElementKind::Condition;
}

// The nodes from the first entry on along the ways without a condition, as
// far as they reach without meeting one of them again.
std::vector<bool> AutoLayout::MainPath(const std::vector<int>& nodeOf, std::size_t nodes) const {
    std::vector<bool> onPath(nodes, false);
    const auto entry = std::find(kinds_.begin(), kinds_.end(), ElementKind::Entry);
    int child = entry == kinds_.end() ? -1 : static_cast<int>(entry - kinds_.begin());
    while (child >= 0 && nodeOf[static_cast<std::size_t>(child)] >= 0 &&
           !onPath[static_cast<std::size_t>(nodeOf[static_cast<std::size_t>(child)])]) {
        onPath[static_cast<std::size_t>(nodeOf[static_cast<std::size_t>(child)])] = true;
        const std::span<const ListWays::Way> out = ways_.From(child);
        const auto next = std::find_if(out.begin(), out.end(), [this](const ListWays::Way& way) {
            return way.to >= 0 && kinds_[static_cast<std::size_t>(way.to)] != ElementKind::Condition;
        });
        child = next == out.end() ? -1 : next->to;
    }
    return onPath;
}

// In the order the flow reaches them from the first entry, one row each; the
// ways out of a condition one column further right. Elements the flow does
// not reach follow.
void AutoLayout::PlaceInRows(std::span<const int> flow, int top, std::vector<Box>& boxes) {
    std::vector<bool> done(kinds_.size(), true);
    for (const int child : flow) done[static_cast<std::size_t>(child)] = false;
    int row = 0;
    std::vector<std::pair<int, int>> pending;  // child and column, the next on top
    const auto visit = [&](int child, int column) {
        if (done[static_cast<std::size_t>(child)]) return;
        done[static_cast<std::size_t>(child)] = true;
        boxes[static_cast<std::size_t>(child)] =
            BoxInCell(kinds_[static_cast<std::size_t>(child)], row++, column, top);
        const int next =
            std::min(kColumns - 1,
                     column + (kinds_[static_cast<std::size_t>(child)] == ElementKind::Condition ? 1 : 0));
        const std::span<const ListWays::Way> out = ways_.From(child);
        for (auto way = out.rbegin(); way != out.rend(); ++way) {
            if (way->to >= 0) pending.emplace_back(way->to, next);
        }
    };
    const auto entry = std::find(kinds_.begin(), kinds_.end(), ElementKind::Entry);
    if (entry != kinds_.end()) pending.emplace_back(static_cast<int>(entry - kinds_.begin()), 0);
    while (!pending.empty()) {
        const auto [child, column] = pending.back();
        pending.pop_back();
        visit(child, column);
    }
    for (const int child : flow) visit(child, 0);
}

void AutoLayout::PlaceBeside(std::span<const int> side, int top, std::vector<Box>& boxes) {
    Extent flow;
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        if (kinds_[i] != ElementKind::Connector && !IsBeside(kinds_[i])) flow.Add(boxes[i]);
    }
    const int left = flow.Empty() ? kLeft : flow.WithMargin(0).Right() + kGapBeside;
    long long y = top;
    for (const int child : side) {
        Box box = SizedBox(child);
        box.x = ClampCoordinate(left);
        box.y = ClampCoordinate(y);
        boxes[static_cast<std::size_t>(child)] = box;
        y += box.height + kGapInColumn;
    }
}

}  // namespace vormel
