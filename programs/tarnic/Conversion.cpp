#include "programs/tarnic/Conversion.h"

#include <optional>
#include <vector>

#include "common/Console.h"
#include "common/SourceFile.h"
#include "programs/tarnic/ProjectTextStream.h"
#include "programs/tarnic/ToProject.h"
#include "project/ProjectReader.h"
#include "treetext/ObjectTreeWriter.h"

namespace vormel {

// The switches of this program alone, beside those of both programs
// (CommandLine.cpp).
const std::vector<Switch> kTarnicSwitches = {
    {"--to-pro", "", "the way back: read object tree text (default .VRL) and write BASE.PRO",
     [](CommandLine& line, std::string_view) {
         line.options.toPro = true;
         line.options.sourceExtension = ".VRL";
     }},
    {"--force", "", "with --to-pro: replace an existing BASE.PRO",
     [](CommandLine& line, std::string_view) { line.options.force = true; }},
};

const ProgramIdentity kTarnicIdentity = {
    "Tarnic convertor. Version 0.00 alpha by Orlan [28-11-00]",
    "Copyright (c) 2000 Orlan. All rights reserved.",
    "<source.pro>",
    ".PRO",
    kTarnicSwitches,
};

namespace {

void ReportTreeCreated(const RunOptions& options, std::ostream& out) {
    if (options.quiet) return;
    WriteConsoleLine(out, "Object tree created.");
    WriteConsoleLine(out, "");
    WriteConsoleLine(out, "Starting code generation...");
}

// The project is written as object tree text while it is read. A run that
// stops at a defect leaves the file as if the defect had come before any
// object was written: created anew, it holds only its framing, which the
// writer completes when it goes.
void StreamProject(TProjectReader& reader, const std::string& outputName,
                   std::optional<TObjectTreeWriter>& writer) {
    try {
        ProjectTextStream stream(*writer);
        reader.ReadProject(stream);
    } catch (...) {
        writer.reset();
        writer.emplace(outputName);
        throw;
    }
}

}  // namespace

// A source that is no readable regular file is read before the .VRL exists:
// the reader reports it, and no file is created or truncated; a source that
// can still be read that way (a pipe) becomes a tree that is written once
// the file exists. Otherwise the .VRL file is created before the project is
// read and completed when the writer goes, so a run that stops at a defect
// still leaves a framed file.
void ConvertFile(const std::string& sourceName, const RunOptions& options, std::ostream& out) {
    const std::string outputName = SiblingFileName(sourceName, ".VRL");
    if (!options.quiet) WriteConsoleLine(out, "Converting file: " + sourceName + "...");
    TProjectReader reader(sourceName);
    const bool readBeforeOutput = !IsReadableRegularFile(sourceName);
    if (readBeforeOutput) reader.ReadProject();
    RefuseOutputOverSource(sourceName, outputName, TProjectReader::kFatalExitCode);
    std::optional<TObjectTreeWriter> writer;
    writer.emplace(outputName);
    writer->CheckWritten();
    if (readBeforeOutput) {
        ReportTreeCreated(options, out);
        writer->WriteTree(reader.Root());
    } else {
        StreamProject(reader, outputName, writer);
        ReportTreeCreated(options, out);
    }
    writer->Complete();
    if (!options.quiet) WriteConsoleLine(out, "All done.");
}

void RunTarnic(const std::string& sourceName, const RunOptions& options, std::ostream& out) {
    if (options.toPro) {
        ConvertToProject(sourceName, options, out);
    } else {
        ConvertFile(sourceName, options, out);
    }
}

}  // namespace vormel
