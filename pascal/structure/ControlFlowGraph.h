#pragma once

#include <optional>
#include <vector>

#include "pascal/GotoProgram.h"

namespace vormel {

// The control flow of a goto program, read from what its lines do: an
// element's statement goes on with whatever line comes next, a jump goes to
// its element, a condition goes into its body when it holds and on after its
// "end;" when it does not, an exit ends the procedure, and so does the end of
// the lines. Labels and ends are no nodes of their own.
inline constexpr int kProcedureEnd = -1;

enum class FlowNodeKind {
    Statement,  // a block, a process or a condition without lines (always true)
    Condition,  // a condition with lines
    Exit,       // an exit: no way goes on
};

// A node of no element (line kNoLine) belongs to a dispatch over the state
// variable: a statement sets it to State, a condition tests whether it is
// below State.
inline constexpr int kNoLine = -1;

struct FlowNode {
    FlowNodeKind kind;
    int line;       // the element's line in the goto program, or kNoLine
    int next;       // the node that follows; for a condition, when it holds
    int otherwise;  // for a condition, the node that follows when it does not
    int state = 0;  // a node of no element: the value it sets or tests

    bool operator==(const FlowNode&) const = default;
};

struct ControlFlowGraph {
    std::vector<FlowNode> nodes;  // one per element line, in line order
    int entry = kProcedureEnd;

    bool operator==(const ControlFlowGraph&) const = default;
};

// The graph of Program, or nothing when a jump leads to no element line of
// the program (its element was never written here, or it has no label).
std::optional<ControlFlowGraph> BuildControlFlowGraph(const GotoProgram& program);

}  // namespace vormel
