#pragma once

#include "pascal/structure/ControlFlowGraph.h"
#include "pascal/structure/FlowAnalysis.h"
#include "pascal/structure/StructuredProgram.h"

namespace vormel {

// The self-check of the structurer: reads the control flow back out of the
// structured statements, as a Pascal compiler lays them out (a while tests at
// its top and jumps back at its end, Break leaves the innermost loop, ...),
// and compares it with the graph the statements were made from: the same
// entry, and from every node reachable in Graph the same next node on each
// side. Independent of how the structurer decided on the statements.
bool StructureMatchesGraph(const StructuredProgram& program, const ControlFlowGraph& graph,
                           const FlowAnalysis& analysis);

}  // namespace vormel
