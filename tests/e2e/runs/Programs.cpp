/*
 * Describes the two programs under test for the end-to-end tables in this folder: the console text
 * each prints, a small valid source, and the output names it derives from a base name. Vormelc and
 * Tarnic each build a function-local static on first call, and BothPrograms holds pointers to
 * those same two objects. The text builders pick vormelc's wording only when name is exactly
 * "vormelc"; any other name gets tarnic's wording. Run launches the built program with the given
 * directory as its working directory.
 */
#include "tests/e2e/runs/Programs.h"

#include <filesystem>

#include "tools/mkpro/ProjectImage.h"

namespace vormel {

namespace {

// Builds tarnic's valid source: a project named "P" holding one empty page named "Main",
// serialized by the mkpro image writer.
std::string OneEmptyPage() {
    mkpro::ProjectImage image(mkpro::ProjectHeader{.name = "P"});
    image.AddPage({.name = "Main"});
    return image.Bytes();
}

}  // namespace

std::string Program::StartLine(const std::string& sourceName) const {
    // Only "vormelc" gets "Compiling". For example, tarnic with "a.PRO" gives "Converting file:
    // a.PRO...\r\n".
    return (name == "vormelc" ? "Compiling file: " : "Converting file: ") + sourceName + "...\r\n";
}

std::string Program::WorkLines(const std::string& sourceName) const {
    // The middle line is fixed text, so it matches only a run of this program's validSource.
    const std::string middle = name == "vormelc" ? "2 line(s) compiled successfully, no syntax errors detected.\r\n"
                                                 : "Object tree created.\r\n";
    return StartLine(sourceName) + middle + "\r\nStarting code generation...\r\n";
}

std::string Program::NotFoundLine(const std::string& sourceName) const {
    if (name == "vormelc") return sourceName + "(0,0): Fatal: file not found\r\n";
    // Unlike vormelc's line, tarnic's line does not contain the source name.
    return "Fatal: wrong file format at offset 0xFFFFFFFF (header, starts at 0xFFFFFFFF)\r\n";
}

std::vector<std::string> Program::Outputs(const std::string& base) const {
    std::vector<std::string> outputs;
    // The order of outputExtensions is kept, so Outputs("w").front() is "w.VRC" for vormelc and
    // "w.VRL" for tarnic.
    for (const std::string& extension : outputExtensions) outputs.push_back(base + extension);
    return outputs;
}

ProgramResult Program::Run(const TempDir& directory, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) const {
    return RunIn(directory.Path().string(), BuiltProgram(name), arguments, environment);
}

const Program& Vormelc() {
    // The fields are, in order: name, source extension, outputs, valid source, reader exit code
    // and banner.
    static const Program program{
        "vormelc",
        ".VRL",
        {".VRC", ".PP"},
        "type = \"P\"\r\n",
        254,
        "Vormel compiler. Version 0.00 alpha by Orlan [27-11-00]\r\n"
        "Copyright (c) 2000 Orlan. All rights reserved.\r\n\r\n",
    };
    return program;
}

const Program& Tarnic() {
    static const Program program{
        "tarnic",
        ".PRO",
        {".VRL"},
        OneEmptyPage(),
        255,
        "Tarnic convertor. Version 0.00 alpha by Orlan [28-11-00]\r\n"
        "Copyright (c) 2000 Orlan. All rights reserved.\r\n\r\n",
    };
    return program;
}

const std::vector<const Program*>& BothPrograms() {
    // The pointers refer to function-local statics, so they stay valid for the whole test process.
    static const std::vector<const Program*> programs = {&Vormelc(), &Tarnic()};
    return programs;
}

bool Exists(const std::string& fileName) {
    std::error_code ignored;
    // symlink_status does not follow links, so a dangling link still counts as existing. The
    // error_code overload turns a failed query into false instead of throwing.
    return std::filesystem::exists(std::filesystem::symlink_status(fileName, ignored));
}

}  // namespace vormel
