/*
 * Gives short tails that ways out of loops enter one copy per such way, so each copy can stand
 * where its way starts. Candidate ways are first gathered per tail head in analysis order. Each
 * head not already inside a copied tail then has its nodes collected by TailNodes, which shares
 * one mark vector across heads by tagging nodes with the head rather than clearing it. Each copy
 * is appended to the graph with its inner links and its origins remapped, and its way is
 * redirected to the copy's head.
 */
#include "pascal/structure/TailCopies.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace vormel {

namespace {

// The nodes of a tail, Head first, without the exits it reaches (an exit
// ends the procedure wherever it stands); empty when there are more than
// kMaxCopiedTail.
std::vector<int> TailNodes(const ControlFlowGraph& graph, int head, std::vector<int>& mark) {
    std::vector<int> nodes;
    std::vector<int> work = {head};
    mark[head] = head;
    while (!work.empty()) {
        const int node = work.back();
        work.pop_back();
        nodes.push_back(node);
        // The check follows the push, so with a limit of four the fifth node yields an empty
        // result and that tail is not copied.
        if (static_cast<int>(nodes.size()) > kMaxCopiedTail) return {};
        const FlowNode& flow = graph.nodes[node];
        // A node that is no condition offers kProcedureEnd as its second target, which the next
        // check skips.
        for (int to : {flow.next, flow.kind == FlowNodeKind::Condition ? flow.otherwise : kProcedureEnd}) {
            // Marks hold the current head, so nodes that an earlier tail's walk marked are walked
            // again without clearing the vector.
            if (flow.kind == FlowNodeKind::Exit || to == kProcedureEnd || mark[to] == head) continue;
            if (graph.nodes[to].kind == FlowNodeKind::Exit) continue;
            mark[to] = head;
            work.push_back(to);
        }
    }
    return nodes;
}

}  // namespace

std::optional<CopiedGraph> CopyShortTails(const ControlFlowGraph& source, const std::vector<int>& origin,
                                          const FlowAnalysis& analysis) {
    struct Way {
        int from;
        bool otherwise;
    };
    std::unordered_map<int, std::vector<Way>> waysInto;  // of the tails worth copying
    const auto tail = [&](int node) {
        return node != kProcedureEnd && source.nodes[node].kind != FlowNodeKind::Exit &&
               analysis.IsTail(node) && analysis.ForwardInputs(node) > 1 && analysis.BackInputs(node) == 0 &&
               analysis.IrreducibleInputs(node) == 0;
    };
    // A way that leaves a loop the tail is not in.
    const auto leaves = [&](int from, int to) {
        const int loop = analysis.InnermostLoop(from);
        return loop != -1 && !analysis.InLoop(loop, to);
    };
    for (int from : analysis.NodesInOrder()) {
        const FlowNode& flow = source.nodes[from];
        if (flow.kind == FlowNodeKind::Exit) continue;
        if (tail(flow.next) && leaves(from, flow.next)) waysInto[flow.next].push_back({from, false});
        if (flow.kind == FlowNodeKind::Condition && tail(flow.otherwise) && leaves(from, flow.otherwise)) {
            waysInto[flow.otherwise].push_back({from, true});
        }
    }
    if (waysInto.empty()) return std::nullopt;
    CopiedGraph copied{source, origin.empty() ? Identity(source) : origin};
    ControlFlowGraph& graph = copied.graph;
    std::vector<int> mark(graph.nodes.size(), -1);
    std::vector<char> copiedAlready(graph.nodes.size(), 0);
    bool any = false;
    for (int head : analysis.NodesInOrder()) {
        const auto ways = waysInto.find(head);
        if (ways == waysInto.end() || copiedAlready[head]) continue;
        const std::vector<int> nodes = TailNodes(source, head, mark);
        if (nodes.empty()) continue;
        for (int node : nodes) copiedAlready[node] = 1;
        // The original stays for the first way where every way leaves a loop.
        const bool allLeave = static_cast<int>(ways->second.size()) == analysis.ForwardInputs(head);
        for (std::size_t way = allLeave ? 1 : 0; way < ways->second.size(); ++way) {
            std::unordered_map<int, int> copyOf;
            // The graph does not grow until the loop below, so the copies take consecutive numbers
            // after the current last node, in the order of Nodes.
            for (int node : nodes) copyOf.emplace(node, static_cast<int>(graph.nodes.size() + copyOf.size()));
            for (int node : nodes) {
                FlowNode copy = source.nodes[node];
                // Links outside the tail, such as those to exits and kProcedureEnd, stay shared
                // with the original.
                for (int* to : {&copy.next, &copy.otherwise}) {
                    const auto found = copyOf.find(*to);
                    if (found != copyOf.end()) *to = found->second;
                }
                graph.nodes.push_back(copy);
                const int element = copied.origin[node];
                copied.origin.push_back(element);
            }
            FlowNode& from = graph.nodes[ways->second[way].from];
            (ways->second[way].otherwise ? from.otherwise : from.next) = copyOf.at(head);
            any = true;
        }
    }
    // No copy is made when every tail was too long or when a tail's single leaving way keeps the
    // original.
    if (!any) return std::nullopt;
    return copied;
}

}  // namespace vormel
