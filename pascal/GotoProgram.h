#pragma once

#include <string>
#include <vector>

#include "pascal/ListRows.h"
#include "tree/DataObject.h"

namespace vormel {

// The statement part of one procedure as the flow tracer lays it out: a row
// of lines in the order they are written, each one a label, a jump or the
// text of one element. Writing it line by line gives the program with labels
// and jumps; the structurer reads the control flow out of the same row.
enum class GotoLineKind {
    Label,          // "LabelN: { remark }" before the element's statement
    Jump,           // "goto LabelN; { remark }" to the element
    Block,          // the block's lines
    Process,        // the process's statement
    ConditionHead,  // "if (...) then" and "begin"; the lines up to its end
                    // run when the condition holds
    ConditionEnd,   // "end;" of the innermost open condition
    Exit,           // "Exit; { name }"
};

struct GotoLine {
    GotoLineKind kind;
    int level;
    // The element the line belongs to: for a jump, the element it reaches;
    // null for a condition's end.
    TDataObject* element;
    // For labels and jumps: the label's index in GotoProgram::labels.
    int label;
    // The element's row in GotoProgram::rows; -1 with a null element.
    int row;
};

struct GotoProgram {
    // The elements of the procedure's list, read before its lines are laid
    // out; the lines' texts are read from them.
    ListRows rows;
    std::vector<GotoLine> lines;
    // The label names, each once; index 0 is the empty name of elements
    // reached again without a label.
    std::vector<std::string> labels{std::string()};
    // The label names in the order the label line declares them: those the
    // elements' "Inputs" gave, then those the tracer added.
    std::vector<std::string> declaredLabels;

    // The empty program of List with its rows read, in the room of the one
    // before.
    void Restart(const TDataObject& list) {
        rows.Read(list);
        lines.clear();
        labels.assign(1, std::string());
        declaredLabels.clear();
    }
};

}  // namespace vormel
