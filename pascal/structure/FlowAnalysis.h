#pragma once

#include <vector>

#include "pascal/structure/AdjacencyLists.h"
#include "pascal/structure/ControlFlowGraph.h"

namespace vormel {

// What the structurer needs to know of a control-flow graph: a depth-first
// order of the nodes reachable from the entry, the dominator tree, the loops
// and the ways that enter a loop elsewhere than at its head (the irreducible
// ones, which stay jumps). Everything is computed with explicit stacks.
class FlowAnalysis {
public:
    explicit FlowAnalysis(const ControlFlowGraph& graph);

    bool Reachable(int node) const { return order_[node] >= 0; }
    // The place of a node in reverse postorder (0 for the entry).
    int Order(int node) const { return order_[node]; }
    // The reachable nodes in reverse postorder.
    const std::vector<int>& NodesInOrder() const { return nodes_; }
    int ImmediateDominator(int node) const { return idom_[node]; }
    bool Dominates(int a, int b) const;

    // A way that goes back to the head of a loop it lies in.
    bool IsBackWay(int from, int to) const;
    // A way that goes back into a loop elsewhere than at its head.
    bool IsIrreducibleWay(int from, int to) const;
    // How many ways, neither back nor irreducible, lead to the node.
    int ForwardInputs(int node) const { return forwardInputs_[node]; }
    int BackInputs(int node) const { return backInputs_[node]; }
    int IrreducibleInputs(int node) const { return irreducibleInputs_[node]; }

    bool IsLoopHead(int node) const { return backInputs_[node] > 0; }
    // The head of the innermost loop the node lies in (itself for a head),
    // or -1.
    int InnermostLoop(int node) const { return loopOf_[node]; }
    // The head of the loop around the loop of Head, or -1.
    int OuterLoop(int head) const { return loopParent_[head]; }
    bool InLoop(int head, int node) const;
    // The outermost loop that the node's immediate dominator lies in and
    // the node does not, or -1.
    int LoopLeftFor(int node) const { return loopLeft_[node]; }
    int IrreducibleWays() const { return irreducibleWays_; }
    // A tail: every way out of the nodes the node dominates leads to one of
    // them or ends the procedure, so control never comes back from it.
    bool IsTail(int node) const { return tail_[node] != 0; }

private:
    // The ways out of a node that lead to a node: at most two.
    struct NodeWays {
        int to[2] = {};
        int count = 0;
        const int* begin() const { return to; }
        const int* end() const { return to + count; }
    };

    void OrderNodes();
    void FindDominators(bool withoutIrreducible);
    void NumberDominatorTree();
    void FindLoops();
    void NumberLoops(const AdjacencyLists& inner, const std::vector<int>& outermost);
    void FindTails();
    void FindLoopsLeft(const AdjacencyLists& inner, const std::vector<int>& outermost);
    NodeWays Successors(int node) const;
    bool Retreating(int from, int to) const { return order_[to] <= order_[from]; }
    int NodeCount() const { return static_cast<int>(graph_.nodes.size()); }

    const ControlFlowGraph& graph_;
    std::vector<int> order_;
    std::vector<int> nodes_;
    AdjacencyLists predecessors_;
    std::vector<int> idom_;
    std::vector<int> domPre_, domPost_;
    std::vector<char> irreducibleMark_;  // per node: some irreducible way leads to it
    std::vector<int> forwardInputs_, backInputs_, irreducibleInputs_;
    std::vector<int> loopOf_, loopParent_;
    std::vector<int> loopPre_, loopPost_;
    std::vector<int> loopLeft_;
    std::vector<char> tail_;
    int irreducibleWays_ = 0;
};

}  // namespace vormel
