#pragma once

#include <optional>
#include <vector>

#include "pascal/structure/ControlFlowGraph.h"
#include "pascal/structure/FlowAnalysis.h"
#include "pascal/structure/NodeSplitting.h"

namespace vormel {

// The most forward ways into an element for it to be copied.
inline constexpr int kMostWaysIntoCopiedMerge = 4;

// The graph with short merges copied: an element (no condition, no exit)
// that two to four forward ways enter and that goes on to where forward ways
// merge anyway (a node with several of them in; not an exit or the end,
// where the copies would only add code) gets a copy for every way in but the
// first; the two ways of a condition that both enter it take one. Each copy
// then stands where its way starts, and the ways meet after it, where they
// met before: a way that would have jumped over the element to the merge ends
// where the element's code ends instead. Loop heads are not copied. Nothing
// when no element is copied. Linear in the size of the graph. Analysis is
// that of Graph; Origin that of its nodes, or empty when every node is its
// own.
std::optional<CopiedGraph> CopyShortMerges(const ControlFlowGraph& graph, const std::vector<int>& origin,
                                           const FlowAnalysis& analysis);

}  // namespace vormel
