#pragma once

#include <istream>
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

// The run of --locate: generates the program of SourceName in memory, in the
// options' mode, and writes every line of Messages to Out with the list and
// element of the program line it names (MessageLocator). Writes no file;
// ends as a run would on a syntax error or a broken flowchart, after the
// messages.
void LocateMessages(const std::string& sourceName, const RunOptions& options, std::istream& messages,
                    std::ostream& out);

}  // namespace vormel
