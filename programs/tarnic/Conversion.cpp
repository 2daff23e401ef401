#include "programs/tarnic/Conversion.h"

#include "common/Console.h"
#include "treetext/ObjectTreeWriter.h"
#include "project/ProjectReader.h"

const ProgramIdentity kTarnicIdentity = {
    "Tarnic convertor. Version 0.00 alpha by Orlan [28-11-00]",
    "Copyright (c) 2000 Orlan. All rights reserved.",
    "<source.pro>",
    ".PRO",
};

// The .VRL file is created before the project is read and completed when the
// writer goes, so a run that stops at a defect still leaves a framed file.
// The writer goes before the reader, which owns the tree.
void ConvertFile(const std::string& sourceName, const RunOptions& options, std::ostream& out) {
    const std::string outputName = SiblingFileName(sourceName, ".VRL");
    if (!options.quiet) WriteConsoleLine(out, "Converting file: " + sourceName + "...");
    TProjectReader reader(sourceName);
    TObjectTreeWriter writer(outputName);
    reader.ReadProject();
    if (!options.quiet) {
        WriteConsoleLine(out, "Object tree created.");
        WriteConsoleLine(out, "");
        WriteConsoleLine(out, "Starting code generation...");
    }
    writer.WriteTree(reader.Root());
    if (!options.quiet) WriteConsoleLine(out, "All done.");
}
