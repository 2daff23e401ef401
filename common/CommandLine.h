#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// What the two console programs share: switches, banner and syntax texts,
// the names of the files around the source, and the run of one job with its
// exit codes.

struct ProgramIdentity {
    std::string_view bannerLine;        // first banner line
    std::string_view rightsNotice;      // second banner line
    std::string_view sourceSyntax;      // "<source.vrl>" in the syntax line
    std::string_view defaultExtension;  // appended to a source name without a dot
};

struct CommandLine {
    enum class Action {
        Run,      // the source name may still be empty: then the syntax text
        Syntax,   // "/?" or "-?": banner and syntax text, exit code 255
        Help,     // "-h" or "--help": banner and syntax text, exit code 0
        Version,  // "--version": the first banner line alone, exit code 0
    };
    Action action = Action::Run;
    bool quiet = false;
    std::string sourceName;  // the first argument that is no switch
};

// Switches are whole arguments, recognised anywhere: "/q", "/Q", "-q" and
// "--quiet" for a quiet run, and the switches of CommandLine::Action. Every
// further argument after the source name is ignored.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The program's file name without its directory.
std::string ProgramFileName(std::string_view invokedAs);

// Name, with DefaultExtension appended when it holds no dot anywhere.
std::string SourceFileName(std::string_view name, std::string_view defaultExtension);

// The directory part of Name (up to and including the last '/') and its base
// name (up to the first dot after the directory part), followed by Extension.
std::string SiblingFileName(std::string_view name, std::string_view extension);

void ShowBanner(std::ostream& out, const ProgramIdentity& identity);
void ShowSyntax(std::ostream& out, const ProgramIdentity& identity, std::string_view programFileName);

// The job of one run, given the source name (default extension appended) and
// the quiet flag. It ends the program early by throwing FatalError or
// RunTimeError; the objects it holds are released as the exception passes.
using ProgramJob = std::function<void(const std::string& sourceName, bool quiet, std::ostream& out)>;

// Handles the switches, banner and syntax text, runs the job and turns its
// end into the exit code: 0, the code of a FatalError after its line, or the
// code of a run-time error after "Runtime error N" (203 when memory runs
// out).
int RunProgram(std::string_view invokedAs, const std::vector<std::string>& arguments,
               const ProgramIdentity& identity, const ProgramJob& job, std::ostream& out);

// The whole main() of a program: seeds the random generator from the clock,
// then RunProgram with the process's arguments on standard output.
int RunConsoleMain(int argc, char* argv[], const ProgramIdentity& identity, const ProgramJob& job);
