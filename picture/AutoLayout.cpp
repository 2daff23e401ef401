#include "picture/AutoLayout.h"

#include <algorithm>
#include <string>

#include "common/TextUtils.h"
#include "flowchart/FlowchartVocabulary.h"
#include "picture/ListLayout.h"
#include "picture/NumberedValues.h"
#include "picture/TagPositions.h"

namespace vormel {

namespace {

constexpr int kLeft = 20;
constexpr int kCellWidth = 200;
constexpr int kCellHeight = 60;
constexpr int kColumns = 4;  // conditions nested deeper stay in the last column
// A band of rows is 31,200 pixels high; the bands of the longest list (16,380
// elements) stand side by side within 32,000 pixels.
constexpr int kRowsPerBand = 520;
constexpr int kBandWidth = (kColumns + 1) * kCellWidth;

struct Visit {
    int child;
    int column;
};

// The ways out of one element, followed as the generator follows them: an
// output names a connector by tag, the connector's "TagEnd" names the element.
class FlowWalk {
public:
    FlowWalk(const TDataObject& list, const std::vector<ElementKind>& kinds)
        : list_(list), kinds_(kinds), tags_(list) {}

    // Every child the flow reaches from the first entry, in the order the
    // flow reaches them, each with its column.
    std::vector<Visit> ReachedFromEntry() const {
        std::vector<Visit> order;
        const auto entry = std::find(kinds_.begin(), kinds_.end(), ElementKind::Entry);
        if (entry == kinds_.end()) return order;
        std::vector<bool> seen(kinds_.size(), false);
        std::vector<Visit> pending = {{static_cast<int>(entry - kinds_.begin()), 0}};
        while (!pending.empty()) {
            const Visit visit = pending.back();
            pending.pop_back();
            if (seen[visit.child]) continue;
            seen[visit.child] = true;
            order.push_back(visit);
            PushWays(visit, pending);
        }
        return order;
    }

private:
    // The ways of Visit, the first output on top of Pending.
    void PushWays(const Visit& visit, std::vector<Visit>& pending) const {
        const TDataObject& element = *list_.Child(visit.child);
        const ElementKind kind = kinds_[visit.child];
        if (kind == ElementKind::Exit || kind == ElementKind::Connector) return;
        const int column = std::min(kColumns - 1, visit.column + (kind == ElementKind::Condition ? 1 : 0));
        // No element has more outputs than attributes.
        const int count = std::clamp(StrToInt(element.AttributeView(kOutputsCount)), 0, element.AttributeCount());
        NumberedValues outputs{kOutputStem};
        outputs.Read(element);
        for (int k = count - 1; k >= 0; --k) {
            const int end = WayEnd(outputs.Value(0, k));
            if (end >= 0) pending.push_back({end, column});
        }
    }

    int WayEnd(std::string_view connectorTag) const {
        const int connector = tags_.Connector(connectorTag);
        return connector < 0 ? -1 : tags_.Element(list_.Child(connector)->AttributeView(kTagEndAttribute));
    }

    const TDataObject& list_;
    const std::vector<ElementKind>& kinds_;
    TagPositions tags_;
};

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

void PlaceUnpositioned(const TDataObject& list, const std::vector<ElementKind>& kinds,
                       const std::vector<bool>& placed, int top, std::vector<Box>& boxes) {
    if (std::all_of(placed.begin(), placed.end(), [](bool p) { return p; })) return;
    std::vector<bool> done = placed;
    int row = 0;
    const auto place = [&](const Visit& visit) {
        if (done[visit.child] || kinds[visit.child] == ElementKind::Connector) return;
        boxes[visit.child] = BoxInCell(kinds[visit.child], row++, visit.column, top);
        done[visit.child] = true;
    };
    for (const Visit& visit : FlowWalk(list, kinds).ReachedFromEntry()) place(visit);
    for (int i = 0; i < static_cast<int>(kinds.size()); ++i) place({i, 0});
}

}  // namespace vormel
