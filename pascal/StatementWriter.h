#pragma once

#include <string_view>

#include "common/CodeGenerator.h"
#include "tree/DataObject.h"
#include "pascal/GeneratorMessages.h"
#include "pascal/structure/GotoProgram.h"

namespace vormel {

// Writes the Pascal text of single elements at a nesting level: the label
// line that opens an element reached by several ways, the jump that stands
// for a later way to it, and the statement of each kind of element. It knows
// nothing of ways; the flow tracer decides what comes next.
class StatementWriter {
public:
    explicit StatementWriter(TCodeGenerator& out);

    // Every line of the program, in order.
    void WriteProgram(const GotoProgram& program);

    // "LabelN: { remark }", one level further out than the statement.
    void WriteLabel(std::string_view label, int level);
    // "goto LabelN; { remark }".
    void WriteJump(std::string_view label, int level);

    // Every line of the block as it stands.
    void WriteBlock(const TDataObject& block, int level);
    // The first line of the process followed by ";", unless it is empty.
    void WriteProcess(const TDataObject& process, int level);
    // Keyword + " (" + the lines + ")" + Closing, where the condition has
    // lines; "{ this condition is always True }" where it has none.
    void WriteConditionLine(const TDataObject& condition, int level, std::string_view keyword,
                            std::string_view closing);
    // "if (" + the lines + ") then" and "begin"; the ways inside follow one
    // level deeper, then WriteConditionEnd closes it.
    void WriteConditionHead(const TDataObject& condition, int level);
    void WriteConditionEnd(int level);
    // "Exit; { name }".
    void WriteExit(const TDataObject& exit, int level);

private:
    TCodeGenerator& out_;
};

// The warnings about the lines of a process: more than one (only the first is
// written) or none.
void WarnOfProcessLines(const GeneratorMessages& messages, const TDataObject& process);

}  // namespace vormel
