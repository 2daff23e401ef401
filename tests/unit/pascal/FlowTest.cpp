/*
 * Checks how the Pascal generator turns a flowchart list into statements: conditional ways are
 * nested as if blocks before the unconditional way, and elements reached again get a label and a
 * goto. Tags match with ASCII case folded, and the first matching child in order wins. Broken
 * flowcharts end with a Fatal message and exit code 255, keeping what was already written, while a
 * missing unconditional way only writes a Warning to the console. Counts are read as 16-bit
 * numbers, and the largest tests fill a list with one long path or with nested conditions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/unit/pascal/GeneratorRun.h"
#include "pascal/PascalCodeGenerator.h"
#include "common/TextUtils.h"

using namespace vormel;

namespace {

using FlowTest = PinnedRemarks;

// A list "Main" whose entry (tag 1) leads to the element tagged "2".
TDataObject& AddListFromEntryTo2(TDataObject& project) {
    TDataObject& list = AddObject(project, "List", "Name: Main");
    AddObject(list, "Entry", "Tag: 1; Name: Start; Outputs: 1; Output0: c1");
    AddConnector(list, "c1", "2");
    return list;
}

TEST_F(FlowTest, ConditionalWaysComeFirstInOutputOrder) {
    auto project = NewProject();
    TDataObject& list = AddListFromEntryTo2(*project);
    // The outputs go to p, b and a: the conditions b and a are written first, in output order,
    // each as an if block, and the plain process p comes last.
    AddObject(list, "Process", "Tag: 2; Strings: 1; String0: A; Outputs: 3; Output0: cp; Output1: cb; Output2: ca");
    AddObject(list, "Process", "Tag: p; Strings: 1; String0: P; Outputs: 1; Output0: cx");
    AddObject(list, "Condition", "Tag: a; Strings: 1; String0: IsA; Outputs: 1; Output0: cx");
    AddObject(list, "Condition", "Tag: b; Strings: 1; String0: IsB; Outputs: 1; Output0: cy");
    // Exit x declares two inputs and is reached from both a and p, so it is written once, with
    // Labelx, inside a's block, and p's way jumps to it.
    AddObject(list, "Exit", "Tag: x; Name: X; Inputs: 2");
    AddObject(list, "Exit", "Tag: y; Name: Y");
    for (const char* tag : {"p", "a", "b", "x", "y"}) AddConnector(list, std::string("c") + tag, tag);
    // Every label and goto ends with the remark { hmm... }, the same each time under the
    // PinnedRemarks fixture.
    const std::vector<std::string> expected = {
        "  A;", "  if (IsB) then", "  begin", "    Exit; { Y }", "  end;", "  if (IsA) then", "  begin",
        "  Labelx: { hmm... }", "    Exit; { X }", "  end;", "  P;", "  goto Labelx; { hmm... }",
    };
    EXPECT_EQ(StatementLines(RunGenerator(project.get())), expected);
}

// Without an unconditional way the element's conditions are written, a
// warning follows, and the generation goes on after the element's caller.
TEST_F(FlowTest, ElementWithOnlyConditionalWaysWarns) {
    auto project = NewProject();
    TDataObject& list = AddObject(*project, "List", "Name: Main");
    AddObject(list, "Entry", "Tag: 1; Outputs: 2; Output0: c0; Output1: c9");
    AddObject(list, "Condition", "Tag: 0; Strings: 1; String0: C0; Outputs: 1; Output0: ca");
    AddObject(list, "Process", "Tag: A; Name: PA; Strings: 1; String0: A; Outputs: 1; Output0: c1");
    AddObject(list, "Condition", "Tag: 1c; Strings: 1; String0: C1; Outputs: 1; Output0: c8");
    AddObject(list, "Exit", "Tag: 8; Name: E1");
    AddObject(list, "Exit", "Tag: 9; Name: E2");
    for (const char* tag : {"0", "a", "8", "9"}) AddConnector(list, std::string("c") + tag, tag);
    AddConnector(list, "c1", "1c");
    const GeneratorRun run = RunGenerator(project.get());
    // Process A, found by tag a with case folded, has only its conditional way to 1c. After the
    // warning, generation goes back to the entry, whose unconditional way to exit 9 closes the
    // list.
    const std::vector<std::string> expected = {
        "  if (C0) then", "  begin", "    A;", "    if (C1) then", "    begin", "      Exit; { E1 }",
        "    end;", "  end;", "  Exit; { E2 }",
    };
    EXPECT_EQ(StatementLines(run), expected);
    // The message shows the tag and name in small letters and ends with a CR LF pair.
    EXPECT_EQ(run.console, "Warning: no unconditional way from process (tag = a, name = \"pa\")\r\n");
}

TEST_F(FlowTest, WayBackToTheElementItselfJumpsToItsOwnLabel) {
    auto project = NewProject();
    TDataObject& list = AddListFromEntryTo2(*project);
    // Its one way leads through c1 back to tag 2, the process itself.
    AddObject(list, "Process", "Tag: 2; Inputs: 2; Strings: 1; String0: Again; Outputs: 1; Output0: c1");
    const std::vector<std::string> expected = {"Label2: { hmm... }", "  Again;", "  goto Label2; { hmm... }"};
    EXPECT_EQ(StatementLines(RunGenerator(project.get())), expected);
}

// Tags are matched with ASCII case folded; of two connectors or two elements
// with one tag, the first in child order is taken.
TEST_F(FlowTest, TagsMatchFirstInChildOrderAndIgnoreCase) {
    auto project = NewProject();
    TDataObject& list = AddObject(*project, "List", "Name: Main");
    AddObject(list, "Entry", "Tag: 1; Outputs: 1; Output0: Way");
    // This exit comes first with the tag way, but the entry's output looks only for connectors, so
    // the CONNECTOR below is taken.
    AddObject(list, "Exit", "Tag: way; Name: not a connector");
    AddObject(list, "CONNECTOR", "Tag: wAY; TagEnd: Target");
    AddObject(list, "Connector", "Tag: way; TagEnd: other");
    // Both of these exits match Target; the first in child order wins, and the connector to other
    // is never followed.
    AddObject(list, "Exit", "Tag: TARGET; Name: first");
    AddObject(list, "Exit", "Tag: target; Name: second");
    AddObject(list, "Exit", "Tag: other; Name: third");
    const std::vector<std::string> expected = {"  Exit; { first }"};
    EXPECT_EQ(StatementLines(RunGenerator(project.get())), expected);
}

TEST_F(FlowTest, MissingTagsCountAsEmpty) {
    auto project = NewProject();
    TDataObject& list = AddObject(*project, "List", "Name: Main");
    AddObject(list, "Entry", "Tag: 1; Outputs: 1");         // Output0 missing: the empty tag
    AddObject(list, "Connector", "TagEnd: ");                // no tag; leads to the empty tag
    AddObject(list, "Process", "Strings: 1; String0: Untagged; Outputs: 1; Output0: cx");
    AddConnector(list, "cx", "x");
    AddObject(list, "Exit", "Tag: x; Name: X");
    // The first child with the empty tag is the connector itself.
    EXPECT_EQ(RunGenerator(project.get()).fatal,
              "Fatal: element of type \"connector\" is not allowed in entry (tag = 1, name = \"\")");
}

// One broken flowchart: the list already leads from its entry to tag 2, and build adds the rest.
struct FatalCase {
    const char* name;
    std::function<void(TDataObject& list)> build;  // adds the element tagged "2" and what it needs
    std::string fatal;
};

TEST_F(FlowTest, BrokenFlowchartsEndWithTheirMessage) {
    // A count of 65536 is 0 as a 16-bit number, the same as Outputs: 0 or no count at all;
    // Output0: 2 names the process itself, which is not a connector.
    const FatalCase cases[] = {
        {"no ways", [](TDataObject& l) { AddObject(l, "Process", "Tag: 2; Name: Init; Outputs: 0"); },
         "Fatal: no ways from process (tag = 2, name = \"init\")"},
        {"no ways: missing count", [](TDataObject& l) { AddObject(l, "Block", "Tag: 2; Name: B"); },
         "Fatal: no ways from block (tag = 2, name = \"b\")"},
        {"no ways: count of 65536", [](TDataObject& l) { AddObject(l, "Block", "Tag: 2; Outputs: 65536"); },
         "Fatal: no ways from block (tag = 2, name = \"\")"},
        {"no ways from a condition",
         [](TDataObject& l) { AddObject(l, "Condition", "Tag: 2; Name: If; Strings: 1; String0: A"); },
         "Fatal: no ways from condition (tag = 2, name = \"if\")"},
        {"output names an element, not a connector",
         [](TDataObject& l) { AddObject(l, "Process", "Tag: 2; Name: P; Outputs: 1; Output0: 2"); },
         "Fatal: connector expected in process (tag = 2, name = \"p\")"},
        {"huge count, missing outputs",
         [](TDataObject& l) {
             // 70000 read as 16 bits is 70000 minus 65536, which is 4464. Only Output0 exists, so
             // Output1 counts as the empty tag, and no connector has that tag.
             AddObject(l, "Process", "Tag: 2; Name: P; Outputs: 70000; Output0: cx");  // 4464 outputs
             AddConnector(l, "cx", "x");
             AddObject(l, "Exit", "Tag: x");
         },
         "Fatal: connector expected in process (tag = 2, name = \"p\")"},
        {"connector leads nowhere",
         [](TDataObject& l) {
             // The connector's target tag 9 belongs to no element.
             AddObject(l, "Process", "Tag: 2; Name: P; Outputs: 1; Output0: c9");
             AddConnector(l, "c9", "9");
         },
         "Fatal: connector leads to nowhere in process (tag = 2, name = \"p\")"},
        {"two ways",
         [](TDataObject& l) {
             // Two unconditional ways from one element are fatal, even when both reach the same
             // exit.
             AddObject(l, "Process", "Tag: 2; Name: P; Outputs: 2; Output0: cx; Output1: cx");
             AddConnector(l, "cx", "x");
             AddObject(l, "Exit", "Tag: x");
         },
         "Fatal: two ways lead from process (tag = 2, name = \"p\")"},
        {"way to the entry",
         [](TDataObject& l) {
             AddObject(l, "Process", "Tag: 2; Name: P; Outputs: 1; Output0: ce");
             AddConnector(l, "ce", "1");
         },
         "Fatal: element of type \"entry\" is not allowed in process (tag = 2, name = \"p\")"},
        {"way to a comment",
         [](TDataObject& l) {
             AddObject(l, "Process", "Tag: 2; Name: P; Outputs: 1; Output0: cc");
             AddConnector(l, "cc", "cm");
             AddObject(l, "Comment", "Tag: cm");
         },
         "Fatal: element of type \"comment\" is not allowed in process (tag = 2, name = \"p\")"},
        {"way to an unknown type, shown in small letters",
         [](TDataObject& l) {
             // The type and the name appear in small letters in the message.
             AddObject(l, "PROCESS", "Tag: 2; Name: MiXed Case; Outputs: 1; Output0: cc");
             AddConnector(l, "cc", "w");
             AddObject(l, "WeirdThing", "Tag: w");
         },
         "Fatal: element of type \"weirdthing\" is not allowed in process (tag = 2, name = \"mixed case\")"},
        {"broken way inside a condition",
         [](TDataObject& l) {
             // The error names the inner block, tag 3, not the condition that leads to it.
             AddObject(l, "Condition", "Tag: 2; Name: C; Outputs: 1; Output0: c3");
             AddConnector(l, "c3", "3");
             AddObject(l, "Block", "Tag: 3; Name: Inner; Outputs: 1; Output0: gone");
         },
         "Fatal: connector expected in block (tag = 3, name = \"inner\")"},
    };
    for (const FatalCase& c : cases) {
        auto project = NewProject();
        TDataObject& list = AddListFromEntryTo2(*project);
        c.build(list);
        const GeneratorRun run = RunGenerator(project.get());
        EXPECT_EQ(run.fatal, c.fatal) << c.name;
        EXPECT_EQ(run.exitCode, 255) << c.name;
    }
}

TEST_F(FlowTest, WayFromTheEntryToTheEntryIsNotAllowed) {
    auto project = NewProject();
    TDataObject& list = AddObject(*project, "List", "Name: Main");
    AddObject(list, "Entry", "Tag: 1; Name: Go; Outputs: 1; Output0: c1");
    // The entry's only way leads back to its own tag 1.
    AddConnector(list, "c1", "1");
    EXPECT_EQ(RunGenerator(project.get()).fatal,
              "Fatal: element of type \"entry\" is not allowed in entry (tag = 1, name = \"go\")");
}

// A fatal error leaves the statements written so far in the file.
TEST_F(FlowTest, FileKeepsWhatWasWrittenBeforeTheFatalError) {
    auto project = NewProject();
    TDataObject& list = AddListFromEntryTo2(*project);
    AddObject(list, "Process", "Tag: 2; Strings: 1; String0: First; Outputs: 1; Output0: c3");
    AddConnector(list, "c3", "3");
    AddObject(list, "Condition", "Tag: 3; Strings: 1; String0: Cond; Outputs: 1; Output0: c4");
    AddConnector(list, "c4", "4");
    // The way through c4 leads to tag 4, whose first child is this connector, and a connector is
    // not allowed where the way expects an element.
    AddObject(list, "Connector", "Tag: 4");
    const GeneratorRun run = RunGenerator(project.get());
    EXPECT_EQ(run.fatal, "Fatal: element of type \"connector\" is not allowed in condition (tag = 3, name = \"\")");
    // The last four lines are the ones written before the error: nothing follows them, not even an
    // end.
    const std::vector<std::string> tail(run.lines.end() - 4, run.lines.end());
    const std::vector<std::string> expected = {"begin", "  First;", "  if (Cond) then", "  begin"};
    EXPECT_EQ(tail, expected);
}

TEST_F(FlowTest, NegativeOutputCountMeansNoUnconditionalWay) {
    // $FFFF is 65535, which is -1 as a signed 16-bit number; each count is below zero, so there is
    // no unconditional way, and the process writes its line and then only a warning.
    for (const char* count : {"-1", "$FFFF", "-32768"}) {
        auto project = NewProject();
        TDataObject& list = AddListFromEntryTo2(*project);
        AddObject(list, "Process", AttributePairs{{"Tag", "2"}, {"Name", "N"}, {"Strings", "1"},
                                                  {"String0", "A"}, {"Outputs", count}});
        const GeneratorRun run = RunGenerator(project.get());
        EXPECT_EQ(StatementLines(run), std::vector<std::string>{"  A;"}) << count;
        EXPECT_EQ(run.console, "Warning: no unconditional way from process (tag = 2, name = \"n\")\r\n") << count;
    }
}

// Counts are read as 16-bit numbers; a large count that the attributes do not
// back only writes empty lines.
TEST_F(FlowTest, LineCountsAreSixteenBitAndNeedNoLines) {
    const struct {
        const char* count;
        std::size_t lines;
    } cases[] = {{"32767", 32767}, {"98304", 0}, {"65537", 1}, {"$10002", 2}, {"2x", 0}};
    for (const auto& c : cases) {
        auto project = NewProject();
        TDataObject& list = AddListFromEntryTo2(*project);
        AddObject(list, "Block", AttributePairs{{"Tag", "2"}, {"Strings", c.count}, {"Outputs", "1"},
                                                {"Output0", "cx"}});
        AddConnector(list, "cx", "x");
        AddObject(list, "Exit", "Tag: x; Name: X");
        const std::vector<std::string> statements = StatementLines(RunGenerator(project.get()));
        // No String attributes exist, so each counted line is indentation alone, and the exit adds
        // one more line.
        ASSERT_EQ(statements.size(), c.lines + 1) << c.count;
        for (std::size_t i = 0; i < c.lines; ++i) ASSERT_EQ(statements[i], "  ") << c.count;
        EXPECT_EQ(statements.back(), "  Exit; { X }") << c.count;
    }
}

// The longest path a list can hold: each element follows the one before.
TEST_F(FlowTest, LongestPathIsWrittenInOrder) {
    constexpr int kProcesses = 8188;  // with entry, exit and connectors: 16,379 children
    auto project = NewProject();
    TDataObject& list = AddObject(*project, "List", "Name: Main");
    AddObject(list, "Entry", "Tag: 0; Outputs: 1; Output0: c0");
    // Connector c(i-1) leads to tag i, from c0 to tag 1 up to c8188 to the exit's tag 8189.
    for (int i = 1; i <= kProcesses + 1; ++i) AddConnector(list, "c" + IntToStr(i - 1), IntToStr(i));
    // Processes are added last first, so the written order must come from the path and not from
    // child order.
    for (int i = kProcesses; i >= 1; --i) {
        AddObject(list, "Process", AttributePairs{{"Tag", IntToStr(i)}, {"Strings", "1"}, {"String0", "S" + IntToStr(i)},
                                                  {"Outputs", "1"}, {"Output0", "c" + IntToStr(i)}});
    }
    AddObject(list, "Exit", AttributePairs{{"Tag", IntToStr(kProcesses + 1)}, {"Name", "E"}});
    // That is 8188 processes, 8189 connectors, the entry and the exit.
    ASSERT_EQ(list.ChildCount(), 16379);

    const std::vector<std::string> statements = StatementLines(RunGenerator(project.get()));
    ASSERT_EQ(statements.size(), static_cast<std::size_t>(kProcesses + 1));
    for (int i = 1; i <= kProcesses; ++i) ASSERT_EQ(statements[static_cast<std::size_t>(i - 1)], "  S" + IntToStr(i) + ";");
    EXPECT_EQ(statements.back(), "  Exit; { E }");
}

// Conditions nested as deep as a list allows; indentation stops growing at
// 255 blanks, and the lines beyond are written whole.
TEST_F(FlowTest, DeepestNestingOfConditions) {
    constexpr int kConditions = 8188;
    auto project = NewProject();
    TDataObject& list = AddObject(*project, "List", "Name: Main");
    AddObject(list, "Entry", "Tag: 0; Outputs: 1; Output0: c0");
    for (int i = 1; i <= kConditions; ++i) {
        AddObject(list, "Condition", AttributePairs{{"Tag", IntToStr(i)}, {"Strings", "1"}, {"String0", "C"},
                                                    {"Outputs", "1"}, {"Output0", "c" + IntToStr(i)}});
    }
    // Connector ci leads to tag i+1, so each condition's only way is the next condition, and the
    // last condition's way is the exit.
    for (int i = 0; i <= kConditions; ++i) AddConnector(list, "c" + IntToStr(i), IntToStr(i + 1));
    // The exit's name is 255 bytes long and must come out whole at the deepest indentation.
    const std::string longName(255, 'n');
    AddObject(list, "Exit", AttributePairs{{"Tag", IntToStr(kConditions + 1)}, {"Name", longName}});

    const GeneratorRun run = RunGenerator(project.get());
    const std::vector<std::string> statements = StatementLines(run);
    // Each condition writes an if line, a begin and an end, and the exit writes one line: 3 times
    // 8188, plus 1.
    ASSERT_EQ(statements.size(), static_cast<std::size_t>(3 * kConditions + 1));
    for (int level = 1; level <= kConditions; ++level) {
        const std::string indent = std::string(TCodeGenerator::Indentation(level));
        const auto at = static_cast<std::size_t>(level);
        ASSERT_EQ(statements[2 * (at - 1)], indent + "if (C) then");
        ASSERT_EQ(statements[2 * (at - 1) + 1], indent + "begin");
        // The end lines close in reverse order, deepest first, right after the exit.
        ASSERT_EQ(statements[statements.size() - at], indent + "end;");
    }
    // The exit sits at level 8189, far deeper than 255, where the indentation stays at 255 blanks.
    EXPECT_EQ(statements[2 * kConditions], std::string(255, ' ') + "Exit; { " + longName + " }");
    // Every element but the last condition has no unconditional way.
    std::size_t warnings = 0;
    // Each match moves the search on by one byte, so the next find starts past it.
    for (std::size_t at = 0; (at = run.console.find("Warning: no unconditional way", at)) != std::string::npos; ++at) {
        ++warnings;
    }
    // The entry and conditions 1 to 8187 lead only into a condition, giving 1 plus 8187 warnings,
    // which equals kConditions.
    EXPECT_EQ(warnings, static_cast<std::size_t>(kConditions));
}

}  // namespace
