// Both programs given several sources in one call: each is run as if alone,
// a failing one does not stop the others, and the exit code is that of the
// first failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/runs/Programs.h"

using namespace vormel;

namespace {

// Dates and remarks do not differ between the runs compared here.
const std::vector<std::string> kFixedMoment = {"SOURCE_DATE_EPOCH=983783103"};

TEST(SeveralSourcesTest, EachSourceRunsAsIfAloneAndTheFirstFailureGivesTheExitCode) {
    struct Case {
        std::vector<std::string> arguments;  // sources named a, b... ; "gone" is missing, "w" cannot be written
        int exitCode;                        // kReaderFails: the reader's fatal exit code
    };
    constexpr int kReaderFails = -1;
    // In the first case, the missing source fails and gives the reader's code even though "a" and
    // "c" succeed. In the second, the failed write of "w" comes first, so its 101 wins over the
    // later reader failure.
    const std::vector<Case> cases = {
        {{"a", "gone", "c"}, kReaderFails},
        {{"w", "gone", "a"}, 101},
        {{"a", "c"}, 0},
    };
    for (const Program* program : BothPrograms()) {
        const std::string extension = program->sourceExtension;
        // A reference run of "a" alone, in its own directory, supplies the expected bytes of every
        // output.
        TempDir alone;
        WriteFileBytes(alone.File("a" + extension), program->validSource);
        ASSERT_EQ(program->Run(alone, {"a"}, kFixedMoment).exitCode, 0);

        for (const Case& c : cases) {
            SCOPED_TRACE(program->name + " " + ::testing::PrintToString(c.arguments));
            TempDir dir;
            for (const std::string base : {"a", "c", "w"}) {
                WriteFileBytes(dir.File(base + extension), program->validSource);
            }
            // A directory placed at w's first output name makes writing it fail with "Is a
            // directory".
            std::filesystem::create_directory(dir.File(program->Outputs("w").front()));

            std::string expected = program->banner;
            // With /q, only the failure lines are expected: no banner, start lines or work lines.
            std::string quietExpected;
            for (const std::string& base : c.arguments) {
                const std::string source = base + extension;
                if (base == "gone") {
                    expected += program->StartLine(source) + program->NotFoundLine(source);
                    quietExpected += program->NotFoundLine(source);
                } else if (base == "w") {
                    const std::string line = "Fatal: cannot write file " + program->Outputs("w").front() +
                                             " (Is a directory)\r\n";
                    expected += program->StartLine(source) + line;
                    quietExpected += line;
                } else {
                    expected += program->WorkLines(source) + "All done.\r\n";
                }
            }
            const int exitCode = c.exitCode == kReaderFails ? program->readerExitCode : c.exitCode;

            const ProgramResult run = program->Run(dir, c.arguments, kFixedMoment);
            EXPECT_EQ(run.exitCode, exitCode);
            EXPECT_EQ(run.output, expected);
            const std::vector<std::string> aloneOutputs = program->Outputs("a");
            // Only "a" and "c" are checked. Each output must exist exactly when its base was
            // named, and must equal, byte for byte, the alone run's output at the same index.
            for (const std::string base : {"a", "c"}) {
                const bool named = std::find(c.arguments.begin(), c.arguments.end(), base) != c.arguments.end();
                const std::vector<std::string> outputs = program->Outputs(base);
                for (std::size_t i = 0; i < outputs.size(); ++i) {
                    SCOPED_TRACE(outputs[i]);
                    ASSERT_EQ(Exists(dir.File(outputs[i])), named);
                    if (named) {
                        EXPECT_EQ(ReadFileBytes(dir.File(outputs[i])), ReadFileBytes(alone.File(aloneOutputs[i])));
                    }
                }
            }
            // A source that cannot be read leaves no output behind.
            EXPECT_FALSE(Exists(dir.File(program->Outputs("gone").front())));

            std::vector<std::string> quietArguments = c.arguments;
            quietArguments.push_back("/q");
            // This runs in the same directory as the first run, with "/q" after the sources. It
            // must end with the same exit code.
            const ProgramResult quiet = program->Run(dir, quietArguments, kFixedMoment);
            EXPECT_EQ(quiet.exitCode, exitCode);
            EXPECT_EQ(quiet.output, quietExpected);
        }
    }
}

}  // namespace
