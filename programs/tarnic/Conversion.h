#pragma once

#include <ostream>
#include <string>

#include "common/CommandLine.h"

namespace vormel {

extern const ProgramIdentity kTarnicIdentity;

// One run of the converter on SourceName: reads the project file and writes
// it as object tree text (.VRL) beside it, with progress lines on Out unless
// the options make it quiet. A defect of the file throws FatalError with exit code 255.
void ConvertFile(const std::string& sourceName, const RunOptions& options, std::ostream& out);

// The job of tarnic: ConvertFile, or with --to-pro the way back
// (ConvertToProject).
void RunTarnic(const std::string& sourceName, const RunOptions& options, std::ostream& out);

}  // namespace vormel
