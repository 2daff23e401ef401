// The real tarnic program: its command line, its console lines, the .VRL
// files it writes and its exit codes.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tools/mkpro/ProjectImage.h"
#include "tests/support/GeneratedFile.h"
#include "tests/support/TempDir.h"

using namespace vormel;

using namespace std::string_literals;
using mkpro::Element;
using mkpro::ElementKind;

namespace {

// Console texts and file contents are written with LF here and compared
// with CR LF line ends.
std::string Crlf(const std::string& text) {
    // Inserts '\r' before each '\n', so "a\nb" becomes "a\r\nb".
    std::string result;
    for (char c : text) {
        if (c == '\n') result += '\r';
        result += c;
    }
    return result;
}

const std::string kBanner = Crlf(
    "Tarnic convertor. Version 0.00 alpha by Orlan [28-11-00]\n"
    "Copyright (c) 2000 Orlan. All rights reserved.\n"
    "\n");
const std::string kSyntax = Crlf(
    "Syntax: tarnic [<switches>] <source.pro> [<switches>]\n"
    "/q = operate quetly\n");

std::string Progress(const std::string& sourceName) {
    return Crlf("Converting file: " + sourceName + "...\n"
                "Object tree created.\n"
                "\n"
                "Starting code generation...\n"
                "All done.\n");
}

// What a .VRL file holds when no tree was written into it.
const std::string kFramedOnly = kLineCommentHeader + std::string(kLineCommentTrailer);

// The conversion time stands in the "Date" attribute; it is replaced by
// <date> once its form was checked.
std::string WithoutDate(const std::string& vrl) {
    // The pattern also fixes the date's form: four-digit year, two-digit fields, and the GMT
    // suffix. Only the first match is replaced, so the header's Date is the one checked.
    static const std::regex kDate("Date = \"\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} GMT\"");
    return std::regex_replace(vrl, kDate, "Date = \"<date>\"", std::regex_constants::format_first_only);
}

std::string DemoProject() {
    // The date bytes are stored but never shown in the text, which carries the conversion time
    // instead.
    mkpro::ProjectImage image({.name = "Demo", .date = {7, 208}, .file = "C:\\WORK\\DEMO.PRO", .author = "Orlan"});
    // The quotes in the page name check that the text escapes them, as kDemoVrl shows.
    image.AddPage({.name = "Main \"A\"", .nameLength = std::nullopt, .visible = 1, .position = 0});
    image.AddElement({.kind = ElementKind::Entry, .name = "S", .tag = 1, .top = 20, .left = 80, .outputs = {20}});
    // The connector's tag 20 is the entry's single output and the exit's single input. It links
    // tag 1 to tag 2 by one vertical knee, given as left, top, right, bottom, type 'V' and an
    // empty separator.
    image.AddElement({.kind = ElementKind::Connector, .tag = 20, .topLeft = 120, .tagStart = 1, .tagEnd = 2,
                      .topStart = 50, .topEnd = 90, .knees = {{120, 50, 120, 90, 'V', {}}}});
    image.AddElement({.kind = ElementKind::Exit, .name = "E", .tag = 2, .top = 90, .left = 80, .inputs = {20}});
    return image.Bytes();
}

// A raw string, so the doubled backslashes and the \" are the literal text expected in the file.
// The knee attributes carry the suffix 0, and Knees follows them.
const std::string kDemoVrl = kLineCommentHeader + Crlf(R"(
type = "Kelbon Project File"
attributes = (
  Version = "1.0"
  Name = "Demo"
  Date = "<date>"
  File = "C:\\WORK\\DEMO.PRO"
  Pages = "1"
  Author = "Orlan"
  Code = ""
)

object = (
  type = "Page"
  attributes = (
    Name = "Main \"A\""
    Visible = "1"
    Position = "0"
  )

  object = (
    type = "Entry"
    attributes = (
      Tag = "1"
      Top = "20"
      Left = "80"
      Name = "S"
      Inputs = "0"
      Outputs = "1"
      Output0 = "20"
    )
  )

  object = (
    type = "Connector"
    attributes = (
      Tag = "20"
      TopLeft = "120"
      TagStart = "1"
      TagEnd = "2"
      TopStart = "50"
      TopEnd = "90"
      Left0 = "120"
      Top0 = "50"
      Right0 = "120"
      Bottom0 = "90"
      Type0 = "V"
      Knees = "1"
    )
  )

  object = (
    type = "Exit"
    attributes = (
      Tag = "2"
      Top = "90"
      Left = "80"
      Name = "E"
      Inputs = "1"
      Input0 = "20"
      Outputs = "0"
    )
  )
)

// End of file.
)");

ProgramResult TarnicIn(const TempDir& directory, const std::vector<std::string>& arguments) {
    return RunIn(directory.Path().string(), BuiltProgram("tarnic"), arguments);
}

class TarnicTest : public ::testing::Test {
protected:
    // Each run works in the fixture's temporary directory, where File builds paths.
    ProgramResult Tarnic(const std::vector<std::string>& arguments) { return TarnicIn(dir_, arguments); }
    std::string File(const std::string& name) const { return dir_.File(name); }

    TempDir dir_;
};

TEST_F(TarnicTest, ConvertsAProjectIntoObjectTreeText) {
    WriteFileBytes(File("DEMO.PRO"), DemoProject());
    const ProgramResult run = Tarnic({"DEMO.PRO"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, kBanner + Progress("DEMO.PRO"));
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(WithoutDate(ReadFileBytes(File("DEMO.VRL"))), kDemoVrl);
}

// The old file of 100,000 bytes is longer than the new text, so the comparison also shows that it
// was truncated, not overwritten in place.
TEST_F(TarnicTest, ReplacesAnExistingOutputFile) {
    WriteFileBytes(File("DEMO.PRO"), DemoProject());
    WriteFileBytes(File("DEMO.VRL"), std::string(100000, 'x'));
    EXPECT_EQ(Tarnic({"/q", "DEMO.PRO"}).exitCode, 0);
    EXPECT_EQ(WithoutDate(ReadFileBytes(File("DEMO.VRL"))), kDemoVrl);
}

// Unlike vormelc, tarnic appends ".PRO" to a name without a dot and opens a name with a dot
// unchanged. The output base stops at the first dot, so "a.b.PRO" yields a.VRL and "demo.dat"
// yields demo.VRL.
TEST_F(TarnicTest, CommandLineSwitchesAndNames) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string output;
        const char* written;  // the .VRL file that must exist afterwards, if any
    };
    const std::string kHelp = kBanner + kSyntax;
    // The switches of both programs, then tarnic's own.
    const std::string kSwitches = Crlf(
        "\n"
        "Switches:\n"
        "  -q, --quiet, /q, /Q  operate quietly: no banner and no progress lines\n"
        "  -h, --help           show this text (exit code 0)\n"
        "  --version            show the version line (exit code 0)\n"
        "  -?, /?               show the syntax text (exit code 255)\n"
        "  --                   end of the switches: every later argument is a source name\n"
        "  --to-pro             the way back: read object tree text (default .VRL) and write BASE.PRO\n"
        "  --force              with --to-pro: replace an existing BASE.PRO\n");
    // "-?" or "/?" anywhere gives the syntax text with 255, even with a source or "/q", while "-h"
    // and "--help" add the switch list and exit with 0.
    const Case cases[] = {
        {{}, 255, kHelp, nullptr},
        {{"/q"}, 255, kHelp, nullptr},
        {{"/?", "DEMO.PRO"}, 255, kHelp, nullptr},
        {{"DEMO.PRO", "-?"}, 255, kHelp, nullptr},
        {{"/q", "DEMO.PRO", "/?"}, 255, kHelp, nullptr},
        {{"-h"}, 0, kHelp + kSwitches, nullptr},
        {{"--help", "DEMO.PRO"}, 0, kHelp + kSwitches, nullptr},
        {{"-o", "out.VRL", "DEMO.PRO"}, 255, kBanner + Crlf("Unknown switch: -o\n") + kSyntax, nullptr},
        {{"DEMO.PRO", "--verbose"}, 255, kBanner + Crlf("Unknown switch: --verbose\n") + kSyntax, nullptr},
        {{"-q", "--", "DEMO.PRO"}, 0, "", "DEMO.VRL"},
        {{"--version"}, 0, Crlf("Tarnic convertor. Version 0.00 alpha by Orlan [28-11-00]\n"), nullptr},
        {{"/q", "DEMO.PRO"}, 0, "", "DEMO.VRL"},
        {{"DEMO.PRO", "/Q"}, 0, "", "DEMO.VRL"},
        {{"-q", "DEMO.PRO"}, 0, "", "DEMO.VRL"},
        {{"DEMO.PRO", "--quiet"}, 0, "", "DEMO.VRL"},
        {{"DEMO"}, 0, kBanner + Progress("DEMO.PRO"), "DEMO.VRL"},
        {{"demo.dat"}, 0, kBanner + Progress("demo.dat"), "demo.VRL"},
        {{"a.b.PRO"}, 0, kBanner + Progress("a.b.PRO"), "a.VRL"},
        // A dot in the directory part: the name is opened unchanged.
        {{"sub.dir/DEMO"}, 0, kBanner + Progress("sub.dir/DEMO"), "sub.dir/DEMO.VRL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        TempDir directory;
        // Every case gets the same four sources, so each one can name any of them.
        for (const char* name : {"DEMO.PRO", "demo.dat", "a.b.PRO"}) {
            WriteFileBytes(directory.File(name), DemoProject());
        }
        std::filesystem::create_directory(directory.Path() / "sub.dir");
        WriteFileBytes(directory.File("sub.dir/DEMO"), DemoProject());

        const ProgramResult run = TarnicIn(directory, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.output, c.output);
        if (c.written != nullptr) {
            EXPECT_EQ(WithoutDate(ReadFileBytes(directory.File(c.written))), kDemoVrl);
        } else {
            // Only the root DEMO.VRL is checked, since the failing cases would write the demo
            // source's output there.
            EXPECT_FALSE(std::filesystem::exists(directory.Path() / "DEMO.VRL"));
        }
    }
}

TEST_F(TarnicTest, MissingFileEndsWithTheFatalLineAndNoOutput) {
    // A source that cannot be opened is reported as a format error at offset 0xFFFFFFFF, exit code
    // 255. Unlike a faulty file, it leaves no .VRL at all.
    const ProgramResult run = Tarnic({"NOPE"});
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(run.output,
              kBanner + Crlf("Converting file: NOPE.PRO...\n"
                             "Fatal: wrong file format at offset 0xFFFFFFFF (header, starts at 0xFFFFFFFF)\n"));
    EXPECT_FALSE(std::filesystem::exists(File("NOPE.VRL")));
}

TEST_F(TarnicTest, FormatDefectsEndWithExitCode255EvenWhenQuiet) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* line;
    };
    std::string lowerCaseEnd = DemoProject();
    lowerCaseEnd.back() = 'e';
    std::string unknownCode = DemoProject();
    // The value 2 is not one of the codes RecordCode defines, so the reader refuses the record.
    unknownCode[0x66] = 2;  // the entry's type code
    const Case cases[] = {
        {"lower-case e for E", lowerCaseEnd,
         "Fatal: wrong file format at offset 0xC3 (element, starts at 0xC2)"},
        {"unknown element code", unknownCode,
         "Fatal: wrong file format at offset 0x64 (element, starts at 0x66)"},
        {"header cut short", DemoProject().substr(0, 10),
         "Fatal: wrong file format at offset 0x5 (header, starts at 0x0)"},
    };
    // Each case is run quietly, so the output is the Fatal line alone. The .VRL then holds only
    // the frame, because the tree is never written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(File("BAD.PRO"), c.bytes);
        const ProgramResult run = Tarnic({"/q", "BAD.PRO"});
        EXPECT_EQ(run.exitCode, 255);
        EXPECT_EQ(run.output, Crlf(c.line + "\n"s));
        EXPECT_EQ(ReadFileBytes(File("BAD.VRL")), kFramedOnly);
    }
}

TEST_F(TarnicTest, TooManyElementsOnOnePageEndWithRunTimeError214) {
    mkpro::ProjectImage image(mkpro::ProjectHeader{});
    image.AddPage({});
    // A default header and page with 16,381 exits, tags 0 to 16380, is expected to stop with
    // runtime error 214 and leave only the framed .VRL.
    for (int i = 0; i < 16381; ++i) image.AddElement({.kind = ElementKind::Exit, .name = "E", .tag = i});
    WriteFileBytes(File("BIG.PRO"), image.Bytes());
    const ProgramResult run = Tarnic({"BIG.PRO"});
    EXPECT_EQ(run.exitCode, 214);
    EXPECT_EQ(run.output, kBanner + Crlf("Converting file: BIG.PRO...\nRuntime error 214\n"));
    EXPECT_EQ(ReadFileBytes(File("BIG.VRL")), kFramedOnly);
}

TEST_F(TarnicTest, OutputThatCannotBeCreatedEndsWithExitCode101) {
    WriteFileBytes(File("DEMO.PRO"), DemoProject());
    // A directory named DEMO.VRL blocks creating the output, which gives exit code 101 and a
    // message ending with the system's reason in parentheses.
    std::filesystem::create_directory(dir_.Path() / "DEMO.VRL");
    const ProgramResult run = Tarnic({"DEMO.PRO"});
    EXPECT_EQ(run.exitCode, 101);
    EXPECT_EQ(run.output, kBanner + Crlf("Converting file: DEMO.PRO...\n"
                                         "Fatal: cannot write file DEMO.VRL (Is a directory)\n"));
}

}  // namespace
