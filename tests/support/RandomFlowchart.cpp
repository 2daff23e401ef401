/*
 * Makes random and fixed flowchart shapes as Chart values, and writes a Chart into a project as a
 * list. Nodes are indices into chart.nodes. next and whenTrue each hold a node index or one of the
 * markers kChartExit and kNoWay, and node 0 is where the entry leads. StructuredChart nests if,
 * while and repeat shapes. ReducibleChart and IrreducibleChart add backward ways to a random
 * forward graph. AddChartList turns each node into a process. A node also gets a condition element
 * when it has a true way or another node shares it, and every way gets a connector of its own.
 */
#include "tests/support/RandomFlowchart.h"

#include <algorithm>

#include "tests/support/FlowchartBuilder.h"

namespace vormel {

namespace {

// Both bounds are included, so Draw(random, 0, 5) gives one of six values.
int Draw(std::mt19937& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

// Structured shapes, laid out back to front: each shape gets the node that
// follows it and gives back its first node.
class StructuredBuilder {
public:
    StructuredBuilder(std::mt19937& random, Chart& chart, bool exits)
        : random_(random), chart_(chart), exits_(exits) {}

    // Budget is roughly the number of nodes a shape may still use. At budget 1 or below, or when
    // nested deeper than 6, a plain statement ends the recursion. Each part is given the node it
    // leads to, so a part can be built only after what follows it.
    int Shape(int budget, int next, int depth) {
        if (budget <= 1 || depth > 6) return Statement(next);
        switch (Draw(random_, 0, 5)) {
        case 0: {  // sequence
            // The second half is built first because the first half leads to it. Budget 7 gives 3
            // to the second half and 4 to the first.
            const int second = Shape(budget / 2, next, depth + 1);
            return Shape(budget - budget / 2, second, depth + 1);
        }
        case 1: {  // if
            const int head = NewNode();
            // In an if, the false way skips to next. conditionLast is drawn at random and only
            // changes the order of the process's outputs in AddChartList.
            chart_.nodes[head].next = next;
            chart_.nodes[head].whenTrue = Shape(budget - 1, next, depth + 1);
            chart_.nodes[head].conditionLast = Draw(random_, 0, 1) == 1;
            return head;
        }
        case 2: {  // if-else
            const int head = NewNode();
            chart_.nodes[head].next = Shape((budget - 1) / 2, next, depth + 1);
            chart_.nodes[head].whenTrue = Shape(budget - 1 - (budget - 1) / 2, next, depth + 1);
            return head;
        }
        case 3: {  // while
            const int head = NewNode();
            chart_.nodes[head].next = next;
            // In a while, the body leads back to head, so head has to exist before the body is
            // built.
            chart_.nodes[head].whenTrue = Shape(budget - 1, head, depth + 1);
            return head;
        }
        case 4: {  // repeat
            // In a repeat, the test is made before the body so the body can lead to it. The shape
            // starts at the body, and the test's true way goes back there.
            const int test = NewNode();
            chart_.nodes[test].next = next;
            const int body = Shape(budget - 1, test, depth + 1);
            chart_.nodes[test].whenTrue = body;
            return body;
        }
        default: {  // a statement; with exits, an if whose body ends at the exit
            if (!exits_) return Statement(next);
            const int head = NewNode();
            chart_.nodes[head].next = next;
            // With exits, this body ends at the chart's exit instead of next, giving a way out
            // from inside the chart.
            chart_.nodes[head].whenTrue = Shape(budget - 1, kChartExit, depth + 1);
            return head;
        }
        }
    }

private:
    int NewNode() {
        chart_.nodes.emplace_back();
        return static_cast<int>(chart_.nodes.size()) - 1;
    }

    int Statement(int next) {
        const int node = NewNode();
        chart_.nodes[node].next = next;
        return node;
    }

    std::mt19937& random_;
    Chart& chart_;
    bool exits_;
};

// Node 0 must be the first: the shapes are numbered as they are made, so the
// numbers are rotated to put the first node at 0.
Chart StartAtZero(const Chart& chart, int first) {
    const int count = static_cast<int>(chart.nodes.size());
    // Each node moves back by first, wrapping around, and negative values stay as they are. With 5
    // nodes and first 3: 3→0, 4→1, 0→2, 2→4.
    const auto moved = [&](int node) { return node < 0 ? node : (node - first + count) % count; };
    Chart rotated;
    rotated.nodes.resize(chart.nodes.size());
    for (int i = 0; i < count; ++i) {
        ChartNode node = chart.nodes[i];
        node.next = moved(node.next);
        node.whenTrue = moved(node.whenTrue);
        rotated.nodes[moved(i)] = node;
    }
    return rotated;
}

// A random forward graph: every way leads to one of the next few nodes or
// to the exit.
Chart ForwardChart(std::mt19937& random, int size) {
    Chart chart;
    chart.nodes.resize(size);
    const auto forward = [&](int from) {
        // Ways go only 1 to 4 nodes ahead, so the graph has no cycle and node order is a
        // topological order. A step past the last node goes to the exit.
        const int to = from + Draw(random, 1, 4);
        return to >= size ? kChartExit : to;
    };
    for (int i = 0; i < size; ++i) {
        chart.nodes[i].next = forward(i);
        // In two draws out of three the node gets a true way; in one out of four (next draw) its
        // condition comes last.
        if (Draw(random, 0, 2) > 0) chart.nodes[i].whenTrue = forward(i);
        chart.nodes[i].conditionLast = Draw(random, 0, 3) == 0;
    }
    return chart;
}

// Immediate dominators of a forward graph, whose node numbers are a
// topological order.
std::vector<int> ForwardDominators(const Chart& chart) {
    const int size = static_cast<int>(chart.nodes.size());
    std::vector<int> idom(size, -1);
    idom[0] = 0;
    // The walk moves whichever node has the larger number up the idom chain until the two meet. It
    // always ends, because idom lowers a number and idom[0] is 0.
    const auto intersect = [&idom](int a, int b) {
        while (a != b) {
            while (a > b) a = idom[a];
            while (b > a) b = idom[b];
        }
        return a;
    };
    // In number order every predecessor of a node is visited before the node, so one pass is
    // enough. idom[from] == -1 means no way has reached from, and since all ways go forward none
    // will later.
    for (int from = 0; from < size; ++from) {
        if (idom[from] == -1) continue;  // unreachable
        for (int to : {chart.nodes[from].next, chart.nodes[from].whenTrue}) {
            if (to < 0) continue;
            // The first predecessor seen becomes the dominator, and each later one moves it up to
            // where the two chains meet.
            idom[to] = idom[to] == -1 ? from : intersect(idom[to], from);
        }
    }
    return idom;
}

}  // namespace

Chart StructuredChart(std::mt19937& random, int size, bool exits) {
    Chart chart;
    StructuredBuilder builder(random, chart, exits);
    // Long charts are a sequence of shapes of a few dozen nodes each.
    int first = kChartExit;
    // Each round puts a shape of at most 40 nodes in front of the earlier ones. The chart ends
    // with at least size nodes, and it can have more, since a budget is not an exact count: an
    // if-else at budget 2 uses 3 nodes.
    while (static_cast<int>(chart.nodes.size()) < size) {
        first = builder.Shape(std::min(40, size - static_cast<int>(chart.nodes.size())), first, 0);
    }
    // first is the start of the last shape made, which leads through the earlier shapes to the
    // exit.
    return StartAtZero(chart, first);
}

Chart ReducibleChart(std::mt19937& random, int size, bool sharedConditions) {
    Chart chart = ForwardChart(random, size);
    const std::vector<int> idom = ForwardDominators(chart);
    // One node in four that is reachable from 0 gets a true way back up its own dominator chain.
    for (int i = 0; i < size; ++i) {
        if (idom[i] == -1 || Draw(random, 0, 3) > 0) continue;
        // back to a dominator (the node itself included): a loop
        int head = i;
        // Zero steps gives a loop from the node to itself. The climb stops early at node 0.
        for (int steps = Draw(random, 0, 4); steps > 0 && head != 0; --steps) head = idom[head];
        chart.nodes[i].whenTrue = head;
    }
    if (sharedConditions) {
        for (int i = 1; i < size; ++i) {
            // A node shares only with an earlier node that has a true way of its own, and does so
            // one time in six.
            const int other = Draw(random, 0, i - 1);
            if (Draw(random, 0, 5) == 0 && chart.nodes[other].whenTrue != kNoWay) chart.nodes[i].sharedCondition = other;
        }
    }
    return chart;
}

Chart IrreducibleChart(std::mt19937& random, int size) {
    Chart chart = ForwardChart(random, size);
    for (int i = 1; i < size; ++i) {
        // Ways back go to any earlier node except 0, whatever its dominators are, so a loop can be
        // entered at several nodes.
        if (Draw(random, 0, 3) == 0) chart.nodes[i].whenTrue = Draw(random, 1, i);
    }
    return chart;
}

// Nodes 0 to depth-1 nest loops. Each node's true way goes one level deeper, and the innermost's
// goes to leaving. Each next goes back out one level, and the outermost's goes to after. For depth
// 2: 0 true→1, next→3; 1 true→2, next→0; 2→3; then 3 to 10 in a line.
Chart DeepLoopNest(int depth) {
    constexpr int kAfter = 8;  // the code after the loops: too long to copy
    Chart chart;
    chart.nodes.resize(static_cast<std::size_t>(depth) + 1 + kAfter);
    const int leaving = depth;  // left to from the innermost loop
    const int after = depth + 1;
    for (int i = 0; i < depth; ++i) {
        chart.nodes[i].whenTrue = i + 1 < depth ? i + 1 : leaving;
        chart.nodes[i].next = i > 0 ? i - 1 : after;
    }
    chart.nodes[leaving].next = after;
    // The last of the kAfter nodes keeps its default next.
    for (int i = after; i + 1 < after + kAfter; ++i) chart.nodes[i].next = i + 1;
    return chart;
}

// Even nodes form a path from 0 to the exit. Odd nodes form a ring 1→3→…→1, entered from every
// path node, so the ring has size entries. For size 2: 0→2, 0 true→1; 2→exit, 2 true→3; 1→3, 3→1;
// both ring nodes true→exit.
Chart IrreducibleRing(int size) {
    Chart chart;
    chart.nodes.resize(2 * static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
        const int path = 2 * i, ring = 2 * i + 1;
        chart.nodes[path].whenTrue = ring;
        chart.nodes[path].next = i + 1 < size ? path + 2 : kChartExit;
        chart.nodes[ring].whenTrue = kChartExit;
        chart.nodes[ring].next = i + 1 < size ? ring + 2 : 1;
    }
    return chart;
}

// Counts what AddChartList adds. Each node adds one process and one connector per way (next, true,
// shared), and the condition plus its connector where there is one. A single node with next to the
// exit and a true way gives 3 + 3 + 2 = 8.
int ChartChildCount(const Chart& chart) {
    int count = 3;  // the entry, its connector and the exit
    std::vector<char> condition(chart.nodes.size(), 0);
    for (const ChartNode& node : chart.nodes) {
        // A node has a condition element when it has its own true way or another node shares it.
        if (node.whenTrue != kNoWay) condition[&node - chart.nodes.data()] = 1;
        if (node.sharedCondition >= 0) condition[node.sharedCondition] = 1;
    }
    for (std::size_t i = 0; i < chart.nodes.size(); ++i) {
        const ChartNode& node = chart.nodes[i];
        count += 1 + (node.next != kNoWay) + (node.whenTrue != kNoWay) + (node.sharedCondition >= 0);
        count += condition[i] ? 2 : 0;  // the condition and its one way
    }
    return count;
}

void AddChartList(TDataObject& project, std::string_view name, const Chart& chart) {
    TDataObject& list = AddObject(project, "List", AttributePairs{{"Name", std::string(name)}});
    const int size = static_cast<int>(chart.nodes.size());
    std::vector<int> processInputs(size, 0), conditionInputs(size, 0);
    int exitInputs = 0;
    // Ways to nodes count as process inputs and ways to the exit as exit inputs. countWay(0)
    // counts the entry's way.
    const auto countWay = [&](int to) {
        if (to == kChartExit) ++exitInputs;
        if (to >= 0) ++processInputs[to];
    };
    countWay(0);
    for (const ChartNode& node : chart.nodes) {
        countWay(node.next);
        if (node.whenTrue != kNoWay) countWay(node.whenTrue);
    }
    for (int i = 0; i < size; ++i) {
        // A condition's inputs are its own process's true way plus one for each node that shares
        // it.
        if (chart.nodes[i].whenTrue != kNoWay) ++conditionInputs[i];
        if (chart.nodes[i].sharedCondition >= 0) ++conditionInputs[chart.nodes[i].sharedCondition];
    }
    int connectors = 0;
    // A connector to the element tagged Tag; its tag.
    const auto way = [&](const std::string& tag) {
        const std::string connector = "w" + std::to_string(connectors++);
        AddConnector(list, connector, tag);
        return connector;
    };
    // The tags are p<i> for processes, c<i> for conditions, x for the exit, e for the entry and
    // w<n> for connectors.
    const auto target = [](int to) { return to == kChartExit ? std::string("x") : "p" + std::to_string(to); };
    AddObject(list, "Entry", AttributePairs{{"Tag", "e"}, {"Outputs", "1"}, {"Output0", way("p0")}});
    for (int i = 0; i < size; ++i) {
        const ChartNode& node = chart.nodes[i];
        const std::string number = std::to_string(i);
        std::vector<std::string> outputs;
        // A process's conditional ways go to conditions, not to their targets. The unconditional
        // way goes first when conditionLast is set and last otherwise.
        if (node.sharedCondition >= 0) outputs.push_back(way("c" + std::to_string(node.sharedCondition)));
        if (node.whenTrue != kNoWay) outputs.push_back(way("c" + number));
        if (node.next != kNoWay) {
            const std::string unconditional = way(target(node.next));
            outputs.insert(node.conditionLast ? outputs.begin() : outputs.end(), unconditional);
        }
        AttributePairs process = {{"Tag", "p" + number}, {"Name", "P" + number}, {"Strings", "1"},
                                  {"String0", "T(" + number + ")"}, {"Inputs", std::to_string(processInputs[i])},
                                  {"Outputs", std::to_string(outputs.size())}};
        for (std::size_t k = 0; k < outputs.size(); ++k) process.emplace_back("Output" + std::to_string(k), outputs[k]);
        AddObject(list, "Process", process);
        // A node's condition element is made only when something leads to it.
        if (conditionInputs[i] == 0) continue;
        // A condition that exists only through sharing, with no true way of its own, leads to the
        // exit.
        const int trueTarget = node.whenTrue != kNoWay ? node.whenTrue : kChartExit;
        AddObject(list, "Condition", AttributePairs{{"Tag", "c" + number}, {"Strings", "1"},
                                                    {"String0", "C(" + number + ")"},
                                                    {"Inputs", std::to_string(conditionInputs[i])},
                                                    {"Outputs", "1"}, {"Output0", way(target(trueTarget))}});
    }
    // The exit is added last, when every way to it has been counted.
    AddObject(list, "Exit", AttributePairs{{"Tag", "x"}, {"Name", "X"}, {"Inputs", std::to_string(exitInputs)}});
}

}  // namespace vormel
