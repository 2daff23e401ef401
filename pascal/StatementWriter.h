#pragma once

#include <string_view>

#include "common/CodeGenerator.h"
#include "tree/DataObject.h"
#include "pascal/GeneratorMessages.h"

// Writes the Pascal text of single elements at a nesting level: the label
// line that opens an element reached by several ways, the jump that stands
// for a later way to it, and the statement of each kind of element. It knows
// nothing of ways; the flow tracer decides what comes next.
class StatementWriter {
public:
    StatementWriter(TCodeGenerator& out, const TGeneratorMessages& messages);

    // "LabelN: { remark }", one level further out than the statement.
    void WriteLabel(std::string_view label, int level);
    // "goto LabelN; { remark }"; without a label the jump is still written,
    // after a warning naming the element it should reach.
    void WriteJump(std::string_view label, const TDataObject& target, int level);

    // Every line of the block as it stands.
    void WriteBlock(const TDataObject& block, int level);
    // The first line of the process followed by ";"; more or no lines draw a
    // warning.
    void WriteProcess(const TDataObject& process, int level);
    // "if (" + the lines + ") then" and "begin"; the ways inside follow one
    // level deeper, then WriteConditionEnd closes it.
    void WriteConditionHead(const TDataObject& condition, int level);
    void WriteConditionEnd(int level);
    // "Exit; { name }".
    void WriteExit(const TDataObject& exit, int level);

private:
    TCodeGenerator& out_;
    const TGeneratorMessages& messages_;
};
