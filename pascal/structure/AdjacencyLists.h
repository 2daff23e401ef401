#pragma once

#include <numeric>
#include <span>
#include <vector>

namespace vormel {

// A list of nodes per node of a graph (successors, predecessors, children),
// all in one array: the list of node N is targets[first[N]] up to
// targets[first[N + 1]].
struct AdjacencyLists {
    std::vector<int> first;  // per node and one more
    std::vector<int> targets;

    int Count() const { return static_cast<int>(first.size()) - 1; }
    std::span<const int> Of(int node) const {
        return std::span<const int>(targets).subspan(first[node], first[node + 1] - first[node]);
    }
};

// The lists of Count nodes made of the pairs that Pairs(add) adds by
// add(from, to), each list in the order of its pairs. Pairs is called
// twice and must add the same pairs each time.
template <typename Pairs>
AdjacencyLists BuildAdjacencyLists(int count, const Pairs& pairs) {
    AdjacencyLists lists;
    lists.first.assign(static_cast<std::size_t>(count) + 1, 0);
    pairs([&lists](int from, int) { ++lists.first[from + 1]; });
    std::partial_sum(lists.first.begin(), lists.first.end(), lists.first.begin());
    lists.targets.resize(static_cast<std::size_t>(lists.first.back()));
    std::vector<int> next(lists.first.begin(), lists.first.end() - 1);
    pairs([&lists, &next](int from, int to) { lists.targets[next[from]++] = to; });
    return lists;
}

}  // namespace vormel
