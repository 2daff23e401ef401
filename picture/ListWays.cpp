#include "picture/ListWays.h"

#include <algorithm>

#include "common/TextUtils.h"
#include "flowchart/FlowchartVocabulary.h"
#include "flowchart/WayOrder.h"

namespace vormel {

ListWays::ListWays(const TDataObject& list, std::span<const ElementKind> kinds)
    : tags_(list), through_(kinds.size(), -1) {
    firstWay_.reserve(kinds.size() + 1);
    for (int i = 0; i < list.ChildCount(); ++i) {
        firstWay_.push_back(static_cast<int>(ways_.size()));
        AddWaysOf(list, i, kinds);
    }
    firstWay_.push_back(static_cast<int>(ways_.size()));
}

std::span<const ListWays::Way> ListWays::From(int element) const {
    const auto first = static_cast<std::size_t>(firstWay_[static_cast<std::size_t>(element)]);
    const auto end = static_cast<std::size_t>(firstWay_[static_cast<std::size_t>(element) + 1]);
    return std::span<const Way>(ways_).subspan(first, end - first);
}

const ListWays::Way* ListWays::Through(int connector) const {
    const int way = through_[static_cast<std::size_t>(connector)];
    return way < 0 ? nullptr : &ways_[static_cast<std::size_t>(way)];
}

void ListWays::AddWaysOf(const TDataObject& list, int position, std::span<const ElementKind> kinds) {
    const ElementKind kind = kinds[static_cast<std::size_t>(position)];
    if (kind == ElementKind::Exit || kind == ElementKind::Connector) return;
    const TDataObject& element = *list.Child(position);
    // No element has more outputs than attributes.
    const int count = std::clamp(StrToInt(element.AttributeView(kOutputsCount)), 0, element.AttributeCount());
    if (count == 0) return;
    outputs_.Read(element);
    const std::size_t first = ways_.size();
    for (int k = 0; k < count; ++k) {
        const int connector = tags_.Connector(outputs_.Value(0, k));
        if (connector < 0) continue;
        const int end = tags_.Element(list.Child(connector)->AttributeView(kTagEndAttribute));
        ways_.push_back({position, connector, end, 0, 0});
        int& through = through_[static_cast<std::size_t>(connector)];
        if (through < 0) through = static_cast<int>(ways_.size() - 1);
    }
    RankWays(std::span<Way>(ways_).subspan(first), kinds);
}

void ListWays::RankWays(std::span<Way> ways, std::span<const ElementKind> kinds) {
    ends_.clear();
    ranks_.resize(ways.size());
    for (const Way& way : ways)
        ends_.push_back(way.to < 0 ? ElementKind::Other : kinds[static_cast<std::size_t>(way.to)]);
    WayTrialOrder(ends_, ranks_);
    for (std::size_t k = 0; k < ways.size(); ++k) {
        ways[k].rank = ranks_[k];
        ways[k].siblings = static_cast<int>(ways.size());
    }
}

}  // namespace vormel
