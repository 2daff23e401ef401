#pragma once

#include "pascal/ProcedureWriter.h"

namespace vormel {

// Structured statements (if, while, repeat) instead of labels and jumps,
// where the procedure's flow allows it; a procedure that the structurer
// refuses is written with labels and jumps after a warning that says why.
class StructuredProcedureWriter final : public ProcedureWriter {
public:
    // The structuring is the work.
    bool Prepares() const override { return true; }
    std::unique_ptr<PreparedProcedure> Prepare(const LaidOutProcedure& procedure) const override;
    void Write(TCodeGenerator& out, const LaidOutProcedure& procedure, const PreparedProcedure* prepared,
               const GeneratorMessages& messages) const override;
};

}  // namespace vormel
