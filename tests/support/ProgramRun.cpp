/*
 * Runs built programs through the shell for tests and collects the exit code, standard output and
 * standard error. Each part of the command is single-quoted. Output and errors go to files in a
 * temporary directory, and these are read back after the run.
 */
#include "tests/support/ProgramRun.h"

#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/TempDir.h"

namespace vormel {

namespace {

// One word for the shell, whatever bytes it holds.
std::string ShellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'') {
            // A quote closes the quoting, adds an escaped quote and reopens it, so it's becomes
            // 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

}  // namespace

ProgramResult RunIn(const std::string& directory, const std::string& program,
                    const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    TempDir capture;
    const std::string outputFile = capture.File("stdout");
    const std::string errorFile = capture.File("stderr");
    // cd runs in the same shell, so the program starts in Directory. env sets the variables for
    // the program alone.
    std::string command = "cd " + ShellQuoted(directory) + " && env";
    for (const std::string& variable : environment) command += " " + ShellQuoted(variable);
    command += " " + ShellQuoted(program);
    for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
    command += " < /dev/null > " + ShellQuoted(outputFile) + " 2> " + ShellQuoted(errorFile);
    const int status = std::system(command.c_str());
    ProgramResult result;
    // A run ended by a signal gives 128 plus the signal number, so signal 9 gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.output = ReadFileBytes(outputFile);
    result.errors = ReadFileBytes(errorFile);
    return result;
}

std::string BuiltProgram(const std::string& name) {
    return std::string(VORMEL_PROGRAM_DIR) + "/" + name;
}

bool FreePascalAvailable() {
    // Only a zero status from asking fpc for its version counts; all output is discarded.
    return std::system("fpc -iV > /dev/null 2>&1") == 0;
}

}  // namespace vormel
