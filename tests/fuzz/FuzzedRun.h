#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/CommandLine.h"

namespace vormel {

// An exit code a run may end with, and the text that its console output then
// holds (a failed run ends with its one fatal line).
struct ExpectedEnd {
    int exitCode;
    std::string outputHolds;
};

// One run of a program in-process on bytes from the fuzzer, as its main()
// would run it in quiet mode: the bytes become the source file in a private
// temporary directory, and RunProgram handles the end of the job, so the
// program's own error handling applies. A run that ends in any other way than
// ExpectedEnds allows aborts, so that the fuzzer keeps the input.
void RunFuzzedProgram(const std::uint8_t* data, std::size_t size, const std::string& sourceName,
                      const ProgramIdentity& identity, const ProgramJob& job,
                      const std::vector<ExpectedEnd>& expectedEnds);

}  // namespace vormel
