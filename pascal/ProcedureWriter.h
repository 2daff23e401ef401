#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/CodeGenerator.h"
#include "pascal/GeneratorMessages.h"
#include "pascal/GotoProgram.h"
#include "tree/DataObject.h"

namespace vormel {

// One procedure laid out as a goto program by the flow tracer, ready to be
// written after its "procedure NAME;" line.
struct LaidOutProcedure {
    const TDataObject& list;
    const std::string& name;
    // The labels of the goto program, in the order they are declared.
    const std::vector<std::string>& labels;
    const GotoProgram& program;
    // The identifiers of all lists, in order.
    const std::vector<std::string>& procedureNames;
};

// What a procedure writer works out from a laid-out procedure before
// writing it.
class PreparedProcedure {
public:
    virtual ~PreparedProcedure() = default;
};

// Writes a laid-out procedure in one mode: its head (the label line, the
// const and var sections and "begin") and its statements, up to but not
// including its "end; {NAME}" line. The work may come in two steps: Prepare
// reads only the procedure and the elements of its list, and may run on
// another thread while the next list is laid out; Write then writes what it
// made, with the messages about it.
class ProcedureWriter {
public:
    virtual ~ProcedureWriter() = default;
    // Whether Prepare does enough work to run beside the layout.
    virtual bool Prepares() const { return false; }
    virtual std::unique_ptr<PreparedProcedure> Prepare(const LaidOutProcedure&) const { return nullptr; }
    // Prepared is what Prepare made of the procedure.
    virtual void Write(TCodeGenerator& out, const LaidOutProcedure& procedure,
                       const PreparedProcedure* prepared, const GeneratorMessages& messages) const = 0;
};

// The head of a procedure whose statements jump to Labels: the label line
// (when there are labels), the const and var sections and "begin". The
// Variables of the writer's own (whole declarations such as "Done: Boolean;")
// follow those of the list in the var section.
void WriteProcedureHead(TCodeGenerator& out, const ListRows& rows, const std::vector<std::string>& labels,
                        std::span<const std::string> variables = {});

// Labels and jumps, line by line as the flow tracer laid them out.
class GotoProcedureWriter final : public ProcedureWriter {
public:
    void Write(TCodeGenerator& out, const LaidOutProcedure& procedure, const PreparedProcedure* prepared,
               const GeneratorMessages& messages) const override;
};

}  // namespace vormel
