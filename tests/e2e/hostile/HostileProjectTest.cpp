// tarnic on project files that are no projects or lie about their sizes:
// each run ends at once with the fatal line and a framed .VRL file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/GeneratedFile.h"
#include "tests/support/ProgramRun.h"
#include "tools/mkpro/ProjectImage.h"
#include "tests/support/TempDir.h"

using namespace vormel;

using mkpro::Element;
using mkpro::ElementKind;

namespace {

const std::string kFramedOnly = kLineCommentHeader + std::string(kLineCommentTrailer);

// A header naming the project "P" (15 bytes), one page directory entry with
// an empty name (0xF to 0x49), "B" at 0x4A, the page body's "b" at 0x4B, its
// position at 0x4C and the first element's type code at 0x4E.
std::string OnePageProject(const Element& element) {
    mkpro::ProjectImage image({.name = "P"});
    image.AddPage({});
    image.AddElement(element);
    return image.Bytes();
}

// 2,147,483,647 items announced in a file of at most 100 bytes.
constexpr std::int32_t kHugeCount = 0x7FFFFFFF;

struct HostileProject {
    const char* what;
    std::string bytes;
    std::string fatalLine;
};

void PrintTo(const HostileProject& c, std::ostream* out) { *out << c.what; }

class HostileProjectTest : public ::testing::TestWithParam<HostileProject> {};

TEST_P(HostileProjectTest, EndsWithTheFatalLineAndAFramedOutput) {
    const HostileProject& c = GetParam();
    ASSERT_LE(c.bytes.size(), 100u) << "the case is meant to be a small file";
    TempDir dir;
    WriteFileBytes(dir.File("H.PRO"), c.bytes);
    const ProgramResult run = RunIn(dir.Path().string(), BuiltProgram("tarnic"), {"/q", "H.PRO"});
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(run.output, c.fatalLine + "\r\n");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(ReadFileBytes(dir.File("H.VRL")), kFramedOnly);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileProjectTest,
    ::testing::Values(
        HostileProject{"0-byte file", "", "Fatal: wrong file format at offset 0x0 (header, starts at 0x0)"},
        // Empty strings, page count 0: the marker "B" is expected after the
        // code's length byte at 0xD.
        HostileProject{"NUL bytes", std::string(100, '\0'),
                       "Fatal: wrong file format at offset 0xE (header, starts at 0x0)"},
        // A condition record: tag 0x4F, top 0x53, left 0x55, height 0x57,
        // width 0x5B, the count at 0x5F. The zero byte at 0x63 reads as the
        // empty String0; String1 would start at 0x64, past the end.
        HostileProject{"a text line count of 2,147,483,647",
                       OnePageProject({.kind = ElementKind::Condition, .stringCount = kHugeCount}).substr(0, 100),
                       "Fatal: wrong file format at offset 0x64 (block, starts at 0x4E)"},
        // An exit record: tag 0x4F, top 0x53, left 0x55, kind 0x57, name
        // 0x58, the input count at 0x59. The output count (0) at 0x5D reads
        // as Input0; the end code 101 and "E" at 0x61 begin an Input1 that
        // the file lacks.
        HostileProject{"an input count of 2,147,483,647",
                       OnePageProject({.kind = ElementKind::Exit, .name = "E", .inputCount = kHugeCount}),
                       "Fatal: wrong file format at offset 0x61 (entry, starts at 0x4E)"},
        // An entry record as the exit above, the output count at 0x5D.
        HostileProject{"an output count of 2,147,483,647",
                       OnePageProject({.kind = ElementKind::Entry, .name = "S", .outputCount = kHugeCount}),
                       "Fatal: wrong file format at offset 0x61 (entry, starts at 0x4E)"}));

}  // namespace
