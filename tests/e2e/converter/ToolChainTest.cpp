// The whole tool chain: a project file made by mkpro, converted by tarnic,
// compiled by vormelc, built by Free Pascal next to the unit Args, and run.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tools/mkpro/ProjectImage.h"
#include "tests/support/TempDir.h"

using namespace vormel;

using mkpro::Element;
using mkpro::ElementKind;

namespace {

const std::filesystem::path kExamples = std::filesystem::path(__FILE__).parent_path() / "../../../examples";

class ToolChainTest : public ::testing::Test {
protected:
    std::string Directory() const { return dir_.Path().string(); }

    // NAME.PRO → NAME.VRL → NAME.PP → NAME, run; what the program prints.
    std::string ConvertCompileAndRun(const std::string& name) {
        const ProgramResult tarnic = RunIn(Directory(), BuiltProgram("tarnic"), {"/q", name + ".PRO"});
        EXPECT_EQ(tarnic.exitCode, 0) << tarnic.output;
        EXPECT_EQ(tarnic.output, "");
        const ProgramResult vormelc = RunIn(Directory(), BuiltProgram("vormelc"), {"/q", name + ".VRL"});
        EXPECT_EQ(vormelc.exitCode, 0) << vormelc.output;
        EXPECT_EQ(vormelc.output, "");  // no warnings either
        std::filesystem::copy_file(kExamples / "args.pas", dir_.Path() / "args.pas",
                                   std::filesystem::copy_options::overwrite_existing);
        const ProgramResult fpc = RunIn(Directory(), "fpc", {"-Mdelphi", "-dWin32", name + ".PP"});
        EXPECT_EQ(fpc.exitCode, 0) << fpc.output << ReadFileBytes(dir_.File(name + ".PP"));
        const ProgramResult program = RunIn(Directory(), "./" + name, {});
        EXPECT_EQ(program.exitCode, 0);
        return program.output;
    }

    TempDir dir_;
};

// Elements joined in the order of Tags: each leads to the next through the
// connector 100 + its own tag.
Element Step(ElementKind kind, std::int32_t tag, std::string text, std::vector<std::int32_t> inputs,
             std::vector<std::int32_t> outputs) {
    Element element{.kind = kind, .name = "Step " + std::to_string(tag), .tag = tag};
    if (!text.empty()) element.strings = {std::move(text)};
    element.inputs = std::move(inputs);
    element.outputs = std::move(outputs);
    return element;
}

Element Connector(std::int32_t tag, std::int32_t from, std::int32_t to) {
    return {.kind = ElementKind::Connector, .tag = tag, .tagStart = from, .tagEnd = to,
            .knees = {{10, 20, 10, 40, 'V', {}}}};
}

// Two lists: "Main" greets and calls "Print numbers", whose loop prints the
// numbers up to five and leaves through an exit inside a condition.
std::string TwoListProject() {
    mkpro::ProjectImage image({.name = "Chain", .author = "Tests"});
    image.AddPage({.name = "Main"});
    image.AddElement({.kind = ElementKind::Entry, .name = "S", .tag = 1, .outputs = {101}});
    image.AddElement(Connector(101, 1, 2));
    image.AddElement(Step(ElementKind::Process, 2, "WriteLn('Start')", {101}, {102}));
    image.AddElement(Connector(102, 2, 3));
    image.AddElement(Step(ElementKind::Process, 3, "Print_numbers", {102}, {103}));
    image.AddElement(Connector(103, 3, 4));
    image.AddElement({.kind = ElementKind::Exit, .name = "E", .tag = 4, .inputs = {103}});

    image.AddPage({.name = "Print numbers"});
    image.AddElement({.kind = ElementKind::Comment, .tag = 9, .strings = {"Prints 1 to Last."}});
    image.AddElement({.kind = ElementKind::Constants, .name = "C", .tag = 7, .strings = {"Last = 5;"}});
    image.AddElement({.kind = ElementKind::Variables, .name = "V", .tag = 8, .strings = {"I: Integer;"}});
    image.AddElement({.kind = ElementKind::Entry, .name = "S", .tag = 1, .outputs = {101}});
    image.AddElement(Connector(101, 1, 2));
    image.AddElement(Step(ElementKind::Process, 2, "I := 0", {101}, {102}));
    image.AddElement(Connector(102, 2, 3));
    // The loop head: reached from the start and from the end of the loop.
    Element head = Step(ElementKind::Block, 3, "I := I + 1;", {102, 105}, {103, 104});
    head.strings.push_back("if I = 3 then WriteLn('three');");
    image.AddElement(head);
    image.AddElement(Connector(103, 3, 4));
    image.AddElement(Step(ElementKind::Condition, 4, "I > Last", {103}, {106}));
    image.AddElement(Connector(106, 4, 6));
    image.AddElement({.kind = ElementKind::Exit, .name = "E", .tag = 6, .inputs = {106}});
    image.AddElement(Connector(104, 3, 5));
    image.AddElement(Step(ElementKind::Process, 5, "WriteLn('I = ', I)", {104}, {105}));
    image.AddElement(Connector(105, 5, 3));
    return image.Bytes();
}

TEST_F(ToolChainTest, ProjectBuiltInCodeRunsAsItsFlowchartSays) {
    REQUIRE_FREE_PASCAL();
    WriteFileBytes(dir_.File("CHAIN.PRO"), TwoListProject());
    EXPECT_EQ(ConvertCompileAndRun("CHAIN"), "Start\nI = 1\nI = 2\nthree\nI = 3\nI = 4\nI = 5\n");
}

TEST_F(ToolChainTest, BundledExampleCountsToTen) {
    REQUIRE_FREE_PASCAL();
    const ProgramResult mkpro =
        RunIn(Directory(), BuiltProgram("mkpro"), {(kExamples / "counter.mkpro").string(), "COUNTER.PRO"});
    ASSERT_EQ(mkpro.exitCode, 0) << mkpro.errors;
    std::string expected = "Counting...\n";
    for (int i = 1; i <= 10; ++i) expected += "Count: " + std::to_string(i) + "\n";
    expected += "Counted to 10.\n";
    EXPECT_EQ(ConvertCompileAndRun("COUNTER"), expected);
}

TEST_F(ToolChainTest, SyntheticProjectCompilesAndRuns) {
    REQUIRE_FREE_PASCAL();
    const ProgramResult mkpro = RunIn(Directory(), BuiltProgram("mkpro"), {"--synthetic", "60000", "SYN.PRO"});
    ASSERT_EQ(mkpro.exitCode, 0) << mkpro.errors;
    EXPECT_EQ(ConvertCompileAndRun("SYN"), "");
}

// A large source in the writer's form is copied into the .VRC beside the
// generation, and read in two; the same source with LF line ends is read in
// two by the quick reader and its .VRC written from the tree while the
// program is generated and drawn. Every output is the same either way.
TEST_F(ToolChainTest, LargeSourcesGiveTheSameOutputsInAnySpelling) {
    const std::vector<std::string> fixedMoment = {"SOURCE_DATE_EPOCH=983783103"};
    const ProgramResult mkpro =
        RunIn(Directory(), BuiltProgram("mkpro"), {"--synthetic", "800000", "SYN.PRO"});
    ASSERT_EQ(mkpro.exitCode, 0) << mkpro.errors;
    ASSERT_EQ(RunIn(Directory(), BuiltProgram("tarnic"), {"/q", "SYN.PRO"}, fixedMoment).exitCode, 0);
    const std::string canonical = ReadFileBytes(dir_.File("SYN.VRL"));
    ASSERT_GE(canonical.size(), std::size_t{4} << 20);
    std::string lineFeeds;
    for (std::size_t at = 0; at < canonical.size(); ++at) {
        if (canonical.compare(at, 2, "\r\n") == 0) ++at;  // the CR goes, its LF stays
        lineFeeds += canonical[at];
    }
    for (const auto& [folder, text] : {std::pair{"crlf", canonical}, std::pair{"lf", lineFeeds}}) {
        std::filesystem::create_directory(dir_.Path() / folder);
        WriteFileBytes(dir_.File(std::string(folder) + "/SYN.VRL"), text);
        const ProgramResult vormelc = RunIn((dir_.Path() / folder).string(), BuiltProgram("vormelc"),
                                            {"/q", "--svg", "SYN.VRL"}, fixedMoment);
        EXPECT_EQ(vormelc.exitCode, 0) << folder << ": " << vormelc.output;
    }
    EXPECT_EQ(ReadFileBytes(dir_.File("lf/SYN.VRC")), canonical);
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path() / "crlf")) {
        const std::string name = entry.path().filename().string();
        if (name == "SYN.VRL") continue;
        EXPECT_EQ(ReadFileBytes(dir_.File("lf/" + name)), ReadFileBytes(entry.path().string())) << name;
        ++compared;
    }
    EXPECT_GE(compared, 4);  // the .VRC, the .PP, the page and a picture at least
}

}  // namespace
