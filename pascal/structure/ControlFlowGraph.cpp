/*
 * Turns the lines of a goto program into flow nodes in two passes. A forward pass gives each
 * element line a node, remembers the first node of each row and pairs each condition head with its
 * end. A backward pass finds, for every line, the node that control reaches there: it carries that
 * node back through labels and ends, and follows jumps to their row's first node. Each node's next
 * is the node reached by the line after it, and a condition's otherwise is the node reached after
 * its end. Unbalanced heads and ends, and jumps that reach no node, give no graph.
 */
#include "pascal/structure/ControlFlowGraph.h"

namespace vormel {

namespace {

// Only these kinds become nodes; labels, jumps and condition ends just pass control on.
bool IsElementLine(GotoLineKind kind) {
    return kind == GotoLineKind::Block || kind == GotoLineKind::Process || kind == GotoLineKind::ConditionHead ||
           kind == GotoLineKind::Exit;
}

FlowNodeKind NodeKind(const GotoProgram& program, const GotoLine& line) {
    if (line.kind == GotoLineKind::Exit) return FlowNodeKind::Exit;
    // A condition head whose row has no strings always holds, so it becomes a statement with a
    // single way on.
    if (line.kind == GotoLineKind::ConditionHead && program.rows.Row(line.row).strings > 0) {
        return FlowNodeKind::Condition;
    }
    return FlowNodeKind::Statement;
}

}  // namespace

std::optional<ControlFlowGraph> BuildControlFlowGraph(const GotoProgram& program) {
    const std::vector<GotoLine>& lines = program.lines;
    const int count = static_cast<int>(lines.size());
    ControlFlowGraph graph;
    std::vector<int> nodeOf(static_cast<std::size_t>(program.rows.Count()), kProcedureEnd);  // per row
    std::vector<int> conditionEnd(count, count);  // the matching "end;" of each condition head
    std::vector<int> open;
    for (int i = 0; i < count; ++i) {
        const GotoLine& line = lines[i];
        if (IsElementLine(line.kind)) {
            // A row's first node stands for the row everywhere: jumps, and any later line of that
            // row, are reached there.
            if (nodeOf[line.row] == kProcedureEnd) nodeOf[line.row] = static_cast<int>(graph.nodes.size());
            graph.nodes.push_back({NodeKind(program, line), i, kProcedureEnd, kProcedureEnd});
        }
        if (line.kind == GotoLineKind::ConditionHead) open.push_back(i);
        if (line.kind == GotoLineKind::ConditionEnd) {
            // An end with no open head, or heads still open after the loop, means unbalanced
            // lines.
            if (open.empty()) return std::nullopt;
            conditionEnd[open.back()] = i;
            open.pop_back();
        }
    }
    if (!open.empty()) return std::nullopt;
    // The node that runs when control reaches each line, from the last line up.
    std::vector<int> reached(count + 1, kProcedureEnd);
    for (int i = count - 1; i >= 0; --i) {
        const GotoLine& line = lines[i];
        if (line.kind == GotoLineKind::Label || line.kind == GotoLineKind::ConditionEnd) {
            reached[i] = reached[i + 1];
        } else if (line.kind == GotoLineKind::Jump) {
            // A jump fails when its row got no node or its label is 0.
            if (nodeOf[line.row] == kProcedureEnd || line.label == 0) return std::nullopt;
            reached[i] = nodeOf[line.row];
        } else {
            reached[i] = nodeOf[line.row];
        }
    }
    for (FlowNode& node : graph.nodes) {
        if (node.kind == FlowNodeKind::Exit) continue;
        node.next = reached[node.line + 1];
        if (node.kind == FlowNodeKind::Condition) node.otherwise = reached[conditionEnd[node.line] + 1];
    }
    graph.entry = reached[0];
    return graph;
}

}  // namespace vormel
