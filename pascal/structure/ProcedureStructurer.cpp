/*
 * Turns one procedure's goto program into structured statements by running every stage from the
 * constructor, in this order: the movable-text gate, the control-flow graph, an optional
 * structurable copy, structuring, label naming, variable naming and a final self-check. A failing
 * stage records its reason through Refuse and stops the rest; the final check only records it.
 * Structured is true just while no reason has been recorded. Write dereferences graph_, which is
 * only set once the gate passes.
 */
#include "pascal/structure/ProcedureStructurer.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "common/TextUtils.h"
#include "flowchart/FlowchartVocabulary.h"
#include "pascal/GeneratorMessages.h"
#include "pascal/LabelName.h"
#include "pascal/structure/FlowAnalysis.h"
#include "pascal/structure/Identifiers.h"
#include "pascal/structure/MovableText.h"
#include "pascal/structure/StateDispatch.h"
#include "pascal/structure/StructureCheck.h"
#include "pascal/structure/StructuredWriter.h"
#include "pascal/structure/Structurer.h"

namespace vormel {

ProcedureStructurer::ProcedureStructurer(const GotoProgram& program, const std::vector<std::string>& reserved)
    : program_(program) {
    if (!PassesGate()) return;
    graph_ = BuildControlFlowGraph(program);
    if (!graph_) {
        Refuse("a jump goes to no label");
        return;
    }
    // Held in an optional so that emplace can rebuild it for the copied graph; structuring must
    // use the analysis of the graph it structures.
    std::optional<FlowAnalysis> analysis(std::in_place, *graph_);
    std::optional<CopiedGraph> copied = StructurableCopy(*graph_, *analysis);
    if (copied) {
        if (!CopiesFlowOf(*copied, *graph_)) {
            Refuse("its copied elements did not check out");
            return;
        }
        // The copy replaces the graph only after CopiesFlowOf has confirmed that it follows the
        // original.
        graph_ = std::move(copied->graph);
        analysis.emplace(*graph_);
    }
    structured_ = StructureGraph(*graph_, *analysis);
    if (!NameLabels()) return;
    NameVariables(reserved);
    if (!StructureMatchesGraph(structured_, *graph_, *analysis))
        Refuse("its structured form did not check out");
}

// A later call overwrites an earlier reason and element.
void ProcedureStructurer::Refuse(std::string reason, const TDataObject* element) {
    refusal_ = std::move(reason);
    refusedElement_ = element;
}

bool ProcedureStructurer::PassesGate() {
    MovableTextGate gate;
    for (const GotoLine& line : program_.lines) {
        const bool condition = line.kind == GotoLineKind::ConditionHead;
        const bool process = line.kind == GotoLineKind::Process;
        // Only condition heads, processes and blocks have text for the gate to check; other lines
        // pass.
        if (!condition && !process && line.kind != GotoLineKind::Block) continue;
        if (!gate.IsMovable(program_.rows.Lines(line.row), condition, process)) {
            Refuse("the text of " + DescribeElement(*line.element) + " cannot be moved", line.element);
            return false;
        }
    }
    return true;
}

// A goto target keeps the label the goto program gives it; an element that
// had none gets one made from its tag.
bool ProcedureStructurer::NameLabels() {
    std::vector<int> targets;
    for (const StructuredStatement& statement : structured_.statements) {
        if (statement.labelled) targets.push_back(statement.entry);
    }
    // Sorting and deduplicating means each labelled node is named once, in order of node number,
    // even when several statements enter there.
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    std::unordered_set<std::string> seen;
    for (int node : targets) {
        // Nodes without a line are the dispatch's own tests and settings, which have no element to
        // take a label from.
        if (graph_->nodes[node].line == kNoLine) {
            Refuse("a jump goes into its dispatch");
            return false;
        }
        const TDataObject& element = *program_.lines[graph_->nodes[node].line].element;
        std::string name = element.GetAttribute(kLabelMark);
        if (name.empty()) name = LabelName(element.GetAttribute(kTagAttribute));
        // Compared in lower case, as Pascal identifiers ignore case: "Loop" and "LOOP" clash.
        if (!seen.insert(LowerStr(name)).second) {
            Refuse("two of its labels are named " + name, &element);
            return false;
        }
        structured_.labels[node] = name;
        labels_.push_back(std::move(name));
    }
    return true;
}

// Exit flags are named "Leave" and a number, the state variable "State"
// and a number: the first numbers whose names are neither reserved nor in
// the texts of the list, case aside.
void ProcedureStructurer::NameVariables(const std::vector<std::string>& reserved) {
    // A node without a line belongs to a state dispatch, which needs a state variable.
    const bool dispatch = std::any_of(graph_->nodes.begin(), graph_->nodes.end(),
                                      [](const FlowNode& node) { return node.line == kNoLine; });
    if (structured_.flags == 0 && !dispatch) return;
    std::unordered_set<std::string> taken = IdentifiersIn(program_.rows);
    for (const std::string& name : reserved) taken.insert(LowerStr(name));
    int number = 0;
    const auto freeName = [&](const std::string& base) {
        for (;;) {
            // The number is raised before use, so the first try is 1: with "leave1" taken, the
            // flag becomes Leave2.
            std::string name = base + std::to_string(++number);
            if (taken.count(LowerStr(name)) == 0) return name;
        }
    };
    if (structured_.flags > 0) {
        structured_.flagName = freeName("Leave");
        variables_.push_back(structured_.flagName + ": Integer;");
    }
    if (dispatch) {
        // Restarting the count numbers State from 1, regardless of where the flag's search
        // stopped.
        number = 0;
        structured_.stateName = freeName("State");
        variables_.push_back(structured_.stateName + ": Integer;");
    }
}

// Writes the statements as structured_ holds them.
void ProcedureStructurer::Write(TCodeGenerator& out) const {
    StructuredWriter(out, program_, *graph_).Write(structured_);
}

}  // namespace vormel
