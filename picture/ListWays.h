#pragma once

#include <span>
#include <vector>

#include "flowchart/ElementKind.h"
#include "picture/ListSheet.h"

namespace vormel {

// The ways of one list as the generated program follows them: an element's
// output names a connector by tag, the connector's "TagEnd" names the element
// at the other end. Exits and connectors have no ways; an output that names
// no connector is no way.
class ListWays {
public:
    struct Way {
        int from;       // the element
        int connector;  // the connector its output names
        int to;         // the element at the other end, or -1
        int rank;       // its place in the order the program tries the ways, from 0
        int siblings;   // how many ways the element has
    };

    ListWays(const ListSheet& sheet, std::span<const ElementKind> kinds);

    // The ways out of Element, in the order of its outputs.
    std::span<const Way> From(int element) const;
    // The way of the first output that names Connector, or null.
    const Way* Through(int connector) const;

private:
    void AddWaysOf(const ListSheet& sheet, int position, std::span<const ElementKind> kinds);
    void RankWays(std::span<Way> ways, std::span<const ElementKind> kinds);

    std::vector<Way> ways_;
    std::vector<int> firstWay_;  // element i owns ways_[firstWay_[i] .. firstWay_[i + 1])
    std::vector<int> through_;   // by connector: the index of its way, or -1
    // Room for the ways of one element at a time.
    std::vector<ElementKind> ends_;
    std::vector<int> ranks_;
};

}  // namespace vormel
