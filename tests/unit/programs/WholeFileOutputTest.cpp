/*
 * Checks WriteWholeFile, which joins a list of pieces into one file. With its last argument false,
 * an existing file makes it throw a FatalError carrying kOutputExistsExitCode, and that file keeps
 * its bytes. With true, the file is replaced. After either outcome the directory must hold only
 * the target, so no partial or temporary file may remain beside it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/FatalError.h"
#include "programs/tarnic/WholeFileOutput.h"
#include "tests/support/TempDir.h"

namespace vormel {
namespace {

// Lists the directory's entries by name, sorted so the comparisons do not depend on the order the
// file system returns them in.
std::vector<std::string> FilesIn(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File(""))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A file that takes the name while the new one is written stays as it is,
// and the new one leaves nothing behind; with Replace it is replaced.
TEST(WholeFileOutput, ReplacesAFileThatTookTheNameOnlyWhenAsked) {
    const TempDir dir;
    const std::string name = dir.File("P.PRO");
    const std::vector<std::string> pieces = {"new ", "bytes"};
    WriteFileBytes(name, "the original");
    try {
        WriteWholeFile(name, pieces, false);
        FAIL() << "an existing file was replaced";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.ExitCode(), kOutputExistsExitCode);
        EXPECT_EQ(std::string(error.what()), "Fatal: output file " + name + " exists (use --force to replace it)");
    }
    EXPECT_EQ(ReadFileBytes(name), "the original");
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"P.PRO"});

    WriteWholeFile(name, pieces, true);
    EXPECT_EQ(ReadFileBytes(name), "new bytes");
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"P.PRO"});
}

TEST(WholeFileOutput, WritesANewFileWhole) {
    const TempDir dir;
    // The empty middle piece adds nothing: the file holds "abc".
    WriteWholeFile(dir.File("N.PRO"), std::vector<std::string>{"a", "", "bc"}, false);
    EXPECT_EQ(ReadFileBytes(dir.File("N.PRO")), "abc");
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"N.PRO"});
}

}  // namespace
}  // namespace vormel
