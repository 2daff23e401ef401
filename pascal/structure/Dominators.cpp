#include "pascal/structure/Dominators.h"

#include <cstddef>
#include <span>
#include <utility>

namespace vormel {

namespace {

constexpr int kNone = -1;

// The forest that grows while the nodes are taken from the last in
// depth-first order to the first; all numbers are depth-first numbers.
class LinkForest {
public:
    explicit LinkForest(const std::vector<int>& semi)
        : semi_(semi), ancestor_(semi.size(), kNone), label_(semi.size()) {
        for (std::size_t i = 0; i < label_.size(); ++i) label_[i] = static_cast<int>(i);
    }

    void Link(int parent, int node) { ancestor_[node] = parent; }

    // The node of least semidominator on the way from Node up to (not
    // including) the root of its tree; Node itself when it is a root.
    int Eval(int node) {
        if (ancestor_[node] == kNone) return node;
        Compress(node);
        return label_[node];
    }

private:
    // Points every node on the way to the root's child, each taking the
    // least label of the way above it; from the top down.
    void Compress(int node) {
        path_.clear();
        for (int x = node; ancestor_[ancestor_[x]] != kNone; x = ancestor_[x]) path_.push_back(x);
        for (auto x = path_.rbegin(); x != path_.rend(); ++x) {
            const int above = ancestor_[*x];
            if (semi_[label_[above]] < semi_[label_[*x]]) label_[*x] = label_[above];
            ancestor_[*x] = ancestor_[above];
        }
    }

    const std::vector<int>& semi_;
    std::vector<int> ancestor_;
    std::vector<int> label_;
    std::vector<int> path_;
};

struct DepthFirstTree {
    std::vector<int> number;  // per node, kNone when unreachable
    std::vector<int> vertex;  // per number, the node
    std::vector<int> parent;  // per number, the parent's number
};

DepthFirstTree NumberDepthFirst(const AdjacencyLists& successors, int entry) {
    DepthFirstTree tree{std::vector<int>(static_cast<std::size_t>(successors.Count()), kNone), {}, {}};
    std::vector<std::pair<int, std::size_t>> stack = {{entry, 0}};
    tree.number[entry] = 0;
    tree.vertex.push_back(entry);
    tree.parent.push_back(kNone);
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        const std::span<const int> ways = successors.Of(node);
        if (next == ways.size()) {
            stack.pop_back();
            continue;
        }
        const int successor = ways[next++];
        if (tree.number[successor] != kNone) continue;
        tree.number[successor] = static_cast<int>(tree.vertex.size());
        tree.parent.push_back(tree.number[node]);
        tree.vertex.push_back(successor);
        stack.push_back({successor, 0});
    }
    return tree;
}

}  // namespace

std::vector<int> ImmediateDominators(const AdjacencyLists& successors, int entry) {
    const DepthFirstTree tree = NumberDepthFirst(successors, entry);
    const int count = static_cast<int>(tree.vertex.size());
    const AdjacencyLists predecessors = BuildAdjacencyLists(count, [&](const auto& add) {
        for (int w = 0; w < count; ++w) {
            for (int successor : successors.Of(tree.vertex[w])) add(tree.number[successor], w);
        }
    });
    std::vector<int> semi(count);
    for (int w = 0; w < count; ++w) semi[w] = w;
    std::vector<int> idom(count, 0);
    // The nodes whose semidominator is a node, as lists linked through
    // bucketNext, each emptied once its node is linked.
    std::vector<int> bucketFirst(count, kNone);
    std::vector<int> bucketNext(count, kNone);
    LinkForest forest(semi);
    for (int w = count - 1; w > 0; --w) {
        for (int v : predecessors.Of(w)) {
            const int u = forest.Eval(v);
            if (semi[u] < semi[w]) semi[w] = semi[u];
        }
        bucketNext[w] = std::exchange(bucketFirst[semi[w]], w);
        const int parent = tree.parent[w];
        forest.Link(parent, w);
        for (int v = std::exchange(bucketFirst[parent], kNone); v != kNone; v = bucketNext[v]) {
            const int u = forest.Eval(v);
            idom[v] = semi[u] < semi[v] ? u : parent;
        }
    }
    for (int w = 1; w < count; ++w) {
        if (idom[w] != semi[w]) idom[w] = idom[idom[w]];
    }
    std::vector<int> result(static_cast<std::size_t>(successors.Count()), kNone);
    for (int w = 0; w < count; ++w) result[tree.vertex[w]] = tree.vertex[idom[w]];
    return result;
}

}  // namespace vormel
