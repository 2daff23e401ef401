#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "common/Console.h"
#include "common/FatalError.h"

// The two kinds of message of the Pascal code generator: a fatal one ends the
// run with exit code 255 (the program's top level prints the line), a warning
// is printed at once and the run goes on.

inline constexpr int kGeneratorExitCode = 255;

[[noreturn]] inline void GeneratorFatal(std::string_view message) {
    throw FatalError(kGeneratorExitCode, "Fatal: " + std::string(message));
}

inline void GeneratorWarning(std::ostream& console, std::string_view message) {
    WriteConsoleLine(console, "Warning: " + std::string(message));
}
