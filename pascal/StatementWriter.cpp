/*
 * Turns a goto program into Pascal text one GotoLine at a time, sending each kind to a writer that
 * indents it by the line's level. Lines drawn from an element are wrapped in MarkElement calls
 * that name it, reset to kNone afterwards, so each output line can be traced to its flowchart
 * element. WarnOfProcessLines reports process elements whose line count WriteProcess will not use
 * in full.
 */
#include "pascal/StatementWriter.h"

#include <string>

#include "common/Remarks.h"
#include "pascal/CommentText.h"
#include "pascal/GeneratorMessages.h"

namespace vormel {

namespace {

std::string_view Indent(int level) { return TCodeGenerator::Indentation(level); }

const std::string& LabelOf(const GotoProgram& program, const GotoLine& line) {
    // The line's label is an index into the program's labels.
    return program.labels[static_cast<std::size_t>(line.label)];
}

}  // namespace

StatementWriter::StatementWriter(TCodeGenerator& out) : out_(out) {}

void StatementWriter::WriteProgram(const GotoProgram& program) {
    const ListRows& rows = program.rows;
    for (const GotoLine& line : program.lines) {
        switch (line.kind) {
        case GotoLineKind::Label: WriteLabel(LabelOf(program, line), line.level); break;
        case GotoLineKind::Jump: WriteJump(LabelOf(program, line), line.level); break;
        case GotoLineKind::Block: WriteBlock(rows.Lines(line.row), line.level); break;
        case GotoLineKind::Process: WriteProcess(rows.Lines(line.row), line.level); break;
        case GotoLineKind::ConditionHead: WriteConditionHead(rows.Lines(line.row), line.level); break;
        case GotoLineKind::ConditionEnd: WriteConditionEnd(line.level); break;
        case GotoLineKind::Exit: WriteExit(rows, line.row, line.level); break;
        }
    }
}

void StatementWriter::WriteLabel(std::string_view label, int level) {
    // A label stands one level left of the statements at its level, so a label at level 1 starts
    // at Indent(0).
    out_.WriteText(Indent(level - 1));
    out_.WriteText(label);
    out_.WriteText(": { ");
    out_.WriteText(RandomRemark());
    out_.WriteLine(" }");
}

void StatementWriter::WriteJump(std::string_view label, int level) {
    out_.WriteText(Indent(level));
    out_.WriteText("goto ");
    out_.WriteText(label);
    out_.WriteText("; { ");
    out_.WriteText(RandomRemark());
    out_.WriteLine(" }");
}

void StatementWriter::WriteBlock(const ElementLines& lines, int level) {
    out_.MarkElement(lines.Child());
    for (int i = 0; i < lines.Count(); ++i) {
        out_.WriteText(Indent(level));
        out_.WriteLine(lines.Line(i));
    }
    out_.MarkElement(LineOrigin::kNone);
}

void StatementWriter::WriteProcess(const ElementLines& lines, int level) {
    // Only the first line of a process becomes a statement. An empty first line writes nothing,
    // not even the element mark.
    const std::string_view statement = lines.Line(0);
    if (statement.empty()) return;
    out_.MarkElement(lines.Child());
    out_.WriteText(Indent(level));
    out_.WriteText(statement);
    out_.WriteLine(";");
    out_.MarkElement(LineOrigin::kNone);
}

void StatementWriter::WriteConditionLine(const ElementLines& lines, int level, std::string_view keyword,
                                         std::string_view closing) {
    const int count = lines.Count();
    out_.MarkElement(lines.Child());
    out_.WriteText(Indent(level));
    if (count > 0) {
        out_.WriteText(keyword);
        out_.WriteText(" (");
    } else {
        // With no lines, only this comment is written. The begin…end block that WriteConditionHead
        // opens then runs with no test.
        out_.WriteLine("{ this condition is always True }");
    }
    for (int i = 0; i < count; ++i) {
        // Later lines of a condition go two spaces deeper than the keyword, inside the open
        // parenthesis. For example, lines "a > 0" and "b < 1" give "if (a > 0" and then "  b < 1)
        // then", both after the level's indentation.
        if (i > 0) {
            out_.WriteEmptyLine();
            out_.WriteText(Indent(level));
            out_.WriteText("  ");
        }
        out_.WriteText(lines.Line(i));
    }
    if (count > 0) {
        out_.WriteText(")");
        out_.WriteLine(closing);
    }
    out_.MarkElement(LineOrigin::kNone);
}

void StatementWriter::WriteConditionHead(const ElementLines& lines, int level) {
    WriteConditionLine(lines, level, "if", " then");
    out_.WriteText(Indent(level));
    out_.WriteLine("begin");
}

void StatementWriter::WriteConditionEnd(int level) {
    out_.WriteText(Indent(level));
    out_.WriteLine("end;");
}

void StatementWriter::WriteExit(const ListRows& rows, int row, int level) {
    // This writer marks the row itself rather than an ElementLines child, and puts the element's
    // name in the comment.
    out_.MarkElement(row);
    out_.WriteText(Indent(level));
    out_.WriteText("Exit; { ");
    WriteCommentText(out_, rows.Name(row));
    out_.WriteLine(" }");
    out_.MarkElement(LineOrigin::kNone);
}

void WarnOfProcessLines(const GeneratorMessages& messages, const ListRows& rows, int process) {
    // strings is the element's line count. More than one line warns that only the first is used,
    // and zero warns that the process is empty; exactly one line gives no warning.
    const int count = rows.Row(process).strings;
    if (count > 1) {
        messages.Warning(&rows.Object(process), "process " + std::string(rows.Name(process)) +
                                                    " has too much lines, only the first is actual");
    } else if (count == 0) {
        messages.Warning(&rows.Object(process), "process " + std::string(rows.Name(process)) + " is empty");
    }
}

}  // namespace vormel
