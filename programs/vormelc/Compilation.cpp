#include "programs/vormelc/Compilation.h"

#include "common/Console.h"
#include "common/SourceFile.h"
#include "treetext/ObjectTreeWriter.h"
#include "pascal/PascalCodeGenerator.h"
#include "treetext/TreeParser.h"

namespace vormel {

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

    // A source that is no readable regular file (missing, a directory, no
    // access) is read before any output exists: the parser reports it, and
    // no file is created or truncated.
    TTreeParser parser(sourceName);
    const bool readBeforeOutputs = !IsReadableRegularFile(sourceName);
    if (readBeforeOutputs) parser.Parse();
    RefuseOutputOverSource(sourceName, copyName, TTreeParser::kFatalExitCode);
    RefuseOutputOverSource(sourceName, programName, TTreeParser::kFatalExitCode);

    // Both output files exist from here on, so that a run that stops at a
    // fault still leaves them framed. However the run ends, the objects go
    // in reverse order: the generator, the writer (which adds its trailer),
    // then the parser with the tree.
    TObjectTreeWriter treeWriter(copyName);
    treeWriter.CheckWritten();
    TPascalCodeGenerator generator(programName);
    generator.CheckWritten();

    if (!readBeforeOutputs) parser.Parse();
    if (!options.quiet) {
        WriteConsoleLine(out, std::to_string(parser.LineCount()) +
                                  " line(s) compiled successfully, no syntax errors detected.");
        WriteConsoleLine(out, "");
        WriteConsoleLine(out, "Starting code generation...");
    }
    treeWriter.WriteTree(parser.Root());
    generator.Generate(parser.Root(), out);
    generator.Complete();
    treeWriter.Complete();
    if (!options.quiet) WriteConsoleLine(out, "All done.");
}

}  // namespace vormel
