#pragma once

#include <vector>

#include "pascal/structure/AdjacencyLists.h"

namespace vormel {

// The immediate dominator of every node of a graph given as successor lists:
// the entry's is the entry itself, an unreachable node's is -1.
// Lengauer and Tarjan's algorithm with simple path compression, O(m log n),
// with explicit stacks only.
std::vector<int> ImmediateDominators(const AdjacencyLists& successors, int entry);

}  // namespace vormel
