#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/CodeGenerator.h"
#include "pascal/GotoProgram.h"
#include "pascal/structure/ControlFlowGraph.h"
#include "pascal/structure/StructuredProgram.h"
#include "tree/DataObject.h"

namespace vormel {

// The structured form of one procedure's goto program, or why it keeps its
// labels and jumps: an element text that may not be moved (the safety gate),
// a jump the graph cannot follow, a graph with copies or dispatches that
// does not go as the original, two labels of one name, or structured
// statements whose control flow differs from the graph's (the self-check).
class ProcedureStructurer {
public:
    // Reserved: identifiers the procedure's own variables must not take,
    // besides those in the texts of its list (the lists' identifiers).
    ProcedureStructurer(const GotoProgram& program, const std::vector<std::string>& reserved);

    bool Structured() const { return refusal_.empty(); }
    // Why not, to follow "procedure NAME is written with labels and jumps: ".
    const std::string& Refusal() const { return refusal_; }
    // The element the refusal is about, or null.
    const TDataObject* RefusedElement() const { return refusedElement_; }

    // The labels the structured statements still jump to, in line order.
    const std::vector<std::string>& Labels() const { return labels_; }
    int Gotos() const { return structured_.gotos; }
    // The declarations of the variables the structured statements use, for
    // the var section.
    const std::vector<std::string>& Variables() const { return variables_; }
    // The statements at level 1.
    void Write(TCodeGenerator& out) const;

private:
    bool PassesGate();
    bool NameLabels();
    void NameVariables(const std::vector<std::string>& reserved);
    void Refuse(std::string reason, const TDataObject* element = nullptr);

    const GotoProgram& program_;
    std::optional<ControlFlowGraph> graph_;
    StructuredProgram structured_;
    std::vector<std::string> labels_;
    std::vector<std::string> variables_;
    std::string refusal_;
    const TDataObject* refusedElement_ = nullptr;
};

}  // namespace vormel
