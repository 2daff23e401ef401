#include "pascal/structure/StructuredProcedureWriter.h"

#include "pascal/structure/ProcedureStructurer.h"

namespace vormel {

void StructuredProcedureWriter::Write(TCodeGenerator& out, const LaidOutProcedure& procedure,
                                      const GeneratorMessages& messages) const {
    std::vector<std::string> reserved = procedure.procedureNames;
    reserved.push_back(procedure.name);
    const ProcedureStructurer structurer(procedure.program, reserved);
    if (!structurer.Structured()) {
        const TDataObject* const about =
            structurer.RefusedElement() != nullptr ? structurer.RefusedElement() : &procedure.list;
        messages.Warning(about, "procedure " + procedure.name +
                                    " is written with labels and jumps: " + structurer.Refusal());
        GotoProcedureWriter().Write(out, procedure, messages);
        return;
    }
    WriteProcedureHead(out, procedure.program.rows, structurer.Labels(), structurer.Variables());
    structurer.Write(out);
}

}  // namespace vormel
