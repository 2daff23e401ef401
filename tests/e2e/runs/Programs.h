#pragma once

#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace vormel {

// What the end-to-end tables of this folder need to know of each program:
// how its console lines look, a small valid source and the outputs it makes
// of a source named after one base name.
struct Program {
    std::string name;  // "vormelc", "tarnic"
    std::string sourceExtension;  // ".VRL", ".PRO"
    std::vector<std::string> outputExtensions;  // ".VRC" and ".PP", or ".VRL"
    std::string validSource;  // a source that runs to "All done."
    int readerExitCode;  // the exit code of the reader's fatal errors
    std::string banner;

    // "Compiling file: NAME..." or "Converting file: NAME..." with its line end.
    std::string StartLine(const std::string& sourceName) const;
    // The lines of a run of the valid source that went well, up to and
    // without "All done.".
    std::string WorkLines(const std::string& sourceName) const;
    // The reader's line for a source that cannot be opened.
    std::string NotFoundLine(const std::string& sourceName) const;
    // Base + each output extension.
    std::vector<std::string> Outputs(const std::string& base) const;

    ProgramResult Run(const TempDir& directory, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment = {}) const;
};

const Program& Vormelc();
const Program& Tarnic();
const std::vector<const Program*>& BothPrograms();

bool Exists(const std::string& fileName);

}  // namespace vormel
