/*
 * Pins how the generator walks a list from its entry and writes statements. It covers process,
 * block, condition and exit elements, label lines and jumps for elements reached more than once,
 * and marks already set in the source. Each test links elements by connectors named after the tag
 * they lead to, runs the generator, and compares StatementLines of the run. Some tests also check
 * console text or the marks the run leaves on elements. AddListFromEntryTo2 gives every test the
 * same start, so the element tagged 2 is always the first statement.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/unit/pascal/GeneratorRun.h"

using namespace vormel;

namespace {

using StatementTest = PinnedRemarks;

// A list "Main" whose entry (tag 1) leads to the element tagged "2".
TDataObject& AddListFromEntryTo2(TDataObject& project) {
    // The caller must add an element tagged "2". Later elements may also output to c1 to loop back
    // to it, as MarksFromTheSourceAreKept does.
    TDataObject& list = AddObject(project, "List", "Name: Main");
    AddObject(list, "Entry", "Tag: 1; Outputs: 1; Output0: c1");
    AddConnector(list, "c1", "2");
    return list;
}

// The process follows its three outputs in order: two conditions, then the exit. Each condition
// becomes an if whose single output forms a begin-end body one level deeper. Condition 4's second
// line continues two blanks deeper. Condition 6 has no lines, so a remark that it is always True
// replaces the if, and its body is kept. Inc leads back to tag 2, already written, so it becomes a
// jump.
TEST_F(StatementTest, ConditionBodiesStandOneLevelDeeper) {
    auto project = NewProject();
    TDataObject& list = AddListFromEntryTo2(*project);
    AddObject(list, "Process",
              "Tag: 2; Name: Loop; Inputs: 2; Strings: 1; String0: A := A - 1; Outputs: 3; Output0: c4; "
              "Output1: c6; Output2: c9");
    AddObject(list, "Condition", "Tag: 4; Strings: 2; String0: A > 0; String1: and B > 0; Outputs: 1; Output0: c5");
    AddObject(list, "Process", "Tag: 5; Name: Inc; Strings: 1; String0: Inc(A); Outputs: 1; Output0: c2");
    AddObject(list, "Condition", "Tag: 6; Strings: 0; Outputs: 1; Output0: c8");
    AddObject(list, "Exit", "Tag: 8; Name: E");
    AddObject(list, "Exit", "Tag: 9; Name: F");
    for (const char* tag : {"2", "4", "5", "6", "8", "9"}) AddConnector(list, std::string("c") + tag, tag);

    const GeneratorRun run = RunGenerator(project.get());
    const std::vector<std::string> expected = {
        "Label2: { hmm... }",
        "  A := A - 1;",
        "  if (A > 0",
        "    and B > 0) then",
        "  begin",
        "    Inc(A);",
        "    goto Label2; { hmm... }",
        "  end;",
        "  { this condition is always True }",
        "  begin",
        "    Exit; { E }",
        "  end;",
        "  Exit; { F }",
    };
    EXPECT_EQ(StatementLines(run), expected);
    EXPECT_EQ(run.console, "");
    // Child 2 is the process, and the run marks it as written with __Processed set to 1.
    EXPECT_EQ(list.Child(2)->GetAttribute("__Processed"), "1");
}

// Block lines are copied as they stand, with no semicolons added. An empty middle line stays as a
// bare indent, and a negative count writes nothing. Only the first two cases declare Inputs 2, so
// only they start with a label line.
TEST_F(StatementTest, BlockLinesAreWrittenUnchanged) {
    const struct {
        const char* block;
        std::vector<std::string> statements;
    } cases[] = {
        {"Tag: 2; Inputs: 2; Strings: 2; String0: Write(I);; String1: WriteLn;",
         {"Label2: { hmm... }", "  Write(I);", "  WriteLn;", "  Exit; { X }"}},
        {"Tag: 2; Inputs: 2", {"Label2: { hmm... }", "  Exit; { X }"}},
        {"Tag: 2; Strings: 3; String0: if A then; String2: B := 1", {"  if A then", "  ", "  B := 1", "  Exit; { X }"}},
        {"Tag: 2; Strings: -5; String0: unseen", {"  Exit; { X }"}},
    };
    for (const auto& c : cases) {
        auto project = NewProject();
        TDataObject& list = AddListFromEntryTo2(*project);
        TDataObject& block = AddObject(list, "Block", c.block);
        block.AddAttribute("Outputs", "1");
        block.AddAttribute("Output0", "cx");
        AddConnector(list, "cx", "x");
        AddObject(list, "Exit", "Tag: x; Name: X");
        EXPECT_EQ(StatementLines(RunGenerator(project.get())), c.statements) << c.block;
    }
}

// A process writes String0 with a semicolon appended, even after one already there. Extra lines
// draw a warning and are dropped. Only a count of 0 draws the "empty" warning, and String0 is
// still written if it is present; with no String0, nothing is written.
TEST_F(StatementTest, ProcessWritesItsFirstLineWithASemicolon) {
    const struct {
        const char* process;
        std::vector<std::string> statements;
        std::string console;
    } cases[] = {
        {"Name: Init; Strings: 1; String0: I := 0", {"  I := 0;"}, ""},
        {"Name: Twice; Strings: 1; String0: Done;", {"  Done;;"}, ""},
        {"Name: My Step; Strings: 2; String0: A; String1: B", {"  A;"},
         "Warning: process My Step has too much lines, only the first is actual\r\n"},
        {"Name: Nil; Strings: 0; String0: Still", {"  Still;"}, "Warning: process Nil is empty\r\n"},
        {"Name: Nil; Strings: 0", {}, "Warning: process Nil is empty\r\n"},
        {"Name: Neg; Strings: -1; String0: Z", {"  Z;"}, ""},
        {"Name: Blank; Strings: 1", {}, ""},
    };
    for (const auto& c : cases) {
        auto project = NewProject();
        TDataObject& list = AddListFromEntryTo2(*project);
        TDataObject& process = AddObject(list, "Process", c.process);
        for (const auto& [name, value] : AttributePairs{{"Tag", "2"}, {"Outputs", "1"}, {"Output0", "cx"}}) {
            process.AddAttribute(name, value);
        }
        AddConnector(list, "cx", "x");
        AddObject(list, "Exit", "Tag: x; Name: X");
        const GeneratorRun run = RunGenerator(project.get());
        std::vector<std::string> expected = c.statements;
        expected.push_back("  Exit; { X }");
        EXPECT_EQ(StatementLines(run), expected) << c.process;
        EXPECT_EQ(run.console, c.console) << c.process;
    }
}

// The exit is first reached inside the condition's body and written there with its label line. The
// process's second output reaches it again and becomes a jump. A label line stands one level
// shallower than the statement it labels.
TEST_F(StatementTest, ExitWithLabelAndSecondVisitBecomesAJump) {
    auto project = NewProject();
    TDataObject& list = AddListFromEntryTo2(*project);
    AddObject(list, "Process", "Tag: 2; Strings: 1; String0: A; Outputs: 2; Output0: c3; Output1: cx");
    AddObject(list, "Condition", "Tag: 3; Strings: 1; String0: B; Outputs: 1; Output0: cx");
    AddObject(list, "Exit", "Tag: x; Name: Quit; Inputs: 2; Outputs: 1; Output0: nowhere");
    AddConnector(list, "c3", "3");
    AddConnector(list, "cx", "x");
    const std::vector<std::string> expected = {
        "  A;", "  if (B) then", "  begin", "  Labelx: { hmm... }", "    Exit; { Quit }", "  end;",
        "  goto Labelx; { hmm... }",
    };
    const GeneratorRun run = RunGenerator(project.get());
    EXPECT_EQ(StatementLines(run), expected);
    EXPECT_EQ(run.fatal, "");  // an exit's outputs are never followed
}

// Process 4 leads back to the condition and on to the exit, both already written, so it ends in
// two jumps. The condition's label line stands at the top level before its if.
TEST_F(StatementTest, ConditionReachedAgainJumpsToItsLabelLine) {
    auto project = NewProject();
    TDataObject& list = AddListFromEntryTo2(*project);
    AddObject(list, "Process", "Tag: 2; Strings: 1; String0: A; Outputs: 2; Output0: c3; Output1: c4");
    AddObject(list, "Condition", "Tag: 3; Inputs: 2; Strings: 1; String0: B; Outputs: 1; Output0: cx");
    AddObject(list, "Process", "Tag: 4; Strings: 1; String0: C; Outputs: 2; Output0: c3; Output1: cx");
    AddObject(list, "Exit", "Tag: x; Name: Quit; Inputs: 3");
    for (const char* tag : {"3", "4", "x"}) AddConnector(list, std::string("c") + tag, tag);
    const std::vector<std::string> expected = {
        "  A;",
        "Label3: { hmm... }",
        "  if (B) then",
        "  begin",
        "  Labelx: { hmm... }",
        "    Exit; { Quit }",
        "  end;",
        "  C;",
        "  goto Label3; { hmm... }",
        "  goto Labelx; { hmm... }",
    };
    EXPECT_EQ(StatementLines(RunGenerator(project.get())), expected);
}

// An element reached a second time whose "Inputs" promised one way gets its
// label all the same, declared after those "Inputs" gave, and a warning says
// the Inputs are wrong.
TEST_F(StatementTest, JumpToElementWithUnderstatedInputsGetsItsLabel) {
    auto project = NewProject();
    TDataObject& list = AddListFromEntryTo2(*project);
    AddObject(list, "Process", "Tag: 2; Strings: 1; String0: A; Outputs: 2; Output0: c3; Output1: c5");
    AddObject(list, "Condition", "Tag: 3; Strings: 1; String0: B; Outputs: 1; Output0: c5");
    AddObject(list, "PROCESS", "Tag: 5; Name: Once; Inputs: 1; Strings: 1; String0: C; Outputs: 1; Output0: cx");
    AddObject(list, "Exit", "Tag: x; Name: Quit; Inputs: 1");
    AddObject(list, "Exit", "Tag: y; Name: Never; Inputs: 2");
    for (const char* tag : {"3", "5", "x"}) AddConnector(list, std::string("c") + tag, tag);
    const GeneratorRun run = RunGenerator(project.get());
    // The label line stands before the process's only written copy, even though the second visit
    // that calls for it comes later.
    const std::vector<std::string> expected = {
        "  A;",   "  if (B) then",      "  begin", "  Label5: { hmm... }",
        "    C;", "    Exit; { Quit }", "  end;",  "  goto Label5; { hmm... }",
    };
    EXPECT_EQ(StatementLines(run), expected);
    // Exit y is never reached, yet its Inputs of 2 still declare Labely.
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "  Labely, Label5;"), run.lines.end());
    // The warning spells the element's type and name in lower case.
    EXPECT_EQ(run.console,
              "Warning: more ways lead to process (tag = 5, name = \"once\") than its Inputs say: it gets "
              "the label "
              "Label5\r\n");
}

// The exit's name stands in a brace comment: every "}" in it becomes ")".
TEST_F(StatementTest, ExitNameIsWrittenAsCommentText) {
    const struct {
        const char* name;
        const char* statement;
    } cases[] = {
        {"Quit", "  Exit; { Quit }"}, {"", "  Exit; {  }"}, {"}", "  Exit; { ) }"}, {"a}b}}c{", "  Exit; { a)b))c{ }"},
    };
    for (const auto& c : cases) {
        auto project = NewProject();
        TDataObject& list = AddListFromEntryTo2(*project);
        AddObject(list, "Exit", AttributePairs{{"Tag", "2"}, {"Name", c.name}});
        EXPECT_EQ(StatementLines(RunGenerator(project.get())), std::vector<std::string>{c.statement}) << c.name;
    }
}

// Marks already in the source are kept, and an empty source mark does not
// keep an element from counting as written (a loop would be written again).
TEST_F(StatementTest, MarksFromTheSourceAreKept) {
    const struct {
        const char* marks;
        std::vector<std::string> statements;
    } cases[] = {
        {"__Processed: yes; __Label: There", {"  goto There; { hmm... }"}},
        {"__Processed: ; __Label: Here", {"Here: { hmm... }", "  S;", "  T;", "  goto Here; { hmm... }"}},
        // Written here after all, with no label: the jump gives it one.
        {"__Processed: ", {"Label2: { hmm... }", "  S;", "  T;", "  goto Label2; { hmm... }"}},
    };
    for (const auto& c : cases) {
        auto project = NewProject();
        TDataObject& list = AddListFromEntryTo2(*project);
        TDataObject& marked = AddObject(list, "Process", c.marks);
        for (const auto& [name, value] :
             AttributePairs{{"Tag", "2"}, {"Strings", "1"}, {"String0", "S"}, {"Outputs", "1"}, {"Output0", "c3"}}) {
            marked.AddAttribute(name, value);
        }
        AddConnector(list, "c3", "3");
        // Process 3 leads through connector c1 back to tag 2, which closes the loop every case
        // relies on.
        AddObject(list, "Process", "Tag: 3; Strings: 1; String0: T; Outputs: 1; Output0: c1");
        EXPECT_EQ(StatementLines(RunGenerator(project.get())), c.statements) << c.marks;
    }
}

}  // namespace
