#include "programs/vormelc/Compilation.h"

#include <iostream>
#include <sstream>

#include "common/Console.h"
#include "common/FatalError.h"
#include "common/SourceFile.h"
#include "pascal/PascalCodeGenerator.h"
#include "pascal/structure/StructuredProcedureWriter.h"
#include "picture/Pictures.h"
#include "programs/vormelc/MessageLocator.h"
#include "programs/vormelc/OutputPipeline.h"
#include "treetext/ObjectTreeWriter.h"
#include "treetext/TreeParser.h"

namespace vormel {

// The switches of this program alone, beside those of both programs
// (CommandLine.cpp): one line each, its spellings, help line and the option
// it sets.
const std::vector<Switch> kVormelcSwitches = {
    {"--svg", "", "also draw every list as BASE.<i>.SVG and all of them in BASE.HTML",
     [](CommandLine& line, std::string_view) { line.options.svg = true; }},
    {"--codepage", "NAME", "code page of the texts in the pictures: 1251 (default), 866, koi8-r or utf-8",
     [](CommandLine& line, std::string_view value) {
         if (CodePageNamed(value)) {
             line.options.codePage = value;
         } else {
             line.Refuse("Unknown code page: " + std::string(value) + " (1251, 866, koi8-r or utf-8)");
         }
     }},
    {"--structured", "", "write while, repeat and if-else instead of labels and gotos",
     [](CommandLine& line, std::string_view) { line.options.structured = true; }},
    {"--locate", "",
     "write no file: add to each compiler message on standard input that names a line of BASE.PP the list "
     "and element that wrote it",
     [](CommandLine& line, std::string_view) {
         line.options.locate = true;
         line.options.quiet = true;
     }},
};

const ProgramIdentity kVormelcIdentity = {
    "Vormel compiler. Version 0.00 alpha by Orlan [27-11-00]",
    "Copyright (c) 2000 Orlan. All rights reserved.",
    "<source.vrl>",
    ".VRL",
    kVormelcSwitches,
};

namespace {

// The procedure writer of the run's mode.
const ProcedureWriter& ProcedureWriterFor(const RunOptions& options) {
    static const GotoProcedureWriter kGotos;
    static const StructuredProcedureWriter kStructured;
    if (options.structured) return kStructured;
    return kGotos;
}

// The generation of a run with --svg. The pictures show the messages at their
// elements and help most when the generation fails, so they are drawn either
// way; after a fatal error of the generator that error is the one reported,
// whatever becomes of the pictures.
void GenerateAndDraw(TDataObject* root, const std::string& sourceName, const RunOptions& options,
                     TPascalCodeGenerator& generator, std::ostream& out) {
    for (const std::string& name : PictureFileNames(sourceName, root)) {
        RefuseOutputOverSource(sourceName, name, TTreeParser::kFatalExitCode);
    }
    const TextCodePage codePage = *CodePageNamed(options.codePage);
    PictureMessages messages;
    // The page shows each list's Pascal beside its drawing.
    MappedText program;
    LineOrigins origins;
    generator.RecordOrigins(&origins, &program.text);
    const auto draw = [&] {
        generator.WriteOut();
        generator.RecordOrigins(nullptr, nullptr);
        program.lines = origins.OfLines(program.text);
        WritePictures(root, sourceName, codePage, messages, &program, out);
    };
    try {
        generator.Generate(root, out, &messages);
    } catch (const FatalError&) {
        try {
            draw();
        } catch (const FatalError&) {
        }
        throw;
    }
    draw();
}

void ReportParsed(const TTreeParser& parser, const RunOptions& options, std::ostream& out) {
    if (options.quiet) return;
    WriteConsoleLine(out, std::to_string(parser.LineCount()) +
                              " line(s) compiled successfully, no syntax errors detected.");
    WriteConsoleLine(out, "");
    WriteConsoleLine(out, "Starting code generation...");
}

}  // namespace

void LocateMessages(const std::string& sourceName, const RunOptions& options, std::istream& messages,
                    std::ostream& out) {
    TTreeParser parser(sourceName);
    parser.Parse();
    std::string program;
    LineOrigins origins;
    std::exception_ptr generationFailure;
    {
        TPascalCodeGenerator generator(&program);
        generator.SetProcedureWriter(ProcedureWriterFor(options));
        generator.RecordOrigins(&origins, nullptr);
        // The run's warnings were the run's to show; these lines are the
        // compiler's.
        std::ostringstream warnings;
        try {
            generator.Generate(parser.Root(), warnings);
        } catch (const FatalError&) {
            generationFailure = std::current_exception();
        }
        generator.Complete();
    }
    // A generation that failed wrote its program as far as it got: the
    // messages are about that one.
    const MessageLocator locator(parser.Root(), SiblingFileName(sourceName, ".PP"), origins.OfLines(program));
    locator.LocateAll(messages, out);
    if (generationFailure != nullptr) std::rethrow_exception(generationFailure);
}

void CompileFile(const std::string& sourceName, const RunOptions& options, std::ostream& out) {
    if (options.locate) {
        LocateMessages(sourceName, options, std::cin, out);
        return;
    }
    const std::string copyName = SiblingFileName(sourceName, ".VRC");
    const std::string programName = SiblingFileName(sourceName, ".PP");
    if (!options.quiet) WriteConsoleLine(out, "Compiling file: " + sourceName + "...");

    // A source that is no readable regular file (missing, a directory, no
    // access) is read before any output exists: the parser reports it, and
    // no file is created or truncated.
    TTreeParser parser(sourceName);
    // The generator marks most elements once.
    parser.KeepSpareRoom(1);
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
    generator.SetProcedureWriter(ProcedureWriterFor(options));

    if (!readBeforeOutputs) parser.Parse();
    ReportParsed(parser, options, out);
    OutputPipeline(parser, treeWriter, generator).Run([&](TDataObject* root) {
        if (options.svg) {
            GenerateAndDraw(root, sourceName, options, generator, out);
        } else {
            generator.Generate(root, out);
        }
    });
    if (!options.quiet) WriteConsoleLine(out, "All done.");
}

}  // namespace vormel
