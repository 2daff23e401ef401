// tarnic --to-pro, the way back from object tree text to the project file:
// the round trip through the real programs, its console lines, and the
// files it must not harm.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tools/mkpro/ProjectImage.h"
#include "tools/mkpro/SyntheticProject.h"

using namespace vormel;

namespace fs = std::filesystem;

namespace {

// Resolved from this source file's own location, so the test needs the source tree beside the
// build and does not depend on the working directory.
const fs::path kExamples = fs::path(__FILE__).parent_path() / "../../../examples";
// Passed as the environment of every run made through Tarnic(), so a run's output does not change
// with the time it is made; FatalEndsLeaveTheFilesAsTheyWere calls RunIn directly and does not
// pass it.
const std::vector<std::string> kPinnedDate = {"SOURCE_DATE_EPOCH=975420187"};

// Printed before anything else by a run without -q or /q; quiet runs print no banner, and print
// nothing at all when they succeed.
const std::string kBanner =
    "Tarnic convertor. Version 0.00 alpha by Orlan [28-11-00]\r\n"
    "Copyright (c) 2000 Orlan. All rights reserved.\r\n\r\n";

// The lines a successful, non-quiet conversion prints after the banner, with the names formed as
// tarnic forms them, e.g. Progress("d.VRL", "d.PRO") for the argument "d".
std::string Progress(const std::string& source, const std::string& output) {
    return "Converting file: " + source +
           "...\r\nObject tree created.\r\n\r\nWriting project file: " + output + "...\r\nAll done.\r\n";
}

// A small project with a date of its own in the header.
std::string DemoProject() {
    // The date bytes are not zero, so a round trip shows that --to-pro writes zeros where the
    // project had a date (see WithZeroDate).
    mkpro::ProjectImage image({.name = "Demo", .date = {1, 2, 3, 4, 5, 6, 7, 8}, .author = "Orlan"});
    image.AddPage({.name = "Main"});
    // The entry's output and the exit's input both name the connector's tag 20, and the connector
    // runs from tag 1 to tag 2.
    image.AddElement({.kind = mkpro::ElementKind::Entry, .name = "S", .tag = 1, .outputs = {20}});
    image.AddElement({.kind = mkpro::ElementKind::Connector,
                      .tag = 20,
                      .tagStart = 1,
                      .tagEnd = 2,
                      .knees = {{120, 50, 120, 90, 'V', {}}}});
    image.AddElement({.kind = mkpro::ElementKind::Exit, .name = "E", .tag = 2, .inputs = {20}});
    return image.Bytes();
}

class ToProTest : public ::testing::Test {
protected:
    // Each run happens inside the test's own temporary directory, so the names given to tarnic are
    // relative to it.
    ProgramResult Tarnic(const std::vector<std::string>& arguments) {
        return RunIn(dir_.Path().string(), BuiltProgram("tarnic"), arguments, kPinnedDate);
    }
    std::string File(const std::string& name) const { return ReadFileBytes(dir_.File(name)); }
    void Put(const std::string& name, const std::string& bytes) const {
        WriteFileBytes(dir_.File(name), bytes);
    }
    // The names in the directory, sorted.
    std::vector<std::string> Names() const {
        // Sorted so that a comparison does not depend on the order directory_iterator happens to
        // yield.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.Path()))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // D.VRL, the text that tarnic makes of the demo project.
    void PutDemoText() {
        Put("DEMO.PRO", DemoProject());
        ASSERT_EQ(Tarnic({"-q", "DEMO.PRO"}).exitCode, 0);
        // Renaming means --to-pro will write D.PRO, and removing the project leaves D.VRL as the
        // only file in the directory.
        fs::rename(dir_.File("DEMO.VRL"), dir_.File("D.VRL"));
        fs::remove(dir_.File("DEMO.PRO"));
    }

    TempDir dir_;
};

// Project with the eight bytes of the header's date as zeros, as --to-pro
// writes them.
std::string WithZeroDate(std::string project) {
    // Eight bytes are overwritten starting one byte past the value of byte 0; with 4 in byte 0 the
    // bytes at offsets 5 through 12 become zeros. at(0) throws on an empty string.
    project.replace(1 + static_cast<std::uint8_t>(project.at(0)), 8, 8, '\0');
    return project;
}

TEST_F(ToProTest, RoundTripsTheExampleAndProjectsOfSeveralSizes) {
    ASSERT_EQ(
        RunIn(dir_.Path().string(), BuiltProgram("mkpro"), {(kExamples / "counter.mkpro").string(), "C.PRO"})
            .exitCode,
        0);
    // The bundled counter example made by mkpro, the demo project, and two synthetic projects
    // built with different size arguments.
    const std::vector<std::pair<std::string, std::string>> projects = {
        {"COUNTER", File("C.PRO")},
        {"DEMO", DemoProject()},
        {"SMALL", mkpro::SyntheticProject(20'000).Bytes()},
        {"LARGE", mkpro::SyntheticProject(2'600'000).Bytes()},
    };
    for (const auto& [name, project] : projects) {
        SCOPED_TRACE(name);
        Put(name + ".PRO", project);
        ASSERT_EQ(Tarnic({"/q", name + ".PRO"}).exitCode, 0);
        const std::string text = File(name + ".VRL");
        // Removed because --to-pro refuses to replace an existing project without --force.
        fs::remove(dir_.File(name + ".PRO"));

        const ProgramResult back = Tarnic({"/q", "--to-pro", name + ".VRL"});
        EXPECT_EQ(back.exitCode, 0) << back.output;
        EXPECT_EQ(back.output, "");
        // EXPECT_TRUE over == keeps a mismatch from printing the whole byte strings, which run to
        // megabytes for the large project.
        EXPECT_TRUE(File(name + ".PRO") == WithZeroDate(project));

        // A second forward conversion of the written project must give the first text byte for
        // byte, although the header date is now zeros.
        ASSERT_EQ(Tarnic({"/q", name + ".PRO"}).exitCode, 0);
        EXPECT_TRUE(File(name + ".VRL") == text);
    }
}

TEST_F(ToProTest, ConsoleLinesAndSourceNames) {
    PutDemoText();
    const ProgramResult run = Tarnic({"--to-pro", "D.VRL"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, kBanner + Progress("D.VRL", "D.PRO"));
    const std::string project = File("D.PRO");
    EXPECT_EQ(project, WithZeroDate(DemoProject()));

    struct Case {
        std::vector<std::string> arguments;
        std::string output;
        std::vector<std::string> written;
    };
    // "d" gains the .VRL extension, "x.y.vrl" gives x.PRO because the output name stops at the
    // first dot, "--" lets a name start with "-", and two sources give two projects; switches may
    // stand before or after names.
    const std::vector<Case> cases = {
        {{"d", "--to-pro"}, kBanner + Progress("d.VRL", "d.PRO"), {"d.PRO"}},
        {{"--to-pro", "-q", "x.y.vrl"}, "", {"x.PRO"}},
        {{"/q", "--to-pro", "--", "-d.VRL"}, "", {"-d.PRO"}},
        {{"--to-pro", "/q", "d.VRL", "x.y.vrl"}, "", {"d.PRO", "x.PRO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        // Sources are rewritten and outputs removed before each case, so an output left by an
        // earlier case cannot cause an existing-file refusal; removing a file that is not there is
        // no error.
        for (const char* name : {"d.VRL", "x.y.vrl", "-d.VRL"}) Put(name, File("D.VRL"));
        for (const char* name : {"d.PRO", "x.PRO", "-d.PRO"}) fs::remove(dir_.File(name));
        const ProgramResult result = Tarnic(c.arguments);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.output, c.output);
        for (const std::string& name : c.written) EXPECT_EQ(File(name), project) << name;
    }
}

TEST_F(ToProTest, AnExistingProjectIsReplacedOnlyWithForce) {
    PutDemoText();
    Put("D.PRO", "the original");
    // A dangling link counts as an existing output: tarnic must refuse it too, and must not write
    // through it.
    fs::create_symlink("nowhere", dir_.File("L.PRO"));
    Put("L.VRL", File("D.VRL"));
    for (const std::string name : {"D.PRO", "L.PRO"}) {
        // The source takes the first letter of the output: D.PRO comes from D.VRL, and L.PRO from
        // L.VRL.
        const std::string source = name.substr(0, 1) + ".VRL";
        const ProgramResult refused = Tarnic({"--to-pro", source});
        EXPECT_EQ(refused.exitCode, 255);
        EXPECT_EQ(refused.output, kBanner + "Converting file: " + source + "...\r\nFatal: output file " +
                                      name + " exists (use --force to replace it)\r\n");
        // Quiet runs still print the fatal line, only without the banner and progress line.
        const ProgramResult quiet = Tarnic({"-q", "--to-pro", source});
        EXPECT_EQ(quiet.output, "Fatal: output file " + name + " exists (use --force to replace it)\r\n");
    }
    EXPECT_EQ(File("D.PRO"), "the original");
    EXPECT_TRUE(fs::is_symlink(dir_.File("L.PRO")));

    const ProgramResult forced = Tarnic({"--force", "-q", "--to-pro", "D.VRL"});
    EXPECT_EQ(forced.exitCode, 0);
    EXPECT_EQ(File("D.PRO"), WithZeroDate(DemoProject()));
    // The forced run replaced D.PRO alone: the link is still there, and no other file appeared.
    EXPECT_EQ(Names(), (std::vector<std::string>{"D.PRO", "D.VRL", "L.PRO", "L.VRL"}));
}

// Every run that ends at a fatal line leaves the directory as it was: no
// project file, no file half written beside it, the source untouched.
TEST_F(ToProTest, FatalEndsLeaveTheFilesAsTheyWere) {
    PutDemoText();
    const std::string sound = File("D.VRL");
    std::string refused = sound;
    // The text still parses, but Top gets a value the project file cannot hold; 9 is the length of
    // `Top = "0"`.
    refused.replace(refused.find("Top = \"0\""), 9, "Top = \"-5\"");
    struct Case {
        std::string what;
        std::string source;  // its text, in P.VRL unless the argument names another file
        std::vector<std::string> arguments;
        int exitCode;
        std::string line;
    };
    // Read and parse errors end with 254, refusals of the tree or of the output with 255, and a
    // failed write with 101.
    const std::vector<Case> cases = {
        {"the output is the source",
         sound,
         {"--to-pro", "--force", "P.PRO"},
         255,
         "Fatal: output file P.PRO is the source file itself"},
        {"a syntax error",
         "type = \"Kelbon Project File\"\r\nattributes = (\r\n  Name = x\r\n)\r\n",
         {"--to-pro", "P.VRL"},
         254,
         "P.VRL(3,9): Fatal: string constant expected"},
        {"a missing source", sound, {"--to-pro", "Q"}, 254, "Q.VRL(0,0): Fatal: file not found"},
        {"a tree the file cannot hold",
         refused,
         {"--to-pro", "P.VRL"},
         255,
         "Fatal: page 1 \"Main\", element 1 (Entry, tag \"1\"): attribute Top is out of range 0..65535: "
         "\"-5\""},
        {"an output that is a directory",
         sound,
         {"--to-pro", "--force", "P.VRL"},
         101,
         "Fatal: cannot write file P.PRO (Is a directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh directory per case keeps each case's leftovers out of the next one's file list.
        const TempDir dir;
        const std::string sourceName = c.arguments.back() == "P.PRO" ? "P.PRO" : "P.VRL";
        WriteFileBytes(dir.File(sourceName), c.source);
        // Only the 101 case blocks the output by putting a directory where P.PRO would be written.
        if (c.exitCode == 101) fs::create_directory(dir.File("P.PRO"));
        std::vector<std::string> arguments = c.arguments;
        // With -q in front, a run's whole output is the fatal line.
        arguments.insert(arguments.begin(), "-q");
        const ProgramResult run = RunIn(dir.Path().string(), BuiltProgram("tarnic"), arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.output, c.line + "\r\n");
        EXPECT_EQ(ReadFileBytes(dir.File(sourceName)), c.source);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        // Any file beyond these, such as a half-written one, fails the comparison.
        const std::vector<std::string> expected = c.exitCode == 101
                                                      ? std::vector<std::string>{"P.PRO", "P.VRL"}
                                                      : std::vector<std::string>{sourceName};
        EXPECT_EQ(names, expected);
    }
}

TEST_F(ToProTest, AFailedSourceLeavesTheOthersToBeWritten) {
    PutDemoText();
    Put("A.VRL", "object = (");
    const ProgramResult run = Tarnic({"-q", "--to-pro", "A.VRL", "D.VRL"});
    EXPECT_EQ(run.exitCode, 254);
    EXPECT_EQ(run.output, "A.VRL(1,10): Fatal: \")\" expected\r\n");
    // A.VRL failing did not stop D.VRL: D.PRO was written, while the exit code is still that of
    // the failure.
    EXPECT_EQ(Names(), (std::vector<std::string>{"A.VRL", "D.PRO", "D.VRL"}));
}

// Texts that no project can be made of end with their fatal line at once,
// without a file: objects nested a million deep inside an element or a page
// entry, random bytes, a list far beyond any record.
TEST_F(ToProTest, HostileTextsEndWithTheirFatalLine) {
    PutDemoText();
    const std::string sound = File("D.VRL");
    std::string deepElement = sound;
    const std::string nested = [] {
        std::string clauses;
        for (int depth = 0; depth < 1'000'000; ++depth) clauses += "object=(";
        return clauses + std::string(1'000'000, ')');
    }();
    const std::string entryEnd = "Output0 = \"20\"\r\n    )\r\n";
    // Inserted where the entry's attribute list closes, which is still inside element 1, as its
    // expected fatal line shows.
    deepElement.insert(deepElement.find(entryEnd) + entryEnd.size(), nested);
    std::string deepPage = sound;
    deepPage.insert(deepPage.find("// End of file."), "object = ( " + nested + " )\r\n");
    // Raising the page count makes the reader take the nested object as page 2, whose type is
    // empty.
    deepPage.replace(deepPage.find("Pages = \"1\""), 11, "Pages = \"2\"");
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(20001128);
    std::string noise(1'000'000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string longList = sound;
    const std::size_t outputs = longList.find("Outputs = \"1\"");
    std::string items;
    // Output1 through Output15999 are inserted ahead of the count; a count of 1 covers only
    // Output0, so Output1 is the first beyond it.
    for (int k = 1; k < 16'000; ++k)
        items += "Output" + std::to_string(k) + "=\"" + std::to_string(k) + "\" ";
    longList.insert(outputs, items);
    struct Case {
        std::string what;
        std::string text;
        int exitCode;
        std::string line;  // the start of the fatal line
    };
    const std::vector<Case> cases = {
        {"nested in an element", deepElement, 255,
         "Fatal: page 1 \"Main\", element 1 (Entry, tag \"1\"): an element holds no objects"},
        {"nested in a page", deepPage, 255, "Fatal: page 2: type \"\" where a \"Page\" belongs"},
        {"random bytes", noise, 254, "P.VRL("},
        {"a list beyond its count", longList, 255,
         "Fatal: page 1 \"Main\", element 1 (Entry, tag \"1\"): attribute Output1 is beyond the count "
         "Outputs = \"1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put("P.VRL", c.text);
        const ProgramResult run = Tarnic({"-q", "--to-pro", "P.VRL"});
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Only the start of the line is compared, since the position given for random bytes is not
        // fixed.
        EXPECT_EQ(run.output.substr(0, c.line.size()), c.line);
        EXPECT_FALSE(fs::exists(dir_.File("P.PRO")));
    }
}

TEST_F(ToProTest, ADirectoryWithoutWriteAccessIsAWriteFailure) {
    // The write-permission check means nothing for root, whose writes succeed regardless of the
    // directory's mode.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    PutDemoText();
    fs::permissions(dir_.Path(), fs::perms::owner_write, fs::perm_options::remove);
    const ProgramResult run = Tarnic({"-q", "--to-pro", "D.VRL"});
    // Write access is restored right after the run and before any check, so the temporary
    // directory can still be removed.
    fs::permissions(dir_.Path(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(run.exitCode, 101);
    EXPECT_EQ(run.output, "Fatal: cannot write file D.PRO (Permission denied)\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"D.VRL"}));
}

}  // namespace
