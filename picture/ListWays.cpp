/*
 * Lists every way out of each element of a list, one way per output that names a known connector,
 * all in one array cut by per-element ranges. For each connector it also notes the first way that
 * passes through it. Each element's ways are ranked by WayTrialOrder from the kinds of the
 * elements they lead to.
 */
#include "picture/ListWays.h"

#include <algorithm>

#include "common/TextUtils.h"
#include "flowchart/WayOrder.h"

namespace vormel {

// Every connector starts with no way through it (-1).
ListWays::ListWays(const ListSheet& sheet, std::span<const ElementKind> kinds) : through_(kinds.size(), -1) {
    firstWay_.reserve(kinds.size() + 1);
    for (int i = 0; i < sheet.Count(); ++i) {
        firstWay_.push_back(static_cast<int>(ways_.size()));
        AddWaysOf(sheet, i, kinds);
    }
    // Closes the last element's range, so From works for each index.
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

void ListWays::AddWaysOf(const ListSheet& sheet, int position, std::span<const ElementKind> kinds) {
    const ElementKind kind = kinds[static_cast<std::size_t>(position)];
    // Exits and connectors have no ways of their own.
    if (kind == ElementKind::Exit || kind == ElementKind::Connector) return;
    // No element has more outputs than attributes.
    const int count = std::clamp(StrToInt(sheet.Value(position, ListSheet::Field::Outputs)), 0,
                                 sheet.AttributeCount(position));
    if (count == 0) return;
    const std::size_t first = ways_.size();
    for (int k = 0; k < count; ++k) {
        const int connector = sheet.Connector(sheet.Numbered(position, ListSheet::Series::Output, k));
        // An output whose tag names no connector is skipped, so an element may have fewer ways
        // than outputs.
        if (connector < 0) continue;
        // The way's end is -1 when the connector's TagEnd names no element.
        const int end = sheet.Element(sheet.Value(connector, ListSheet::Field::TagEnd));
        ways_.push_back({position, connector, end, 0, 0});
        int& through = through_[static_cast<std::size_t>(connector)];
        // The first way found keeps the connector; later elements that name it do not replace it.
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
        // Siblings counts the ways actually kept; for example, three outputs with one unknown tag
        // give 2.
        ways[k].siblings = static_cast<int>(ways.size());
    }
}

}  // namespace vormel
