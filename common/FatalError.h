#pragma once

#include <stdexcept>
#include <string>

namespace vormel {

// A fatal error of a program component (parser, code generator, project
// reader): the one console line that reports it and the exit code the program
// ends with. The component throws; the program's top level prints the line.
class FatalError : public std::runtime_error {
public:
    FatalError(int exitCode, const std::string& line)
        : std::runtime_error(line), exitCode_(exitCode) {}

    int ExitCode() const { return exitCode_; }

private:
    int exitCode_;
};

}  // namespace vormel
