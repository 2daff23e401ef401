/*
 * Runs the structurer once per procedure in Prepare and keeps it in the prepared object. Write
 * then either writes the head and the structured statements, or warns with the structurer's
 * refusal and falls back to the label-and-jump writer.
 */
#include "pascal/structure/StructuredProcedureWriter.h"

#include "pascal/structure/ProcedureStructurer.h"

namespace vormel {

namespace {

struct StructuredProcedure final : PreparedProcedure {
    StructuredProcedure(const GotoProgram& program, const std::vector<std::string>& reserved)
        : structurer(program, reserved) {}

    const ProcedureStructurer structurer;
};

}  // namespace

std::unique_ptr<PreparedProcedure> StructuredProcedureWriter::Prepare(
    const LaidOutProcedure& procedure) const {
    // A copy: the other procedures' names plus this procedure's own go to the structurer as
    // reserved, and the procedure's own list is left as it was.
    std::vector<std::string> reserved = procedure.procedureNames;
    reserved.push_back(procedure.name);
    return std::make_unique<StructuredProcedure>(procedure.program, reserved);
}

void StructuredProcedureWriter::Write(TCodeGenerator& out, const LaidOutProcedure& procedure,
                                      const PreparedProcedure* prepared,
                                      const GeneratorMessages& messages) const {
    // Prepared must be the object this writer's Prepare returned; the static_cast does not check
    // its type.
    const ProcedureStructurer& structurer = static_cast<const StructuredProcedure&>(*prepared).structurer;
    if (!structurer.Structured()) {
        const TDataObject* const about =
            structurer.RefusedElement() != nullptr ? structurer.RefusedElement() : &procedure.list;
        messages.Warning(about, "procedure " + procedure.name +
                                    " is written with labels and jumps: " + structurer.Refusal());
        GotoProcedureWriter().Write(out, procedure, nullptr, messages);
        return;
    }
    WriteProcedureHead(out, procedure.program.rows, structurer.Labels(), structurer.Variables());
    structurer.Write(out);
}

}  // namespace vormel
