/*
 * Checks ImmediateDominators against the reference PlainImmediateDominators and against small
 * graphs worked out by hand. A graph is a list of successor lists, and Dominators turns it into
 * AdjacencyLists first. The result gives each node's immediate dominator, with the entry mapped to
 * itself and unreachable nodes mapped to -1. Random graphs come in three shapes: any ways at all,
 * reducible graphs whose back ways lead only to dominators, and long chains with short jumps.
 * Fixed seeds make each failure repeat.
 */
#include "pascal/structure/Dominators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/reference/PlainDominators.h"

namespace vormel {
namespace {

using Graph = std::vector<std::vector<int>>;

constexpr int kLongestPage = 16380;

int Pick(std::mt19937& random, int low, int high) {
    // Both bounds are included.
    return std::uniform_int_distribution<int>(low, high)(random);
}

// Up to two ways out of every node, anywhere: mostly irreducible, with
// unreachable nodes.
Graph AnyGraph(std::mt19937& random, int size) {
    Graph graph(size);
    for (auto& successors : graph) {
        // Successors may repeat or point back at the node itself.
        for (int way = Pick(random, 0, 2); way > 0; --way) successors.push_back(Pick(random, 0, size - 1));
    }
    return graph;
}

// A chain with ways forward; then ways back from each node to one of its
// dominators, which leaves the dominators as they were: reducible.
Graph ReducibleGraph(std::mt19937& random, int size, int reach) {
    Graph graph(size);
    for (int node = 0; node + 1 < size; ++node) {
        graph[node].push_back(node + 1);
        // One node in three also gets a way forward of at most reach nodes.
        if (Pick(random, 0, 2) == 0) graph[node].push_back(Pick(random, node + 1, std::min(size - 1, node + reach)));
    }
    const std::vector<int> idom = PlainImmediateDominators(graph, 0);
    for (int node = 1; node < size; ++node) {
        if (Pick(random, 0, 3) != 0) continue;
        int head = node;
        // Climbing zero to five steps up the dominator tree stops at the entry; zero steps makes a
        // way from the node to itself.
        for (int steps = Pick(random, 0, 5); steps > 0 && head != 0; --steps) head = idom[head];
        graph[node].push_back(head);
    }
    return graph;
}

// A long chain whose nodes also jump a little forward or back, into the
// middle of earlier stretches.
Graph LongChain(std::mt19937& random, int size) {
    Graph graph(size);
    for (int node = 0; node + 1 < size; ++node) {
        graph[node].push_back(node + 1);
        // About one node in ten jumps up to 40 nodes either way, clamped into the graph.
        if (Pick(random, 0, 9) == 0) graph[node].push_back(std::clamp(node + Pick(random, -40, 40), 0, size - 1));
    }
    return graph;
}

// The graph as ImmediateDominators takes it.
std::vector<int> Dominators(const Graph& graph, int entry) {
    const AdjacencyLists successors =
        BuildAdjacencyLists(static_cast<int>(graph.size()), [&](const auto& add) {
            for (std::size_t node = 0; node < graph.size(); ++node) {
                for (int successor : graph[node]) add(static_cast<int>(node), successor);
            }
        });
    return ImmediateDominators(successors, entry);
}

void ExpectSameAsReference(const Graph& graph, int entry, const std::string& name) {
    EXPECT_EQ(Dominators(graph, entry), PlainImmediateDominators(graph, entry)) << name;
}

TEST(Dominators, SmallGraphsByHand) {
    struct Case {
        std::string name;
        Graph graph;
        std::vector<int> idom;
    };
    // In the last case node 5 is reached only through 4, so its dominator is 4, while 2 and 3 can
    // each be reached by two routes that share only the entry, so theirs is 0.
    const Case cases[] = {
        {"one node", {{}}, {0}},
        {"way to itself", {{0}}, {0}},
        {"diamond", {{1, 2}, {3}, {3}, {}}, {0, 0, 0, 0}},
        {"loop", {{1}, {2, 3}, {1}, {}}, {0, 0, 1, 1}},
        {"unreachable", {{2}, {2}, {}}, {0, -1, 0}},
        {"irreducible pair", {{1, 2}, {2}, {1}}, {0, 0, 0}},
        {"needs the second pass", {{1, 4}, {2}, {3}, {}, {2, 5}, {3}}, {0, 0, 0, 0, 0, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(Dominators(c.graph, 0), c.idom) << c.name;
}

TEST(Dominators, EntryElsewhereThanTheFirstNode) {
    // With entry 2, node 1 is reached from 0 and from 3, and each of those is reached only from 2,
    // so every node's dominator is 2, the entry included.
    const Graph graph = {{0, 1}, {}, {0, 3}, {1}};
    EXPECT_EQ(Dominators(graph, 2), (std::vector<int>{2, 2, 2, 2}));
}

TEST(Dominators, RandomGraphsAsTheReference) {
    std::mt19937 random(1973);
    for (int i = 0; i < 600; ++i) {
        // Sizes cycle from 1 to 97, and reach cycles from 1 to 13.
        const int size = 1 + i % 97;
        ExpectSameAsReference(AnyGraph(random, size), Pick(random, 0, size - 1), "any " + std::to_string(i));
        ExpectSameAsReference(ReducibleGraph(random, size, 1 + i % 13), 0, "reducible " + std::to_string(i));
        ExpectSameAsReference(LongChain(random, size), 0, "chain " + std::to_string(i));
    }
}

TEST(Dominators, PagesOfTheLongestSizeAsTheReference) {
    std::mt19937 random(2022);
    ExpectSameAsReference(AnyGraph(random, kLongestPage), 0, "any");
    ExpectSameAsReference(ReducibleGraph(random, kLongestPage, 200), 0, "reducible");
    ExpectSameAsReference(LongChain(random, kLongestPage), 0, "chain");
    Graph ladder(kLongestPage);
    // Every node has two ways forward, to the next two nodes; the last two nodes have none.
    for (int node = 0; node + 2 < kLongestPage; ++node) ladder[node] = {node + 1, node + 2};
    ExpectSameAsReference(ladder, 0, "ladder");
}

}  // namespace
}  // namespace vormel
