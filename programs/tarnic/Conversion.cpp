#include "programs/tarnic/Conversion.h"

#include "common/Console.h"
#include "common/SourceFile.h"
#include "treetext/ObjectTreeWriter.h"
#include "project/ProjectReader.h"

namespace vormel {

const ProgramIdentity kTarnicIdentity = {
    "Tarnic convertor. Version 0.00 alpha by Orlan [28-11-00]",
    "Copyright (c) 2000 Orlan. All rights reserved.",
    "<source.pro>",
    ".PRO",
};

// A source that is no readable regular file is read before the .VRL exists:
// the reader reports it, and no file is created or truncated. Otherwise the
// .VRL file is created before the project is read and completed when the
// writer goes, so a run that stops at a defect still leaves a framed file.
// The writer goes before the reader, which owns the tree.
void ConvertFile(const std::string& sourceName, const RunOptions& options, std::ostream& out) {
    const std::string outputName = SiblingFileName(sourceName, ".VRL");
    if (!options.quiet) WriteConsoleLine(out, "Converting file: " + sourceName + "...");
    TProjectReader reader(sourceName);
    const bool readBeforeOutput = !IsReadableRegularFile(sourceName);
    if (readBeforeOutput) reader.ReadProject();
    RefuseOutputOverSource(sourceName, outputName, TProjectReader::kFatalExitCode);
    TObjectTreeWriter writer(outputName);
    writer.CheckWritten();
    if (!readBeforeOutput) reader.ReadProject();
    if (!options.quiet) {
        WriteConsoleLine(out, "Object tree created.");
        WriteConsoleLine(out, "");
        WriteConsoleLine(out, "Starting code generation...");
    }
    writer.WriteTree(reader.Root());
    writer.Complete();
    if (!options.quiet) WriteConsoleLine(out, "All done.");
}

}  // namespace vormel
