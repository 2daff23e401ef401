// The mkpro program: descriptions in, project files out.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

using namespace vormel;

namespace {

class MkproTest : public ::testing::Test {
protected:
    // Each run starts in the fixture's own temporary directory, so the relative file names in the
    // tests resolve there.
    ProgramResult Mkpro(const std::vector<std::string>& arguments) {
        return RunIn(dir_.Path().string(), BuiltProgram("mkpro"), arguments);
    }

    TempDir dir_;
};

// In the record layout of RecordWriter, the expected bytes read as follows: the header, with name
// "D", eight zero date bytes, an empty file name, page count 1 as a little-endian word, and empty
// author and code. Next comes the page entry "M", padded with 48 zeros, then 8 filler bytes and
// visible byte 1. Then "B", then "b" with position 0, then code 10 with tag 1 and zero top and
// left, then kind byte 9 for an exit with name "E" and two zero list counts, then end code 101,
// and finally "E".
TEST_F(MkproTest, WritesTheProjectOfADescription) {
    WriteFileBytes(dir_.File("demo.mkpro"),
                   "project name=D\r\n"
                   "page name=M\r\n"
                   "exit tag=1 name=E\r\n");
    const ProgramResult run = Mkpro({"demo.mkpro", "DEMO.PRO"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    const std::string expected = std::string("\x01" "D") + std::string(8, '\0') + std::string("\0\x01\0\0\0", 5) +
                                 "\x01" "M" + std::string(48 + 8, '\0') + "\x01" "B" "b" + std::string(2, '\0') +
                                 "\x0A" "\x01" + std::string(7, '\0') + "\x09" "E" + std::string(8, '\0') +
                                 "\x65" "E";
    EXPECT_EQ(ReadFileBytes(dir_.File("DEMO.PRO")), expected);
}

TEST_F(MkproTest, ReportsAFaultyDescriptionWithItsLine) {
    WriteFileBytes(dir_.File("bad.mkpro"), "page\nprocess tag=1\ncondition name=X\n");
    const ProgramResult run = Mkpro({"bad.mkpro", "BAD.PRO"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "mkpro: bad.mkpro: line 3: no field 'name' in a condition line\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "BAD.PRO"));
}

// Both an unreadable description and an output path in a directory that does not exist end with
// exit code 1.
TEST_F(MkproTest, ReportsFilesItCannotReadOrWrite) {
    EXPECT_EQ(Mkpro({"missing.mkpro", "X.PRO"}).exitCode, 1);
    WriteFileBytes(dir_.File("empty.mkpro"), "");
    EXPECT_EQ(Mkpro({"empty.mkpro", "no/such/dir/X.PRO"}).exitCode, 1);
}

TEST_F(MkproTest, ReadsStandardInputForADash) {
    // An empty description still gives a header of 14 bytes: a length byte for the name, 8 date
    // bytes, a length byte for the file, a 2-byte page count, and length bytes for author and
    // code. After it come "B" and "E", with no pages.
    const ProgramResult run = Mkpro({"-", "EMPTY.PRO"});  // standard input is empty
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(ReadFileBytes(dir_.File("EMPTY.PRO")), std::string(14, '\0') + "BE");
}

TEST_F(MkproTest, MakesSyntheticProjectsOfTheSizeAskedFor) {
    EXPECT_EQ(Mkpro({"--synthetic", "250000", "SYN.PRO"}).exitCode, 0);
    const std::string bytes = ReadFileBytes(dir_.File("SYN.PRO"));
    EXPECT_GE(bytes.size(), 250000u);
    EXPECT_LT(bytes.size(), 250000u + 40000u);  // at most one page more
}

TEST_F(MkproTest, ExplainsItsCommandLine) {
    // Wrong argument counts and a size that is not a number all exit with code 2 and print the
    // usage text to standard error.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"one"}, {"--synthetic", "x1", "S.PRO"}, {"a", "b", "c", "d"}}) {
        const ProgramResult run = Mkpro(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.errors.find("usage: mkpro"), std::string::npos);
    }
}

}  // namespace
