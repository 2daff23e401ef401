#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/CountingDemo.h"
#include "tests/support/FlowchartBuilder.h"
#include "tests/support/GeneratedLines.h"
#include "treetext/ObjectTreeWriter.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

using namespace vormel;

namespace {

constexpr const char* kSource = "FLOW.VRL";
constexpr const char* kProgram = "FLOW.PP";

// vormelc turns flowchart projects, written as object tree text, into Pascal
// programs; Free Pascal compiles them next to a test unit Args, and the
// programs run.
class CompileAndRunTest : public ::testing::Test {
protected:
    // Writes the project into FLOW.VRL and runs vormelc on it, quietly.
    ProgramResult RunCompiler(const TDataObject& project, const std::vector<std::string>& switches = {}) {
        {
            TObjectTreeWriter writer(dir_.File(kSource));
            writer.WriteTree(&project);
        }
        std::vector<std::string> arguments = {"/q", kSource};
        arguments.insert(arguments.end(), switches.begin(), switches.end());
        return RunIn(Directory(), BuiltProgram("vormelc"), arguments);
    }

    std::vector<std::string> ProgramLines() const { return SplitLines(ReadFileBytes(dir_.File(kProgram))); }

    // Compiles FLOW.PP with Free Pascal in Delphi mode and the given options
    // and runs the program; its output.
    std::string BuildAndRun(const std::vector<std::string>& options) {
        WriteFileBytes(dir_.File("args.pas"), "unit Args; interface implementation end.\n");
        std::vector<std::string> arguments = {"-Mdelphi"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(kProgram);
        const ProgramResult fpc = RunIn(Directory(), "fpc", arguments);
        EXPECT_EQ(fpc.exitCode, 0) << fpc.output << ReadFileBytes(dir_.File(kProgram));
        const ProgramResult program = RunIn(Directory(), "./FLOW", {});
        EXPECT_EQ(program.exitCode, 0);
        return program.output;
    }

    // The whole chain for a project that must compile cleanly.
    std::string CompileBuildAndRun(const TDataObject& project) {
        const ProgramResult compiler = RunCompiler(project);
        EXPECT_EQ(compiler.exitCode, 0);
        EXPECT_EQ(compiler.output, "");
        return BuildAndRun({"-dWin32"});
    }

    std::string Directory() const { return dir_.Path().string(); }

    TempDir dir_;
};

// A list "Main" with an entry (tag 1) that leads to the element tagged "2".
// Every way to an element tagged T goes through the connector "tT".
TDataObject& AddMainList(TDataObject& project, const std::vector<std::string>& targets) {
    TDataObject& list = AddObject(project, "List", "Name: Main");
    AddObject(list, "Entry", "Tag: 1; Outputs: 1; Output0: t2");
    for (const std::string& target : targets) AddConnector(list, "t" + target, target);
    return list;
}

TEST_F(CompileAndRunTest, WorkedExampleComesOutLineForLine) {
    const auto project = CountingDemoProject();
    const ProgramResult compiler = RunCompiler(*project);
    EXPECT_EQ(compiler.exitCode, 0);
    EXPECT_EQ(compiler.output, "");
    ExpectLinesWithRemarks(CountingDemoProgram(), ProgramLines());
    REQUIRE_FREE_PASCAL();
    EXPECT_EQ(BuildAndRun({"-dWin32"}), "");
}

TEST_F(CompileAndRunTest, WithoutWin32TheProgramSaysWhatItNeeds) {
    REQUIRE_FREE_PASCAL();
    const auto project = CountingDemoProject();
    ASSERT_EQ(RunCompiler(*project).exitCode, 0);
    EXPECT_EQ(BuildAndRun({}), "This program requires Delphi 32-bit compiler DCC32.EXE.\n");
}

TEST_F(CompileAndRunTest, CountingLoopWritesItsNumbers) {
    REQUIRE_FREE_PASCAL();
    auto project = NewProject("Count");
    TDataObject& list = AddMainList(*project, {"2", "3", "4", "5", "6", "7"});
    AddObject(list, "Process", "Tag: 2; Strings: 1; String0: I := 0; Outputs: 1; Output0: t3");
    AddObject(list, "Process", "Tag: 3; Inputs: 2; Strings: 1; String0: I := I + 1; Outputs: 1; Output0: t4");
    AddObject(list, "Block", "Tag: 4; Strings: 2; String0: Write(I);; String1: Write(' ');; Outputs: 2; "
                             "Output0: t6; Output1: t5");
    AddObject(list, "Condition", "Tag: 5; Strings: 1; String0: I < 5; Outputs: 1; Output0: t3");
    AddObject(list, "Process", "Tag: 6; Strings: 1; String0: WriteLn; Outputs: 1; Output0: t7");
    AddObject(list, "Exit", "Tag: 7; Name: Done");
    AddObject(list, "Variables", "Strings: 1; String0: I: Integer;");
    EXPECT_EQ(CompileBuildAndRun(*project), "1 2 3 4 5 \n");
}

// The same loop with the way back unannounced by "Inputs" (1, missing, 0):
// the loop's head gets its label anyway, vormelc warns about the Inputs, and
// the program compiles and counts as the chart says.
TEST_F(CompileAndRunTest, UnderstatedInputsStillGiveEveryJumpItsLabel) {
    REQUIRE_FREE_PASCAL();
    for (const char* inputs : {"Inputs: 1; ", "", "Inputs: 0; "}) {
        SCOPED_TRACE(inputs);
        auto project = NewProject("Count");
        TDataObject& list = AddMainList(*project, {"2", "3", "4", "5", "6", "7"});
        AddObject(list, "Process", "Tag: 2; Strings: 1; String0: I := 0; Outputs: 1; Output0: t3");
        AddObject(
            list, "Process",
            "Tag: 3; " + std::string(inputs) + "Strings: 1; String0: I := I + 1; Outputs: 1; Output0: t4");
        AddObject(list, "Block",
                  "Tag: 4; Strings: 2; String0: Write(I);; String1: Write(' ');; Outputs: 2; "
                  "Output0: t6; Output1: t5");
        AddObject(list, "Condition", "Tag: 5; Strings: 1; String0: I < 5; Outputs: 1; Output0: t3");
        AddObject(list, "Process", "Tag: 6; Strings: 1; String0: WriteLn; Outputs: 1; Output0: t7");
        AddObject(list, "Exit", "Tag: 7; Name: Done");
        AddObject(list, "Variables", "Strings: 1; String0: I: Integer;");
        const ProgramResult compiler = RunCompiler(*project);
        EXPECT_EQ(compiler.exitCode, 0);
        EXPECT_NE(compiler.output.find("than its Inputs say: it gets the label Label3"), std::string::npos)
            << compiler.output;
        EXPECT_EQ(BuildAndRun({"-dWin32"}), "1 2 3 4 5 \n");
    }
}

// For I from 1 to 6: "s" when I is a multiple of 6, "e" for the other even
// numbers, "o" for the odd ones.
TEST_F(CompileAndRunTest, NestedConditions) {
    REQUIRE_FREE_PASCAL();
    auto project = NewProject("Nested");
    TDataObject& list = AddMainList(*project, {"2", "3", "4", "5", "6", "7", "8", "9", "10", "11"});
    AddObject(list, "Process", "Tag: 2; Strings: 1; String0: I := 0; Outputs: 1; Output0: t3");
    AddObject(list, "Process", "Tag: 3; Inputs: 4; Strings: 1; String0: I := I + 1; Outputs: 3; "
                               "Output0: t4; Output1: t5; Output2: t8");
    AddObject(list, "Condition", "Tag: 4; Strings: 1; String0: I > 6; Outputs: 1; Output0: t9");
    AddObject(list, "Process", "Tag: 9; Strings: 1; String0: WriteLn; Outputs: 1; Output0: t10");
    AddObject(list, "Exit", "Tag: 10; Name: Done");
    AddObject(list, "Condition", "Tag: 5; Strings: 1; String0: I mod 2 = 0; Outputs: 2; Output0: t6; Output1: t7");
    AddObject(list, "Condition", "Tag: 6; Strings: 1; String0: I mod 3 = 0; Outputs: 1; Output0: t11");
    AddObject(list, "Process", "Tag: 11; Strings: 1; String0: Write('s'); Outputs: 1; Output0: t3");
    AddObject(list, "Process", "Tag: 7; Strings: 1; String0: Write('e'); Outputs: 1; Output0: t3");
    AddObject(list, "Process", "Tag: 8; Strings: 1; String0: Write('o'); Outputs: 1; Output0: t3");
    AddObject(list, "Variables", "Strings: 1; String0: I: Integer;");
    EXPECT_EQ(CompileBuildAndRun(*project), "oeoeos\n");
}

TEST_F(CompileAndRunTest, ListCallsASecondListByItsIdentifier) {
    REQUIRE_FREE_PASCAL();
    auto project = NewProject("Calls");
    TDataObject& main = AddMainList(*project, {"2", "3", "4"});
    AddObject(main, "Process", "Tag: 2; Strings: 1; String0: Say_Hello; Outputs: 1; Output0: t3");
    AddObject(main, "Process", "Tag: 3; Strings: 1; String0: Say_Hello; Outputs: 1; Output0: t4");
    AddObject(main, "Exit", "Tag: 4");
    TDataObject& callee = AddObject(*project, "List", "Name: Say Hello");
    AddObject(callee, "Entry", "Tag: 1; Outputs: 1; Output0: t2");
    AddConnector(callee, "t2", "2");
    AddConnector(callee, "t3", "3");
    AddObject(callee, "Block", "Tag: 2; Strings: 1; String0: WriteLn('Hello');; Outputs: 1; Output0: t3");
    AddObject(callee, "Exit", "Tag: 3");
    EXPECT_EQ(CompileBuildAndRun(*project), "Hello\nHello\n");
}

TEST_F(CompileAndRunTest, ConstAndVarSections) {
    REQUIRE_FREE_PASCAL();
    auto project = NewProject("Sections");
    TDataObject& list = AddMainList(*project, {"2", "3", "4"});
    AddObject(list, "Variables", "Strings: 2; String0: I: Integer;; String1: Total: Integer;");
    AddObject(list, "Constants", "Strings: 1; String0: Greeting = 'Hi';");
    AddObject(list, "Process", "Tag: 2; Strings: 1; String0: Total := 0; Outputs: 1; Output0: t3");
    AddObject(list, "Block", "Tag: 3; Strings: 2; String0: for I := 1 to Count do Total := Total + I;; "
                             "String1: WriteLn(Greeting, ' ', Total);; Outputs: 1; Output0: t4");
    AddObject(list, "Constants", "Strings: 1; String0: Count = 4;");
    AddObject(list, "Exit", "Tag: 4");
    EXPECT_EQ(CompileBuildAndRun(*project), "Hi 10\n");
}

// List names in Cyrillic letters (code page 1251) become Latin identifiers:
// the first list is called by the main block, the second by the first.
TEST_F(CompileAndRunTest, ListsNamedInCyrillic) {
    REQUIRE_FREE_PASCAL();
    auto project = NewProject("\xD1\xF7\xB8\xF2");  // Счёт
    TDataObject& first = AddObject(*project, "List", AttributePairs{{"Name", "\xD1\xF7\xB8\xF2"}});
    AddObject(first, "Entry", "Tag: 1; Outputs: 1; Output0: t2");
    AddConnector(first, "t2", "2");
    AddConnector(first, "t3", "3");
    AddObject(first, "Process", "Tag: 2; Strings: 1; String0: Privet; Outputs: 1; Output0: t3");
    AddObject(first, "Exit", "Tag: 3");
    TDataObject& second = AddObject(*project, "List", AttributePairs{{"Name", "\xCF\xF0\xE8\xE2\xE5\xF2"}});  // Привет
    AddObject(second, "Entry", "Tag: 1; Outputs: 1; Output0: t2");
    AddConnector(second, "t2", "2");
    AddConnector(second, "t3", "3");
    AddObject(second, "Process", "Tag: 2; Strings: 1; String0: WriteLn('ok'); Outputs: 1; Output0: t3");
    AddObject(second, "Exit", "Tag: 3");
    EXPECT_EQ(CompileBuildAndRun(*project), "ok\n");
    const std::vector<std::string> lines = ProgramLines();
    EXPECT_EQ(lines[lines.size() - 6], "  Scet;");
    EXPECT_EQ(lines.back(), "end {\xD1\xF7\xB8\xF2}.");
}

// Texts that the generator once wrote so that fpc refused the program: tags
// that are no plain numbers in labels, "}" in the texts of comments, a list
// without a name. With and without structured statements.
TEST_F(CompileAndRunTest, ProgramsCompileWhateverTheNamesAndTags) {
    REQUIRE_FREE_PASCAL();
    auto project = NewProject("Odd}Names");
    project->AddAttribute("Author", "A}uthor");
    TDataObject& main = AddObject(*project, "List", "Name: Main");
    AddObject(main, "Comment", "Strings: 1; String0: a } in a comment");
    AddObject(main, "Entry", "Tag: 1; Outputs: 1; Output0: t0");
    for (const char* tag : {"0", "-17", "-3", "x y", "9", "-1"}) AddConnector(main, std::string("t") + tag, tag);
    AddObject(main, "Process", "Tag: 0; Strings: 1; String0: I := 0; Outputs: 1; Output0: t-17");
    AddObject(main, "Process", "Tag: -17; Inputs: 2; Strings: 1; String0: I := I + 1; Outputs: 2; Output0: t-3; "
                               "Output1: tx y");
    AddObject(main, "Condition", "Tag: -3; Strings: 1; String0: I < 3; Outputs: 1; Output0: t-17");
    AddObject(main, "Process", "Tag: x y; Strings: 1; String0: WriteLn(I); Outputs: 1; Output0: t9");
    // The second list has no name: it is called by its number.
    AddObject(main, "Process", "Tag: 9; Strings: 1; String0: List2; Outputs: 1; Output0: t-1");
    AddObject(main, "Exit", "Tag: -1; Name: Done}");
    AddObject(main, "Variables", "Strings: 1; String0: I: Integer;");
    TDataObject& unnamed = AddObject(*project, "List", "Name: ");
    AddObject(unnamed, "Entry", "Tag: 1; Outputs: 1; Output0: t2");
    AddConnector(unnamed, "t2", "2");
    AddObject(unnamed, "Block", "Tag: 2; Strings: 1; String0: WriteLn('second');; Outputs: 1; Output0: t3");
    AddConnector(unnamed, "t3", "3");
    AddObject(unnamed, "Exit", "Tag: 3; Name: }");
    for (const std::vector<std::string>& switches : {std::vector<std::string>{}, {"--structured"}}) {
        const ProgramResult compiler = RunCompiler(*project, switches);
        EXPECT_EQ(compiler.exitCode, 0);
        EXPECT_EQ(compiler.output, "");
        EXPECT_EQ(BuildAndRun({"-dWin32"}), "3\nsecond\n");
    }
}

// A broken flowchart ends the run with exit code 255; the copy of the tree is
// complete, the program holds what was written up to the error. Warnings are
// printed even in quiet mode.
TEST_F(CompileAndRunTest, BrokenFlowchartEndsTheRun) {
    auto project = NewProject("Broken");
    TDataObject& list = AddMainList(*project, {"2", "3"});
    AddObject(list, "Process", "Tag: 2; Name: Empty; Strings: 0; Outputs: 1; Output0: t3");
    AddObject(list, "Process", "Tag: 3; Name: Last; Strings: 1; String0: Last; Outputs: 1; Output0: t9");
    const ProgramResult compiler = RunCompiler(*project);
    EXPECT_EQ(compiler.exitCode, 255);
    EXPECT_EQ(compiler.output,
              "Warning: process Empty is empty\r\n"
              "Fatal: connector expected in process (tag = 3, name = \"last\")\r\n");
    const std::vector<std::string> copy = SplitLines(ReadFileBytes(dir_.File("FLOW.VRC")));
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(copy.back(), "// End of file.");
    const std::vector<std::string> program = ProgramLines();
    const std::vector<std::string> tail(program.end() - 3, program.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"procedure Main;", "begin", "  Last;"}));
}

}  // namespace
