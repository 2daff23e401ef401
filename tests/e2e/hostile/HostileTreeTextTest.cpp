// vormelc on 50 MB of random bytes: whatever they hold, the run ends with a
// fatal line of the parser's table or a clean result, and both output files
// are framed.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/GeneratedFile.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

using namespace vormel;

namespace {

constexpr std::size_t kSize = 50 * 1000 * 1000;

// Bytes drawn from Alphabet (all 256 bytes when it is empty), the same ones
// in every run.
std::string RandomBytes(std::size_t size, const std::string& alphabet, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        const auto draw = static_cast<std::uint32_t>(random());
        c = alphabet.empty() ? static_cast<char>(draw) : alphabet[draw % alphabet.size()];
    }
    return bytes;
}

// The bytes that are blanks outside strings: 0 to 32 and 126 to 255.
std::string Blanks() {
    std::string blanks;
    for (int c = 0; c < 256; ++c) {
        if (c <= 32 || c >= 126) blanks += static_cast<char>(c);
    }
    return blanks;
}

std::string AllBytesBut(const std::string& excluded) {
    std::string bytes;
    for (int c = 0; c < 256; ++c) {
        if (excluded.find(static_cast<char>(c)) == std::string::npos) bytes += static_cast<char>(c);
    }
    return bytes;
}

// A console output with the position of its fatal line written "(*)".
std::string AtAnyPosition(const std::string& output) {
    const std::size_t open = output.find('(');
    const std::size_t close = output.find("): Fatal: ");
    if (open == std::string::npos || close == std::string::npos || open > close) return output;
    return output.substr(0, open) + "(*)" + output.substr(close + 1);
}

// The fatal lines of the syntax errors that an existing file can give.
std::vector<std::string> AnySyntaxError() {
    std::vector<std::string> lines;
    for (const char* message : {"end of file expected", "\"=\" expected", "string constant expected",
                                "\"(\" expected", "\")\" expected"}) {
        lines.push_back("H.VRL(*): Fatal: " + std::string(message) + "\r\n");
    }
    return lines;
}

bool IsOneOf(const std::string& output, const std::vector<std::string>& allowed) {
    for (const std::string& line : allowed) {
        if (output == line || AtAnyPosition(output) == line) return true;
    }
    return false;
}

const std::string kCopyHeader = kLineCommentHeader;
const std::string kCopyTrailer(kLineCommentTrailer);
const std::string kEmptyTree = "\r\n\r\n";

struct RandomSource {
    const char* what;
    std::function<std::string()> bytes;
    int exitCode;
    // A failed run: its console output, or the outputs it may give, where
    // "(*)" stands for any position. A clean one: the tree in its .VRC copy,
    // or nothing where the copy is only checked to read back into itself.
    std::vector<std::string> expected;
};

void PrintTo(const RandomSource& c, std::ostream* out) { *out << c.what; }

ProgramResult QuietVormelc(const TempDir& dir, const std::string& source) {
    return RunIn(dir.Path().string(), BuiltProgram("vormelc"), {"/q", source});
}

class HostileTreeTextTest : public ::testing::TestWithParam<RandomSource> {};

TEST_P(HostileTreeTextTest, EndsWithAFatalLineOrACleanResult) {
    const RandomSource& c = GetParam();
    TempDir dir;
    WriteFileBytes(dir.File("H.VRL"), c.bytes());
    const ProgramResult run = QuietVormelc(dir, "H.VRL");
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.errors, "");
    const std::string copy = ReadFileBytes(dir.File("H.VRC"));
    if (c.exitCode != 0) {
        EXPECT_TRUE(IsOneOf(run.output, c.expected)) << run.output;
        EXPECT_EQ(copy, kCopyHeader + kCopyTrailer);
    } else if (!c.expected.empty()) {
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(copy, kCopyHeader + c.expected.front() + kCopyTrailer);
    } else {
        EXPECT_EQ(run.output, "");
        WriteFileBytes(dir.File("C.VRL"), copy);
        EXPECT_EQ(QuietVormelc(dir, "C.VRL").exitCode, 0);
        EXPECT_EQ(ReadFileBytes(dir.File("C.VRC")), copy);
    }
    EXPECT_EQ(ReadFileBytes(dir.File("H.PP")).substr(0, 2), "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    FiftyMegabytes, HostileTreeTextTest,
    ::testing::Values(
        RandomSource{"any bytes", [] { return RandomBytes(kSize, "", 1); }, 254, AnySyntaxError()},
        RandomSource{"blanks and line ends only: read to the end",
                     [] { return RandomBytes(kSize, Blanks(), 2); }, 0, {kEmptyTree}},
        RandomSource{"one string: its first 255 bytes are kept",
                     [] { return "type = \"" + RandomBytes(kSize, "ab", 3) + "\""; }, 0,
                     {"\r\ntype = \"" + RandomBytes(255, "ab", 3) + "\"\r\n\r\n"}},
        RandomSource{"any bytes in one string",
                     [] { return "type = \"" + RandomBytes(kSize, AllBytesBut("\"\\"), 4) + "\""; }, 0, {}},
        // The value is missing, shown at the "=" before it.
        RandomSource{"a string not closed",
                     [] { return "type = \"" + RandomBytes(kSize, AllBytesBut("\"\\"), 5); }, 254,
                     {"H.VRL(1,6): Fatal: string constant expected\r\n"}},
        RandomSource{"a block comment not closed after the root's body",
                     [] { return "/*" + RandomBytes(kSize, AllBytesBut("/"), 6); }, 0, {kEmptyTree}},
        // The rest of the file is comment; ")" is missing after the "(".
        RandomSource{"a block comment not closed in an object clause",
                     [] { return "object = ( /*" + RandomBytes(kSize, AllBytesBut("/"), 7); }, 254,
                     {"H.VRL(1,10): Fatal: \")\" expected\r\n"}}));

}  // namespace
