/*
 * Runs the built vormelc program in a fresh temporary directory and checks its exit code, its
 * console text, and the .VRC copy and .PP program it writes beside the source. Each case writes a
 * source with WriteFileBytes, runs it through RunVormelc, which also expects nothing on standard
 * error, and compares the output with texts built here from kBanner, kSyntax and Progress, all
 * with CR LF line ends. A .VRC copy is object tree text between kLineCommentHeader and
 * kLineCommentTrailer, so every expected copy is built from those two pieces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ObjectTreeTextExample.h"
#include "tests/support/GeneratedFile.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

using namespace vormel;

namespace {

// The banner opens every console text unless the run is quiet; "--version" prints only its first
// line.
const std::string kBanner =
    "Vormel compiler. Version 0.00 alpha by Orlan [27-11-00]\r\n"
    "Copyright (c) 2000 Orlan. All rights reserved.\r\n"
    "\r\n";
// Printed after the banner for no source, for "-?" or "/?" anywhere, and after an "Unknown switch"
// line, always with exit code 255.
const std::string kSyntax =
    "Syntax: vormelc [<switches>] <source.vrl> [<switches>]\r\n"
    "/q = operate quetly\r\n";
const std::string kCopyHeader = kLineCommentHeader;
const std::string kCopyTrailer(kLineCommentTrailer);
// What a run that stopped before writing the tree leaves in its files.
const std::string kFramedCopy = kCopyHeader + kCopyTrailer;
// The .PP file of a failed run holds a single CR LF and nothing else.
const std::string kFramedProgram = "\r\n";

// A project without lists: the generator writes it without a message.
const std::string kSmallSource = "type = \"P\"\r\n";
// The copy re-indents nothing here but sets one empty line after the header and one before the
// trailer around the single attribute line.
const std::string kSmallCopy = kCopyHeader + "\r\ntype = \"P\"\r\n\r\n" + kCopyTrailer;
// Compared with kSmallCopy, only the attribute line is missing: the frame and its two empty lines
// remain even when the tree is empty.
const std::string kEmptyCopy = kCopyHeader + "\r\n\r\n" + kCopyTrailer;

// The number of lines counts the last line even when it is empty: kSmallSource has one '\n', so it
// reports 2, and an empty file reports 1.
std::string Progress(const std::string& sourceName, int lineCount) {
    return "Compiling file: " + sourceName + "...\r\n" + std::to_string(lineCount) +
           " line(s) compiled successfully, no syntax errors detected.\r\n"
           "\r\n"
           "Starting code generation...\r\n";
}

// Indentation is two spaces per level, capped at 255: Blanks(2) gives 4 spaces, while Blanks(200)
// gives min(400, 255) = 255.
std::string Blanks(int depth) { return std::string(static_cast<std::size_t>(std::min(2 * depth, 255)), ' '); }

bool Exists(const std::string& fileName) { return std::filesystem::exists(fileName); }

// Runs vormelc in Directory. Whatever happens, it writes nothing to
// standard error (where the sanitizers would report).
ProgramResult RunVormelc(const TempDir& directory, const std::vector<std::string>& arguments) {
    ProgramResult result = RunIn(directory.Path().string(), BuiltProgram("vormelc"), arguments);
    EXPECT_EQ(result.errors, "");
    return result;
}

// A switch counts only as a whole argument, in any position. "/?" wins over a source and over
// "/q", and quiet runs print nothing on success. An unknown switch still shows the syntax text,
// but after "/q" it loses the banner, as the "-o" case shows.
TEST(VormelcTest, SwitchesAreWholeArgumentsAnywhere) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string output;
        bool compiles;  // p.VRC and p.PP are written
    };
    const std::string compiled = kBanner + Progress("p.vrl", 2) + "All done.\r\n";
    const std::vector<Case> cases = {
        {{}, 255, kBanner + kSyntax, false},
        {{"/q"}, 255, kBanner + kSyntax, false},
        {{"/?"}, 255, kBanner + kSyntax, false},
        {{"p.vrl", "-?"}, 255, kBanner + kSyntax, false},
        {{"/q", "p.vrl", "/?"}, 255, kBanner + kSyntax, false},
        {{"--version"}, 0, "Vormel compiler. Version 0.00 alpha by Orlan [27-11-00]\r\n", false},
        {{"p.vrl"}, 0, compiled, true},
        {{"--", "p.vrl"}, 0, compiled, true},
        {{"-x", "p.vrl"}, 255, kBanner + "Unknown switch: -x\r\n" + kSyntax, false},
        {{"p.vrl", "--verbose"}, 255, kBanner + "Unknown switch: --verbose\r\n" + kSyntax, false},
        {{"/q", "-o", "p.vrl"}, 255, "Unknown switch: -o\r\n" + kSyntax, false},
        {{"/q", "p.vrl"}, 0, "", true},
        {{"p.vrl", "/Q"}, 0, "", true},
        {{"-q", "p.vrl"}, 0, "", true},
        {{"p.vrl", "--quiet", "/q"}, 0, "", true},
    };
    for (const Case& c : cases) {
        std::string arguments;
        // The arguments are joined into a single trace line so that a failing case names its own
        // command line.
        for (const std::string& argument : c.arguments) arguments += " " + argument;
        SCOPED_TRACE("vormelc" + arguments);
        TempDir dir;
        WriteFileBytes(dir.File("p.vrl"), kSmallSource);
        const ProgramResult result = RunVormelc(dir, c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.output, c.output);
        // Both outputs exist exactly when the run compiled; a syntax or unknown-switch exit must
        // leave neither behind.
        EXPECT_EQ(Exists(dir.File("p.VRC")), c.compiles);
        EXPECT_EQ(Exists(dir.File("p.PP")), c.compiles);
        if (c.compiles) {
            EXPECT_EQ(ReadFileBytes(dir.File("p.VRC")), kSmallCopy);
        }
    }
}

// Help is shown even with a source present, and that source is then not compiled. Only the start
// of the text and one fragment per switch group are pinned, so the descriptions can change freely.
TEST(VormelcTest, HelpListsEverySwitch) {
    for (const std::string help : {"-h", "--help"}) {
        SCOPED_TRACE(help);
        TempDir dir;
        WriteFileBytes(dir.File("p.vrl"), kSmallSource);
        const ProgramResult result = RunVormelc(dir, {"p.vrl", help});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(result.output.starts_with(kBanner + kSyntax + "\r\nSwitches:\r\n")) << result.output;
        for (const char* line : {"  -q, --quiet, /q, /Q  ", "  -h, --help  ", "  --version  ", "  --  "}) {
            EXPECT_NE(result.output.find(line), std::string::npos) << line;
        }
        EXPECT_FALSE(Exists(dir.File("p.VRC")));
    }
}

// The base name is the argument up to its first dot. An argument without a dot gets ".VRL",
// matching the upper-case name on disk, so "a.b.vrl" yields a.VRC, and "prog" opens prog.VRL.
// Directories and spaces are kept as given.
TEST(VormelcTest, OutputsGoBesideTheSourceUnderItsBaseName) {
    struct Case {
        std::string source;    // the file as it lies on disk
        std::string argument;
        std::string compiled;  // the name in "Compiling file: "
        std::string copy;
        std::string program;
    };
    const std::vector<Case> cases = {
        {"prog.VRL", "prog", "prog.VRL", "prog.VRC", "prog.PP"},
        {"a.b.vrl", "a.b.vrl", "a.b.vrl", "a.VRC", "a.PP"},
        {"sub/q.VRL", "sub/q", "sub/q.VRL", "sub/q.VRC", "sub/q.PP"},
        {"my prog.vrl", "my prog.vrl", "my prog.vrl", "my prog.VRC", "my prog.PP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        TempDir dir;
        // The "sub" directory is needed only by the "sub/q" case, but it is created for every case
        // so that all cases share one setup.
        std::filesystem::create_directory(dir.Path() / "sub");
        WriteFileBytes(dir.File(c.source), kSmallSource);
        const ProgramResult result = RunVormelc(dir, {c.argument});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.output, kBanner + Progress(c.compiled, 2) + "All done.\r\n");
        EXPECT_EQ(ReadFileBytes(dir.File(c.copy)), kSmallCopy);
        EXPECT_TRUE(Exists(dir.File(c.program)));
    }
}

TEST(VormelcTest, FailedRunsLeaveFramedFiles) {
    std::string manyAttributes = "attributes = (\r\n";
    // The loop runs from 0 to 16380 inclusive, so the object gets 16,381 attributes, the count at
    // which the run is expected to stop with runtime error 214.
    for (int i = 0; i <= 16380; ++i) manyAttributes += "A" + std::to_string(i) + " = \"\"\r\n";
    manyAttributes += ")\r\n";
    struct Case {
        const char* what;
        bool sourceExists;
        std::string source;
        std::vector<std::string> arguments;
        int exitCode;
        std::string output;
    };
    const std::vector<Case> cases = {
        {"missing source", false, "", {"x.vrl"}, 254,
         kBanner + "Compiling file: x.vrl...\r\nx.vrl(0,0): Fatal: file not found\r\n"},
        {"missing source, quiet", false, "", {"x", "/q"}, 254, "x.VRL(0,0): Fatal: file not found\r\n"},
        {"a source after \"--\" that begins with \"-\"", false, "", {"--", "-x"}, 254,
         kBanner + "Compiling file: -x.VRL...\r\n-x.VRL(0,0): Fatal: file not found\r\n"},
        {"syntax error", true, "type = \"P\"\r\nattributes = (\r\n  Name = 'v'\r\n)\r\n", {"x.vrl"}, 254,
         kBanner + "Compiling file: x.vrl...\r\nx.vrl(3,9): Fatal: string constant expected\r\n"},
        {"syntax error, quiet", true, "object = (", {"-q", "x.vrl"}, 254,
         "x.vrl(1,10): Fatal: \")\" expected\r\n"},
        {"16,381 attributes in one object", true, manyAttributes, {"x.vrl"}, 214,
         kBanner + "Compiling file: x.vrl...\r\nRuntime error 214\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.sourceExists) WriteFileBytes(dir.File("x.vrl"), c.source);
        const ProgramResult result = RunVormelc(dir, c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.output, c.output);
        // Only the case after "--" has "-x" as its last argument; every other case uses the base
        // "x".
        const std::string base = c.arguments.back() == "-x" ? "-x" : "x";
        // A source that cannot be read leaves no files at all.
        EXPECT_EQ(Exists(dir.File(base + ".VRC")), c.sourceExists);
        EXPECT_EQ(Exists(dir.File(base + ".PP")), c.sourceExists);
        // A source that was read but failed to compile leaves both files in place, holding only
        // the empty frame and a bare CR LF.
        if (c.sourceExists) {
            EXPECT_EQ(ReadFileBytes(dir.File(base + ".VRC")), kFramedCopy);
            EXPECT_EQ(ReadFileBytes(dir.File(base + ".PP")), kFramedProgram);
        }
    }
}

// A file of 5000 NUL bytes has no '\n', so, like a 0-byte file, it counts as one line and yields
// the empty framed copy.
TEST(VormelcTest, SourcesWithoutTokensGiveAnEmptyTree) {
    struct Case {
        const char* what;
        std::string source;
    };
    const std::vector<Case> cases = {
        {"0-byte file", ""},
        {"NUL bytes", std::string(5000, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFileBytes(dir.File("e.vrl"), c.source);
        const ProgramResult result = RunVormelc(dir, {"e.vrl"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.output, kBanner + Progress("e.vrl", 1) + "All done.\r\n");
        EXPECT_EQ(ReadFileBytes(dir.File("e.VRC")), kEmptyCopy);
        EXPECT_TRUE(Exists(dir.File("e.PP")));
    }
}

// The copy is written before code generation, so it equals the example byte for byte even though
// the run ends with exit code 255. Only the first seven characters after the progress text are
// pinned.
TEST(VormelcTest, TheWorkedExampleReadsBackIntoAnIdenticalCopy) {
    TempDir dir;
    WriteFileBytes(dir.File("demo.vrl"), kObjectTreeTextExample);
    const ProgramResult result = RunVormelc(dir, {"demo.vrl"});
    EXPECT_EQ(ReadFileBytes(dir.File("demo.VRC")), kObjectTreeTextExample);
    // Its entry leads nowhere, which the code generator reports after the
    // copy has been written.
    const std::string progress = kBanner + Progress("demo.vrl", 27);
    EXPECT_EQ(result.output.substr(0, progress.size()), progress);
    EXPECT_EQ(result.output.substr(progress.size(), 7), "Fatal: ");
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_TRUE(Exists(dir.File("demo.PP")));
}

// The chain nests objects 100,000 levels deep inside the exit object. From level 129 on, Blanks
// caps the indentation at 255 spaces, so the source uses that capped indentation too.
TEST(VormelcTest, ObjectsNestedOneHundredThousandDeepAreCopiedWhole) {
    // A list whose entry leads to its exit; the exit holds a chain of
    // nested objects that the code generator does not look into. The source
    // is written in canonical form, so the copy must equal it.
    constexpr int kChainDepth = 100000;
    std::string text = kCopyHeader +
                       "\r\n"
                       "type = \"Project\"\r\n"
                       "\r\n"
                       "object = (\r\n"
                       "  type = \"List\"\r\n"
                       "  attributes = (\r\n"
                       "    Name = \"Main\"\r\n"
                       "  )\r\n";
    // The lambda opens an object, writes its type and attributes, and closes only the attribute
    // list. The caller closes the object, except for the exit, which stays open to hold the chain.
    const auto element = [](const std::string& type, const std::vector<std::string>& attributes) {
        std::string lines = "\r\n  object = (\r\n    type = \"" + type + "\"\r\n    attributes = (\r\n";
        for (const std::string& attribute : attributes) lines += "      " + attribute + "\r\n";
        return lines + "    )\r\n";
    };
    // The links resolve: the entry's Output0 is tag 2, the connector, whose TagEnd is tag 3, the
    // exit, so code generation succeeds.
    text += element("Entry", {"Tag = \"1\"", "Outputs = \"1\"", "Output0 = \"2\""}) + "  )\r\n";
    text += element("Connector", {"Tag = \"2\"", "TagEnd = \"3\""}) + "  )\r\n";
    text += element("Exit", {"Tag = \"3\""});
    // An object at nesting level d is indented by Blanks(d - 1), matching the two spaces of the
    // exit itself at level 2. The closing loop walks the same levels in reverse.
    for (int depth = 3; depth < 3 + kChainDepth; ++depth) text += "\r\n" + Blanks(depth - 1) + "object = (\r\n";
    for (int depth = 3 + kChainDepth - 1; depth >= 3; --depth) text += Blanks(depth - 1) + ")\r\n";
    // These lines close the exit object and the list object, then come the empty line and the
    // trailer.
    text += "  )\r\n)\r\n\r\n" + kCopyTrailer;
    TempDir dir;
    WriteFileBytes(dir.File("deep.vrl"), text);

    const ProgramResult result = RunVormelc(dir, {"deep.vrl"});
    // The count is computed rather than written down, because the text is generated. One is added
    // for the line after the last '\n', as Progress expects.
    const int lineCount = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    EXPECT_EQ(result.output, kBanner + Progress("deep.vrl", lineCount) + "All done.\r\n");
    EXPECT_EQ(result.exitCode, 0);
    // The comparison uses == inside EXPECT_TRUE, so a failure prints a short message instead of
    // both texts, which run to megabytes.
    EXPECT_TRUE(ReadFileBytes(dir.File("deep.VRC")) == text) << "the copy differs from its canonical source";
    EXPECT_TRUE(Exists(dir.File("deep.PP")));
}

}  // namespace
