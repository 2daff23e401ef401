#pragma once

#include <string_view>

#include "common/CodeGenerator.h"
#include "pascal/ElementLines.h"
#include "pascal/GeneratorMessages.h"
#include "pascal/GotoProgram.h"
#include "pascal/ListRows.h"

namespace vormel {

// Writes the Pascal text of single elements at a nesting level: the label
// line that opens an element reached by several ways, the jump that stands
// for a later way to it, and the statement of each kind of element. It knows
// nothing of ways; the flow tracer decides what comes next. Lines are
// written piece by piece, without building them first. The lines of an
// element's statement are marked as the element's (TCodeGenerator::
// MarkElement), every other line as the list's frame.
class StatementWriter {
public:
    explicit StatementWriter(TCodeGenerator& out);

    // Every line of the program, in order.
    void WriteProgram(const GotoProgram& program);

    // "LabelN: { remark }", one level further out than the statement.
    void WriteLabel(std::string_view label, int level);
    // "goto LabelN; { remark }".
    void WriteJump(std::string_view label, int level);

    // Every line of a block (or of a constants or variables section) as it
    // stands.
    void WriteBlock(const ElementLines& lines, int level);
    // The first line of a process followed by ";", unless it is empty; the
    // first line counts even where the line count says there is none.
    void WriteProcess(const ElementLines& lines, int level);
    // Keyword + " (" + the lines + ")" + Closing, where the condition has
    // lines; "{ this condition is always True }" where it has none.
    void WriteConditionLine(const ElementLines& lines, int level, std::string_view keyword,
                            std::string_view closing);
    // "if (" + the lines + ") then" and "begin"; the ways inside follow one
    // level deeper, then WriteConditionEnd closes it.
    void WriteConditionHead(const ElementLines& lines, int level);
    void WriteConditionEnd(int level);
    // "Exit; { name }" of the exit in Row.
    void WriteExit(const ListRows& rows, int row, int level);

private:
    TCodeGenerator& out_;
};

// The warnings about the lines of a process: more than one (only the first is
// written) or none.
void WarnOfProcessLines(const GeneratorMessages& messages, const ListRows& rows, int process);

}  // namespace vormel
