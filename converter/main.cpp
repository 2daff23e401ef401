// tarnic: converts a Kelbon project file (.PRO) into object tree text (.VRL).

#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Console.h"
#include "ObjectTreeWriter.h"
#include "ProjectReader.h"
#include "Remarks.h"

namespace {

constexpr ProgramIdentity kTarnic = {
    "Tarnic convertor. Version 0.00 alpha by Orlan [28-11-00]",
    "Copyright (c) 2000 Orlan. All rights reserved.",
    "<source.pro>",
    ".PRO",
};

// The .VRL file is created before the project is read and completed when the
// writer goes, so a run that stops at a defect still leaves a framed file.
// The writer goes before the reader, which owns the tree.
void ConvertFile(const std::string& sourceName, bool quiet, std::ostream& out) {
    const std::string outputName = SiblingFileName(sourceName, ".VRL");
    if (!quiet) WriteConsoleLine(out, "Converting file: " + sourceName + "...");
    TProjectReader reader(sourceName);
    TObjectTreeWriter writer(outputName);
    reader.ReadProject();
    if (!quiet) {
        WriteConsoleLine(out, "Object tree created.");
        WriteConsoleLine(out, "");
        WriteConsoleLine(out, "Starting code generation...");
    }
    writer.WriteTree(reader.Root());
    if (!quiet) WriteConsoleLine(out, "All done.");
}

}  // namespace

int main(int argc, char* argv[]) {
    SeedRandomFromClock();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return RunProgram(argc > 0 ? argv[0] : "tarnic", arguments, kTarnic, ConvertFile, std::cout);
}
