/*
 * Pins the text the Pascal generator writes for one list: the comment block, heading, label, const
 * and var sections up to its begin, where the statements start, and the naming checks made across
 * lists. Each test builds a project in memory, runs the generator once, and checks either the
 * lines ProcedureHead cuts out or the captured output, console text and exit code. Element types
 * are written in mixed case throughout, and the expected lines show that case is ignored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/unit/pascal/GeneratorRun.h"

using namespace vormel;

namespace {

// The lines of the first procedure, from its first line (comments included)
// up to and including its "begin".
std::vector<std::string> ProcedureHead(const GeneratorRun& run) {
    // Procedures are written after this marker. Without it, actual is end, the search for begin
    // fails too, and the head comes back empty.
    const auto actual = std::find(run.lines.begin(), run.lines.end(), "{ Actual declarations }");
    const auto begin = std::find(actual, run.lines.end(), "begin");
    if (begin == run.lines.end()) return {};
    // The + 2 skips the marker and the blank line after it; the + 1 keeps the begin line itself.
    return {actual + 2, begin + 1};
}

// A list whose entry leads straight to an exit, plus the given elements.
TDataObject& AddExitOnlyList(TDataObject& project, std::string_view name = "Main") {
    // The entry, connector and exit become the list's first three children, so elements a test
    // adds start at child index 3.
    TDataObject& list = AddObject(project, "List", AttributePairs{{"Name", std::string(name)}});
    AddObject(list, "Entry", "Tag: e; Outputs: 1; Output0: ce");
    AddConnector(list, "ce", "x");
    AddObject(list, "Exit", "Tag: x; Name: X");
    return list;
}

using PinnedProcedureTest = PinnedRemarks;

// The elements are added out of order, yet the head still runs comment, blank line, heading,
// labels, const, var. The process and condition each take a label because their Inputs are 2.
TEST_F(PinnedProcedureTest, SectionsComeInTheirOrderWhateverTheElementOrder) {
    auto project = NewProject();
    TDataObject& list = AddExitOnlyList(*project, "Sum up");
    AddObject(list, "comment", "Strings: 2; String0: Reads the data; String1: and sums it");
    AddObject(list, "process", "Tag: 7; Inputs: 2");
    AddObject(list, "condition", "Tag: 12; Inputs: 2");
    AddObject(list, "constants", "Strings: 1; String0: Max = 10;");
    AddObject(list, "variables", "Strings: 1; String0: I: Integer;");

    const GeneratorRun run = RunGenerator(project.get());
    const std::vector<std::string> expected = {
        "{   Reads the data", "    and sums it }", "", "procedure Sum_up;", "label { hmm... }", "  Label7, Label12;",
        "const", "  Max = 10;", "var", "  I: Integer;", "begin"};
    EXPECT_EQ(ProcedureHead(run), expected);
    // The closing line repeats the identifier, with the blank of "Sum up" turned into an
    // underscore.
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "end; {Sum_up}"), run.lines.end());
}

// Any comment element leaves one blank line before the heading, even with no text, and each
// element gives its own brace comment. A missing StringN reads as empty, which is why the "missing
// line" case opens with a bare "{   ". A count of zero or below gives no lines.
TEST_F(PinnedProcedureTest, CommentElements) {
    const struct {
        const char* name;
        std::vector<std::string> comments;  // "Strings: ...; String0: ..." of each comment element
        std::vector<std::string> head;
    } cases[] = {
        {"none", {}, {"procedure Main;", "begin"}},
        {"one line", {"Strings: 1; String0: Note"}, {"{   Note }", "", "procedure Main;", "begin"}},
        {"no lines", {"Strings: 0; String0: unseen"}, {"", "procedure Main;", "begin"}},
        {"negative count", {"Strings: -3"}, {"", "procedure Main;", "begin"}},
        {"missing line", {"Strings: 2; String1: second"}, {"{   ", "    second }", "", "procedure Main;", "begin"}},
        {"two elements", {"Strings: 1; String0: A", "Strings: 1; String0: B"},
         {"{   A }", "{   B }", "", "procedure Main;", "begin"}},
    };
    for (const auto& c : cases) {
        auto project = NewProject();
        TDataObject& list = AddExitOnlyList(*project);
        for (const std::string& comment : c.comments) AddObject(list, "Comment", comment);
        EXPECT_EQ(ProcedureHead(RunGenerator(project.get())), c.head) << c.name;
    }
}

// Labels are declared in child order with duplicates kept, so tag 30 appears twice. The head opens
// with a blank line because a comment element (child 10) is present, even though it has no
// Strings.
TEST_F(PinnedProcedureTest, LabelsGoToStatementElementsWithMoreThanOneInput) {
    auto project = NewProject();
    TDataObject& list = AddExitOnlyList(*project);
    AddObject(list, "Block", "Tag: 30; Inputs: 3");
    AddObject(list, "Process", "Tag: 20; Inputs: 1");   // one input: no label
    AddObject(list, "EXIT", "Tag: 10; Inputs: 2");
    AddObject(list, "Process", "Inputs: 2");            // no tag: the label is "Label"
    AddObject(list, "Condition", "Tag: 30; Inputs: 5");  // same tag, same label
    AddObject(list, "Entry", "Tag: 40; Inputs: 2");      // entries and connectors get none
    AddObject(list, "Connector", "Tag: 41; Inputs: 2");
    AddObject(list, "Comment", "Tag: 42; Inputs: 2");
    AddObject(list, "Process", "Tag: 43; Inputs: x2");   // not a number: 0

    const GeneratorRun run = RunGenerator(project.get());
    const std::vector<std::string> expected = {"", "procedure Main;", "label { hmm... }",
                                               "  Label30, Label10, Label, Label30;", "begin"};
    EXPECT_EQ(ProcedureHead(run), expected);
    // Counting the three helper children first, index 3 is the Block, 4 the one-input Process and
    // 8 the Entry.
    EXPECT_EQ(list.Child(3)->GetAttribute("__Label"), "Label30");
    EXPECT_EQ(list.Child(4)->GetAttribute("__Label"), "");
    EXPECT_EQ(list.Child(8)->GetAttribute("__Label"), "");
}

// Each section gathers every element of its kind, whatever its case or position, with const before
// var. The expected lines show that ";;" inside an attribute string gives one semicolon, a missing
// String1 leaves a bare indent, and a count of -1 hides the element's text.
TEST_F(PinnedProcedureTest, SeveralConstantsAndVariablesElementsShareTheirSection) {
    auto project = NewProject();
    TDataObject& list = AddExitOnlyList(*project);
    AddObject(list, "Variables", "Strings: 2; String0: A: Integer;; String1: B: Char;");
    AddObject(list, "Constants", "Strings: 1; String0: One = 1;");
    AddObject(list, "Variables", "Strings: -1; String0: hidden");
    AddObject(list, "variables", "Strings: 1; String0: C: Byte;");
    AddObject(list, "CONSTANTS", "Strings: 2; String0: Two = 2;");

    const GeneratorRun run = RunGenerator(project.get());
    const std::vector<std::string> expected = {"procedure Main;", "const", "  One = 1;", "  Two = 2;", "  ",
                                               "var", "  A: Integer;", "  B: Char;", "  C: Byte;", "begin"};
    EXPECT_EQ(ProcedureHead(run), expected);
}

// The first Entry in child order decides where statements begin. The process and the second entry
// also lead to the exit, but they are never written.
TEST_F(PinnedProcedureTest, StatementsStartAtTheFirstEntry) {
    auto project = NewProject();
    TDataObject& list = AddObject(*project, "List", "Name: Main");
    AddObject(list, "Process", "Tag: p; Strings: 1; String0: Never; Outputs: 1; Output0: c2");
    AddObject(list, "ENTRY", "Tag: 1; Outputs: 1; Output0: c1");
    AddObject(list, "Entry", "Tag: 2; Outputs: 1; Output0: c2");
    AddConnector(list, "c1", "x");
    AddConnector(list, "c2", "x");
    AddObject(list, "Exit", "Tag: x; Name: first");
    const std::vector<std::string> expected = {"  Exit; { first }"};
    EXPECT_EQ(StatementLines(RunGenerator(project.get())), expected);
}

// The good list is written in full first. The bad one is written down to its begin, and then the
// missing entry stops the run, so its declarations are the last six lines.
TEST_F(PinnedProcedureTest, ListWithoutEntryEndsTheRunAfterItsBeginLine) {
    auto project = NewProject();
    AddExitOnlyList(*project, "Good");
    TDataObject& list = AddObject(*project, "List", "Name: Bad list");
    AddObject(list, "Process", "Tag: 1; Inputs: 2; Strings: 1; String0: X");
    AddObject(list, "Variables", "Strings: 1; String0: V: Integer;");

    const GeneratorRun run = RunGenerator(project.get());
    EXPECT_EQ(run.fatal, "Fatal: no entry point to code in procedure Bad_list");
    EXPECT_EQ(run.exitCode, 255);
    const std::vector<std::string> tail(run.lines.end() - 6, run.lines.end());
    const std::vector<std::string> expected = {"procedure Bad_list;", "label { hmm... }", "  Label1;",
                                               "var", "  V: Integer;", "begin"};
    EXPECT_EQ(tail, expected);
}

// "procedure ;" would not compile: a list without a name is called by its
// number.
TEST_F(PinnedProcedureTest, EmptyListNameGivesNumberedIdentifier) {
    // The nameless list is second, and its number is used alike in the forward declaration, the
    // heading and the closing line.
    auto project = NewProject();
    AddExitOnlyList(*project, "First");
    AddExitOnlyList(*project, "");
    const GeneratorRun run = RunGenerator(project.get());
    for (const char* line : {"procedure List2; forward;", "procedure List2;", "end; {List2}"}) {
        EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), line), run.lines.end()) << line;
    }
    EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), "procedure ;"), 0);
}

// Pascal does not tell "Count" from "COUNT".
TEST_F(PinnedProcedureTest, TwoListsWithOneIdentifierDrawAWarning) {
    auto project = NewProject();
    AddExitOnlyList(*project, "Count");
    AddExitOnlyList(*project, "Other");
    // The unrelated list in between does not hide the clash, so the check is not limited to
    // neighbouring lists.
    AddExitOnlyList(*project, "COUNT");
    const GeneratorRun run = RunGenerator(project.get());
    EXPECT_EQ(run.console, "Warning: lists \"Count\" and \"COUNT\" have the same identifier COUNT\r\n");
}

}  // namespace
