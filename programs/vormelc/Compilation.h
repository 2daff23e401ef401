#pragma once

#include <ostream>
#include <string>

#include "common/CommandLine.h"

namespace vormel {

extern const ProgramIdentity kVormelcIdentity;

// One run of the compiler on SourceName: reads the object tree text, writes
// its normalised copy (.VRC) and the Pascal program (.PP) beside it, with
// progress lines on Out unless the options make it quiet. A syntax error throws FatalError with
// exit code 254, a broken flowchart one with exit code 255.
void CompileFile(const std::string& sourceName, const RunOptions& options, std::ostream& out);

}  // namespace vormel
