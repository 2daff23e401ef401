/*
 * Tests RunProgram, which reads a command line's switches and then runs a job on each source name
 * in turn, along with the helpers that derive file names. RunWith gives RunProgram a fixed
 * identity with two switches of its own. It also gives it a job that records each source and the
 * quiet option, while the console text goes to a string stream. The cases cover the syntax, help
 * and version answers, unknown switches, default extensions, error exit codes, and
 * SOURCE_DATE_EPOCH.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/CommandLine.h"
#include "common/DateTimeText.h"
#include "common/FatalError.h"
#include "common/Remarks.h"
#include "common/RunTimeError.h"

using namespace vormel;

namespace {

// A program switch of each kind: one whole argument, and one with a value.
const Switch kOwnSwitches[] = {
    {"--loud", "", "say more", [](CommandLine& line, std::string_view) { line.options.quiet = false; }},
    {"--page", "NAME", "choose a page", [](CommandLine& line, std::string_view value) {
         // The value is stored as a source name, so the job sees it with the default extension:
         // --page=one reaches it as page:one.X.
         line.sourceNames.push_back("page:" + std::string(value));
     }},
};

const ProgramIdentity kIdentity{"Test program. Version 1", "Rights notice", "<source.x>", ".X", kOwnSwitches};
// The banner is the version line, the notice and an empty line, each ended by CR LF like every
// expected text here.
const std::string kBanner = "Test program. Version 1\r\nRights notice\r\n\r\n";
// prog is the last part of the program path that RunWith passes.
const std::string kSyntax = "Syntax: prog [<switches>] <source.x> [<switches>]\r\n/q = operate quetly\r\n";
// Help adds this list after the syntax: the built-in switches first, then the program's own, with
// a value switch written as =NAME.
const std::string kSwitches =
    "\r\n"
    "Switches:\r\n"
    "  -q, --quiet, /q, /Q  operate quietly: no banner and no progress lines\r\n"
    "  -h, --help           show this text (exit code 0)\r\n"
    "  --version            show the version line (exit code 0)\r\n"
    "  -?, /?               show the syntax text (exit code 255)\r\n"
    "  --                   end of the switches: every later argument is a source name\r\n"
    "  --loud               say more\r\n"
    "  --page=NAME          choose a page\r\n";

struct RunOutcome {
    int exitCode;
    std::string output;
    std::vector<std::string> jobSources;  // what the job was given, in order
    bool jobQuiet = false;
};

// Runs the program as /usr/local/bin/prog with an optional SOURCE_DATE_EPOCH value. It records
// each source the job receives and the quiet option of the latest call, then runs the optional
// inner job.
RunOutcome RunWith(const std::vector<std::string>& arguments, ProgramJob job = nullptr,
                   std::optional<std::string_view> sourceDateEpoch = std::nullopt) {
    std::ostringstream out;
    RunOutcome run{0, "", {}};
    const ProgramJob recordingJob = [&](const std::string& source, const RunOptions& options, std::ostream& console) {
        run.jobSources.push_back(source);
        run.jobQuiet = options.quiet;
        if (job) job(source, options, console);
    };
    run.exitCode = RunProgram("/usr/local/bin/prog", arguments, kIdentity, recordingJob, out, sourceDateEpoch);
    run.output = out.str();
    return run;
}

}  // namespace

// With no source name, or with -? or /? anywhere (even beside a source or -h), the banner and
// syntax are shown with exit code 255, and -q does not hide the banner.
TEST(RunProgram, ShowsTheSyntaxWithoutASourceName) {
    const std::vector<std::vector<std::string>> lines = {{}, {"/q"}, {"-q", "--quiet"}, {"/?", "a.x"},
                                                         {"a.x", "-?"}, {"/Q", "/?"}, {"-h", "/?"}};
    for (const auto& arguments : lines) {
        const RunOutcome run = RunWith(arguments);
        EXPECT_EQ(run.exitCode, 255);
        EXPECT_EQ(run.output, kBanner + kSyntax);
        EXPECT_TRUE(run.jobSources.empty());
    }
}

TEST(RunProgram, AnswersHelpWithEverySwitchAndVersion) {
    for (const std::string help : {"-h", "--help"}) {
        const RunOutcome run = RunWith({"a.x", help});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, kBanner + kSyntax + kSwitches);
        EXPECT_TRUE(run.jobSources.empty());
    }
    const RunOutcome version = RunWith({"--version", "a.x"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "Test program. Version 1\r\n");
}

TEST(RunProgram, RunsTheJobOnEverySourceInTurn) {
    // Names without a dot get the default extension, and the program's own name is an ordinary
    // source here.
    const RunOutcome loud = RunWith({"prog", "extra"});
    EXPECT_EQ(loud.exitCode, 0);
    EXPECT_EQ(loud.output, kBanner);
    EXPECT_EQ(loud.jobSources, (std::vector<std::string>{"prog.X", "extra.X"}));
    EXPECT_FALSE(loud.jobQuiet);

    // A /q after the source still takes effect, so switches are read before any job runs, and
    // quiet drops the banner; a name with a dot keeps it as it is.
    const RunOutcome quiet = RunWith({"/home/quinn/a.b", "/q"});
    EXPECT_EQ(quiet.output, "");
    EXPECT_EQ(quiet.jobSources, (std::vector<std::string>{"/home/quinn/a.b"}));
    EXPECT_TRUE(quiet.jobQuiet);

    EXPECT_EQ(RunWith({"/x", "prog"}).jobSources, (std::vector<std::string>{"/x.X", "prog.X"}));
    EXPECT_EQ(RunWith({"my file"}).jobSources, (std::vector<std::string>{"my file.X"}));
    // After "--" nothing is a switch.
    EXPECT_EQ(RunWith({"-q", "--", "-x", "--", "/q"}).jobSources,
              (std::vector<std::string>{"-x.X", "--.X", "/q.X"}));
}

// --loud after -q turns quiet off again, so here the later switch wins.
TEST(RunProgram, AppliesTheProgramsOwnSwitches) {
    EXPECT_EQ(RunWith({"--page=one", "a"}).jobSources, (std::vector<std::string>{"page:one.X", "a.X"}));
    EXPECT_FALSE(RunWith({"-q", "--loud", "a"}).jobQuiet);
    // A switch with a value needs "=" and a value that is not empty; without
    // them it is unknown.
    for (const std::string argument : {"--page", "--page=", "--pages=x", "--loud=x"}) {
        SCOPED_TRACE(argument);
        EXPECT_EQ(RunWith({"a", argument}).exitCode, 255);
    }
}

TEST(RunProgram, EndsAtAnUnknownSwitchBeforeAnyJob) {
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
    };
    // Only the first unknown switch is named, and it outranks help and version. The lone "-"
    // counts as a switch, and the /q after it already hides the banner, so the whole line is read
    // before anything is written.
    const std::vector<Case> cases = {
        {{"-o", "out.x", "a.x"}, kBanner + "Unknown switch: -o\r\n" + kSyntax},
        {{"a.x", "--verbose", "-z"}, kBanner + "Unknown switch: --verbose\r\n" + kSyntax},
        {{"-", "/q"}, "Unknown switch: -\r\n" + kSyntax},
        {{"-h", "-x"}, kBanner + "Unknown switch: -x\r\n" + kSyntax},
        {{"--version", "-x"}, kBanner + "Unknown switch: -x\r\n" + kSyntax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const RunOutcome run = RunWith(c.arguments);
        EXPECT_EQ(run.exitCode, 255);
        EXPECT_EQ(run.output, c.output);
        EXPECT_TRUE(run.jobSources.empty());
    }
}

// Each error kind becomes its own line and exit code: a FatalError gives its message and code,
// while RunTimeError and bad_alloc give a runtime error line with 214 and 203.
TEST(RunProgram, TurnsErrorsIntoTheirLinesAndExitCodes) {
    const RunOutcome fatal = RunWith({"-q", "a.x"}, [](const std::string&, const RunOptions&, std::ostream&) {
        throw FatalError(254, "a.x(1,2): Fatal: ok");
    });
    EXPECT_EQ(fatal.exitCode, 254);
    EXPECT_EQ(fatal.output, "a.x(1,2): Fatal: ok\r\n");

    const RunOutcome overflow = RunWith({"-q", "a.x"}, [](const std::string&, const RunOptions&, std::ostream&) {
        throw RunTimeError(214);
    });
    EXPECT_EQ(overflow.exitCode, 214);
    EXPECT_EQ(overflow.output, "Runtime error 214\r\n");

    const RunOutcome memory = RunWith({"-q", "a.x"}, [](const std::string&, const RunOptions&, std::ostream&) {
        throw std::bad_alloc();
    });
    EXPECT_EQ(memory.exitCode, 203);
    EXPECT_EQ(memory.output, "Runtime error 203\r\n");
}

TEST(RunProgram, GoesOnAfterAFailedSourceAndEndsWithTheFirstFailure) {
    const ProgramJob failing = [](const std::string& source, const RunOptions&, std::ostream& out) {
        if (source == "b.X") throw FatalError(254, "b failed");
        if (source == "c.X") throw RunTimeError(214);
        out << source << " done\r\n";
    };
    // Sources after a failure still run and their messages keep their order, but the exit code is
    // the first failure's, 254, not the later 214.
    const RunOutcome run = RunWith({"a", "b", "c", "d"}, failing);
    EXPECT_EQ(run.exitCode, 254);
    EXPECT_EQ(run.output, kBanner + "a.X done\r\nb failed\r\nRuntime error 214\r\nd.X done\r\n");
    EXPECT_EQ(run.jobSources, (std::vector<std::string>{"a.X", "b.X", "c.X", "d.X"}));
}

TEST(RunProgram, TakesDatesAndRemarksOfEverySourceFromSourceDateEpoch) {
    std::vector<std::string> seen;
    const ProgramJob recordDateAndRemarks = [&](const std::string&, const RunOptions&, std::ostream&) {
        std::string remarks;
        for (int i = 0; i < 20; ++i) remarks += std::string(RandomRemark()) + "|";
        seen.push_back(DateTimeStr(10) + " " + remarks);
    };
    const RunOutcome run = RunWith({"-q", "a", "b"}, recordDateAndRemarks, "983783103");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(seen.size(), 2u);
    // Both sources see the same time and the same twenty remarks, so a fixed epoch starts the
    // remarks over for each source instead of letting them run on.
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_TRUE(seen[0].starts_with("2001/03/05 09:05:03 GMT ")) << seen[0];
    // The clock is the system's again after the run.
    EXPECT_NE(DateTimeStr(10), "2001/03/05 09:05:03 GMT");
}

// The convention treats an empty SOURCE_DATE_EPOCH as unset: the clock and
// the random remarks as without it.
TEST(RunProgram, TakesAnEmptySourceDateEpochForUnset) {
    std::vector<std::string> dates;
    const ProgramJob recordDate = [&](const std::string&, const RunOptions&, std::ostream&) {
        dates.push_back(DateTimeStr(10));
    };
    // A fixed clock shows whether the empty value changed the time; nullptr restores the system
    // clock before the checks.
    SetClock([] { return DateTime{2026, 12, 13, 15, 5, 0}; });
    const RunOutcome run = RunWith({"-q", "a"}, recordDate, "");
    SetClock(nullptr);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(dates, std::vector<std::string>{"2026/12/13 15:05:00 GMT"});
}

TEST(RunProgram, RefusesASourceDateEpochThatIsNoNumberOfSeconds) {
    // Spaces, signs, letters, exponents, one past the limit and a value beyond 64 bits are all
    // refused after the banner, with exit code 255 and no job. The limit itself is accepted.
    for (const std::string_view value :
         {" ", "abc", "-1", " 5", "5 ", "1e9", "253402300800", "99999999999999999999"}) {
        SCOPED_TRACE(value);
        const RunOutcome run = RunWith({"a"}, nullptr, value);
        EXPECT_EQ(run.exitCode, 255);
        EXPECT_EQ(run.output, kBanner + "Fatal: SOURCE_DATE_EPOCH is not a decimal number of seconds up to "
                                        "253402300799: \"" + std::string(value) + "\"\r\n");
        EXPECT_TRUE(run.jobSources.empty());
    }
    EXPECT_EQ(RunWith({"a"}, nullptr, "253402300799").exitCode, 0);
}

TEST(FileNames, DeriveFromTheSourceName) {
    // The default extension is added only to a name without a dot; ../src/prog shows that a dot in
    // a directory part is enough. An existing extension keeps its case.
    EXPECT_EQ(SourceFileName("prog", ".VRL"), "prog.VRL");
    EXPECT_EQ(SourceFileName("../src/prog", ".VRL"), "../src/prog");
    EXPECT_EQ(SourceFileName("prog.vrl", ".VRL"), "prog.vrl");

    // The new extension replaces everything from the first dot of the last name part, ignoring
    // dots in directories. A leading dot counts, and long names are not shortened.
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
