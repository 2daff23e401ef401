// The longest way one list can hold, through the whole tool chain: a page of
// 16,380 elements (the most a list takes) whose entry leads through 8,188
// processes to its exit, stored in reverse order so that every step looks
// for its successor across the whole page.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/GeneratedLines.h"
#include "tests/support/ProgramRun.h"
#include "tools/mkpro/ProjectImage.h"
#include "tests/support/TempDir.h"

using namespace vormel;

using mkpro::Element;
using mkpro::ElementKind;

namespace {

constexpr int kProcesses = 8188;
constexpr int kExitTag = kProcesses + 1;

// The connector that leaves the element tagged Tag.
std::int32_t ConnectorAfter(std::int32_t tag) { return 100000 + tag; }

std::string LongestPathProject() {
    mkpro::ProjectImage image({.name = "Path", .author = "Tests"});
    image.AddPage({.name = "Main"});
    image.AddElement({.kind = ElementKind::Comment, .tag = 99999, .strings = {"One long way."}});
    image.AddElement({.kind = ElementKind::Exit, .name = "E", .tag = kExitTag, .inputs = {ConnectorAfter(kProcesses)}});
    for (int tag = kProcesses; tag >= 1; --tag) {
        image.AddElement({.kind = ElementKind::Connector, .tag = ConnectorAfter(tag), .tagStart = tag,
                          .tagEnd = tag + 1});
        image.AddElement({.kind = ElementKind::Process, .name = "P", .tag = tag,
                          .strings = {"S" + std::to_string(tag)}, .inputs = {ConnectorAfter(tag - 1)},
                          .outputs = {ConnectorAfter(tag)}});
    }
    image.AddElement({.kind = ElementKind::Connector, .tag = ConnectorAfter(0), .tagStart = 0, .tagEnd = 1});
    image.AddElement({.kind = ElementKind::Entry, .name = "S", .tag = 0, .outputs = {ConnectorAfter(0)}});
    return image.Bytes();
}

// The statement lines of the procedure Name.
std::vector<std::string> BodyOf(const std::vector<std::string>& lines, const std::string& name) {
    auto begin = std::find(lines.begin(), lines.end(), "procedure " + name + ";");
    begin = std::find(begin, lines.end(), "begin");
    const auto end = std::find(begin, lines.end(), "end; {" + name + "}");
    return begin == lines.end() ? std::vector<std::string>{} : std::vector<std::string>(begin + 1, end);
}

TEST(LongestPathTest, IsConvertedAndCompiledStepByStep) {
    TempDir dir;
    WriteFileBytes(dir.File("PATH.PRO"), LongestPathProject());

    const ProgramResult tarnic = RunIn(dir.Path().string(), BuiltProgram("tarnic"), {"/q", "PATH.PRO"});
    EXPECT_EQ(tarnic.exitCode, 0);
    EXPECT_EQ(tarnic.output, "");
    const ProgramResult vormelc = RunIn(dir.Path().string(), BuiltProgram("vormelc"), {"/q", "PATH.VRL"});
    EXPECT_EQ(vormelc.exitCode, 0);
    EXPECT_EQ(vormelc.output, "");  // no warnings either
    EXPECT_EQ(ReadFileBytes(dir.File("PATH.VRC")), ReadFileBytes(dir.File("PATH.VRL")));

    std::vector<std::string> expected;
    for (int tag = 1; tag <= kProcesses; ++tag) expected.push_back("  S" + std::to_string(tag) + ";");
    expected.push_back("  Exit; { E }");
    EXPECT_TRUE(BodyOf(SplitLines(ReadFileBytes(dir.File("PATH.PP"))), "Main") == expected)
        << "the procedure Main is not the way from the entry to the exit";
}

}  // namespace
