#include "pascal/structure/FlowAnalysis.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

#include "pascal/structure/Dominators.h"

namespace vormel {

namespace {

// Depth-first through a forest given as child lists; Enter sees the way
// from the root (the node last), Leave the node.
template <typename Enter, typename Leave>
void WalkForest(const AdjacencyLists& children, const std::vector<int>& roots, Enter enter, Leave leave) {
    std::vector<int> way;
    std::vector<std::size_t> next;
    for (int root : roots) {
        way.push_back(root);
        next.push_back(0);
        enter(way);
        while (!way.empty()) {
            const std::span<const int> below = children.Of(way.back());
            if (next.back() < below.size()) {
                way.push_back(below[next.back()++]);
                next.push_back(0);
                enter(way);
                continue;
            }
            leave(way.back());
            way.pop_back();
            next.pop_back();
        }
    }
}

// The two ways out of a node, each as a bit of a mask.
constexpr unsigned char kNextWay = 1;
constexpr unsigned char kOtherwiseWay = 2;

}  // namespace

FlowAnalysis::FlowAnalysis(const ControlFlowGraph& graph)
    : graph_(graph),
      order_(graph.nodes.size(), -1),
      irreducibleMark_(graph.nodes.size(), 0),
      forwardInputs_(graph.nodes.size(), 0),
      backInputs_(graph.nodes.size(), 0),
      irreducibleInputs_(graph.nodes.size(), 0),
      loopOf_(graph.nodes.size(), -1),
      loopParent_(graph.nodes.size(), -1),
      loopPre_(graph.nodes.size(), -1),
      loopPost_(graph.nodes.size(), -1),
      loopLeft_(graph.nodes.size(), -1),
      tail_(graph.nodes.size(), 0) {
    if (graph.entry == kProcedureEnd) return;
    OrderNodes();
    FindDominators(false);
    // A way back to a node that does not dominate its start enters a loop
    // elsewhere than at its head; it stays a jump and the rest is reducible.
    NumberDominatorTree();
    for (int from : nodes_) {
        const FlowNode& node = graph_.nodes[from];
        const std::pair<int, unsigned char> ways[] = {{node.next, kNextWay}, {node.otherwise, kOtherwiseWay}};
        for (const auto& [to, bit] : ways) {
            if (to == kProcedureEnd || (bit == kOtherwiseWay && node.kind != FlowNodeKind::Condition)) continue;
            if (Retreating(from, to) && !Dominates(to, from)) {
                irreducibleMark_[from] |= bit;
                ++irreducibleWays_;
            }
        }
    }
    if (irreducibleWays_ > 0) {
        FindDominators(true);
        NumberDominatorTree();
    }
    for (int from : nodes_) {
        for (int to : Successors(from)) {
            ++(IsIrreducibleWay(from, to) ? irreducibleInputs_
               : Retreating(from, to)     ? backInputs_
                                          : forwardInputs_)[to];
        }
    }
    FindLoops();
    FindTails();
}

// A way to an exit ends the procedure like the end of the lines. Any other
// way from U to V leaves every dominator of U below the nearest common
// dominator of U and V: V itself when it dominates U, else V's immediate
// dominator (an irreducible way leaves them all). The shallowest such depth
// over the ways out of a node's dominator subtree, gathered from the
// dominated nodes up, tells whether any way leaves the node's subtree.
void FlowAnalysis::FindTails() {
    std::vector<int> depth(graph_.nodes.size(), 0);
    for (std::size_t i = 1; i < nodes_.size(); ++i) depth[nodes_[i]] = depth[idom_[nodes_[i]]] + 1;
    std::vector<int> reach(graph_.nodes.size(), static_cast<int>(nodes_.size()));
    for (int from : nodes_) {
        const FlowNode& node = graph_.nodes[from];
        if (node.kind == FlowNodeKind::Exit) continue;
        for (int to : {node.next, node.kind == FlowNodeKind::Condition ? node.otherwise : kProcedureEnd}) {
            if (to == kProcedureEnd || graph_.nodes[to].kind == FlowNodeKind::Exit)
                continue;  // ends the procedure
            const int common = IsIrreducibleWay(from, to) ? -1
                               : Dominates(to, from)      ? depth[to]
                                                          : depth[idom_[to]];
            reach[from] = std::min(reach[from], common);
        }
    }
    for (std::size_t i = nodes_.size(); i-- > 0;) {
        const int node = nodes_[i];
        tail_[node] = static_cast<char>(reach[node] >= depth[node]);
        if (i > 0) reach[idom_[node]] = std::min(reach[idom_[node]], reach[node]);
    }
}

FlowAnalysis::NodeWays FlowAnalysis::Successors(int node) const {
    const FlowNode& flow = graph_.nodes[node];
    NodeWays ways;
    if (flow.kind == FlowNodeKind::Exit) return ways;
    if (flow.next != kProcedureEnd) ways.to[ways.count++] = flow.next;
    if (flow.kind == FlowNodeKind::Condition && flow.otherwise != kProcedureEnd)
        ways.to[ways.count++] = flow.otherwise;
    return ways;
}

// Depth-first from the entry, ways taken in order; the reverse postorder
// numbers the nodes.
void FlowAnalysis::OrderNodes() {
    std::vector<int> postorder;
    std::vector<char> seen(graph_.nodes.size(), 0);
    std::vector<std::pair<int, int>> stack = {{graph_.entry, 0}};
    seen[graph_.entry] = 1;
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        const NodeWays successors = Successors(node);
        if (next < successors.count) {
            const int successor = successors.to[next++];
            if (!seen[successor]) {
                seen[successor] = 1;
                stack.push_back({successor, 0});
            }
            continue;
        }
        postorder.push_back(node);
        stack.pop_back();
    }
    nodes_.assign(postorder.rbegin(), postorder.rend());
    for (std::size_t i = 0; i < nodes_.size(); ++i) order_[nodes_[i]] = static_cast<int>(i);
    predecessors_ = BuildAdjacencyLists(NodeCount(), [this](const auto& add) {
        for (int from : nodes_) {
            for (int to : Successors(from)) add(to, from);
        }
    });
}

// Without irreducible ways the depth-first tree is the same (they are no
// tree ways), so every reachable node stays reachable.
void FlowAnalysis::FindDominators(bool withoutIrreducible) {
    const AdjacencyLists successors = BuildAdjacencyLists(NodeCount(), [&](const auto& add) {
        for (int from : nodes_) {
            for (int to : Successors(from)) {
                if (!withoutIrreducible || !IsIrreducibleWay(from, to)) add(from, to);
            }
        }
    });
    idom_ = ImmediateDominators(successors, graph_.entry);
}

void FlowAnalysis::NumberDominatorTree() {
    const AdjacencyLists children = BuildAdjacencyLists(NodeCount(), [this](const auto& add) {
        for (std::size_t i = 1; i < nodes_.size(); ++i) add(idom_[nodes_[i]], nodes_[i]);
    });
    domPre_.assign(graph_.nodes.size(), -1);
    domPost_.assign(graph_.nodes.size(), -1);
    int counter = 0;
    WalkForest(
        children, {graph_.entry}, [&](const std::vector<int>& way) { domPre_[way.back()] = counter++; },
        [&](int node) { domPost_[node] = counter++; });
}

bool FlowAnalysis::Dominates(int a, int b) const {
    return domPre_[a] <= domPre_[b] && domPost_[b] <= domPost_[a];
}

bool FlowAnalysis::IsIrreducibleWay(int from, int to) const {
    const FlowNode& node = graph_.nodes[from];
    return ((irreducibleMark_[from] & kNextWay) && node.next == to) ||
           ((irreducibleMark_[from] & kOtherwiseWay) && node.otherwise == to);
}

bool FlowAnalysis::IsBackWay(int from, int to) const {
    return Retreating(from, to) && !IsIrreducibleWay(from, to);
}

// Heads from the innermost (last in reverse postorder) out; the nodes of a
// loop found before are folded into its head, so each node is met once per
// loop head that takes it in.
void FlowAnalysis::FindLoops() {
    std::vector<int> representative(graph_.nodes.size());
    for (std::size_t i = 0; i < representative.size(); ++i) representative[i] = static_cast<int>(i);
    const auto find = [&representative](int node) {
        int root = node;
        while (representative[root] != root) root = representative[root];
        while (representative[node] != root) node = std::exchange(representative[node], root);
        return root;
    };
    std::vector<int> mark(graph_.nodes.size(), -1);
    std::vector<int> work;
    for (auto head = nodes_.rbegin(); head != nodes_.rend(); ++head) {
        const int h = *head;
        if (backInputs_[h] == 0) continue;
        loopOf_[h] = h;
        for (int predecessor : predecessors_.Of(h)) {
            if (IsBackWay(predecessor, h)) work.push_back(find(predecessor));
        }
        while (!work.empty()) {
            const int node = work.back();
            work.pop_back();
            if (node == h || mark[node] == h) continue;
            mark[node] = h;
            if (loopOf_[node] == node) {
                loopParent_[node] = h;
            } else {
                loopOf_[node] = h;
            }
            representative[node] = h;
            for (int predecessor : predecessors_.Of(node)) {
                if (IsIrreducibleWay(predecessor, node)) continue;
                const int outer = find(predecessor);
                if (outer != h && mark[outer] != h) work.push_back(outer);
            }
        }
    }
    std::vector<int> outermost;
    const AdjacencyLists inner = BuildAdjacencyLists(NodeCount(), [this](const auto& add) {
        for (int node : nodes_) {
            if (loopOf_[node] == node && loopParent_[node] != -1) add(loopParent_[node], node);
        }
    });
    for (int node : nodes_) {
        if (loopOf_[node] == node && loopParent_[node] == -1) outermost.push_back(node);
    }
    NumberLoops(inner, outermost);
    FindLoopsLeft(inner, outermost);
}

// Numbers the tree of loops so that InLoop is a comparison.
void FlowAnalysis::NumberLoops(const AdjacencyLists& inner, const std::vector<int>& outermost) {
    int counter = 0;
    WalkForest(
        inner, outermost, [&](const std::vector<int>& way) { loopPre_[way.back()] = counter++; },
        [&](int head) { loopPost_[head] = counter++; });
}

// The loops around a node's immediate dominator that do not hold the node
// are the innermost ones on the way from the outermost loop to the
// dominator's loop: one search on that way per node.
void FlowAnalysis::FindLoopsLeft(const AdjacencyLists& inner, const std::vector<int>& outermost) {
    const AdjacencyLists asked = BuildAdjacencyLists(NodeCount(), [this](const auto& add) {
        for (std::size_t i = 1; i < nodes_.size(); ++i) {
            const int loop = loopOf_[idom_[nodes_[i]]];
            if (loop != -1) add(loop, nodes_[i]);
        }
    });
    WalkForest(
        inner, outermost,
        [&](const std::vector<int>& way) {
            for (int node : asked.Of(way.back())) {
                const auto left = std::partition_point(way.begin(), way.end(),
                                                       [&](int head) { return InLoop(head, node); });
                if (left != way.end()) loopLeft_[node] = *left;
            }
        },
        [](int) {});
}

bool FlowAnalysis::InLoop(int head, int node) const {
    const int loop = loopOf_[node];
    if (loop == -1) return false;
    return loopPre_[head] <= loopPre_[loop] && loopPost_[loop] <= loopPost_[head];
}

}  // namespace vormel
