/*
 * Splits a program's arguments into switches and source names, shows the banner, syntax and help
 * texts, and runs a job on each source, reducing the runs to one exit code. ParseCommandLine
 * matches each argument first against the switch table shared by both programs and then against
 * the program's own table; a Switch's apply function writes into the CommandLine being built.
 * RunProgram acts on the parsed line, and RunJobs calls RunJob once per source name in order,
 * catching the job's errors. When SOURCE_DATE_EPOCH is set, the clock and seed are fixed again
 * before each source, and the system clock is restored after the last one.
 */
#include "common/CommandLine.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <new>
#include <utility>

#include "common/Console.h"
#include "common/DateTimeText.h"
#include "common/FatalError.h"
#include "common/Remarks.h"
#include "common/RunTimeError.h"

namespace vormel {

namespace {

// Returned for a refused call, for the syntax text asked by "/?" or reached with no source names,
// and for an unusable SOURCE_DATE_EPOCH.
constexpr int kSyntaxExitCode = 255;
// Remarks of a reproducible run: any fixed value serves.
constexpr std::uint32_t kReproducibleSeed = 2000;

// The switches of both programs.
constexpr Switch kCommonSwitches[] = {
    {"-q --quiet /q /Q", "", "operate quietly: no banner and no progress lines",
     [](CommandLine& line, std::string_view) { line.options.quiet = true; }},
    {"-h --help", "", "show this text (exit code 0)",
     [](CommandLine& line, std::string_view) { line.action = CommandLine::Action::Help; }},
    {"--version", "", "show the version line (exit code 0)",
     [](CommandLine& line, std::string_view) { line.action = CommandLine::Action::Version; }},
    {"-? /?", "", "show the syntax text (exit code 255)",
     [](CommandLine& line, std::string_view) { line.action = CommandLine::Action::Syntax; }},
    {"--", "", "end of the switches: every later argument is a source name",
     [](CommandLine& line, std::string_view) { line.switchesEnded = true; }},
};

// The blank-separated spellings of a switch.
std::vector<std::string_view> Spellings(const Switch& known) {
    // "-q --quiet /q /Q" yields the four views "-q", "--quiet", "/q" and "/Q", in that order.
    std::vector<std::string_view> spellings;
    std::string_view names = known.names;
    while (!names.empty()) {
        // find gives npos for the last spelling, and min clamps that to the size so that the
        // spelling is taken whole.
        const std::size_t blank = std::min(names.find(' '), names.size());
        spellings.push_back(names.substr(0, blank));
        // After the last spelling, blank + 1 would pass the end; min makes the view empty, which
        // ends the loop.
        names.remove_prefix(std::min(blank + 1, names.size()));
    }
    return spellings;
}

// The value of Argument when it spells Known (a switch that takes a value
// demands "=" and a value that is not empty); nothing when it does not.
std::optional<std::string_view> MatchSwitch(std::string_view argument, const Switch& known) {
    for (const std::string_view name : Spellings(known)) {
        if (known.valueName.empty()) {
            // An empty view that is present, so the match counts even though there is no value.
            if (argument == name) return std::string_view{};
        } else if (argument.size() > name.size() + 1 && argument.starts_with(name) && argument[name.size()] == '=') {
            return argument.substr(name.size() + 1);
        }
    }
    return std::nullopt;
}

// Applies the switch that Argument spells; false when there is none.
bool ApplySwitch(CommandLine& line, std::string_view argument, std::span<const Switch> switches) {
    // The first switch whose spelling matches wins. Because the shared table is tried first, a
    // program's own table cannot take over a shared spelling.
    for (const Switch& known : switches) {
        if (const std::optional<std::string_view> value = MatchSwitch(argument, known)) {
            known.apply(line, *value);
            return true;
        }
    }
    return false;
}

// The action that wins when several were asked for: "/?" before "-h"
// before "--version".
int ActionRank(CommandLine::Action action) {
    // Run ranks 0, so any action that was asked for beats it.
    switch (action) {
        case CommandLine::Action::Syntax: return 3;
        case CommandLine::Action::Help: return 2;
        case CommandLine::Action::Version: return 1;
        case CommandLine::Action::Run: break;
    }
    return 0;
}

}  // namespace

void CommandLine::Refuse(std::string line) {
    // Only the first refusal is kept; later refused arguments leave it as it is.
    if (refusal.empty()) refusal = std::move(line);
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments, std::span<const Switch> ownSwitches) {
    CommandLine line;
    CommandLine::Action action = CommandLine::Action::Run;
    for (const std::string& argument : arguments) {
        // Once "--" was seen, every argument is a source name, even one starting with "-" or a
        // second "--".
        if (line.switchesEnded) {
            line.sourceNames.push_back(argument);
            continue;
        }
        if (ApplySwitch(line, argument, kCommonSwitches) || ApplySwitch(line, argument, ownSwitches)) {
            if (ActionRank(line.action) > ActionRank(action)) action = line.action;
        } else if (argument.starts_with('-')) {
            line.Refuse("Unknown switch: " + argument);
        } else {
            line.sourceNames.push_back(argument);
        }
    }
    line.action = action;
    return line;
}

std::string ProgramFileName(std::string_view invokedAs) {
    // Only '/' separates directories: "dir/prog" gives "prog", and a name with no slash is
    // returned as it is.
    const std::size_t slash = invokedAs.rfind('/');
    return std::string(slash == std::string_view::npos ? invokedAs : invokedAs.substr(slash + 1));
}

std::string SourceFileName(std::string_view name, std::string_view defaultExtension) {
    std::string result(name);
    // A dot anywhere counts, even one in a directory, so "d.x/file" gets no extension. With ".e",
    // "a" becomes "a.e" and "a.b" is unchanged.
    if (result.find('.') == std::string::npos) result += defaultExtension;
    return result;
}

std::string SiblingFileName(std::string_view name, std::string_view extension) {
    const std::size_t slash = name.rfind('/');
    const std::size_t baseStart = slash == std::string_view::npos ? 0 : slash + 1;
    // The search for the dot starts after the last slash, so "d.x/a.b.c" with ".l" gives
    // "d.x/a.l".
    const std::size_t dot = name.find('.', baseStart);
    const std::size_t baseEnd = dot == std::string_view::npos ? name.size() : dot;
    return std::string(name.substr(0, baseEnd)) + std::string(extension);
}

void ShowBanner(std::ostream& out, const ProgramIdentity& identity) {
    WriteConsoleLine(out, identity.bannerLine);
    WriteConsoleLine(out, identity.rightsNotice);
    // The blank line separates the banner from what follows.
    WriteConsoleLine(out, "");
}

void ShowSyntax(std::ostream& out, const ProgramIdentity& identity, std::string_view programFileName) {
    WriteConsoleLine(out, "Syntax: " + std::string(programFileName) + " [<switches>] " +
                              std::string(identity.sourceSyntax) + " [<switches>]");
    WriteConsoleLine(out, "/q = operate quetly");
}

namespace {

// "-q, --quiet" or "--codepage=NAME": how the help text writes a switch.
std::string SpelledSwitch(const Switch& known) {
    std::string spelled;
    for (const std::string_view name : Spellings(known)) {
        if (!spelled.empty()) spelled += ", ";
        spelled += name;
        // The value name follows every spelling: "-c --codepage" with valueName NAME gives
        // "-c=NAME, --codepage=NAME".
        if (!known.valueName.empty()) spelled += "=" + std::string(known.valueName);
    }
    return spelled;
}

void ShowSwitches(std::ostream& out, std::span<const Switch> switches, std::size_t width) {
    for (const Switch& known : switches) {
        std::string spelled = SpelledSwitch(known);
        // Pads to the width but never cuts, because the size is at least the current one.
        spelled.resize(std::max(spelled.size(), width), ' ');
        WriteConsoleLine(out, "  " + spelled + "  " + std::string(known.help));
    }
}

std::size_t WidestSpelling(std::span<const Switch> switches) {
    std::size_t widest = 0;
    for (const Switch& known : switches) widest = std::max(widest, SpelledSwitch(known).size());
    return widest;
}

}  // namespace

void ShowHelp(std::ostream& out, const ProgramIdentity& identity, std::string_view programFileName) {
    ShowSyntax(out, identity, programFileName);
    WriteConsoleLine(out, "");
    WriteConsoleLine(out, "Switches:");
    // One width for both tables keeps the help texts of all switches in a single column.
    const std::size_t width = std::max(WidestSpelling(kCommonSwitches), WidestSpelling(identity.ownSwitches));
    ShowSwitches(out, kCommonSwitches, width);
    ShowSwitches(out, identity.ownSwitches, width);
}

namespace {

int RunJob(const std::string& sourceName, const RunOptions& options, const ProgramJob& job, std::ostream& out) {
    try {
        // Exceptions of other types are not caught here and leave RunJob.
        job(sourceName, options, out);
        return 0;
    } catch (const FatalError& error) {
        WriteConsoleLine(out, error.what());
        return error.ExitCode();
    } catch (const RunTimeError& error) {
        WriteConsoleLine(out, error.what());
        return error.Code();
    } catch (const std::bad_alloc&) {
        // The out-of-memory line and code come from a RunTimeError made here, so they match what a
        // run-time error with that code prints.
        WriteConsoleLine(out, RunTimeError(RunTimeError::kOutOfMemory).what());
        return RunTimeError::kOutOfMemory;
    }
}

// Each source as if it were run alone; the exit code of the first that
// failed. With a fixed moment every run starts from the same clock and seed.
int RunJobs(const CommandLine& line, const ProgramIdentity& identity, const ProgramJob& job,
            std::optional<std::int64_t> fixedMoment, std::ostream& out) {
    int exitCode = 0;
    for (const std::string& sourceName : line.sourceNames) {
        // The clock and seed are set again before each source, so every source starts from the
        // same moment and remarks as if it were run alone.
        if (fixedMoment) {
            const DateTime moment = UtcDateTime(*fixedMoment);
            SetClock([moment] { return moment; });
            SeedRandom(kReproducibleSeed);
        }
        // The extension given for the call replaces the program's default only when it is not
        // empty.
        const std::string_view extension =
            line.options.sourceExtension.empty() ? identity.defaultExtension : line.options.sourceExtension;
        const int runExitCode = RunJob(SourceFileName(sourceName, extension), line.options, job, out);
        // Later sources still run after a failure, but only the first non-zero code is kept.
        if (exitCode == 0) exitCode = runExitCode;
    }
    // Restores the system clock; the random seed stays where the last run left it.
    if (fixedMoment) SetClock(nullptr);
    return exitCode;
}

}  // namespace

int RunProgram(std::string_view invokedAs, const std::vector<std::string>& arguments,
               const ProgramIdentity& identity, const ProgramJob& job, std::ostream& out,
               std::optional<std::string_view> sourceDateEpoch) {
    const CommandLine line = ParseCommandLine(arguments, identity.ownSwitches);
    const std::string programFileName = ProgramFileName(invokedAs);
    // A refusal outweighs "--version": the call then ends with the refusal and the syntax text.
    if (line.action == CommandLine::Action::Version && line.refusal.empty()) {
        WriteConsoleLine(out, identity.bannerLine);
        return 0;
    }
    const bool quiet = line.options.quiet;
    // The banner precedes a refusal and any run unless quiet was asked for.
    if (!quiet) ShowBanner(out, identity);
    if (!line.refusal.empty()) {
        WriteConsoleLine(out, line.refusal);
        ShowSyntax(out, identity, programFileName);
        return kSyntaxExitCode;
    }
    // Only Run with at least one source name runs jobs. Syntax, Help and Run with no names fall
    // through to the texts below, so SOURCE_DATE_EPOCH is checked only when jobs will run.
    if (line.action == CommandLine::Action::Run && !line.sourceNames.empty()) {
        // An empty value counts as unset, as the convention has it.
        if (sourceDateEpoch && sourceDateEpoch->empty()) sourceDateEpoch.reset();
        const std::optional<std::int64_t> fixedMoment =
            sourceDateEpoch ? ParseEpochSeconds(*sourceDateEpoch) : std::nullopt;
        // A value that is set but cannot be parsed stops the call before any source runs.
        if (sourceDateEpoch && !fixedMoment) {
            WriteConsoleLine(out, "Fatal: SOURCE_DATE_EPOCH is not a decimal number of seconds up to " +
                                      std::to_string(kLastEpochSecond) + ": \"" + std::string(*sourceDateEpoch) + "\"");
            return kSyntaxExitCode;
        }
        return RunJobs(line, identity, job, fixedMoment, out);
    }
    // The help and syntax texts still bring the banner when quiet had held it back above.
    if (quiet) ShowBanner(out, identity);
    if (line.action == CommandLine::Action::Help) {
        ShowHelp(out, identity, programFileName);
        return 0;
    }
    ShowSyntax(out, identity, programFileName);
    return kSyntaxExitCode;
}

int RunConsoleMain(int argc, char* argv[], const ProgramIdentity& identity, const ProgramJob& job) {
    // A fixed SOURCE_DATE_EPOCH reseeds later, before each source, in RunJobs.
    SeedRandomFromClock();
    // argv[0] is the program itself and is left out; with argc 0 the range is empty.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Without argv[0], the source syntax stands in as the program name in the syntax line.
    const std::string_view invokedAs = argc > 0 ? argv[0] : identity.sourceSyntax;
    std::optional<std::string_view> sourceDateEpoch;
    if (const char* value = std::getenv("SOURCE_DATE_EPOCH")) sourceDateEpoch = value;
    const int exitCode = RunProgram(invokedAs, arguments, identity, job, std::cout, sourceDateEpoch);
    // Flushes everything written before the exit code goes back to main.
    std::cout.flush();
    return exitCode;
}

}  // namespace vormel
