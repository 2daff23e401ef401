#include "pascal/StatementWriter.h"

#include <string>

#include "common/Remarks.h"
#include "pascal/CommentText.h"
#include "pascal/ElementText.h"
#include "pascal/NumberedAttributes.h"
#include "pascal/GeneratorMessages.h"
#include "tree/FlowchartVocabulary.h"

namespace vormel {

namespace {

std::string_view Indent(int level) { return TCodeGenerator::Indentation(level); }

const std::string& LabelOf(const GotoProgram& program, const GotoLine& line) {
    return program.labels[static_cast<std::size_t>(line.label)];
}

}  // namespace

StatementWriter::StatementWriter(TCodeGenerator& out) : out_(out) {}

void StatementWriter::WriteProgram(const GotoProgram& program) {
    for (const GotoLine& line : program.lines) {
        switch (line.kind) {
        case GotoLineKind::Label: WriteLabel(LabelOf(program, line), line.level); break;
        case GotoLineKind::Jump: WriteJump(LabelOf(program, line), line.level); break;
        case GotoLineKind::Block: WriteBlock(*line.element, line.level); break;
        case GotoLineKind::Process: WriteProcess(*line.element, line.level); break;
        case GotoLineKind::ConditionHead: WriteConditionHead(*line.element, line.level); break;
        case GotoLineKind::ConditionEnd: WriteConditionEnd(line.level); break;
        case GotoLineKind::Exit: WriteExit(*line.element, line.level); break;
        }
    }
}

void StatementWriter::WriteLabel(std::string_view label, int level) {
    out_.WriteLine(std::string(Indent(level - 1)) + std::string(label) + ": { " + std::string(RandomRemark()) +
                   " }");
}

void StatementWriter::WriteJump(std::string_view label, int level) {
    out_.WriteLine(std::string(Indent(level)) + "goto " + std::string(label) + "; { " +
                   std::string(RandomRemark()) + " }");
}

void StatementWriter::WriteBlock(const TDataObject& block, int level) {
    WriteElementLines(out_, block, Indent(level));
}

void StatementWriter::WriteProcess(const TDataObject& process, int level) {
    const std::string statement = process.GetAttribute("String0");
    if (!statement.empty()) out_.WriteLine(std::string(Indent(level)) + statement + ";");
}

void StatementWriter::WriteConditionLine(const TDataObject& condition, int level, std::string_view keyword,
                                         std::string_view closing) {
    const int count = ShortCount(condition, kStringsCount);
    const std::string indent(Indent(level));
    out_.WriteText(indent);
    if (count > 0) {
        out_.WriteText(keyword);
        out_.WriteText(" (");
    } else {
        out_.WriteLine("{ this condition is always True }");
    }
    const NumberedAttributes lines(condition, kStringStem);
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            out_.WriteEmptyLine();
            out_.WriteText(indent + "  ");
        }
        out_.WriteText(lines.Value(i));
    }
    if (count > 0) {
        out_.WriteText(")");
        out_.WriteLine(closing);
    }
}

void StatementWriter::WriteConditionHead(const TDataObject& condition, int level) {
    WriteConditionLine(condition, level, "if", " then");
    out_.WriteLine(std::string(Indent(level)) + "begin");
}

void StatementWriter::WriteConditionEnd(int level) { out_.WriteLine(std::string(Indent(level)) + "end;"); }

void StatementWriter::WriteExit(const TDataObject& exit, int level) {
    out_.WriteLine(std::string(Indent(level)) + "Exit; { " + CommentText(exit.GetAttribute(kNameAttribute)) + " }");
}

void WarnOfProcessLines(const GeneratorMessages& messages, const TDataObject& process) {
    const int count = ShortCount(process, kStringsCount);
    if (count > 1) {
        messages.Warning(&process, "process " + process.GetAttribute(kNameAttribute) +
                                       " has too much lines, only the first is actual");
    } else if (count == 0) {
        messages.Warning(&process, "process " + process.GetAttribute(kNameAttribute) + " is empty");
    }
}

}  // namespace vormel
