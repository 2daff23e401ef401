#pragma once

#include <optional>
#include <vector>

#include "pascal/structure/ControlFlowGraph.h"
#include "pascal/structure/FlowAnalysis.h"
#include "pascal/structure/NodeSplitting.h"

namespace vormel {

// The most elements a tail may have to be copied.
inline constexpr int kMaxCopiedTail = 4;

// The graph with short tails copied: a tail (code that runs to the end of
// the procedure and never comes back) of at most kMaxCopiedTail elements
// that several forward ways enter gets a copy for each of them that leaves
// a loop (but the first, where all do), so that the copy can stand where
// its way starts instead of behind an exit flag. One pass, outer tails first;
// a tail inside one copied is not copied again, so copies do not nest.
// Nothing when no tail is copied. Linear in the size of the graph.
// Analysis is that of Graph; Origin that of its nodes, or empty when every
// node is its own.
std::optional<CopiedGraph> CopyShortTails(const ControlFlowGraph& graph, const std::vector<int>& origin,
                                          const FlowAnalysis& analysis);

}  // namespace vormel
