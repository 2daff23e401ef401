/*
 * Removes irreducible ways by node splitting, and checks that a copied graph still goes as its
 * source does. SplitIrreducibleNodes makes the analysis again after every SplitOnce round and
 * stops once no irreducible way is left or a bound is hit, while origin grows in step with the
 * node list. CopiesFlowOf follows each element node's ways through nodes of no element, which set
 * and test a state value, to the original node they reach.
 */
#include "pascal/structure/NodeSplitting.h"

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pascal/structure/FlowAnalysis.h"

namespace vormel {

namespace {

// One round: the copy of every node an irreducible way enters, and those
// ways led to it. False when the graph would outgrow Limit nodes.
bool SplitOnce(CopiedGraph& copied, const FlowAnalysis& analysis, std::size_t limit) {
    struct Way {
        int from;
        bool otherwise;  // the way when the condition does not hold
    };
    ControlFlowGraph& graph = copied.graph;
    // Ways are all gathered before any is moved, so every IsIrreducibleWay call sees the graph the
    // analysis was made from.
    std::vector<Way> ways;
    for (int from : analysis.NodesInOrder()) {
        const FlowNode& node = graph.nodes[from];
        if (node.kind == FlowNodeKind::Exit) continue;
        if (node.next != kProcedureEnd && analysis.IsIrreducibleWay(from, node.next))
            ways.push_back({from, false});
        if (node.kind == FlowNodeKind::Condition && node.otherwise != kProcedureEnd &&
            analysis.IsIrreducibleWay(from, node.otherwise)) {
            ways.push_back({from, true});
        }
    }
    std::unordered_map<int, int> copyOf;
    for (const Way& way : ways) {
        const int target = way.otherwise ? graph.nodes[way.from].otherwise : graph.nodes[way.from].next;
        // The copy's index is the node count before it is added; each later way into the same
        // target this round reuses it.
        const auto [found, added] = copyOf.try_emplace(target, static_cast<int>(graph.nodes.size()));
        if (added) {
            // Returning here leaves the graph half changed; the caller then drops it.
            if (graph.nodes.size() >= limit) return false;
            // Taken by value before push_back, which may move the nodes; the copy keeps the
            // target's ways, and its origin is the target's, so a copy of a copy still names the
            // original node.
            const FlowNode copy = graph.nodes[target];
            copied.origin.push_back(copied.origin[target]);
            graph.nodes.push_back(copy);
        }
        (way.otherwise ? graph.nodes[way.from].otherwise : graph.nodes[way.from].next) = found->second;
    }
    return true;
}

}  // namespace

std::vector<int> Identity(const ControlFlowGraph& graph) {
    std::vector<int> origin(graph.nodes.size());
    for (std::size_t node = 0; node < origin.size(); ++node) origin[node] = static_cast<int>(node);
    return origin;
}

std::optional<CopiedGraph> SplitIrreducibleNodes(const ControlFlowGraph& graph) {
    std::optional<FlowAnalysis> analysis(std::in_place, graph);
    if (analysis->IrreducibleWays() == 0) return std::nullopt;
    // Example: 10 nodes with 8 of them in NodesInOrder give a limit of 18, so at most 8 copies.
    const std::size_t limit = graph.nodes.size() + analysis->NodesInOrder().size();
    CopiedGraph copied{graph, {}};
    for (std::size_t node = 0; node < graph.nodes.size(); ++node)
        copied.origin.push_back(static_cast<int>(node));
    for (int round = 0; round < kMaxSplittingRounds; ++round) {
        if (!SplitOnce(copied, *analysis, limit)) return std::nullopt;
        // Each round's copies can make new irreducible ways, so the analysis is made again on the
        // grown graph.
        analysis.emplace(copied.graph);
        if (analysis->IrreducibleWays() == 0) return copied;
    }
    return std::nullopt;
}

namespace {

constexpr int kLost = -2;

// Where a way of the copy leads among the original's nodes: through the
// nodes of no element, the state they set deciding their tests; kLost where
// a test finds no state set, or they go round.
int OriginalTarget(const CopiedGraph& copy, int node) {
    bool set = false;
    int state = 0;
    for (std::size_t steps = 0; node != kProcedureEnd; ++steps) {
        const FlowNode& flow = copy.graph.nodes[static_cast<std::size_t>(node)];
        if (flow.line != kNoLine) return copy.origin[static_cast<std::size_t>(node)];
        // More steps than nodes means the walk goes round.
        if (steps > copy.graph.nodes.size() || flow.kind == FlowNodeKind::Exit) return kLost;
        if (flow.kind == FlowNodeKind::Statement) {
            set = true;
            state = flow.state;
            node = flow.next;
        } else if (!set) {
            return kLost;
        } else {
            // Example: with state 3 set, a test holding 5 gives 3 < 5 and goes to Next; a test
            // holding 2 goes to Otherwise.
            node = state < flow.state ? flow.next : flow.otherwise;
        }
    }
    return kProcedureEnd;
}

}  // namespace

bool CopiesFlowOf(const CopiedGraph& copy, const ControlFlowGraph& original) {
    if (copy.origin.size() != copy.graph.nodes.size() ||
        OriginalTarget(copy, copy.graph.entry) != original.entry) {
        return false;
    }
    for (std::size_t node = 0; node < copy.graph.nodes.size(); ++node) {
        const FlowNode& mine = copy.graph.nodes[node];
        if (mine.line == kNoLine) continue;  // followed from the ways that reach it
        const FlowNode& theirs = original.nodes[static_cast<std::size_t>(copy.origin[node])];
        if (mine.kind != theirs.kind || mine.line != theirs.line) return false;
        if (mine.kind == FlowNodeKind::Exit) continue;
        if (OriginalTarget(copy, mine.next) != theirs.next) return false;
        if (mine.kind == FlowNodeKind::Condition &&
            OriginalTarget(copy, mine.otherwise) != theirs.otherwise) {
            return false;
        }
    }
    return true;
}

}  // namespace vormel
