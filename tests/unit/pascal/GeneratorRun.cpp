/*
 * Runs the Pascal generator on a tree into a file in a temporary directory and gathers what it
 * left: console text, the message and exit code of any FatalError, and the file's lines.
 * StatementLines cuts the statement lines of the first procedure out of such a run. PinnedRemarks
 * sets the random source to always answer zero for each test and clears it afterwards.
 */
#include "tests/unit/pascal/GeneratorRun.h"

#include <algorithm>
#include <sstream>

#include "common/FatalError.h"
#include "common/Remarks.h"
#include "pascal/PascalCodeGenerator.h"
#include "pascal/structure/StructuredProcedureWriter.h"
#include "tests/support/GeneratedLines.h"
#include "tests/support/TempDir.h"

namespace vormel {

GeneratorRun RunGenerator(TDataObject* project, bool structured) {
    TempDir dir;
    const std::string file = dir.File("PROGRAM.PP");
    GeneratorRun run;
    std::ostringstream console;
    {
        TPascalCodeGenerator generator(file);
        const StructuredProcedureWriter structuredWriter;
        if (structured) generator.SetProcedureWriter(structuredWriter);
        try {
            generator.Generate(project, console);
        } catch (const FatalError& error) {
            run.fatal = error.what();
            run.exitCode = error.ExitCode();
        }
    }
    run.console = console.str();
    // Read even after a fatal error, so lines then hold what was written before it.
    run.lines = SplitLines(ReadFileBytes(file));
    return run;
}

std::vector<std::string> StatementLines(const GeneratorRun& run) {
    const auto begin = std::find(run.lines.begin(), run.lines.end(), "begin");
    if (begin == run.lines.end()) return {};
    // With no "end; {" line after "begin", this stays at the end and every line after "begin" is
    // returned.
    const auto end = std::find_if(begin, run.lines.end(), [](const std::string& line) {
        return line.rfind("end; {", 0) == 0;
    });
    return {begin + 1, end};
}

void PinnedRemarks::SetUp() {
    SetRandomSource([](std::uint32_t) { return 0u; });
}

void PinnedRemarks::TearDown() { SetRandomSource({}); }

}  // namespace vormel
