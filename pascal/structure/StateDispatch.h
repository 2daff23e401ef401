#pragma once

#include <optional>

#include "pascal/structure/ControlFlowGraph.h"
#include "pascal/structure/FlowAnalysis.h"
#include "pascal/structure/NodeSplitting.h"

namespace vormel {

// How many rounds the dispatch may take: one per level of irreducible
// regions nested in each other.
inline constexpr int kMaxDispatchRounds = 64;

// The graph with its irreducible regions entered through a dispatch: every
// way into an entry of a region (a node that ways from outside reach) sets
// the state variable to that entry's number and goes to a tree of tests
// "State < k" whose leaves are the entries (the two ways of a condition to
// one entry share its setting), so that the region becomes a loop around
// the tree. A region is a strongly connected part of the graph
// without its ways back to loop heads, entered at two nodes or more; regions
// inside a region are found in the next round. Nothing when the graph is
// reducible, or does not become so within the rounds. The nodes it adds are
// at most twice the entries; each round is linear in the size of the graph.
std::optional<CopiedGraph> DispatchIrreducibleRegions(const ControlFlowGraph& graph);

// The graph the structurer takes: made reducible by node splitting within
// its bounds, else by dispatch, and with its short tails (TailCopies.h) and
// short merges (MergeCopies.h) copied; nothing when none of them changes it. Analysis is the graph's.
std::optional<CopiedGraph> StructurableCopy(const ControlFlowGraph& graph, const FlowAnalysis& analysis);

}  // namespace vormel
