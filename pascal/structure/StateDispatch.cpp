#include "pascal/structure/StateDispatch.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pascal/structure/FlowAnalysis.h"
#include "pascal/structure/MergeCopies.h"
#include "pascal/structure/TailCopies.h"

namespace vormel {

namespace {

// The ways out of a node, each with where it leads.
std::vector<int*> WaysOut(FlowNode& node) {
    std::vector<int*> ways;
    if (node.kind == FlowNodeKind::Exit) return ways;
    ways.push_back(&node.next);
    if (node.kind == FlowNodeKind::Condition) ways.push_back(&node.otherwise);
    return ways;
}

// Tarjan's strongly connected components of the reachable nodes, without
// the ways back to loop heads, with an explicit stack: the component of
// every node (-1 where unreachable).
std::vector<int> Components(ControlFlowGraph& graph, const FlowAnalysis& analysis) {
    const std::size_t count = graph.nodes.size();
    std::vector<int> index(count, -1), low(count, 0), component(count, -1);
    std::vector<int> stack;
    std::vector<char> onStack(count, 0);
    int counter = 0, components = 0;
    std::vector<std::pair<int, std::size_t>> walk;
    const auto enter = [&](int node) {
        index[node] = low[node] = counter++;
        stack.push_back(node);
        onStack[node] = 1;
        walk.push_back({node, 0});
    };
    enter(graph.entry);
    while (!walk.empty()) {
        auto& [node, next] = walk.back();
        const std::vector<int*> ways = WaysOut(graph.nodes[node]);
        if (next < ways.size()) {
            const int to = *ways[next++];
            if (to == kProcedureEnd || analysis.IsBackWay(node, to)) continue;
            if (index[to] == -1) {
                enter(to);
            } else if (onStack[to]) {
                low[node] = std::min(low[node], index[to]);
            }
            continue;
        }
        const int done = node;
        walk.pop_back();
        if (!walk.empty()) low[walk.back().first] = std::min(low[walk.back().first], low[done]);
        if (low[done] != index[done]) continue;
        for (int member = -1; member != done;) {
            member = stack.back();
            stack.pop_back();
            onStack[member] = 0;
            component[member] = components;
        }
        ++components;
    }
    return component;
}

// The entries of every component of two nodes or more that has two or
// more, in the order of the nodes.
std::vector<std::vector<int>> IrreducibleRegions(ControlFlowGraph& graph, const FlowAnalysis& analysis) {
    const std::vector<int> component = Components(graph, analysis);
    std::vector<int> size(graph.nodes.size(), 0);
    for (int c : component) {
        if (c >= 0) ++size[static_cast<std::size_t>(c)];
    }
    std::vector<char> entry(graph.nodes.size(), 0);
    if (size[static_cast<std::size_t>(component[graph.entry])] > 1) entry[graph.entry] = 1;
    for (int from : analysis.NodesInOrder()) {
        for (int* to : WaysOut(graph.nodes[from])) {
            if (*to == kProcedureEnd || component[*to] == component[from]) continue;
            if (size[static_cast<std::size_t>(component[*to])] > 1) entry[*to] = 1;
        }
    }
    std::unordered_map<int, std::vector<int>> entries;  // by component
    for (std::size_t node = 0; node < graph.nodes.size(); ++node) {
        if (entry[node]) entries[component[node]].push_back(static_cast<int>(node));
    }
    std::vector<std::vector<int>> regions;
    for (auto& [c, nodes] : entries) {
        if (nodes.size() > 1) regions.push_back(std::move(nodes));
    }
    std::sort(regions.begin(), regions.end());
    return regions;
}

class Dispatch {
public:
    explicit Dispatch(CopiedGraph& copied) : copied_(copied) {}

    // Every way to an entry, and the procedure's entry, led through a
    // setting of its own (so that ways from outside the region stay outside)
    // to the tests.
    void Add(const std::vector<int>& entries) {
        std::unordered_map<int, int> numberOf;
        for (std::size_t i = 0; i < entries.size(); ++i) numberOf.emplace(entries[i], static_cast<int>(i));
        struct Way {
            int from;  // -1: the procedure's entry
            bool otherwise;
            int number;
        };
        std::vector<Way> ways;
        const auto take = [&](int from, bool otherwise, int to) {
            const auto found = numberOf.find(to);
            if (found != numberOf.end()) ways.push_back({from, otherwise, found->second});
        };
        take(-1, false, copied_.graph.entry);
        for (std::size_t node = 0; node < copied_.graph.nodes.size(); ++node) {
            const FlowNode& flow = copied_.graph.nodes[node];
            if (flow.kind == FlowNodeKind::Exit) continue;
            take(static_cast<int>(node), false, flow.next);
            if (flow.kind == FlowNodeKind::Condition && flow.otherwise != flow.next)
                take(static_cast<int>(node), true, flow.otherwise);
        }
        const int root = Tests(entries);
        for (const Way& way : ways) {
            const int setting = NewNode({FlowNodeKind::Statement, kNoLine, root, kProcedureEnd, way.number});
            ControlFlowGraph& graph = copied_.graph;
            if (way.from == -1) {
                graph.entry = setting;
            } else {
                FlowNode& from = graph.nodes[static_cast<std::size_t>(way.from)];
                // Both ways of a condition to one entry share its setting.
                if (way.otherwise || (from.kind == FlowNodeKind::Condition && from.otherwise == from.next))
                    from.otherwise = setting;
                if (!way.otherwise) from.next = setting;
            }
        }
    }

private:
    int NewNode(const FlowNode& node) {
        copied_.graph.nodes.push_back(node);
        copied_.origin.push_back(-1);
        return static_cast<int>(copied_.graph.nodes.size()) - 1;
    }

    // A balanced tree of tests over the entries' numbers; a range of one
    // number is its entry. Gives the root.
    int Tests(const std::vector<int>& entries) {
        struct Range {
            int low, high;
            int test;    // the node whose ways to fill
            bool below;  // the way when the state is below the test's value
        };
        const int count = static_cast<int>(entries.size());
        const auto split = [this](int low, int high) {
            return NewNode(
                {FlowNodeKind::Condition, kNoLine, kProcedureEnd, kProcedureEnd, (low + high) / 2});
        };
        std::vector<Range> pending;
        const int root = split(0, count);
        pending.push_back({0, count, root, false});
        pending.push_back({0, count, root, true});
        while (!pending.empty()) {
            const Range range = pending.back();
            pending.pop_back();
            const int middle = (range.low + range.high) / 2;
            const int low = range.below ? range.low : middle;
            const int high = range.below ? middle : range.high;
            int target = entries[static_cast<std::size_t>(low)];
            if (high - low > 1) {
                target = split(low, high);
                pending.push_back({low, high, target, false});
                pending.push_back({low, high, target, true});
            }
            FlowNode& test = copied_.graph.nodes[static_cast<std::size_t>(range.test)];
            (range.below ? test.next : test.otherwise) = target;
        }
        return root;
    }

    CopiedGraph& copied_;
};

}  // namespace

std::optional<CopiedGraph> DispatchIrreducibleRegions(const ControlFlowGraph& graph) {
    CopiedGraph copied{graph, {}};
    for (std::size_t node = 0; node < graph.nodes.size(); ++node)
        copied.origin.push_back(static_cast<int>(node));
    for (int round = 0; round < kMaxDispatchRounds; ++round) {
        const FlowAnalysis analysis(copied.graph);
        if (analysis.IrreducibleWays() == 0) {
            if (round == 0) return std::nullopt;
            return copied;
        }
        const std::vector<std::vector<int>> regions = IrreducibleRegions(copied.graph, analysis);
        if (regions.empty()) return std::nullopt;
        Dispatch dispatch(copied);
        for (const std::vector<int>& entries : regions) dispatch.Add(entries);
    }
    return std::nullopt;
}

namespace {

// The graph with its short tails, then its short merges copied, after the
// copies already made (Copied, when there are); nothing when none is made.
// Analysis is the graph's: it serves as long as no copy is made.
std::optional<CopiedGraph> WithShortCopies(const ControlFlowGraph& graph, const FlowAnalysis& analysis,
                                           std::optional<CopiedGraph> copied) {
    for (const auto copy : {CopyShortTails, CopyShortMerges}) {
        std::optional<CopiedGraph> more =
            copied ? copy(copied->graph, copied->origin, FlowAnalysis(copied->graph))
                   : copy(graph, {}, analysis);
        if (more) copied = std::move(more);
    }
    return copied;
}

}  // namespace

std::optional<CopiedGraph> StructurableCopy(const ControlFlowGraph& graph, const FlowAnalysis& analysis) {
    if (analysis.IrreducibleWays() == 0) return WithShortCopies(graph, analysis, std::nullopt);
    std::optional<CopiedGraph> copied = SplitIrreducibleNodes(graph);
    if (!copied) copied = DispatchIrreducibleRegions(graph);
    if (!copied) return std::nullopt;
    return WithShortCopies(graph, analysis, std::move(copied));
}

}  // namespace vormel
