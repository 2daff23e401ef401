#pragma once

#include "pascal/structure/ControlFlowGraph.h"
#include "pascal/structure/FlowAnalysis.h"
#include "pascal/structure/StructuredProgram.h"

namespace vormel {

// Turns a control-flow graph into structured statements, after Ramsey's
// "Beyond Relooper" (ICFP 2022): every node is written once, below its
// immediate dominator; a node reached by several forward ways follows the
// code of its dominator or the loop it leaves, a node left by a loop follows
// that loop, a tail (code that never comes back) stands where its one way
// starts, every other node stands where its only forward way starts. Each way
// becomes an explicit jump first; then loops take the form of while or repeat
// where they fit, and every jump becomes nothing (control gets there anyway),
// System.Break, System.Continue, Exit, or a Break out of a block or loops
// carried by an exit flag (ExitFlags.h). Irreducible ways stay gotos. Time
// and memory grow with the size of the graph; the walks use explicit stacks.
StructuredProgram StructureGraph(const ControlFlowGraph& graph, const FlowAnalysis& analysis);

}  // namespace vormel
