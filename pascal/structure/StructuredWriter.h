#pragma once

#include "common/CodeGenerator.h"
#include "pascal/GotoProgram.h"
#include "pascal/StatementWriter.h"
#include "pascal/structure/ControlFlowGraph.h"
#include "pascal/structure/StructuredProgram.h"

namespace vormel {

// Writes structured statements at level 1: compound statements in
// "begin"/"end" on lines of their own, as the goto program writes the bodies
// of its conditions; an if whose then part is empty tests "not (...)".
class StructuredWriter {
public:
    StructuredWriter(TCodeGenerator& out, const GotoProgram& source, const ControlFlowGraph& graph);

    void Write(const StructuredProgram& program);

private:
    struct Work {
        enum class Kind { List, Statement, Line, Until, UntilNot } kind;
        int value;  // list, statement, closing line or (Until) node
        int level;
    };

    void WriteStatement(const StructuredProgram& program, const StructuredStatement& statement, int level);
    void WriteCompound(int list, int level);
    void WriteBranches(const StructuredProgram& program, const StructuredStatement& statement, int level);
    int RowOf(int node) const;
    ElementLines LinesOf(int node) const;
    void WriteTest(const StructuredProgram& program, int node, int level, std::string_view keyword,
                   std::string_view closing);
    void WriteIndented(int level, std::string_view text);

    TCodeGenerator& out_;
    StatementWriter statements_;
    const GotoProgram& source_;
    const ControlFlowGraph& graph_;
    std::vector<Work> work_;
};

}  // namespace vormel
