#include "programs/tarnic/ToProject.h"

#include <string>
#include <thread>
#include <vector>

#include "common/Console.h"
#include "common/SourceFile.h"
#include "programs/tarnic/WholeFileOutput.h"
#include "project/ObjectFields.h"
#include "project/ProjectWriter.h"
#include "treetext/TreeParser.h"

namespace vormel {

// A source that is no readable regular file is read first, so that the
// parser reports it before the output is looked at. The output is neither
// the source nor, without --force, any file that exists; both are refused
// before the source is read.
void ConvertToProject(const std::string& sourceName, const RunOptions& options, std::ostream& out) {
    const std::string outputName = SiblingFileName(sourceName, ".PRO");
    if (!options.quiet) WriteConsoleLine(out, "Converting file: " + sourceName + "...");
    TTreeParser parser(sourceName);
    const bool readBeforeOutput = !IsReadableRegularFile(sourceName);
    if (readBeforeOutput) parser.Parse();
    RefuseOutputOverSource(sourceName, outputName, ObjectFields::kRefusalExitCode);
    if (!options.force) RefuseExistingOutput(outputName);
    if (!readBeforeOutput) parser.Parse();
    if (!options.quiet) {
        WriteConsoleLine(out, "Object tree created.");
        WriteConsoleLine(out, "");
        WriteConsoleLine(out, "Writing project file: " + outputName + "...");
    }
    const std::vector<std::string> pieces = ProjectFilePieces(*parser.Root());
    // A large tree takes a while to release: a thread of its own does that
    // while the file is written.
    std::jthread releasing([tree = parser.TakeTree()]() mutable { tree.reset(); });
    WriteWholeFile(outputName, pieces, options.force);
    if (!options.quiet) WriteConsoleLine(out, "All done.");
}

}  // namespace vormel
