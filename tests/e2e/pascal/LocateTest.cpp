// vormelc --locate: compiler messages about lines of the generated program
// lead back to the list and element that wrote them.

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/FlowchartBuilder.h"
#include "tests/support/GeneratedFile.h"
#include "tests/support/GeneratedLines.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "treetext/ObjectTreeWriter.h"

using namespace vormel;

namespace {

// The second line of Helper's block. Free Pascal reports an error on the one program line that
// holds this text, and both tests look that line up by its exact text.
constexpr const char* kBrokenLine = "I := := 2;";
// The suffix --locate is expected to append to a message about the broken line. It holds the
// list's name, then the element's kind, tag and name as the project gives them.
constexpr const char* kBrokenPlace = " [list \"Helper\", block 5 \"Broken Step\"]";

// Main greets and calls Helper; Helper repeats a block whose second line is
// no Pascal while a condition holds, so that the structured program writes
// the block elsewhere than the program with labels.
std::unique_ptr<TDataObject> BrokenProject() {
    auto project = NewProject("Broken");
    TDataObject& main = AddObject(*project, "List", "Name: Main");
    AddObject(main, "Entry", "Tag: 1; Outputs: 1; Output0: c1");
    AddObject(main, "Process",
              "Tag: 2; Name: Greet; Strings: 1; String0: WriteLn('Hi'); Inputs: 1; Outputs: 1; "
              "Output0: c2");
    AddObject(main, "Process",
              "Tag: 3; Name: Call; Strings: 1; String0: Helper; Inputs: 1; Outputs: 1; Output0: c3");
    AddObject(main, "Exit", "Tag: 4; Name: E; Inputs: 1");
    AddConnector(main, "c1", "2");
    AddConnector(main, "c2", "3");
    AddConnector(main, "c3", "4");
    TDataObject& helper = AddObject(*project, "List", "Name: Helper");
    AddObject(helper, "Variables", "Tag: 9; Strings: 1; String0: I: Integer;");
    AddObject(helper, "Entry", "Tag: 1; Outputs: 1; Output0: c1");
    AddObject(helper, "Process",
              "Tag: 2; Name: Init; Strings: 1; String0: I := 0; Inputs: 1; Outputs: 1; Output0: c2");
    // Block 5 is reached from c2 and from condition 6 through c6, hence "Inputs: 2". Its outputs
    // lead to the condition (c5) and to the exit (c7), so the block sits inside a loop.
    AddObject(helper, "Block",
              AttributePairs{{"Tag", "5"},
                             {"Name", "Broken Step"},
                             {"Strings", "2"},
                             {"String0", "I := I + 1;"},
                             {"String1", kBrokenLine},
                             {"Inputs", "2"},
                             {"Outputs", "2"},
                             {"Output0", "c5"},
                             {"Output1", "c7"}});
    AddObject(helper, "Condition", "Tag: 6; Strings: 1; String0: I < 3; Inputs: 1; Outputs: 1; Output0: c6");
    AddObject(helper, "Exit", "Tag: 7; Name: X; Inputs: 1");
    AddConnector(helper, "c1", "2");
    AddConnector(helper, "c2", "5");
    AddConnector(helper, "c5", "6");
    AddConnector(helper, "c6", "5");
    AddConnector(helper, "c7", "7");
    return project;
}

// The compiler's lines, which end with LF.
std::vector<std::string> LinesOf(const std::string& text) {
    // std::getline splits at LF only, so a CR stays at the end of its line. A last line without LF
    // is still kept, and a final LF adds no empty line.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The parameter picks the mode: true runs vormelc with --structured, false without. The suite is
// instantiated for both values below.
class LocateTest : public ::testing::TestWithParam<bool> {
protected:
    // Each test gets a fresh FLOW.VRL written from the same project. The test bodies run vormelc
    // on it themselves.
    void SetUp() override {
        const auto project = BrokenProject();
        TObjectTreeWriter writer(dir_.File("FLOW.VRL"));
        writer.WriteTree(project.get());
    }

    std::vector<std::string> ModeSwitches() const {
        return GetParam() ? std::vector<std::string>{"--structured"} : std::vector<std::string>{};
    }

    // The line numbers of the program lines that are Text, however
    // indented, from 1.
    std::vector<std::size_t> ProgramLinesWith(const std::string& text) const {
        const std::vector<std::string> lines = SplitLines(ReadFileBytes(dir_.File("FLOW.PP")));
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // find_first_not_of gives npos for an empty or all-blank line; std::min clamps it to
            // the size, so substr yields "" instead of throwing. For "  I := := 2;", it gives 2
            // and the text "I := := 2;".
            if (lines[i].substr(std::min(lines[i].find_first_not_of(' '), lines[i].size())) == text) {
                // Compiler messages count lines from 1, so index i is reported as i + 1.
                found.push_back(i + 1);
            }
        }
        return found;
    }

    // Runs a shell command line in the directory.
    ProgramResult Shell(const std::string& command) const {
        // Going through sh lets the tests use "<" and ">" redirection on the command line.
        return RunIn(dir_.Path().string(), "sh", {"-c", command});
    }

    std::string Vormelc() const {
        // For example, in structured mode this gives the program path followed by " --structured".
        std::string command = BuiltProgram("vormelc");
        for (const std::string& mode : ModeSwitches()) command += " " + mode;
        return command;
    }

    TempDir dir_;
};

// Messages written by hand for lines of each kind, in Free Pascal's form.
TEST_P(LocateTest, MessagesGetTheirListAndElement) {
    // FLOW.PP must exist before its line numbers can be looked up.
    ASSERT_EQ(Shell(Vormelc() + " /q FLOW.VRL").exitCode, 0);
    const std::vector<std::size_t> broken = ProgramLinesWith(kBrokenLine);
    const std::vector<std::size_t> heading = ProgramLinesWith("procedure Helper;");
    const std::vector<std::size_t> greet = ProgramLinesWith("WriteLn('Hi');");
    // Each text must occur exactly once, so that the line number a message names is unambiguous.
    ASSERT_EQ(broken.size(), 1u);
    ASSERT_EQ(heading.size(), 1u);
    ASSERT_EQ(greet.size(), 1u);
    const std::string at = std::to_string(broken[0]);
    struct Case {
        std::string message;
        std::string appended;
    };
    // Messages naming FLOW.PP by bare name, full path or lower case, with or without a column, get
    // their place appended. Header lines, line numbers past the end, other files, names that only
    // end in FLOW.PP, malformed numbers and non-message lines pass unchanged. The heading line
    // maps to the list alone.
    const std::vector<Case> cases = {
        {"FLOW.PP(" + at + ",8) Error: Illegal expression", kBrokenPlace},
        {dir_.File("FLOW.PP") + "(" + at + ",8) Fatal: There were 1 errors", kBrokenPlace},
        {"flow.pp(" + at + ") Error: Illegal expression", kBrokenPlace},
        {"FLOW.PP(" + std::to_string(greet[0]) + ",3) Note: greets", " [list \"Main\", process 2 \"Greet\"]"},
        {"FLOW.PP(" + std::to_string(heading[0]) + ",1) Hint: the heading", " [list \"Helper\"]"},
        {"FLOW.PP(3,1) Note: a line of the header", ""},
        {"FLOW.PP(99999,1) Note: past the end", ""},
        {"args.pas(" + at + ",8) Error: another file", ""},
        {"OTHERFLOW.PP(" + at + ",8) Error: another file", ""},
        {"FLOW.PP(" + at + "x) Error: no line number", ""},
        {"Free Pascal Compiler version 3.2.2", ""},
        {"", ""},
    };
    std::string input;
    std::string expected;
    for (const Case& message : cases) {
        input += message.message + "\n";
        expected += message.message + message.appended + "\n";
    }
    // The last message ends with CR LF and the text after it has no line end. The place must go
    // before the CR, and the unterminated tail must come out as it was.
    WriteFileBytes(dir_.File("messages.txt"), input + "FLOW.PP(" + at + ",1) CR LF\r\nno line end");
    expected += "FLOW.PP(" + at + ",1) CR LF" + kBrokenPlace + "\r\nno line end";
    // The directory's entry count before and after --locate shows that the run creates no file.
    const std::vector<std::filesystem::path> before = {std::filesystem::directory_iterator(dir_.Path()), {}};
    const ProgramResult located = Shell(Vormelc() + " --locate FLOW.VRL < messages.txt");
    EXPECT_EQ(located.exitCode, 0) << located.errors;
    EXPECT_EQ(located.output, expected);
    // Nothing is written.
    const std::vector<std::filesystem::path> after = {std::filesystem::directory_iterator(dir_.Path()), {}};
    EXPECT_EQ(after.size(), before.size());
}

// Free Pascal's own messages on the broken program.
TEST_P(LocateTest, FreePascalsErrorLeadsToTheElement) {
    REQUIRE_FREE_PASCAL();
    ASSERT_EQ(Shell(Vormelc() + " /q FLOW.VRL").exitCode, 0);
    WriteFileBytes(dir_.File("args.pas"), "unit Args; interface implementation end.\n");
    // Both of fpc's streams go into fpc.txt, and the compile must fail because of the broken line.
    const ProgramResult compiled = Shell("fpc -Mdelphi -dWin32 FLOW.PP > fpc.txt 2>&1");
    ASSERT_NE(compiled.exitCode, 0);
    const ProgramResult located = Shell(Vormelc() + " --locate FLOW.VRL < fpc.txt");
    EXPECT_EQ(located.exitCode, 0);
    // This prefix matches messages about the broken line that carry a column.
    const std::string error = "FLOW.PP(" + std::to_string(ProgramLinesWith(kBrokenLine).at(0)) + ",";
    const std::vector<std::string> fpcLines = LinesOf(ReadFileBytes(dir_.File("fpc.txt")));
    const std::vector<std::string> locatedLines = LinesOf(located.output);
    // --locate must neither add nor drop lines, so line i of its output answers line i of fpc's.
    ASSERT_EQ(locatedLines.size(), fpcLines.size()) << located.output;
    int errors = 0;
    for (std::size_t i = 0; i < fpcLines.size(); ++i) {
        if (fpcLines[i].starts_with(error) && fpcLines[i].find("Error:") != std::string::npos) {
            EXPECT_EQ(locatedLines[i], fpcLines[i] + kBrokenPlace);
            ++errors;
        } else if (!fpcLines[i].starts_with("FLOW.PP(")) {
            EXPECT_EQ(locatedLines[i], fpcLines[i]);  // the compiler's other lines as they were
        }
    }
    // At least one of fpc's errors must name the broken line and get its place.
    EXPECT_GE(errors, 1) << located.output;
}

// The instance names show the mode in each test's name.
INSTANTIATE_TEST_SUITE_P(BothModes, LocateTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& mode) {
                             return mode.param ? "Structured" : "WithLabels";
                         });

// A source that cannot be read ends as a run on it ends, and no file is
// made.
TEST(LocateRunTest, MissingSourceEndsAsARun) {
    TempDir dir;
    // The same missing source is given to a normal run and to --locate. Exit code and console
    // output must match.
    const ProgramResult run = RunIn(dir.Path().string(), BuiltProgram("vormelc"), {"/q", "MISSING.VRL"});
    const ProgramResult located =
        RunIn(dir.Path().string(), BuiltProgram("vormelc"), {"--locate", "MISSING.VRL"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(located.exitCode, run.exitCode);
    EXPECT_EQ(located.output, run.output);
    // The directory stays empty, so neither run leaves a file behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
