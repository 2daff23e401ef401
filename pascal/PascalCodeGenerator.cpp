#include "pascal/PascalCodeGenerator.h"

#include <deque>
#include <optional>
#include <unordered_map>

#include "common/FatalError.h"
#include "common/TextUtils.h"
#include "flowchart/ListIdentifier.h"
#include "pascal/CommentText.h"
#include "pascal/FlowTracer.h"
#include "pascal/LabelName.h"
#include "pascal/ProcedureInProgress.h"
#include "pascal/ProcedurePreparer.h"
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

// How far the layout may run ahead of the procedure being written, in
// lines of the goto programs laid out after it: enough to keep laying out
// while a procedure of the largest size is prepared, few enough to keep the
// memory they hold small.
constexpr std::size_t kMostLinesAhead = 1 << 16;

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
    WriteProcedures(*project, messages);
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

// The lists are laid out in order. A writer that prepares its procedures
// does so on a thread of its own, in the same order, while the next lists
// are laid out, up to a bounded number of lines ahead of the procedure
// being waited for. The procedures are written in order, each once
// prepared. The layout's messages wait for their procedure, so that all
// messages come in list order. A list whose layout fails is written as far
// as it was laid out, after the procedures before it, and ends the run.
void TPascalCodeGenerator::WriteProcedures(TDataObject& project, const GeneratorMessages& messages) {
    // References to the elements stay valid while others are added and
    // removed at the ends.
    std::deque<ProcedureInProgress> inProgress;
    // Goes first, so that nothing it works on has gone before it.
    std::optional<ProcedurePreparer> preparer;
    if (procedureWriter_->Prepares()) {
        preparer.emplace([this](const ProcedureInProgress& procedure) {
            return procedureWriter_->Prepare(LaidOut(procedure));
        });
    }
    std::size_t linesAhead = 0;  // laid out after the first in progress
    // The program of the last procedure written, if no procedure has taken
    // it yet: the next one is laid out in its room.
    std::optional<GotoProgram> spare;
    for (int next = 0; next < project.ChildCount() || !inProgress.empty();) {
        const bool failed = !inProgress.empty() && inProgress.back().failure != nullptr;
        const bool mayLayOut = next < project.ChildCount() && !failed && linesAhead < kMostLinesAhead;
        if (inProgress.empty() || (mayLayOut && preparer && !preparer->Done(inProgress.front()))) {
            ProcedureInProgress& procedure = inProgress.emplace_back();
            if (spare) {
                procedure.program = std::move(*spare);
                spare.reset();
            }
            StartProcedure(*project.Child(next), next, procedure, preparer ? &*preparer : nullptr);
            ++next;
            if (inProgress.size() > 1) linesAhead += procedure.program.lines.size();
            continue;
        }
        if (preparer) preparer->WaitFor(inProgress.front());
        WriteProcedure(inProgress.front(), messages);
        spare.emplace(std::move(inProgress.front().program));
        inProgress.pop_front();
        if (!inProgress.empty()) linesAhead -= inProgress.front().program.lines.size();
    }
}

// Lays the list out and has its procedure prepared: by Preparer, or at once
// when there is none.
void TPascalCodeGenerator::StartProcedure(TDataObject& list, int index, ProcedureInProgress& procedure,
                                          ProcedurePreparer* preparer) {
    LayOut(list, index, procedure);
    if (procedure.failure != nullptr) return;
    if (preparer != nullptr) {
        preparer->HandOver(procedure);
    } else {
        procedure.prepared = procedureWriter_->Prepare(LaidOut(procedure));
    }
}

// The rows, the labels and the lines of the goto program of a new
// procedure in progress; a failure is kept with the stage it stopped at.
void TPascalCodeGenerator::LayOut(TDataObject& list, int index, ProcedureInProgress& procedure) {
    procedure.list = &list;
    procedure.index = index;
    const GeneratorMessages messages(procedure.messages);
    try {
        if (beforeList_) beforeList_(index);
        GotoProgram& program = procedure.program;
        program.Restart(list);
        procedure.reached = ProcedureInProgress::Stage::Read;
        program.declaredLabels = AttachLabels(program.rows);
        procedure.reached = ProcedureInProgress::Stage::Labelled;
        if (program.rows.Entry() < 0) {
            messages.Fatal(&list, "no entry point to code in procedure " + procedureNames_[index]);
        }
        FlowTracer(program, messages).FollowWays(program.rows.Entry(), 1);
        procedure.reached = ProcedureInProgress::Stage::LaidOut;
    } catch (...) {
        procedure.failure = std::current_exception();
    }
}

LaidOutProcedure TPascalCodeGenerator::LaidOut(const ProcedureInProgress& procedure) const {
    return {*procedure.list, procedureNames_[procedure.index], procedure.program.declaredLabels,
            procedure.program, procedureNames_};
}

// The comments, the heading, the label line, the const and var sections and
// the statements, always in this order, whatever the order of the elements.
void TPascalCodeGenerator::WriteProcedure(ProcedureInProgress& procedure, const GeneratorMessages& messages) {
    using Stage = ProcedureInProgress::Stage;
    messages.Deliver(procedure.messages);
    if (procedure.reached == Stage::Started) std::rethrow_exception(procedure.failure);
    MarkList(procedure.index);
    const std::string& name = procedureNames_[procedure.index];
    WriteComments(procedure.program.rows);
    WriteText("procedure ");
    WriteText(name);
    WriteLine(";");
    if (procedure.failure != nullptr) {
        try {
            std::rethrow_exception(procedure.failure);
        } catch (const FatalError&) {
            if (procedure.reached == Stage::Labelled)
                kGotoWriter.Write(*this, LaidOut(procedure), nullptr, messages);
            throw;
        }
    }
    if (procedure.preparationFailure != nullptr) std::rethrow_exception(procedure.preparationFailure);
    procedureWriter_->Write(*this, LaidOut(procedure), procedure.prepared.get(), messages);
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
