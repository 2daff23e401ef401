/*
 * Writes a structured program as Pascal text by walking its statement tree with an explicit work
 * stack rather than recursion. Write seeds the stack with the top list. Each statement writes its
 * opening line at once and pushes its remaining parts in reverse, so they pop in text order:
 * nested lists one level deeper, closing lines from kClosings, or a repeat's until test. Nodes
 * without a source line belong to the dispatch: their element sets the state variable and their
 * condition tests it. All exit flags share one integer variable, each written as its number plus
 * one.
 */
#include "pascal/structure/StructuredWriter.h"

#include <array>
#include <string>
#include <string_view>

namespace vormel {


namespace {

// The lines that a compound statement leaves for later.
constexpr std::array<std::string_view, 5> kClosings = {"end;", "end", "else", "begin", "until True;"};
// Indexes into kClosings; each must equal the position of its text in that array.
constexpr int kEndSemicolon = 0;
constexpr int kEnd = 1;
constexpr int kElse = 2;
constexpr int kBegin = 3;
constexpr int kUntilTrue = 4;

std::string_view Indent(int level) { return TCodeGenerator::Indentation(level); }

}  // namespace

StructuredWriter::StructuredWriter(TCodeGenerator& out, const GotoProgram& source, const ControlFlowGraph& graph)
    : out_(out), statements_(out), source_(source), graph_(graph) {}

// WriteTest and the Element case call this only after checking that the node has a line.
int StructuredWriter::RowOf(int node) const { return source_.lines[graph_.nodes[node].line].row; }

ElementLines StructuredWriter::LinesOf(int node) const { return source_.rows.Lines(RowOf(node)); }

// Keyword, the condition in parentheses and Closing: an element's lines, or
// the test of a dispatch.
void StructuredWriter::WriteTest(const StructuredProgram& program, int node, int level,
                                 std::string_view keyword, std::string_view closing) {
    const FlowNode& flow = graph_.nodes[node];
    // A node with a line is a condition of the source. One without is a dispatch test, written
    // with the node's state number: with State and 3, "while (State < 3) do".
    if (flow.line != kNoLine) {
        statements_.WriteConditionLine(LinesOf(node), level, keyword, closing);
        return;
    }
    out_.WriteText(Indent(level));
    out_.WriteText(keyword);
    out_.WriteText(" (" + program.stateName + " < " + std::to_string(flow.state) + ")");
    out_.WriteLine(closing);
}

void StructuredWriter::WriteIndented(int level, std::string_view text) {
    out_.WriteText(Indent(level));
    out_.WriteLine(text);
}

void StructuredWriter::Write(const StructuredProgram& program) {
    // The top list starts at level 1, and every nested list is one level deeper than its
    // statement.
    work_ = {{Work::Kind::List, program.top, 1}};
    while (!work_.empty()) {
        const Work item = work_.back();
        work_.pop_back();
        switch (item.kind) {
        case Work::Kind::List: {
            const std::vector<int>& list = program.lists[item.value];
            // Pushing in reverse makes the list's first statement pop first.
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                work_.push_back({Work::Kind::Statement, *it, item.level});
            }
            break;
        }
        case Work::Kind::Statement: WriteStatement(program, program.statements[item.value], item.level); break;
        // A deferred closing line, written at the level of the statement that opened it.
        case Work::Kind::Line:
            WriteIndented(item.level, kClosings[item.value]);
            break;
        case Work::Kind::Until:
        case Work::Kind::UntilNot:
            WriteTest(program, item.value, item.level,
                      item.kind == Work::Kind::UntilNot ? "until not" : "until", ";");
            break;
        }
    }
}

// "begin", the list one level deeper and "end;" (pushed in reverse).
void StructuredWriter::WriteCompound(int list, int level) {
    WriteIndented(level, "begin");
    // "end;" is pushed below the list, so it pops after all of the list's statements, including
    // anything they push in turn.
    work_.push_back({Work::Kind::Line, kEndSemicolon, level});
    work_.push_back({Work::Kind::List, list, level + 1});
}

// The Body of an if or a flag's test, and its Otherwise after "else" where
// that has statements.
void StructuredWriter::WriteBranches(const StructuredProgram& program, const StructuredStatement& statement,
                                     int level) {
    // Otherwise is absent (-1, which a TestFlag may have) or empty, so a plain begin…end; is
    // written without else.
    if (statement.otherwise == -1 || program.lists[statement.otherwise].empty()) {
        WriteCompound(statement.body, level);
        return;
    }
    // begin, Body, end, else, begin, Otherwise, end; (pushed in reverse)
    WriteIndented(level, "begin");
    work_.push_back({Work::Kind::Line, kEndSemicolon, level});
    work_.push_back({Work::Kind::List, statement.otherwise, level + 1});
    work_.push_back({Work::Kind::Line, kBegin, level});
    work_.push_back({Work::Kind::Line, kElse, level});
    work_.push_back({Work::Kind::Line, kEnd, level});
    work_.push_back({Work::Kind::List, statement.body, level + 1});
}

namespace {

// The value of the exit variable that stands for Flag.
std::string FlagValue(int flag) { return std::to_string(flag + 1); }

// "Leave1 = 2" ("Leave1 <> 2" when Negated), or "(Leave1 = 2) or (Leave1 =
// 3)" ("not (...)") where the test takes more flags (a set of them could not
// hold values beyond 255).
std::string FlagTest(const StructuredProgram& program, const StructuredStatement& test, bool negated) {
    // With a single flag the test is one comparison, negated by turning = into <>; flag 0 is
    // written as value 1.
    if (test.orFlags.empty()) return program.flagName + (negated ? " <> " : " = ") + FlagValue(test.flag);
    // Each comparison is parenthesized because Pascal's or binds tighter than =.
    std::string any = "(" + program.flagName + " = " + FlagValue(test.flag) + ")";
    for (int flag : test.orFlags) any += " or (" + program.flagName + " = " + FlagValue(flag) + ")";
    return negated ? "not (" + any + ")" : any;
}

}  // namespace

void StructuredWriter::WriteStatement(const StructuredProgram& program, const StructuredStatement& statement,
                                      int level) {
    // The label goes right before the statement, so a goto lands on its first line; labels.at
    // throws if the entry has no label.
    if (statement.labelled) statements_.WriteLabel(program.labels.at(statement.entry), level);
    switch (statement.kind) {
    case StructuredKind::Element: {
        // A node without a line is a dispatch setting: it assigns the node's state number to the
        // state variable.
        if (graph_.nodes[statement.node].line == kNoLine) {
            WriteIndented(
                level, program.stateName + " := " + std::to_string(graph_.nodes[statement.node].state) + ";");
            break;
        }
        const ElementLines lines = LinesOf(statement.node);
        switch (source_.lines[graph_.nodes[statement.node].line].kind) {
        case GotoLineKind::Block: statements_.WriteBlock(lines, level); break;
        case GotoLineKind::Process: statements_.WriteProcess(lines, level); break;
        case GotoLineKind::Exit: statements_.WriteExit(source_.rows, RowOf(statement.node), level); break;
        default: statements_.WriteConditionLine(lines, level, "if", " then"); break;  // always true
        }
        break;
    }
    case StructuredKind::If: {
        // With an empty Body but statements in Otherwise, the test is written negated and
        // Otherwise becomes the only branch, so no empty then-part appears.
        const bool onlyOtherwise = program.lists[statement.body].empty() &&
                                   !program.lists[statement.otherwise].empty();
        WriteTest(program, statement.node, level, onlyOtherwise ? "if not" : "if", " then");
        if (onlyOtherwise) {
            WriteCompound(statement.otherwise, level);
            break;
        }
        WriteBranches(program, statement, level);
        break;
    }
    case StructuredKind::While:
        WriteTest(program, statement.node, level, statement.negated ? "while not" : "while", " do");
        WriteCompound(statement.body, level);
        break;
    case StructuredKind::Loop:
        WriteIndented(level, "while True do");
        WriteCompound(statement.body, level);
        break;
    case StructuredKind::Repeat:
        WriteIndented(level, "repeat");
        // The until test is pushed below the body, so it is written after all of the body's lines.
        work_.push_back({statement.negated ? Work::Kind::UntilNot : Work::Kind::Until, statement.node, level});
        work_.push_back({Work::Kind::List, statement.body, level + 1});
        break;
    case StructuredKind::OnePass:
        WriteIndented(level, "repeat");
        // "until True" ends the block after one pass, so a System.Break inside it leaves just this
        // block.
        work_.push_back({Work::Kind::Line, kUntilTrue, level});
        work_.push_back({Work::Kind::List, statement.body, level + 1});
        break;
    case StructuredKind::Break: WriteIndented(level, "System.Break;"); break;
    case StructuredKind::Continue: WriteIndented(level, "System.Continue;"); break;
    case StructuredKind::Goto: statements_.WriteJump(program.labels.at(statement.entry), level); break;
    case StructuredKind::Return:
        // The end of the procedure has no row, so a plain Exit; is written; a Return to an exit
        // node writes that node's own exit statement.
        if (statement.node == kProcedureEnd) {
            WriteIndented(level, "Exit;");
        } else {
            statements_.WriteExit(source_.rows, RowOf(statement.node), level);
        }
        break;
    case StructuredKind::SetFlag:
        WriteIndented(level, program.flagName + " := " + FlagValue(statement.flag) + ";");
        break;
    // Setting the variable to 0 makes every flag False at once.
    case StructuredKind::ClearFlag: WriteIndented(level, program.flagName + " := 0;"); break;
    case StructuredKind::TestFlag: {
        // Unlike the If case, only the presence of an Otherwise list is required; the whole flag
        // test is then negated, so Otherwise becomes the only branch.
        const bool onlyOtherwise = program.lists[statement.body].empty() && statement.otherwise != -1;
        WriteIndented(level, "if " + FlagTest(program, statement, onlyOtherwise) + " then");
        if (onlyOtherwise) {
            WriteCompound(statement.otherwise, level);
            break;
        }
        WriteBranches(program, statement, level);
        break;
    }
    // Neither writes any text: Nothing marks a way that control takes anyway.
    case StructuredKind::Jump:
    case StructuredKind::Nothing: break;
    }
}

}  // namespace vormel
