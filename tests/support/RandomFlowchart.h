#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tree/DataObject.h"

namespace vormel {

// Random flowcharts for the differential tests of the generator: node i is a
// process that calls T(i), optionally followed by a condition that calls
// C(i). The condition is drawn as a conditional way out of the process; the
// process's unconditional way is taken when it does not hold.

inline constexpr int kChartExit = -1;   // the list's one exit element
inline constexpr int kNoWay = -2;       // no condition; or, for Next, no unconditional way

struct ChartNode {
    int next = kChartExit;    // the unconditional way: a node, kChartExit or kNoWay
    int whenTrue = kNoWay;    // the condition's way, if the node has a condition
    bool conditionLast = false;  // the conditional output comes after the unconditional one
    int sharedCondition = -1;    // another node whose condition this process reaches too
};

struct Chart {
    std::vector<ChartNode> nodes;  // the entry leads to node 0
};

// Built from sequences, ifs, if-elses, while and repeat loops, nested; with
// Exits also ifs whose body ends at the exit ("if C then begin ...; Exit
// end"), inside loops as anywhere else.
Chart StructuredChart(std::mt19937& random, int size, bool exits = false);
// Ways forward at random, ways back only to nodes that dominate their start:
// the graph is reducible. SharedConditions adds conditions reached twice.
Chart ReducibleChart(std::mt19937& random, int size, bool sharedConditions);
// Ways back to any earlier node: most such graphs are irreducible.
Chart IrreducibleChart(std::mt19937& random, int size);

// Loops nested Depth deep, each entered from the one around it and left
// back to it, the innermost also left by a way to the code after all of
// them (eight elements), which the outermost reaches too.
Chart DeepLoopNest(int depth);
// A ring of Size nodes, each entered from its own node of a path beside it
// and each leaving the ring: one irreducible loop with Size entries.
Chart IrreducibleRing(int size);

// How many children the chart's list has.
int ChartChildCount(const Chart& chart);

// Adds the chart as a list: processes tagged "p" + i with the line "T(i)",
// conditions "c" + i with "C(i)", the exit "x", connectors "w" + a number,
// every element's "Inputs" the number of ways to it.
void AddChartList(TDataObject& project, std::string_view name, const Chart& chart);

}  // namespace vormel
