#include "common/CommandLine.h"

#include <iostream>
#include <new>

#include "common/Console.h"
#include "common/FatalError.h"
#include "common/Remarks.h"
#include "common/RunTimeError.h"

namespace {

constexpr int kSyntaxExitCode = 255;

bool IsQuietSwitch(std::string_view argument) {
    return argument == "/q" || argument == "/Q" || argument == "-q" || argument == "--quiet";
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool syntax = false;
    bool help = false;
    bool version = false;
    for (const std::string& argument : arguments) {
        if (IsQuietSwitch(argument)) {
            line.quiet = true;
        } else if (argument == "/?" || argument == "-?") {
            syntax = true;
        } else if (argument == "-h" || argument == "--help") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (line.sourceName.empty()) {
            line.sourceName = argument;
        }
    }
    if (syntax) {
        line.action = CommandLine::Action::Syntax;
    } else if (help) {
        line.action = CommandLine::Action::Help;
    } else if (version) {
        line.action = CommandLine::Action::Version;
    }
    return line;
}

std::string ProgramFileName(std::string_view invokedAs) {
    const std::size_t slash = invokedAs.rfind('/');
    return std::string(slash == std::string_view::npos ? invokedAs : invokedAs.substr(slash + 1));
}

std::string SourceFileName(std::string_view name, std::string_view defaultExtension) {
    std::string result(name);
    if (result.find('.') == std::string::npos) result += defaultExtension;
    return result;
}

std::string SiblingFileName(std::string_view name, std::string_view extension) {
    const std::size_t slash = name.rfind('/');
    const std::size_t baseStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = name.find('.', baseStart);
    const std::size_t baseEnd = dot == std::string_view::npos ? name.size() : dot;
    return std::string(name.substr(0, baseEnd)) + std::string(extension);
}

void ShowBanner(std::ostream& out, const ProgramIdentity& identity) {
    WriteConsoleLine(out, identity.bannerLine);
    WriteConsoleLine(out, identity.rightsNotice);
    WriteConsoleLine(out, "");
}

void ShowSyntax(std::ostream& out, const ProgramIdentity& identity, std::string_view programFileName) {
    WriteConsoleLine(out, "Syntax: " + std::string(programFileName) + " [<switches>] " +
                              std::string(identity.sourceSyntax) + " [<switches>]");
    WriteConsoleLine(out, "/q = operate quetly");
}

namespace {

int RunJob(const CommandLine& line, const ProgramIdentity& identity, const ProgramJob& job,
           std::ostream& out) {
    try {
        job(SourceFileName(line.sourceName, identity.defaultExtension), line.quiet, out);
        return 0;
    } catch (const FatalError& error) {
        WriteConsoleLine(out, error.what());
        return error.ExitCode();
    } catch (const RunTimeError& error) {
        WriteConsoleLine(out, error.what());
        return error.Code();
    } catch (const std::bad_alloc&) {
        WriteConsoleLine(out, RunTimeError(RunTimeError::kOutOfMemory).what());
        return RunTimeError::kOutOfMemory;
    }
}

}  // namespace

int RunProgram(std::string_view invokedAs, const std::vector<std::string>& arguments,
               const ProgramIdentity& identity, const ProgramJob& job, std::ostream& out) {
    const CommandLine line = ParseCommandLine(arguments);
    if (line.action == CommandLine::Action::Version) {
        WriteConsoleLine(out, identity.bannerLine);
        return 0;
    }
    if (!line.quiet) ShowBanner(out, identity);
    if (line.action == CommandLine::Action::Run && !line.sourceName.empty()) {
        return RunJob(line, identity, job, out);
    }
    if (line.quiet) ShowBanner(out, identity);
    ShowSyntax(out, identity, ProgramFileName(invokedAs));
    return line.action == CommandLine::Action::Help ? 0 : kSyntaxExitCode;
}

int RunConsoleMain(int argc, char* argv[], const ProgramIdentity& identity, const ProgramJob& job) {
    SeedRandomFromClock();
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::string_view invokedAs = argc > 0 ? argv[0] : identity.sourceSyntax;
    const int exitCode = RunProgram(invokedAs, arguments, identity, job, std::cout);
    std::cout.flush();
    return exitCode;
}
