/*
 * Copies short statement nodes that stand just before a merge, so that each forward way into one,
 * past the first, gets its own copy of it. Copies are appended after the source's nodes, each
 * keeping the source node's ways and its origin entry, so every source index stays valid while the
 * loop goes on reading the source graph.
 */
#include "pascal/structure/MergeCopies.h"

namespace vormel {

namespace {

// A node that several forward ways enter, where ways that skip a copied
// element meet those through its copies.
bool IsMerge(const ControlFlowGraph& graph, const FlowAnalysis& analysis, int node) {
    return node != kProcedureEnd && graph.nodes[node].kind != FlowNodeKind::Exit &&
           analysis.ForwardInputs(node) >= 2;
}

bool IsCopiedMerge(const ControlFlowGraph& graph, const FlowAnalysis& analysis, int node) {
    if (node == kProcedureEnd || graph.nodes[node].kind != FlowNodeKind::Statement) return false;
    const int ways = analysis.ForwardInputs(node);
    // Any back or irreducible way in rules the node out, and the cap of kMostWaysIntoCopiedMerge
    // ways bounds the copies per element at three.
    return ways >= 2 && ways <= kMostWaysIntoCopiedMerge && analysis.BackInputs(node) == 0 &&
           analysis.IrreducibleInputs(node) == 0 && IsMerge(graph, analysis, graph.nodes[node].next);
}

}  // namespace

std::optional<CopiedGraph> CopyShortMerges(const ControlFlowGraph& source, const std::vector<int>& origin,
                                           const FlowAnalysis& analysis) {
    CopiedGraph copied{source, origin.empty() ? Identity(source) : origin};
    std::vector<char> keptForFirstWay(source.nodes.size(), 0);
    bool any = false;
    for (int from : analysis.NodesInOrder()) {
        const FlowNode& flow = source.nodes[from];
        if (flow.kind == FlowNodeKind::Exit) continue;
        for (const bool otherwise : {false, true}) {
            if (otherwise && flow.kind != FlowNodeKind::Condition) continue;
            if (otherwise && flow.otherwise == flow.next) {
                // Both ways of the condition go on alike: to the same node, original or copy.
                copied.graph.nodes[from].otherwise = copied.graph.nodes[from].next;
                continue;
            }
            const int to = otherwise ? flow.otherwise : flow.next;
            if (!IsCopiedMerge(source, analysis, to) || analysis.IsBackWay(from, to)) continue;
            // The first forward way met in NodesInOrder keeps the original: with three ways in,
            // the second and third each get a new node.
            if (!keptForFirstWay[to]) {
                keptForFirstWay[to] = 1;
                continue;
            }
            copied.graph.nodes.push_back(source.nodes[to]);
            copied.origin.push_back(copied.origin[to]);
            const int copy = static_cast<int>(copied.graph.nodes.size()) - 1;
            // Taken after push_back, which may move the nodes.
            FlowNode& way = copied.graph.nodes[from];
            (otherwise ? way.otherwise : way.next) = copy;
            any = true;
        }
    }
    if (!any) return std::nullopt;
    return copied;
}

}  // namespace vormel
