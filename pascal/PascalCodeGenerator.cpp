#include "pascal/PascalCodeGenerator.h"

#include <unordered_map>

#include "common/FatalError.h"
#include "common/TextUtils.h"
#include "flowchart/ListIdentifier.h"
#include "pascal/CommentText.h"
#include "pascal/FlowTracer.h"
#include "pascal/LabelName.h"
#include "pascal/StatementWriter.h"

namespace vormel {

namespace {

constexpr std::size_t kBoxWidth = 55;          // between the braces
constexpr std::string_view kBoxMargin = "       ";
constexpr std::size_t kBoxTextWidth = 45;      // longer texts are shortened
constexpr std::size_t kBoxShortenedWidth = 42;  // ... to this, and "..."

constexpr std::string_view kEmptyProject = "Empty project: no lists";
// Only a 32-bit build gets the program; any other build gets a main block
// that says so.
constexpr std::string_view kOtherCompilers =
    "{$Else Win32}\r\n"
    "begin\r\n"
    "  Writeln('This program requires Delphi 32-bit compiler DCC32.EXE.');\r\n"
    "{$Endif Win32}";

// Elements that are written as statements and so may carry a label.
bool IsStatementElement(ElementKind kind) {
    return kind == ElementKind::Block || kind == ElementKind::Process || kind == ElementKind::Condition ||
           kind == ElementKind::Exit;
}


}  // namespace

TPascalCodeGenerator::TPascalCodeGenerator(const std::string& fileName)
    : TCodeGenerator(fileName, true) {
    Start();
}

TPascalCodeGenerator::TPascalCodeGenerator(std::string* memory) : TCodeGenerator(memory, true) { Start(); }

TPascalCodeGenerator::~TPascalCodeGenerator() { Finish(); }

const GotoProcedureWriter TPascalCodeGenerator::kGotoWriter;

void TPascalCodeGenerator::Generate(TDataObject* project, std::ostream& console,
                                    GeneratorMessageObserver* observer) {
    const GeneratorMessages messages(console, observer);
    WriteProjectHeader(project);
    if (project == nullptr) {
        WriteComment(kEmptyProject);
        return;
    }
    NameProcedures(*project, messages);
    WriteForwardDeclarations();
    WriteEmptyLine();
    WriteComment("Actual declarations");
    WriteEmptyLine();
    for (int i = 0; i < project->ChildCount(); ++i) {
        if (beforeList_) beforeList_(i);
        MarkList(i);
        WriteProcedure(*project->Child(i), procedureNames_[i], messages);
    }
    MarkList(LineOrigin::kNone);
    WriteMainBlock(*project);
}

// Pascal does not tell the letters' case apart: two lists whose identifiers
// differ only in case clash too.
void TPascalCodeGenerator::NameProcedures(const TDataObject& project, const GeneratorMessages& messages) {
    procedureNames_.clear();
    std::unordered_map<std::string, int> first;
    for (int i = 0; i < project.ChildCount(); ++i) {
        procedureNames_.push_back(ListIdentifier(project.Child(i)->AttributeView(kNameAttribute), i));
        const auto [found, added] = first.emplace(LowerStr(procedureNames_.back()), i);
        if (added) continue;
        const TDataObject& list = *project.Child(i);
        messages.Warning(&list, "lists \"" + project.Child(found->second)->GetAttribute(kNameAttribute) + "\" and \"" +
                                    list.GetAttribute(kNameAttribute) + "\" have the same identifier " +
                                    procedureNames_.back());
    }
}

std::string TPascalCodeGenerator::MakeIdentifier(std::string_view name) { return vormel::MakeIdentifier(name); }


std::string TPascalCodeGenerator::BoxLine(std::string_view text) {
    if (text == "*") return "{" + std::string(kBoxWidth, '*') + "}";
    std::string shown(text);
    if (shown.size() > kBoxTextWidth) shown = shown.substr(0, kBoxShortenedWidth) + "...";
    std::string inside = std::string(kBoxMargin) + CommentText(shown);
    inside.resize(kBoxWidth, ' ');
    return "{" + inside + "}";
}

void TPascalCodeGenerator::WriteProjectHeader(const TDataObject* project) {
    WriteLine(BoxLine("*"));
    WriteLine(BoxLine(""));
    if (project != nullptr) {
        WriteLine(BoxLine("Project: " + project->GetAttribute(kNameAttribute)));
        WriteLine(BoxLine("Author: " + project->GetAttribute(kAuthorAttribute)));
        WriteLine(BoxLine("Date: " + project->GetAttribute(kDateAttribute)));
    } else {
        WriteLine(BoxLine("Project: (null)"));
    }
    WriteLine(BoxLine("Code: TPascalCodeGenerator 0.00 alpha"));
    WriteLine(BoxLine(""));
    WriteLine(BoxLine("Copyright (c) 2000 Orlan."));
    WriteLine(BoxLine("All rights reserved."));
    WriteLine(BoxLine(""));
    WriteLine(BoxLine("*"));
    WriteEmptyLine();
    WriteLine("{$Ifdef Win32} {$AppType Console}");
    WriteEmptyLine();
    WriteLine("uses Args;");
    WriteEmptyLine();
}

void TPascalCodeGenerator::WriteForwardDeclarations() {
    WriteComment("Forward declarations");
    for (const std::string& name : procedureNames_) WriteLine("procedure " + name + "; forward;");
}

void TPascalCodeGenerator::WriteMainBlock(const TDataObject& project) {
    WriteLine("begin");
    WriteText("  ");
    if (project.ChildCount() > 0) {
        WriteLine(procedureNames_.front() + ";");
    } else {
        WriteComment(kEmptyProject);
    }
    WriteLine(kOtherCompilers);
    WriteLine("end {" + CommentText(project.GetAttribute(kNameAttribute)) + "}.");
}

// The comments, the heading, the label line, the const and var sections and
// the statements, always in this order, whatever the order of the elements.
// The statements are laid out as a goto program first, then written by the
// procedure writer; a procedure whose layout fails is written as far as it
// was laid out, with labels and jumps.
void TPascalCodeGenerator::WriteProcedure(TDataObject& list, const std::string& name,
                                          const GeneratorMessages& messages) {
    program_.Restart(list);
    ListRows& rows = program_.rows;
    WriteComments(rows);
    WriteText("procedure ");
    WriteText(name);
    WriteLine(";");
    program_.declaredLabels = AttachLabels(rows);
    const LaidOutProcedure procedure{list, name, program_.declaredLabels, program_, procedureNames_};
    try {
        if (rows.Entry() < 0) messages.Fatal(&list, "no entry point to code in procedure " + name);
        FlowTracer(program_, messages).FollowWays(rows.Entry(), 1);
    } catch (const FatalError&) {
        kGotoWriter.Write(*this, procedure, messages);
        throw;
    }
    procedureWriter_->Write(*this, procedure, messages);
    WriteText("end; {");
    WriteText(name);
    WriteLine("}");
    WriteEmptyLine();
}

void TPascalCodeGenerator::WriteComments(const ListRows& rows) {
    bool anyComment = false;
    for (int i = 0; i < rows.Count(); ++i) {
        if (rows.Row(i).kind != ElementKind::Comment) continue;
        WriteCommentElement(rows.Lines(i), 1);
        anyComment = true;
    }
    if (anyComment) WriteEmptyLine();
}

void TPascalCodeGenerator::WriteCommentElement(const ElementLines& lines, int level) {
    if (lines.Count() <= 0) return;
    MarkElement(lines.Child());
    WriteText("{ ");
    for (int i = 0; i < lines.Count(); ++i) {
        if (i > 0) {
            WriteEmptyLine();
            WriteText("  ");
        }
        WriteText(Indentation(level));
        WriteCommentText(*this, lines.Line(i));
    }
    WriteLine(" }");
    MarkElement(LineOrigin::kNone);
}

// Every element reached by more than one way gets the label "Label" + its
// tag, before any statement is laid out.
std::vector<std::string> TPascalCodeGenerator::AttachLabels(ListRows& rows) {
    std::vector<std::string> labels;
    for (int i = 0; i < rows.Count(); ++i) {
        if (!IsStatementElement(rows.Row(i).kind) || rows.Row(i).inputs <= 1) continue;
        labels.push_back(LabelName(rows.Tag(i)));
        rows.AttachLabel(i, labels.back());
    }
    return labels;
}

}  // namespace vormel
