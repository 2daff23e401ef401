/*
 * Computes immediate dominators by the simple iterative method. Nodes are ordered by reverse
 * postorder from the entry, and predecessor lists are built from reachable nodes only. Each node's
 * dominator is then recomputed as the meeting point of its already-placed predecessors until a
 * whole pass changes nothing. The entry is its own dominator, and nodes the entry cannot reach
 * keep -1.
 */
#include "tests/reference/PlainDominators.h"

#include <cstddef>
#include <utility>

namespace vormel {

namespace {

std::vector<int> ReversePostorder(const std::vector<std::vector<int>>& successors, int entry) {
    std::vector<int> postorder;
    std::vector<char> seen(successors.size(), 0);
    std::vector<std::pair<int, std::size_t>> stack = {{entry, 0}};
    seen[entry] = 1;
    while (!stack.empty()) {
        // Next is bumped before any push_back, because the push may move the stack and the bound
        // reference is not touched after it.
        auto& [node, next] = stack.back();
        if (next < successors[node].size()) {
            const int successor = successors[node][next++];
            if (!seen[successor]) {
                seen[successor] = 1;
                stack.push_back({successor, 0});
            }
            continue;
        }
        postorder.push_back(node);
        stack.pop_back();
    }
    return {postorder.rbegin(), postorder.rend()};
}

}  // namespace

std::vector<int> PlainImmediateDominators(const std::vector<std::vector<int>>& successors, int entry) {
    const std::vector<int> nodes = ReversePostorder(successors, entry);
    std::vector<int> order(successors.size(), -1);
    for (std::size_t i = 0; i < nodes.size(); ++i) order[nodes[i]] = static_cast<int>(i);
    std::vector<std::vector<int>> predecessors(successors.size());
    for (int from : nodes) {
        for (int to : successors[from]) predecessors[to].push_back(from);
    }
    std::vector<int> idom(successors.size(), -1);
    idom[entry] = entry;
    // Walks whichever node is later in reverse postorder up its dominator chain until both meet.
    // In the diamond 0→1, 0→2, 1→3, 2→3 the order is 0,2,1,3, so node 3 gets intersect(2,1), which
    // climbs both to 0.
    const auto intersect = [&](int a, int b) {
        while (a != b) {
            while (order[a] > order[b]) a = idom[a];
            while (order[b] > order[a]) b = idom[b];
        }
        return a;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 1; i < nodes.size(); ++i) {
            const int node = nodes[i];
            int dominator = -1;
            for (int predecessor : predecessors[node]) {
                if (idom[predecessor] == -1) continue;
                dominator = dominator == -1 ? predecessor : intersect(predecessor, dominator);
            }
            if (dominator != idom[node]) {
                idom[node] = dominator;
                changed = true;
            }
        }
    }
    return idom;
}

}  // namespace vormel
