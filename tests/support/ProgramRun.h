#pragma once

#include <string>
#include <vector>

#include "tests/support/RequiredTool.h"

namespace vormel {

// The outcome of running a program to its end.
struct ProgramResult {
    int exitCode = -1;
    std::string output;  // standard output, byte for byte
    std::string errors;  // standard error
};

// Runs Program with Arguments (each passed as one word) in Directory, with
// standard input empty and the variables of Environment ("NAME=VALUE") set.
ProgramResult RunIn(const std::string& directory, const std::string& program,
                    const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});

// The path of one of the programs built by this project: "vormelc", "tarnic".
std::string BuiltProgram(const std::string& name);

// True when the Free Pascal compiler can be run.
bool FreePascalAvailable();

// Skips a test that needs Free Pascal where it is not installed.
#define REQUIRE_FREE_PASCAL() REQUIRE_TOOL(::vormel::FreePascalAvailable(), "Free Pascal (fpc)")

}  // namespace vormel
