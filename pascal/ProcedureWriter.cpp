/*
 * Writes a goto-style procedure: its head (the label line, the const and var sections and
 * "begin"), then its statements as the flow tracer laid them out. WriteProcedureHead is shared, so
 * another writer can add var lines of its own. GotoProcedureWriter ignores the prepared result and
 * the messages.
 */
#include "pascal/ProcedureWriter.h"

#include <string_view>

#include "common/Remarks.h"
#include "pascal/StatementWriter.h"

namespace vormel {

namespace {

// All labels share one line.
void WriteLabelDeclarations(TCodeGenerator& out, const std::vector<std::string>& labels) {
    if (labels.empty()) return;
    // The keyword line carries a remark. The labels follow on the next line, two spaces in and
    // comma-separated: labels Label3 and Label7 give "  Label3, Label7;".
    out.WriteLine("label { " + std::string(RandomRemark()) + " }");
    out.WriteText("  ");
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i > 0) out.WriteText(", ");
        out.WriteText(labels[i]);
    }
    out.WriteLine(";");
}

// Every element of Kind, in the list's order, then the Extra lines, under
// one Keyword line.
void WriteSection(TCodeGenerator& out, const ListRows& rows, ElementKind kind, std::string_view keyword,
                  std::span<const std::string> extra = {}) {
    bool anyElement = false;
    for (int i = 0; i < rows.Count(); ++i) {
        if (rows.Row(i).kind != kind) continue;
        if (!anyElement) out.WriteLine(keyword);
        anyElement = true;
        StatementWriter(out).WriteBlock(rows.Lines(i), 1);
    }
    // The keyword comes once: before the first element of Kind, or before the Extra lines when the
    // list has none of that kind. With neither, the whole section is left out.
    if (!anyElement && !extra.empty()) out.WriteLine(keyword);
    for (const std::string& line : extra) {
        out.WriteText(TCodeGenerator::Indentation(1));
        out.WriteLine(line);
    }
}

}  // namespace

void WriteProcedureHead(TCodeGenerator& out, const ListRows& rows, const std::vector<std::string>& labels,
                        std::span<const std::string> variables) {
    WriteLabelDeclarations(out, labels);
    WriteSection(out, rows, ElementKind::Constants, "const");
    WriteSection(out, rows, ElementKind::Variables, "var", variables);
    out.WriteLine("begin");
}

void GotoProcedureWriter::Write(TCodeGenerator& out, const LaidOutProcedure& procedure,
                                const PreparedProcedure*, const GeneratorMessages&) const {
    WriteProcedureHead(out, procedure.program.rows, procedure.labels);
    StatementWriter(out).WriteProgram(procedure.program);
}

}  // namespace vormel
