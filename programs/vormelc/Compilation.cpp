#include "programs/vormelc/Compilation.h"

#include "common/Console.h"
#include "treetext/ObjectTreeWriter.h"
#include "pascal/PascalCodeGenerator.h"
#include "treetext/TreeParser.h"

// The switches of this program alone, beside those of both programs
// (CommandLine.cpp): one line each, its spellings, help line and the option
// it sets.
const std::vector<Switch> kVormelcSwitches = {};

const ProgramIdentity kVormelcIdentity = {
    "Vormel compiler. Version 0.00 alpha by Orlan [27-11-00]",
    "Copyright (c) 2000 Orlan. All rights reserved.",
    "<source.vrl>",
    ".VRL",
    kVormelcSwitches,
};

void CompileFile(const std::string& sourceName, const RunOptions& options, std::ostream& out) {
    const std::string copyName = SiblingFileName(sourceName, ".VRC");
    const std::string programName = SiblingFileName(sourceName, ".PP");
    if (!options.quiet) WriteConsoleLine(out, "Compiling file: " + sourceName + "...");

    // Both output files exist from here on. However the run ends, the
    // objects go in reverse order: the generator, the writer (which adds its
    // trailer), then the parser with the tree.
    TTreeParser parser(sourceName);
    TObjectTreeWriter treeWriter(copyName);
    TPascalCodeGenerator generator(programName);

    parser.Parse();
    if (!options.quiet) {
        WriteConsoleLine(out, std::to_string(parser.LineCount()) +
                                  " line(s) compiled successfully, no syntax errors detected.");
        WriteConsoleLine(out, "");
        WriteConsoleLine(out, "Starting code generation...");
    }
    treeWriter.WriteTree(parser.Root());
    generator.Generate(parser.Root(), out);
    if (!options.quiet) WriteConsoleLine(out, "All done.");
}
