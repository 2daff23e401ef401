#pragma once

#include <ostream>
#include <string>

#include "common/CommandLine.h"

namespace vormel {

// One run of tarnic --to-pro on SourceName: reads the object tree text and
// writes the project file (.PRO) beside it, with progress lines on Out
// unless the options make it quiet. A syntax error throws FatalError with
// exit code 254 as in vormelc; a tree that the project file cannot hold, or
// a .PRO that exists already (without --force), one with exit code 255; a
// .PRO that cannot be written one with exit code 101.
void ConvertToProject(const std::string& sourceName, const RunOptions& options, std::ostream& out);

}  // namespace vormel
