#pragma once

#include <optional>
#include <vector>

#include "pascal/structure/ControlFlowGraph.h"

namespace vormel {

// A graph whose nodes copy those of another: Origin holds, per node, the
// node of the other graph whose element it writes (-1 for a node of no
// element, see StateDispatch.h).
struct CopiedGraph {
    ControlFlowGraph graph;
    std::vector<int> origin;
};

// Every node its own origin.
std::vector<int> Identity(const ControlFlowGraph& graph);

// How far node splitting may go: the nodes it adds, at most the graph's
// reachable nodes (the copy at most doubles the code), and the rounds.
inline constexpr int kMaxSplittingRounds = 32;

// The graph with its irreducible ways gone: in each round, every node that
// irreducible ways enter is copied once, and those ways go to the copy, which
// goes on as the node does; the copy enters the loop the way its dominator
// does. Nothing when the graph is reducible already, or when it would not be
// within the bounds above. Each round is linear in the size of the graph.
std::optional<CopiedGraph> SplitIrreducibleNodes(const ControlFlowGraph& graph);

// Whether Copy goes as Original does: the same entry, and every node with
// the kind, line and ways of the node it copies, its ways reaching copies of
// that node's successors, through nodes of no element as the state they set
// decides.
bool CopiesFlowOf(const CopiedGraph& copy, const ControlFlowGraph& original);

}  // namespace vormel
