#include "pascal/StatementWriter.h"

#include <string>

#include "common/Remarks.h"
#include "pascal/ElementText.h"
#include "pascal/NumberedAttributes.h"

namespace {

std::string_view Indent(int level) { return TCodeGenerator::Indentation(level); }

}  // namespace

StatementWriter::StatementWriter(TCodeGenerator& out, const TGeneratorMessages& messages)
    : out_(out), messages_(messages) {}

void StatementWriter::WriteLabel(std::string_view label, int level) {
    out_.WriteLine(std::string(Indent(level - 1)) + std::string(label) + ": { " + std::string(RandomRemark()) +
                   " }");
}

void StatementWriter::WriteJump(std::string_view label, const TDataObject& target, int level) {
    out_.WriteLine(std::string(Indent(level)) + "goto " + std::string(label) + "; { " +
                   std::string(RandomRemark()) + " }");
    if (label.empty()) messages_.Warning(&target, "no label for jump to " + DescribeElement(target));
}

void StatementWriter::WriteBlock(const TDataObject& block, int level) {
    WriteElementLines(out_, block, Indent(level));
}

void StatementWriter::WriteProcess(const TDataObject& process, int level) {
    const int count = ShortCount(process, "Strings");
    if (count > 1) {
        messages_.Warning(&process, "process " + process.GetAttribute("Name") +
                                        " has too much lines, only the first is actual");
    } else if (count == 0) {
        messages_.Warning(&process, "process " + process.GetAttribute("Name") + " is empty");
    }
    const std::string statement = process.GetAttribute("String0");
    if (!statement.empty()) out_.WriteLine(std::string(Indent(level)) + statement + ";");
}

void StatementWriter::WriteConditionHead(const TDataObject& condition, int level) {
    const int count = ShortCount(condition, "Strings");
    const std::string indent(Indent(level));
    out_.WriteText(indent);
    if (count > 0) {
        out_.WriteText("if (");
    } else {
        out_.WriteLine("{ this condition is always True }");
    }
    const TNumberedAttributes lines(condition, "String");
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            out_.WriteEmptyLine();
            out_.WriteText(indent + "  ");
        }
        out_.WriteText(lines.Value(i));
    }
    if (count > 0) out_.WriteLine(") then");
    out_.WriteLine(indent + "begin");
}

void StatementWriter::WriteConditionEnd(int level) { out_.WriteLine(std::string(Indent(level)) + "end;"); }

void StatementWriter::WriteExit(const TDataObject& exit, int level) {
    out_.WriteLine(std::string(Indent(level)) + "Exit; { " + exit.GetAttribute("Name") + " }");
}
