/*
 * Tests the generator's structuring, which writes a flowchart list as loops, ifs, Breaks and exit
 * flags instead of labels and gotos. Fixed shapes are built from element lists or charts and run
 * through RunGenerator with structuring on, and the output is compared with expected text. Where
 * structuring must give up, two equal projects are run plain and structured and the results
 * compared. StructureChart runs the steps by hand: rows, FlowTracer, control flow graph, an
 * optional structurable copy, FlowAnalysis and StructureGraph. The random tests use fixed seeds
 * and lean on the self-check StructureMatchesGraph, both to accept each structure and to reject
 * planted changes, each undone right after its check.
 */
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pascal/FlowTracer.h"
#include "pascal/GeneratorMessages.h"
#include "pascal/structure/ControlFlowGraph.h"
#include "pascal/structure/FlowAnalysis.h"
#include "pascal/structure/MovableText.h"
#include "pascal/structure/StateDispatch.h"
#include "pascal/structure/StructureCheck.h"
#include "pascal/structure/Structurer.h"
#include "pascal/structure/TreeLists.h"
#include "tests/support/CountingDemo.h"
#include "tests/support/ElementList.h"
#include "tests/support/RandomFlowchart.h"
#include "tests/unit/pascal/GeneratorRun.h"

using namespace vormel;

namespace {

using StructuredTest = PinnedRemarks;

// The lines of the procedure from its heading to its "end; {".
std::vector<std::string> ProcedureText(const GeneratorRun& run, const std::string& name) {
    // Collected lines; they stay empty if no line is exactly the heading "procedure Name;".
    std::vector<std::string> lines;
    bool inside = false;
    // Lines are matched whole, so a heading with parameters or other spacing never starts the
    // collection.
    for (const std::string& line : run.lines) {
        if (line == "procedure " + name + ";") inside = true;
        // The closing test comes after the push, so "end; {Name}" is itself included: for Main the
        // result runs from "procedure Main;" to "end; {Main}".
        if (inside) lines.push_back(line);
        // Stops at the first closing line with this name, even one met before the heading, which
        // then leaves the result empty.
        if (line == "end; {" + name + "}") break;
    }
    return lines;
}

// The generator run twice on equal projects made by Build: without and with
// structuring (it marks the tree, so each run needs its own).
struct BothRuns {
    // The run without structuring, the reference the structured run is compared with.
    GeneratorRun plain;
    // The run with structuring asked for, on its own freshly built project.
    GeneratorRun structured;
};
// Build is any callable returning an object whose get() gives the project; it is called twice.
template <typename Build>
BothRuns RunBothWays(const Build& build) {
    // Both projects are built before either run, so neither run sees marks the other left on its
    // tree.
    const auto plain = build();
    const auto structured = build();
    // Only the second call passes true, which asks for structuring; both projects live until after
    // both runs, when this returns.
    return {RunGenerator(plain.get()), RunGenerator(structured.get(), true)};
}
// Overload for the common case: one list named Main built from element rows.
BothRuns RunBothWays(const std::vector<ListElement>& elements) {
    // Elements is captured by reference; that is enough because the lambda is only called inside
    // RunBothWays.
    return RunBothWays([&elements] {
        auto project = NewProject();
        AddElementList(*project, "Main", elements);
        return project;
    });
}

// The counting loop must become a repeat-until with its test negated, and no label or goto may be
// left in the procedure.
TEST_F(StructuredTest, CountingLoopBecomesRepeatWithoutLabel) {
    const auto project = CountingDemoProject();
    // true asks RunGenerator for structuring.
    const GeneratorRun run = RunGenerator(project.get(), true);
    const std::vector<std::string> expected = {
        "procedure Main;", "var", "  I: Integer;", "begin", "  I := 0;", "  repeat", "    I := I + 1;",
        "  until not (I < 10);", "  Exit; { E }", "end; {Main}",
    };
    // The whole procedure is compared, heading, var section and closing line included, not only
    // its statements.
    EXPECT_EQ(ProcedureText(run, "Main"), expected);
    // An empty console means no warning was printed, not even one about falling back to labels.
    EXPECT_EQ(run.console, "");
}

// One parameter of StructuredShapeTest: an element list for Main and the statement lines it must
// come out as.
struct ShapeCase {
    // Used as the test name, so it must be unique in the suite and made of letters, digits and
    // underscores.
    const char* name;
    // Rows of id, kind, text and outputs. In the cases a Condition lists only its true target; its
    // false target is the second output of the element in front of it, as OnlyWhenFalse shows:
    // p1's second output p3 (C) runs when X > 0 is false.
    std::vector<ListElement> elements;
    // Expected StatementLines of the structured run, each with its indentation.
    std::vector<std::string> statements;
};

// Parameterised fixture on the same PinnedRemarks base as StructuredTest, so each shape gets the
// same setup.
class StructuredShapeTest : public PinnedRemarks, public ::testing::WithParamInterface<ShapeCase> {};

// The project's first list comes out structured as Statements, and nothing
// is said.
void ExpectStructuredStatements(TDataObject* project, const std::vector<std::string>& statements) {
    // Structuring is on; the result is compared through StatementLines, not as the whole procedure
    // that ProcedureText gives.
    const GeneratorRun run = RunGenerator(project, true);
    EXPECT_EQ(StatementLines(run), statements);
    // Any warning, such as one saying the procedure is written with labels and jumps, fails the
    // case.
    EXPECT_EQ(run.console, "");
}

// Each shape builds its own project, since structuring marks the tree.
TEST_P(StructuredShapeTest, ComesOutAsExpected) {
    auto project = NewProject();
    AddElementList(*project, "Main", GetParam().elements);
    ExpectStructuredStatements(project.get(), GetParam().statements);
}

// Nine element-list shapes: loops tested at the end, in the middle and first; ifs with one side,
// two sides or an exit; code copied for a second way; and exits from nested loops. In
// WhileTestFirst, for example, the entry's ways c1 and p3 become "while (X > 0) do", because the
// test comes before B and B leads back to it.
INSTANTIATE_TEST_SUITE_P(
    Shapes, StructuredShapeTest,
    ::testing::Values(
        ShapeCase{"While",
                  {{"e", "Entry", "", {"p1"}},
                   {"p1", "Process", "A", {"c1", "p3"}},
                   {"c1", "Condition", "X > 0", {"p2"}},
                   {"p2", "Process", "B", {"p1"}},
                   {"p3", "Process", "C", {"x"}},
                   {"x", "Exit", "", {}}},
                  {"  while True do", "  begin", "    A;", "    if not (X > 0) then", "    begin",
                   "      System.Break;", "    end;", "    B;", "  end;", "  C;", "  Exit; { x }"}},
        // The exit's code is written where the inner loop's test finds
        // it, not after both loops behind a jump that leaves them.
        ShapeCase{"ExitFromInnerLoopStandsInPlace",
                  {{"e", "Entry", "", {"p1"}},
                   {"p1", "Process", "A", {"c1", "p6"}},
                   {"c1", "Condition", "I < N", {"p2"}},
                   {"p2", "Process", "B", {"c2", "p1"}},
                   {"c2", "Condition", "J < M", {"p3"}},
                   {"p3", "Process", "C", {"c3", "p2"}},
                   {"c3", "Condition", "Found", {"p4"}},
                   {"p4", "Process", "Report", {"y"}},
                   {"y", "Exit", "", {}},
                   {"p6", "Process", "Z", {"x"}},
                   {"x", "Exit", "", {}}},
                  {"  while True do",
                   "  begin",
                   "    A;",
                   "    if not (I < N) then",
                   "    begin",
                   "      System.Break;",
                   "    end;",
                   "    while True do",
                   "    begin",
                   "      B;",
                   "      if not (J < M) then",
                   "      begin",
                   "        System.Break;",
                   "      end;",
                   "      C;",
                   "      if (Found) then",
                   "      begin",
                   "        Report;",
                   "        Exit; { y }",
                   "      end;",
                   "    end;",
                   "  end;",
                   "  Z;",
                   "  Exit; { x }"}},
        // The short code after the loops is copied where the innermost
        // loop leaves them all, instead of an exit flag. Nothing comes
        // after the loops then: the exit is written by its first Exit.
        ShapeCase{"ShortTailCopiedIntoInnerLoop",
                  {{"e", "Entry", "", {"p1"}},
                   {"p1", "Process", "A", {"c1", "p5"}},
                   {"c1", "Condition", "X", {"p2"}},
                   {"p2", "Process", "B", {"c2", "p1"}},
                   {"c2", "Condition", "Y", {"p3"}},
                   {"p3", "Process", "C", {"c3", "p2"}},
                   {"c3", "Condition", "Z", {"p5"}},
                   {"p5", "Process", "Done", {"x"}},
                   {"x", "Exit", "", {}}},
                  {"  while True do",
                   "  begin",
                   "    A;",
                   "    if not (X) then",
                   "    begin",
                   "      Done;",
                   "      Exit; { x }",
                   "    end;",
                   "    while True do",
                   "    begin",
                   "      B;",
                   "      if not (Y) then",
                   "      begin",
                   "        System.Break;",
                   "      end;",
                   "      C;",
                   "      if (Z) then",
                   "      begin",
                   "        Done;",
                   "        Exit; { x }",
                   "      end;",
                   "    end;",
                   "  end;"}},
        ShapeCase{"WhileTestFirst",
                  {{"e", "Entry", "", {"c1", "p3"}},
                   {"c1", "Condition", "X > 0", {"p2"}},
                   {"p2", "Process", "B", {"c1", "p3"}},
                   {"p3", "Process", "C", {"x"}},
                   {"x", "Exit", "", {}}},
                  {"  while (X > 0) do", "  begin", "    B;", "  end;", "  C;", "  Exit; { x }"}},
        ShapeCase{"IfElse",
                  {{"e", "Entry", "", {"p1"}},
                   {"p1", "Process", "A", {"c1", "p3"}},
                   {"c1", "Condition", "X > 0", {"p2"}},
                   {"p2", "Process", "B", {"p4"}},
                   {"p3", "Process", "C", {"p4"}},
                   {"p4", "Process", "D", {"x"}},
                   {"x", "Exit", "", {}}},
                  {"  A;", "  if (X > 0) then", "  begin", "    B;", "  end", "  else", "  begin", "    C;",
                   "  end;", "  D;", "  Exit; { x }"}},
        ShapeCase{"OnlyWhenFalse",
                  {{"e", "Entry", "", {"p1"}},
                   {"p1", "Process", "A", {"c1", "p3"}},
                   {"c1", "Condition", "X > 0", {"p4"}},
                   {"p3", "Process", "C", {"p4"}},
                   {"p4", "Process", "D", {"x"}},
                   {"x", "Exit", "", {}}},
                  {"  A;", "  if not (X > 0) then", "  begin", "    C;", "  end;", "  D;", "  Exit; { x }"}},
        ShapeCase{"Repeat",
                  {{"e", "Entry", "", {"p1"}},
                   {"p1", "Process", "A", {"p2"}},
                   {"p2", "Process", "B", {"c1", "p3"}},
                   {"c1", "Condition", "X > 0", {"p1"}},
                   {"p3", "Process", "C", {"x"}},
                   {"x", "Exit", "", {}}},
                  {"  repeat", "    A;", "    B;", "  until not (X > 0);", "  C;", "  Exit; { x }"}},
        // C, which two ways enter on their way to D, where a third joins
        // them, is copied for the second: no block for the third to leave.
        ShapeCase{
            "JumpOverCodeOthersRun",
            {{"e", "Entry", "", {"p1"}},
             {"p1", "Process", "A", {"c1", "p2"}},
             {"c1", "Condition", "X", {"p3"}},
             {"p2", "Process", "B", {"c2", "p3"}},
             {"c2", "Condition", "Y", {"p4"}},
             {"p3", "Process", "C", {"p4"}},
             {"p4", "Process", "D", {"x"}},
             {"x", "Exit", "", {}}},
            {"  A;", "  if (X) then", "  begin", "    C;", "  end", "  else", "  begin", "    B;",
             "    if not (Y) then", "    begin", "      C;", "    end;", "  end;", "  D;", "  Exit; { x }"}},
        ShapeCase{
            "ExitInOneBranch",
            {{"e", "Entry", "", {"p1"}},
             {"p1", "Process", "A", {"c1", "p3"}},
             {"c1", "Condition", "X > 0", {"x"}},
             {"p3", "Process", "C", {"y"}},
             {"x", "Exit", "", {}},
             {"y", "Exit", "", {}}},
            {"  A;", "  if (X > 0) then", "  begin", "    Exit; { x }", "  end;", "  C;", "  Exit; { y }"}}),
    [](const ::testing::TestParamInfo<ShapeCase>& shape) { return std::string(shape.param.name); });

// Two ways into one loop: the element the second way enters is copied for
// it, and no label is left.
struct ChartShapeCase {
    // One parameter of StructuredChartShapeTest, built from Chart nodes instead of named elements.
    const char* name;
    // A node's index in nodes is its number n, which the expected text shows as T(n) and, for a
    // node with a second way, C(n). In AfterLoop, node 4 is {kChartExit, 4, false} and comes out
    // as "repeat T(4); until not (C(4))": its true way leads back to itself.
    std::vector<ChartNode> nodes;  // next, whenTrue, conditionLast
    // Expected StatementLines. Leave1 in them is the exit variable the structurer adds, set to 0
    // before anything else.
    std::vector<std::string> statements;
};

// Same setup as StructuredShapeTest; the two suites differ only in how the list is built.
class StructuredChartShapeTest : public PinnedRemarks,
                                 public ::testing::WithParamInterface<ChartShapeCase> {};

// AddChartList takes the nodes wrapped in a Chart; the comparison is shared with the element
// shapes through ExpectStructuredStatements.
TEST_P(StructuredChartShapeTest, ComesOutAsExpected) {
    auto project = NewProject();
    AddChartList(*project, "Main", Chart{GetParam().nodes});
    ExpectStructuredStatements(project.get(), GetParam().statements);
}

// A way out of a loop or a block to statements further on: after the loop
// or block, a guard skips the statements up to its target; no block around
// both. An if whose one side does what follows it keeps its test only; at the
// end of a block, an if whose one side breaks takes what follows it as its
// other side instead of that Break.
INSTANTIATE_TEST_SUITE_P(Guards, StructuredChartShapeTest,
                         ::testing::Values(ChartShapeCase{"AfterLoop",
                                                          {{1, 3, true},
                                                           {3, 2, false},
                                                           {4, 0, false},
                                                           {5, kNoWay, false},
                                                           {kChartExit, 4, false},
                                                           {4, kNoWay, false}},
                                                          {"  Leave1 := 0;",
                                                           "  while True do",
                                                           "  begin",
                                                           "    T(0);",
                                                           "    if (C(0)) then",
                                                           "    begin",
                                                           "      System.Break;",
                                                           "    end;",
                                                           "    T(1);",
                                                           "    if not (C(1)) then",
                                                           "    begin",
                                                           "      System.Break;",
                                                           "    end;",
                                                           "    T(2);",
                                                           "    if not (C(2)) then",
                                                           "    begin",
                                                           "      Leave1 := 1;",
                                                           "      System.Break;",
                                                           "    end;",
                                                           "  end;",
                                                           "  if Leave1 = 1 then",
                                                           "  begin",
                                                           "    Leave1 := 0;",
                                                           "  end",
                                                           "  else",
                                                           "  begin",
                                                           "    T(3);",
                                                           "    T(5);",
                                                           "  end;",
                                                           "  repeat",
                                                           "    T(4);",
                                                           "  until not (C(4));",
                                                           "  Exit; { X }"}},
                                           ChartShapeCase{"AfterBlock",
                                                          {{3, 1, false},
                                                           {3, 5, false},
                                                           {5, kNoWay, false},
                                                           {4, 5, false},
                                                           {7, 6, false},
                                                           {kChartExit, 6, false},
                                                           {kChartExit, kChartExit, false},
                                                           {kChartExit, kChartExit, false}},
                                                          {"  Leave1 := 0;",
                                                           "  T(0);",
                                                           "  repeat",
                                                           "    if (C(0)) then",
                                                           "    begin",
                                                           "      T(1);",
                                                           "      if (C(1)) then",
                                                           "      begin",
                                                           "        System.Break;",
                                                           "      end;",
                                                           "    end;",
                                                           "    T(3);",
                                                           "    if not (C(3)) then",
                                                           "    begin",
                                                           "      T(4);",
                                                           "      if (C(4)) then",
                                                           "      begin",
                                                           "        Leave1 := 1;",
                                                           "      end",
                                                           "      else",
                                                           "      begin",
                                                           "        T(7);",
                                                           "        if (C(7)) then",
                                                           "        begin",
                                                           "        end;",
                                                           "        Exit; { X }",
                                                           "      end;",
                                                           "    end;",
                                                           "  until True;",
                                                           "  if Leave1 = 1 then",
                                                           "  begin",
                                                           "    Leave1 := 0;",
                                                           "  end",
                                                           "  else",
                                                           "  begin",
                                                           "    T(5);",
                                                           "    if not (C(5)) then",
                                                           "    begin",
                                                           "      Exit; { X }",
                                                           "    end;",
                                                           "  end;",
                                                           "  T(6);",
                                                           "  if (C(6)) then",
                                                           "  begin",
                                                           "  end;",
                                                           "  Exit; { X }"}}),
                         [](const ::testing::TestParamInfo<ChartShapeCase>& shape) {
                             // Names each instance after its case, so names must stay unique
                             // within the suite.
                             return std::string(shape.param.name);
                         });

// A loop that only a way out of the loop around it leaves: no flag tells
// that way from another, so it leaves both by Breaks and needs no variable.
INSTANTIATE_TEST_SUITE_P(KnownFlags, StructuredChartShapeTest,
                         ::testing::Values(ChartShapeCase{"InnerLoopLeftOnlyOutOfBoth",
                                                          {{1, 2, false},
                                                           {3, kNoWay, false},
                                                           {4, 0, false},
                                                           {5, kNoWay, false},
                                                           {3, 4, false},
                                                           {6, kNoWay, false},
                                                           {7, kNoWay, false},
                                                           {8, kNoWay, false},
                                                           {kChartExit, kNoWay, false}},
                                                          {"  while True do",
                                                           "  begin",
                                                           "    T(0);",
                                                           "    if not (C(0)) then",
                                                           "    begin",
                                                           "      T(1);",
                                                           "      System.Break;",
                                                           "    end;",
                                                           "    T(2);",
                                                           "    if not (C(2)) then",
                                                           "    begin",
                                                           "      while True do",
                                                           "      begin",
                                                           "        T(4);",
                                                           "        if not (C(4)) then",
                                                           "        begin",
                                                           "          System.Break;",
                                                           "        end;",
                                                           "      end;",
                                                           "      System.Break;",
                                                           "    end;",
                                                           "  end;",
                                                           "  T(3);",
                                                           "  T(5);",
                                                           "  T(6);",
                                                           "  T(7);",
                                                           "  T(8);",
                                                           "  Exit; { X }"}}),
                         [](const ::testing::TestParamInfo<ChartShapeCase>& shape) {
                             // Same naming as the Guards suite; the instance prefix KnownFlags
                             // keeps the full names apart.
                             return std::string(shape.param.name);
                         });

// p2 and p3 form a loop with two entries: p1's second way goes to p2, and X true goes to p3.
TEST_F(StructuredTest, IrreducibleLoopCopiesTheElementOfItsSecondEntry) {
    auto project = NewProject();
    // Y and Z lead to the exit and their false ways to the other loop element, so B and C
    // alternate until one of them holds.
    AddElementList(*project, "Main", {{"e", "Entry", "", {"p1"}},
                                      {"p1", "Process", "A", {"c1", "p2"}},
                                      {"c1", "Condition", "X", {"p3"}},
                                      {"p2", "Process", "B", {"c2", "p3"}},
                                      {"c2", "Condition", "Y", {"x"}},
                                      {"p3", "Process", "C", {"c3", "p2"}},
                                      {"c3", "Condition", "Z", {"x"}},
                                      {"x", "Exit", "", {}}});
    const GeneratorRun run = RunGenerator(project.get(), true);
    // The entry by X gets its own copy of C with its Z test ahead of the loop. If Z is false it
    // falls through into the loop at B, which is where C would have gone next.
    const std::vector<std::string> expected = {"procedure Main;",
                                               "begin",
                                               "  A;",
                                               "  if (X) then",
                                               "  begin",
                                               "    C;",
                                               "    if (Z) then",
                                               "    begin",
                                               "      Exit; { x }",
                                               "    end;",
                                               "  end;",
                                               "  while True do",
                                               "  begin",
                                               "    B;",
                                               "    if (Y) then",
                                               "    begin",
                                               "      Exit; { x }",
                                               "    end;",
                                               "    C;",
                                               "    if (Z) then",
                                               "    begin",
                                               "      Exit; { x }",
                                               "    end;",
                                               "  end;",
                                               "end; {Main}"};
    // The whole procedure is compared, so a label or goto anywhere in it would fail.
    EXPECT_EQ(ProcedureText(run, "Main"), expected);
    EXPECT_EQ(run.console, "");
}

// Each pair is a statement text and whether IsMovableStatementText must accept it. The cases
// expect begin/end, case/end and repeat/until to balance, nothing left open by a trailing then or
// do or a missing ';', and no goto, label, Break, Continue or unclosed string or comment; words
// inside a string or a closed comment do not count.
TEST(MovableTextTest, StatementTexts) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"A := 1;", true},
        {"if A then B;", true},
        {"begin A; B; end;", true},
        {"case X of 1: A; end;", true},
        {"repeat A until B;", true},
        {"WriteLn('goto end then');", true},
        {"A; { then begin }", true},
        {"if A then", false},
        {"while A do", false},
        {"begin", false},
        {"A := 1", false},
        {"goto L;", false},
        {"System.Break;", false},
        {"Continue;", false},
        {"label L;", false},
        {"end;", false},
        {"WriteLn('open);", false},
        {"A; { open", false},
        {"repeat A;", false},
    };
    // The streamed text names the failing case in the message.
    for (const auto& [text, movable] : cases) EXPECT_EQ(IsMovableStatementText(text), movable) << text;
}

TEST(MovableTextTest, ConditionTexts) {
    // The cases expect parentheses to balance and no ';', '//' or unclosed '{'; a parenthesis
    // inside quotes, as in A = ')', is not counted.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"A > 0", true}, {"(A) or (B)", true}, {"A = ')'", true}, {"A) or (B", false},
        {"A (", false},  {"A; B", false},      {"A // c", false}, {"A { x", false},
    };
    for (const auto& [text, movable] : cases) EXPECT_EQ(IsMovableConditionText(text), movable) << text;
}

// The lines of the compound statement that begins at Begin ("begin" at some
// indentation) up to its "end" or "end;" at the same indentation, both
// excluded.
std::vector<std::string> CompoundLines(const std::vector<std::string>& lines, std::size_t begin) {
    // Indent is whatever precedes "begin" on that line: for "    begin" it is four spaces.
    const std::string indent = lines[begin].substr(0, lines[begin].find("begin"));
    std::vector<std::string> inner;
    // Stops at the first later line that starts with that indent and "end". Deeper ends such as "
    // end;" and a same-level "else" do not stop it; with no such line it runs to the last line.
    for (std::size_t i = begin + 1; i < lines.size() && !lines[i].starts_with(indent + "end"); ++i)
        inner.push_back(lines[i]);
    return inner;
}

// The ifs of the lines whose two sides are the same statements.
int IfsWithTheSameSides(const std::vector<std::string>& lines) {
    int same = 0;
    // i + 1 < size keeps the look at the next line in range.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        // Only ifs written as a "then" line followed by a "begin" line are counted; one-line ifs
        // are skipped.
        if (!lines[i].ends_with(" then") || !lines[i + 1].ends_with("begin")) continue;
        const std::vector<std::string> body = CompoundLines(lines, i + 1);
        // The else line follows the begin line, the body and its end line. For an if at 0 with one
        // body line, begin is at 1, the body at 2, end at 3 and else at 4 = 0 + 1 + 1 + 2.
        const std::size_t elseLine = i + 1 + body.size() + 2;
        // The check on elseLine + 1 keeps the other side's begin in range. Two sides count as
        // alike only when their lines match exactly, indentation included.
        if (elseLine + 1 < lines.size() && lines[elseLine].ends_with("else") &&
            CompoundLines(lines, elseLine + 1) == body)
            ++same;
    }
    return same;
}

// A condition whose two ways go to the same element leads both to one copy
// of it, and to one setting of a dispatch's state: no if of the structured
// program has two sides alike.
TEST_F(StructuredTest, NoIfHasTwoSidesAlike) {
    // Seed 23 gives the same 120 charts on every run.
    std::mt19937 random(23);
    int conditionsWithOneWay = 0;
    for (int i = 0; i < 120; ++i) {
        // i % 3 takes turns among the three chart kinds, at sizes 10 + i % 50, so from 10 to 59
        // nodes.
        const Chart chart = i % 3 == 0   ? ReducibleChart(random, 10 + i % 50, false)
                            : i % 3 == 1 ? ReducibleChart(random, 10 + i % 50, true)
                                         : IrreducibleChart(random, 10 + i % 50);
        // A node whose next and whenTrue match is a condition with both ways to one node; the bool
        // adds 1 for each.
        for (const ChartNode& node : chart.nodes) conditionsWithOneWay += node.next == node.whenTrue;
        auto project = NewProject();
        AddChartList(*project, "Main", chart);
        // Every chart kind is structured here, irreducible ones included, so copies and dispatch
        // states are covered as well.
        const GeneratorRun run = RunGenerator(project.get(), true);
        // The index in the message tells which chart failed.
        EXPECT_EQ(IfsWithTheSameSides(StatementLines(run)), 0) << i;
    }
    // Makes sure the charts really held such conditions, without which the check above would prove
    // nothing.
    EXPECT_GT(conditionsWithOneWay, 100);
}

// The exit variable takes the first name that is no word of the list's
// texts and no list's identifier, letter case aside, and is declared after
// the list's own variables and set to 0 (no flag True) first.
TEST_F(StructuredTest, ExitFlagNamesClashWithNothing) {
    // DeepLoopNest(3) has ways out of nested loops, so the structurer needs an exit variable.
    auto project = NewProject();
    AddChartList(*project, "Main", DeepLoopNest(3));
    // Child(0) is Main, the first list added; its own variables take Leave1 and, in another letter
    // case, LEAVE2.
    AddObject(*project->Child(0), "Variables", "Strings: 1; String0: Leave1, LEAVE2: Integer;");
    // A second list named Leave3 takes that name too, though only as a list's identifier; it runs
    // from its entry straight to its exit.
    TDataObject& other = AddObject(*project, "List", "Name: Leave3");
    AddObject(other, "Entry", "Tag: 1; Outputs: 1; Output0: t2");
    AddConnector(other, "t2", "2");
    AddObject(other, "Exit", "Tag: 2");
    // Leave1 to Leave3 are taken, so the next free name is Leave4, declared after the list's own
    // variables and cleared as the first statement.
    const GeneratorRun run = RunGenerator(project.get(), true);
    const std::vector<std::string> text = ProcedureText(run, "Main");
    // ASSERT ends the test before the six-line slice could read past a short result.
    ASSERT_GE(text.size(), 6u);
    const std::vector<std::string> head(text.begin(), text.begin() + 6);
    const std::vector<std::string> expected = {"procedure Main;",    "var",   "  Leave1, LEAVE2: Integer;",
                                               "  Leave4: Integer;", "begin", "  Leave4 := 0;"};
    EXPECT_EQ(head, expected);
    EXPECT_EQ(run.console, "");
}

// A block line that is part of a statement keeps the procedure as it is
// without structuring, with a warning that names it.
TEST_F(StructuredTest, PartOfAStatementKeepsLabelsAndJumps) {
    // "if Ready then" is a block text IsMovableStatementText refuses, so structuring has to give
    // up on Main.
    const std::vector<ListElement> elements = {{"e", "Entry", "", {"p1"}},
                                               {"p1", "Block", "if Ready then", {"p2"}},
                                               {"p2", "Process", "A", {"c1", "x"}},
                                               {"c1", "Condition", "X", {"p2"}},
                                               {"x", "Exit", "", {}}};
    // The two runs, each of its own project built from the same elements.
    const auto [plainRun, shapedRun] = RunBothWays(elements);
    // The lines match the plain run exactly, so the structuring attempt leaves nothing in the
    // file.
    EXPECT_EQ(shapedRun.lines, plainRun.lines);
    // The warning names the block by tag and name, and the console line ends in a carriage return
    // and line feed.
    EXPECT_EQ(shapedRun.console,
              "Warning: procedure Main is written with labels and jumps: the text of block (tag = p1, name = \"p1\") "
              "cannot be moved\r\n");
}

// An element marked written in the source is never written here: the jump
// to it gets "goto ;" either way.
TEST_F(StructuredTest, JumpWithoutLabelKeepsLabelsAndJumps) {
    // Build is a lambda so that RunBothWays can make two equal projects from it.
    const auto build = [] {
        auto project = NewProject();
        TDataObject& list = AddObject(*project, "List", "Name: Main");
        AddObject(list, "Entry", "Tag: 1; Outputs: 1; Output0: w2");
        // The process has two outputs, w3 to its condition and w4 to the exit; the condition's
        // output w2 leads back to it.
        AddObject(
            list, "Process",
            "Tag: 2; Name: A; __Processed: 1; Strings: 1; String0: A; Outputs: 2; Output0: w3; Output1: w4");
        AddObject(list, "Condition", "Tag: 3; Strings: 1; String0: X; Outputs: 1; Output0: w2");
        AddObject(list, "Exit", "Tag: 4");
        // Connectors w2, w3 and w4 each lead to the element with the matching tag.
        for (const char* tag : {"2", "3", "4"}) AddConnector(list, std::string("w") + tag, tag);
        return project;
    };
    const auto [plainRun, shapedRun] = RunBothWays(build);
    EXPECT_EQ(shapedRun.lines, plainRun.lines);
    // The plain run's own messages come first; structuring adds only the one warning after them.
    EXPECT_EQ(shapedRun.console, plainRun.console +
                                     "Warning: procedure Main is written with labels and jumps: a jump goes to no label\r\n");
}

// A broken flowchart leaves the same file either way.
TEST_F(StructuredTest, FatalLeavesTheFileAsWithoutStructuring) {
    // p2 is given three outputs, where every other process in these tests has at most two.
    const std::vector<ListElement> elements = {{"e", "Entry", "", {"p1"}},
                                               {"p1", "Process", "A", {"p2"}},
                                               {"p2", "Process", "B", {"c1", "p1", "x"}},
                                               {"c1", "Condition", "X", {"p1"}},
                                               {"x", "Exit", "", {}}};
    const auto [plainRun, shapedRun] = RunBothWays(elements);
    // The structured run must stop the same way, with exit code 255 and the same fatal message as
    // the plain one.
    EXPECT_EQ(shapedRun.exitCode, 255);
    EXPECT_EQ(shapedRun.fatal, plainRun.fatal);
    // Whatever lines were written before the stop must match too.
    EXPECT_EQ(shapedRun.lines, plainRun.lines);
}

// The goto program, graph, analysis and structure of a chart's list.
struct Structured {
    // The goto form of the list, with the rows FlowTracer followed.
    GotoProgram program;
    // The graph that was structured: the structurable copy when one was made, or else the
    // program's own graph.
    ControlFlowGraph graph;
    StructuredProgram structure;
    // Counted by the analysis of that final graph, not of the graph before copying.
    int irreducibleWays = 0;
};

// Runs the structuring steps by hand, without writing a file, and checks each step that can be
// checked.
Structured StructureChart(const Chart& chart) {
    auto project = NewProject();
    AddChartList(*project, "Main", chart);
    TDataObject& list = *project->Child(0);
    // Each element with more than one input gets a label made of L and its tag, the form the goto
    // program's labels take here.
    for (int i = 0; i < list.ChildCount(); ++i) {
        TDataObject& element = *list.Child(i);
        // Prefixing "0" turns a missing attribute into 0: "" gives "0", and "3" gives "03", which
        // stoi reads as 3.
        if (std::stoi("0" + element.GetAttribute("Inputs")) > 1) element.AddAttribute("__Label", "L" + element.GetAttribute("Tag"));
    }
    // Messages go to a local stream that is never read.
    std::ostringstream console;
    Structured result;
    result.program.rows = ListRows(list);
    // Tracing from the entry fills the program's rows before the graph is built from them.
    FlowTracer(result.program, GeneratorMessages(console)).FollowWays(result.program.rows.Entry(), 1);
    result.graph = *BuildControlFlowGraph(result.program);
    // A copy is made only where one is needed. When it is, it must keep the flow of the graph it
    // came from, and it then replaces that graph.
    const std::optional<CopiedGraph> copied = StructurableCopy(result.graph, FlowAnalysis(result.graph));
    if (copied) {
        EXPECT_TRUE(CopiesFlowOf(*copied, result.graph));
        result.graph = copied->graph;
    }
    // A fresh analysis of the graph as replaced; the one given to StructurableCopy described the
    // graph before copying.
    const FlowAnalysis analysis(result.graph);
    result.structure = StructureGraph(result.graph, analysis);
    result.irreducibleWays = analysis.IrreducibleWays();
    // Every caller of StructureChart thus also checks that the untouched structure passes the
    // self-check.
    EXPECT_TRUE(StructureMatchesGraph(result.structure, result.graph, analysis));
    return result;
}

// Many more charts than the compiler runs can take: each one passes the
// self-check; structured shapes and reducible graphs without conditions
// reached twice have no irreducible way, and structured shapes need no goto.
TEST(StructurerTest, RandomChartsPassTheSelfCheck) {
    // Seed 7; each pass makes five charts, so 7500 charts are checked in all.
    std::mt19937 random(7);
    for (int i = 0; i < 1500; ++i) {
        // Structured shapes without the extra flag must come out with no goto at all.
        const Structured shapes = StructureChart(StructuredChart(random, 2 + i % 60));
        EXPECT_EQ(shapes.structure.gotos, 0) << i;
        // These results are checked only inside StructureChart, by CopiesFlowOf and the
        // self-check.
        StructureChart(StructuredChart(random, 2 + i % 60, true));
        // Reducible charts of the false kind must show no irreducible way in the graph that gets
        // structured.
        EXPECT_EQ(StructureChart(ReducibleChart(random, 3 + i % 64, false)).irreducibleWays, 0) << i;
        StructureChart(ReducibleChart(random, 3 + i % 64, true));
        StructureChart(IrreducibleChart(random, 3 + i % 64));
    }
}

// The worst shapes known, at four sizes up to a full page: time grows with
// the size, not with its square (eight times the size may take at most
// three times eight the time; a square would take sixty-four), and each
// comes out without a goto or a warning.
TEST(StructurerTest, WorstShapesTakeTimeInProportionToTheirSize) {
    // Times only RunGenerator, after the project is built, and checks each output for warnings and
    // gotos.
    const auto time = [](const Chart& chart) {
        auto project = NewProject();
        AddChartList(*project, "Main", chart);
        const auto start = std::chrono::steady_clock::now();
        const GeneratorRun generated = RunGenerator(project.get(), true);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(generated.console, "");
        for (const std::string& line : generated.lines) EXPECT_EQ(line.find("goto "), std::string::npos);
        return seconds;
    };
    // Each shape is a name and a captureless function that builds a chart of a given node count.
    const struct {
        const char* name;
        Chart (*make)(int nodes);
    } shapes[] = {
        {"loops left from the innermost", [](int nodes) { return DeepLoopNest(nodes); }},
        {"many tails",
         [](int nodes) {
             // The generator is seeded afresh on each call, so every timing of a size measures the
             // same chart.
             std::mt19937 random(3);
             return StructuredChart(random, nodes, true);
         }},
        {"irreducible ring", [](int nodes) { return IrreducibleRing(nodes / 2); }},
    };
    constexpr int kNodes = 380;  // eight times that fills a page
    for (const auto& shape : shapes) {
        // The largest size, 8 times 380 or 3040 nodes, must stay within 16380 children, or the
        // test stops at that shape.
        ASSERT_LE(ChartChildCount(shape.make(8 * kNodes)), 16380) << shape.name;
        // The sizes take turns, and each keeps its fastest of five runs: a
        // busy machine then slows all of them alike.
        const std::vector<int> factors = {1, 2, 4, 8};
        // 1e9 seconds starts each minimum above any real timing, so the first run always replaces
        // it.
        std::vector<double> seconds(factors.size(), 1e9);
        for (int run = 0; run < 5; ++run) {
            for (std::size_t i = 0; i < factors.size(); ++i)
                seconds[i] = std::min(seconds[i], time(shape.make(factors[i] * kNodes)));
        }
        // Eight times the size may take up to 24 times as long. The 0.005 s added keeps very short
        // timings, where noise outweighs the work, from failing.
        EXPECT_LT(seconds[3], 24 * seconds[0] + 0.005)
            << shape.name << ": " << seconds[0] << " s, then " << seconds[3];
    }
}

// The loop a node's way leaves, found by one search per node, is the one a
// walk outward from its dominator's innermost loop finds last.
TEST(StructurerTest, LoopLeftIsTheOutermostAroundTheDominatorOnly) {
    // Seed 5; even i gives reducible charts and odd i irreducible ones, at 3 to 66 nodes.
    std::mt19937 random(5);
    int loopsLeft = 0;
    for (int i = 0; i < 400; ++i) {
        const Chart chart = i % 2 == 0 ? ReducibleChart(random, 3 + i % 64, false) : IrreducibleChart(random, 3 + i % 64);
        const Structured structured = StructureChart(chart);
        // Analysis of the graph after any copy, the same graph the structure was made from.
        const FlowAnalysis analysis(structured.graph);
        for (int node : analysis.NodesInOrder()) {
            // The entry has no immediate dominator, so it is skipped.
            if (node == structured.graph.entry) continue;
            int left = -1;
            // Walks outward from the innermost loop around the dominator for as long as the loop
            // does not hold the node. Left ends as the last loop passed, or -1 when the first loop
            // already holds the node or there is none.
            for (int loop = analysis.InnermostLoop(analysis.ImmediateDominator(node));
                 loop != -1 && !analysis.InLoop(loop, node); loop = analysis.OuterLoop(loop)) {
                left = loop;
            }
            // One search per node must give the same loop as this walk.
            EXPECT_EQ(analysis.LoopLeftFor(node), left) << i << " node " << node;
            loopsLeft += left != -1;
        }
    }
    // Makes sure enough nodes actually leave a loop for the comparison to matter.
    EXPECT_GT(loopsLeft, 400);
}

// The self-check sees a fault planted in the structure: the two sides of
// an if swapped, or a loop's test turned round.
TEST(StructurerTest, SelfCheckSeesPlantedFaults) {
    // Seed 11; fifty structured charts of 12 nodes each.
    std::mt19937 random(11);
    int faults = 0;
    for (int i = 0; i < 50; ++i) {
        Structured structured = StructureChart(StructuredChart(random, 12));
        const FlowAnalysis analysis(structured.graph);
        // A stack of list numbers, starting at the top list, for a walk over every statement the
        // program can reach.
        std::vector<int> lists = {structured.structure.top};
        std::vector<int> reachable;
        while (!lists.empty()) {
            const std::vector<int> list = structured.structure.lists[lists.back()];
            lists.pop_back();
            for (int number : list) {
                reachable.push_back(number);
                const StructuredStatement& statement = structured.structure.statements[number];
                // A body or other side is walked only where it exists, that is, where it is not
                // -1.
                if (statement.body != -1) lists.push_back(statement.body);
                if (statement.otherwise != -1) lists.push_back(statement.otherwise);
            }
        }
        // Only statements reachable from the top are changed, so each change lies in what the
        // self-check reads.
        for (int number : reachable) {
            StructuredStatement& statement = structured.structure.statements[number];
            // An if with both sides empty is left alone: swapping them changes nothing the check
            // could see.
            const bool bothEmpty = statement.kind == StructuredKind::If &&
                                   structured.structure.lists[statement.body].empty() &&
                                   structured.structure.lists[statement.otherwise].empty();
            if (statement.kind == StructuredKind::If && !bothEmpty) {
                // Each fault is planted, checked and undone at once, so only one is present at a
                // time.
                std::swap(statement.body, statement.otherwise);
                EXPECT_FALSE(StructureMatchesGraph(structured.structure, structured.graph, analysis)) << i;
                std::swap(statement.body, statement.otherwise);
                ++faults;
            } else if (statement.kind == StructuredKind::While || statement.kind == StructuredKind::Repeat) {
                // Turning negated round makes the loop go on for the opposite outcome of its test.
                statement.negated = !statement.negated;
                EXPECT_FALSE(StructureMatchesGraph(structured.structure, structured.graph, analysis)) << i;
                statement.negated = !statement.negated;
                ++faults;
            }
        }
        // After all the undos the structure must pass again, which shows each change was put back.
        EXPECT_TRUE(StructureMatchesGraph(structured.structure, structured.graph, analysis));
    }
    // Makes sure the charts held enough ifs and loops for the test to count.
    EXPECT_GT(faults, 50);
}

// A flag test that only breaks, "if F then System.Break;".
bool OnlyBreaks(const StructuredProgram& program, int number) {
    // True only for a TestFlag whose other side is absent or empty and whose body is a single
    // Break.
    const StructuredStatement& test = program.statements[number];
    // An otherwise of -1 means there is no other side; an empty list counts the same.
    if (test.kind != StructuredKind::TestFlag ||
        (test.otherwise != -1 && !program.lists[test.otherwise].empty()))
        return false;
    const std::vector<int>& body = program.lists[test.body];
    return body.size() == 1 && program.statements[body[0]].kind == StructuredKind::Break;
}

// Flag tests in a row that only break are one test of all their flags, and
// the self-check follows each flag: one dropped from the test is seen.
TEST(StructurerTest, BreakingFlagTestsInARowAreOneTest) {
    // Seed 17; 60 reducible charts of 20 to 59 nodes.
    std::mt19937 random(17);
    int joined = 0;
    for (int i = 0; i < 60; ++i) {
        Structured structured = StructureChart(ReducibleChart(random, 20 + i % 40, false));
        StructuredProgram& program = structured.structure;
        // Two tests that only break may not stand side by side in any list of the tree, since they
        // are joined into one.
        for (int list : ListsInTree(program)) {
            const std::vector<int>& statements = program.lists[list];
            for (std::size_t k = 1; k < statements.size(); ++k)
                EXPECT_FALSE(OnlyBreaks(program, statements[k - 1]) && OnlyBreaks(program, statements[k]))
                    << i;
        }
        const FlowAnalysis analysis(structured.graph);
        // Each joined test, one with orFlags, loses its last extra flag in turn; the self-check
        // must see this, and the flag is put back.
        for (StructuredStatement& test : program.statements) {
            if (test.kind != StructuredKind::TestFlag || test.orFlags.empty()) continue;
            const int dropped = test.orFlags.back();
            test.orFlags.pop_back();
            EXPECT_FALSE(StructureMatchesGraph(program, structured.graph, analysis)) << i;
            test.orFlags.push_back(dropped);
            ++joined;
        }
    }
    // At least eleven joined tests over all charts, so the join is exercised.
    EXPECT_GT(joined, 10);
}

// Whether the structure still passes the self-check with the statement at
// Index of List replaced by the statements of Side (none for -1).
bool PassesWithSideInstead(StructuredProgram& program, const Structured& structured, int list,
                           std::size_t index, int side) {
    // A copy of the list, kept so it can be put back.
    const std::vector<int> statements = program.lists[list];
    // The statements before Index, then Side's, then those after. For list [4, 7, 9], index 1 and
    // side [2, 3], the list becomes [4, 2, 3, 9]; with side -1 it becomes [4, 9].
    std::vector<int> replaced(statements.begin(), statements.begin() + static_cast<std::ptrdiff_t>(index));
    if (side != -1) replaced.insert(replaced.end(), program.lists[side].begin(), program.lists[side].end());
    replaced.insert(replaced.end(), statements.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                    statements.end());
    program.lists[list] = std::move(replaced);
    // A fresh FlowAnalysis on each call; only the structure is changed, never the graph.
    const bool passes = StructureMatchesGraph(program, structured.graph, FlowAnalysis(structured.graph));
    // The list is restored before returning, so callers can go on walking it.
    program.lists[list] = statements;
    return passes;
}

// No flag test is left whose outcome the values of the exit variable settle:
// the self-check refuses each test replaced by its body alone or by its other
// side alone, unless both sides do the same.
TEST(StructurerTest, FlagTestsTheValuesSettleAreGone) {
    // Seed 19; 60 reducible charts of 20 to 59 nodes.
    std::mt19937 random(19);
    int tests = 0;
    for (int i = 0; i < 60; ++i) {
        Structured structured = StructureChart(ReducibleChart(random, 20 + i % 40, false));
        StructuredProgram& program = structured.structure;
        for (int list : ListsInTree(program)) {
            // size() is read on every step, but the helper restores each list, so the size stays
            // fixed.
            for (std::size_t k = 0; k < program.lists[list].size(); ++k) {
                // Copied by value; its body and otherwise are the two replacements tried.
                const StructuredStatement test = program.statements[program.lists[list][k]];
                if (test.kind != StructuredKind::TestFlag) continue;
                // A test the exit variable settled would pass with one side alone and not the
                // other. So the two results must match: both refused, or both accepted where the
                // sides do the same.
                const bool taken = PassesWithSideInstead(program, structured, list, k, test.body);
                const bool passed = PassesWithSideInstead(program, structured, list, k, test.otherwise);
                EXPECT_EQ(taken, passed) << i;
                ++tests;
            }
        }
    }
    EXPECT_GT(tests, 100);
}

// A flag test of one flag that clears the variable and breaks, "if G then
// begin G := 0; System.Break; end;".
bool ClearsAndBreaks(const StructuredProgram& program, int number) {
    // True only for a TestFlag of one flag (no orFlags) with no other side or an empty one, whose
    // body is exactly a ClearFlag followed by a Break.
    const StructuredStatement& test = program.statements[number];
    if (test.kind != StructuredKind::TestFlag || !test.orFlags.empty() ||
        (test.otherwise != -1 && !program.lists[test.otherwise].empty()))
        return false;
    const std::vector<int>& body = program.lists[test.body];
    return body.size() == 2 && program.statements[body[0]].kind == StructuredKind::ClearFlag &&
           program.statements[body[1]].kind == StructuredKind::Break;
}

// A flag test that only breaks is never followed by one that clears and
// breaks: the second stands inside the first, which breaks on the flags of
// both; the self-check sees the inner test's flag dropped from the outer one.
TEST(StructurerTest, ClearingFlagTestsFoldIntoBreakingOnes) {
    // Seed 29; 150 reducible charts of 20 to 69 nodes.
    std::mt19937 random(29);
    int folded = 0;
    for (int i = 0; i < 150; ++i) {
        Structured structured = StructureChart(ReducibleChart(random, 20 + i % 50, false));
        StructuredProgram& program = structured.structure;
        // No list may hold a test that only breaks directly followed by one that clears and
        // breaks.
        for (int list : ListsInTree(program)) {
            const std::vector<int>& statements = program.lists[list];
            for (std::size_t k = 1; k < statements.size(); ++k)
                EXPECT_FALSE(OnlyBreaks(program, statements[k - 1]) &&
                             ClearsAndBreaks(program, statements[k]))
                    << i;
        }
        const FlowAnalysis analysis(structured.graph);
        for (StructuredStatement& test : program.statements) {
            if (test.kind != StructuredKind::TestFlag) continue;
            const std::vector<int>& body = program.lists[test.body];
            // A folded test has two statements in its body, the inner flag test first.
            if (body.size() != 2 || program.statements[body[0]].kind != StructuredKind::TestFlag) continue;
            // The inner test's flag must be the last of the outer test's orFlags. ASSERT ends the
            // test at once if not, before that flag is dropped.
            ASSERT_EQ(test.orFlags.back(), program.statements[body[0]].flag) << i;
            const int inner = test.orFlags.back();
            // Dropping it must make the self-check fail; the flag is put back right after.
            test.orFlags.pop_back();
            EXPECT_FALSE(StructureMatchesGraph(program, structured.graph, analysis)) << i;
            test.orFlags.push_back(inner);
            ++folded;
        }
    }
    EXPECT_GT(folded, 20);
}

// Loop nests one after the other, each left from its innermost loop to the
// code after it: ways out to different targets that pass no loop in common.
Chart LoopNestsInTurn(int nests, int depth) {
    // Nodes are appended nest after nest; start is where the current nest begins in chart.nodes.
    Chart chart;
    for (int nest = 0; nest < nests; ++nest) {
        const int start = static_cast<int>(chart.nodes.size());
        // The last node so far, the end of the previous nest, is pointed at the new nest's first
        // node instead of where it went before.
        if (start > 0) chart.nodes.back().next = start;  // the code after the last nest goes on into this one
        // Each node is a copy, so shifting it leaves DeepLoopNest's chart as it was.
        for (ChartNode node : DeepLoopNest(depth).nodes) {
            for (int* to : {&node.next, &node.whenTrue}) {
                // Ways to nodes are shifted by start, and values below zero are left as they are.
                // With a first nest of n nodes, a way to node 2 in the second nest becomes n + 2.
                if (*to >= 0) *to += start;
            }
            chart.nodes.push_back(node);
        }
    }
    return chart;
}

// Ways out that pass no loop in common share one flag.
TEST(StructurerTest, ExitFlagsShareAVariableWhereTheirWaysDoNotMeet) {
    // One nest already needs its flag; two or three nests in a row must still use only one.
    EXPECT_EQ(StructureChart(DeepLoopNest(3)).structure.flags, 1);
    for (int nests : {2, 3}) EXPECT_EQ(StructureChart(LoopNestsInTurn(nests, 3)).structure.flags, 1) << nests;
}

// The self-check follows the exit flags: a flag never set, or never
// cleared once its way out is done, is seen.
TEST(StructurerTest, SelfCheckSeesPlantedFlagFaults) {
    // Seed 13; 60 reducible charts of 8 to 37 nodes.
    std::mt19937 random(13);
    int faults = 0;
    for (int i = 0; i < 60; ++i) {
        Structured structured = StructureChart(ReducibleChart(random, 8 + i % 30, false));
        StructuredProgram& program = structured.structure;
        const FlowAnalysis analysis(structured.graph);
        std::vector<int> planted;  // each SetFlag, and each ClearFlag on a way out
        // Gathers statement numbers: each ClearFlag found in a flag test's body, and each SetFlag
        // by its position in statements.
        for (const StructuredStatement& statement : program.statements) {
            if (statement.kind == StructuredKind::TestFlag) {
                for (int number : program.lists[statement.body]) {
                    if (program.statements[number].kind == StructuredKind::ClearFlag)
                        planted.push_back(number);
                }
            }
            if (statement.kind == StructuredKind::SetFlag)
                planted.push_back(static_cast<int>(&statement - program.statements.data()));
        }
        for (int number : planted) {
            // std::exchange makes the statement Nothing and keeps its kind, which is restored
            // after the check.
            const StructuredKind kind =
                std::exchange(program.statements[number].kind, StructuredKind::Nothing);
            EXPECT_FALSE(StructureMatchesGraph(program, structured.graph, analysis)) << i;
            program.statements[number].kind = kind;
            ++faults;
        }
        // The final check shows every planted change was undone.
        EXPECT_TRUE(StructureMatchesGraph(program, structured.graph, analysis));
    }
    // Makes sure enough flag statements were found for the test to count.
    EXPECT_GT(faults, 60);
}

}  // namespace
