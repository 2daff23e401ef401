#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/CommandLine.h"
#include "common/FatalError.h"
#include "common/RunTimeError.h"

namespace {

const ProgramIdentity kIdentity{"Test program. Version 1", "Rights notice", "<source.x>", ".X"};
const std::string kBanner = "Test program. Version 1\r\nRights notice\r\n\r\n";
const std::string kSyntax = "Syntax: prog [<switches>] <source.x> [<switches>]\r\n/q = operate quetly\r\n";

struct RunOutcome {
    int exitCode;
    std::string output;
    std::string jobSource;  // what the job was given, empty when it did not run
    bool jobQuiet = false;
};

RunOutcome RunWith(const std::vector<std::string>& arguments, ProgramJob job = nullptr) {
    std::ostringstream out;
    RunOutcome run{0, "", ""};
    const ProgramJob recordingJob = [&](const std::string& source, bool quiet, std::ostream& console) {
        run.jobSource = source;
        run.jobQuiet = quiet;
        if (job) job(source, quiet, console);
    };
    run.exitCode = RunProgram("/usr/local/bin/prog", arguments, kIdentity, recordingJob, out);
    run.output = out.str();
    return run;
}

}  // namespace

TEST(RunProgram, ShowsTheSyntaxWithoutASourceName) {
    const std::vector<std::vector<std::string>> lines = {{}, {"/q"}, {"-q", "--quiet"}, {"/?", "a.x"},
                                                         {"a.x", "-?"}, {"/Q", "/?"}};
    for (const auto& arguments : lines) {
        const RunOutcome run = RunWith(arguments);
        EXPECT_EQ(run.exitCode, 255);
        EXPECT_EQ(run.output, kBanner + kSyntax);
        EXPECT_EQ(run.jobSource, "");
    }
}

TEST(RunProgram, AnswersHelpAndVersion) {
    for (const std::string help : {"-h", "--help"}) {
        const RunOutcome run = RunWith({"a.x", help});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, kBanner + kSyntax);
        EXPECT_EQ(run.jobSource, "");
    }
    const RunOutcome version = RunWith({"--version", "a.x"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "Test program. Version 1\r\n");
}

TEST(RunProgram, RunsTheJobOnTheFirstWord) {
    const RunOutcome loud = RunWith({"prog", "extra"});
    EXPECT_EQ(loud.exitCode, 0);
    EXPECT_EQ(loud.output, kBanner);
    EXPECT_EQ(loud.jobSource, "prog.X");
    EXPECT_FALSE(loud.jobQuiet);

    const RunOutcome quiet = RunWith({"/home/quinn/a.b", "/q"});
    EXPECT_EQ(quiet.output, "");
    EXPECT_EQ(quiet.jobSource, "/home/quinn/a.b");
    EXPECT_TRUE(quiet.jobQuiet);

    EXPECT_EQ(RunWith({"/x", "prog"}).jobSource, "/x.X");  // an unknown switch is a name
    EXPECT_EQ(RunWith({"my file"}).jobSource, "my file.X");
}

TEST(RunProgram, TurnsErrorsIntoTheirLinesAndExitCodes) {
    const RunOutcome fatal = RunWith({"-q", "a.x"}, [](const std::string&, bool, std::ostream&) {
        throw FatalError(254, "a.x(1,2): Fatal: ok");
    });
    EXPECT_EQ(fatal.exitCode, 254);
    EXPECT_EQ(fatal.output, "a.x(1,2): Fatal: ok\r\n");

    const RunOutcome overflow = RunWith({"-q", "a.x"}, [](const std::string&, bool, std::ostream&) {
        throw RunTimeError(214);
    });
    EXPECT_EQ(overflow.exitCode, 214);
    EXPECT_EQ(overflow.output, "Runtime error 214\r\n");

    const RunOutcome memory = RunWith({"-q", "a.x"}, [](const std::string&, bool, std::ostream&) {
        throw std::bad_alloc();
    });
    EXPECT_EQ(memory.exitCode, 203);
    EXPECT_EQ(memory.output, "Runtime error 203\r\n");
}

TEST(FileNames, DeriveFromTheSourceName) {
    EXPECT_EQ(SourceFileName("prog", ".VRL"), "prog.VRL");
    EXPECT_EQ(SourceFileName("../src/prog", ".VRL"), "../src/prog");
    EXPECT_EQ(SourceFileName("prog.vrl", ".VRL"), "prog.vrl");

    const std::vector<std::pair<std::string, std::string>> siblings = {
        {"prog.vrl", "prog.PP"},
        {"a.b.vrl", "a.PP"},
        {"../src/prog", "../src/prog.PP"},
        {"/home/q.d/x.y.z", "/home/q.d/x.PP"},
        {"dir/.hidden", "dir/.PP"},
        {"a very long base name beyond eight.vrl", "a very long base name beyond eight.PP"}};
    for (const auto& [source, expected] : siblings) EXPECT_EQ(SiblingFileName(source, ".PP"), expected);
    EXPECT_EQ(ProgramFileName("/usr/bin/vormelc"), "vormelc");
    EXPECT_EQ(ProgramFileName("vormelc"), "vormelc");
}
