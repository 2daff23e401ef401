#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vormel {

// What the two console programs share: switches, banner and syntax texts,
// the names of the files around the source, and the runs of the jobs with
// their exit codes.

// What the switches of a call set for every source it names. A new switch
// adds its field here and its line to a switch table.
struct RunOptions {
    bool quiet = false;
    bool svg = false;               // vormelc: draw every list as SVG and one HTML page
    std::string codePage = "1251";  // vormelc: the code page of the texts in the pictures
    bool structured = false;        // vormelc: while/repeat/if-else instead of labels and gotos
    bool locate = false;            // vormelc: lead compiler messages back to their elements
    bool toPro = false;             // tarnic: object tree text in, project file out
    bool force = false;             // tarnic --to-pro: replace an existing project file
    // Appended to a source name without a dot instead of the program's
    // default extension, when not empty.
    std::string_view sourceExtension;
};

struct CommandLine;

// One switch: its spellings, what it sets, and its line in the help text.
struct Switch {
    std::string_view names;  // every spelling, separated by blanks: "-q --quiet"
    // Empty for a switch that is one whole argument; otherwise the switch is
    // written as its long name, "=" and a value ("--codepage=NAME"), and this
    // names the value in the help text.
    std::string_view valueName;
    std::string_view help;
    void (*apply)(CommandLine& line, std::string_view value);
};

struct ProgramIdentity {
    std::string_view bannerLine;        // first banner line
    std::string_view rightsNotice;      // second banner line
    std::string_view sourceSyntax;      // "<source.vrl>" in the syntax line
    std::string_view defaultExtension;  // appended to a source name without a dot
    std::span<const Switch> ownSwitches = {};  // beside the switches of both programs
};

struct CommandLine {
    enum class Action {
        Run,      // the source names may still be empty: then the syntax text
        Syntax,   // "/?" or "-?": banner and syntax text, exit code 255
        Help,     // "-h" or "--help": banner, syntax text and switches, exit code 0
        Version,  // "--version": the first banner line alone, exit code 0
    };
    Action action = Action::Run;
    RunOptions options;
    std::vector<std::string> sourceNames;  // in the order given
    // The console line that refuses the call, for the first argument refused:
    // "Unknown switch: -o", or a switch's own line for a value it does not
    // take. The call then ends with the syntax text and exit code 255.
    std::string refusal;
    bool switchesEnded = false;  // "--" was given: the rest are source names

    // Refuses the call with Line, unless an earlier argument refused it.
    void Refuse(std::string line);
};

// Switches are whole arguments, recognised anywhere before "--": those of
// both programs and the program's own. An argument that begins with "-" and
// is no known switch is an unknown switch; every other argument, "/x"
// included, is a source name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, std::span<const Switch> ownSwitches = {});

// The program's file name without its directory.
std::string ProgramFileName(std::string_view invokedAs);

// Name, with DefaultExtension appended when it holds no dot anywhere.
std::string SourceFileName(std::string_view name, std::string_view defaultExtension);

// The directory part of Name (up to and including the last '/') and its base
// name (up to the first dot after the directory part), followed by Extension.
std::string SiblingFileName(std::string_view name, std::string_view extension);

void ShowBanner(std::ostream& out, const ProgramIdentity& identity);
void ShowSyntax(std::ostream& out, const ProgramIdentity& identity, std::string_view programFileName);
// The syntax text, then one line per switch that the program accepts.
void ShowHelp(std::ostream& out, const ProgramIdentity& identity, std::string_view programFileName);

// The job of one source, given its name (default extension appended) and the
// options of the call. It ends its run early by throwing FatalError or
// RunTimeError; the objects it holds are released as the exception passes.
using ProgramJob = std::function<void(const std::string& sourceName, const RunOptions& options, std::ostream& out)>;

// Handles the switches, banner and syntax text, runs the job on each source
// in turn and turns the ends of the runs into the exit code: that of the
// first source that failed (the code of a FatalError after its line, or of a
// run-time error after "Runtime error N", 203 when memory runs out), 0 when
// all succeeded. SourceDateEpoch is the value of SOURCE_DATE_EPOCH when it is
// set: every run then takes its dates from it and its remarks from a fixed
// seed. An empty value counts as unset.
int RunProgram(std::string_view invokedAs, const std::vector<std::string>& arguments,
               const ProgramIdentity& identity, const ProgramJob& job, std::ostream& out,
               std::optional<std::string_view> sourceDateEpoch = std::nullopt);

// The whole main() of a program: seeds the random generator from the clock,
// then RunProgram with the process's arguments and environment on standard
// output.
int RunConsoleMain(int argc, char* argv[], const ProgramIdentity& identity, const ProgramJob& job);

}  // namespace vormel
