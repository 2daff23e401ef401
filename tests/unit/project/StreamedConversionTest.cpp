// tarnic writes the .VRL while it reads the project. The reference is the
// conversion that reads the whole project into an object tree first and then
// writes the tree: on sound, damaged, truncated and random files both must
// end alike, in exit code, console text and every byte of the .VRL.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/Console.h"
#include "common/SourceFile.h"
#include "programs/tarnic/Conversion.h"
#include "project/ProjectReader.h"
#include "tests/support/TempDir.h"
#include "tools/mkpro/ProjectImage.h"
#include "tools/mkpro/SyntheticProject.h"
#include "treetext/ObjectTreeWriter.h"

namespace vormel {
namespace {

using mkpro::Element;
using mkpro::ElementKind;

constexpr std::string_view kEpoch = "975420187";

// The conversion as it was before it streamed: the tree first, then its text.
void ConvertThroughTree(const std::string& sourceName, const RunOptions& options, std::ostream& out) {
    const std::string outputName = SiblingFileName(sourceName, ".VRL");
    if (!options.quiet) WriteConsoleLine(out, "Converting file: " + sourceName + "...");
    TProjectReader reader(sourceName);
    const bool readBeforeOutput = !IsReadableRegularFile(sourceName);
    if (readBeforeOutput) reader.ReadProject();
    RefuseOutputOverSource(sourceName, outputName, TProjectReader::kFatalExitCode);
    TObjectTreeWriter writer(outputName);
    writer.CheckWritten();
    if (!readBeforeOutput) reader.ReadProject();
    if (!options.quiet) {
        WriteConsoleLine(out, "Object tree created.");
        WriteConsoleLine(out, "");
        WriteConsoleLine(out, "Starting code generation...");
    }
    writer.WriteTree(reader.Root());
    writer.Complete();
    if (!options.quiet) WriteConsoleLine(out, "All done.");
}

struct Outcome {
    int exitCode;
    std::string console;
    std::string written;
};

// Runs Job on the project in Directory/P.PRO.
Outcome Run(const ProgramJob& job, const TempDir& directory) {
    const std::string source = directory.File("P.PRO");
    std::ostringstream console;
    const int exitCode = RunProgram("tarnic", {source}, kTarnicIdentity, job, console, kEpoch);
    return {exitCode, console.str(), ReadFileBytes(directory.File("P.VRL"))};
}

// Converts Project both ways; answers the exit code both gave.
int ExpectSameOutcome(const std::string& project) {
    const TempDir directory;
    WriteFileBytes(directory.File("P.PRO"), project);
    const Outcome streamed = Run(ConvertFile, directory);
    const Outcome reference = Run(ConvertThroughTree, directory);
    EXPECT_EQ(streamed.exitCode, reference.exitCode);
    EXPECT_EQ(streamed.console, reference.console);
    EXPECT_EQ(streamed.written, reference.written);
    return reference.exitCode;
}

// One element of every kind, with lists, on two pages.
std::string EveryKindProject() {
    mkpro::ProjectImage image({.name = "Every", .file = "E.PRO", .author = "A", .code = "C"});
    image.AddPage({.name = "Main", .position = 3});
    for (const ElementKind kind : {ElementKind::Block, ElementKind::Process, ElementKind::Condition,
                                   ElementKind::Entry, ElementKind::Exit, ElementKind::Constants,
                                   ElementKind::Variables, ElementKind::Comment, ElementKind::Connector}) {
        const bool entryOrExit = kind == ElementKind::Entry || kind == ElementKind::Exit;
        Element element{.kind = kind, .name = entryOrExit ? "\"" : "n\"\\", .tag = 7, .strings = {"a := 1", ""}, .inputs = {1, -2},
                        .outputs = {3}};
        element.knees.assign(2, mkpro::Knee{.left = 1, .type = 'L'});
        image.AddElement(element);
    }
    image.AddPage({.name = "Second", .visible = 0});
    image.AddElement({.kind = ElementKind::Entry, .name = "E"});
    return image.Bytes();
}

std::string OnePageProject(const std::vector<Element>& elements) {
    mkpro::ProjectImage image({.name = "P"});
    image.AddPage({});
    for (const Element& element : elements) image.AddElement(element);
    return image.Bytes();
}

// Lists at the object tree's limit and one entry beyond it.
std::vector<std::string> ProjectsAtTheListLimit() {
    std::vector<std::string> projects;
    for (const std::size_t size : {16380u, 16381u}) {
        Element process{.kind = ElementKind::Process, .name = "P"};
        // Nine attributes beside the text lines.
        process.strings.assign(size - 9, "x");
        projects.push_back(OnePageProject({process}));
        projects.push_back(OnePageProject(std::vector<Element>(size, Element{.kind = ElementKind::Entry, .name = "E"})));
        mkpro::ProjectImage image(mkpro::ProjectHeader{});
        for (std::size_t i = 0; i < size; ++i) image.AddPage({});
        projects.push_back(image.Bytes());
    }
    return projects;
}

TEST(StreamedConversionTest, SoundProjectsGiveTheTreesText) {
    for (const std::string& project : {EveryKindProject(), mkpro::SyntheticProject(40000).Bytes(),
                                       OnePageProject({}), mkpro::ProjectImage(mkpro::ProjectHeader{}).Bytes()}) {
        EXPECT_EQ(ExpectSameOutcome(project), 0);
    }
}

TEST(StreamedConversionTest, ListsBeyondTheLimitEndAliveWithTheSameError) {
    std::vector<int> exitCodes;
    for (const std::string& project : ProjectsAtTheListLimit()) exitCodes.push_back(ExpectSameOutcome(project));
    EXPECT_EQ(exitCodes, (std::vector<int>{0, 0, 0, 214, 214, 214}));
}

TEST(StreamedConversionTest, EveryTruncationEndsAlike) {
    const std::string project = EveryKindProject();
    int fatal = 0;
    for (std::size_t length = 0; length < project.size(); ++length) {
        SCOPED_TRACE(length);
        fatal += ExpectSameOutcome(project.substr(0, length)) == 255;
    }
    EXPECT_EQ(fatal, static_cast<int>(project.size()));
}

// Bytes overwritten at random places of sound projects, and random bytes
// after a sound header.
TEST(StreamedConversionTest, DamagedProjectsEndAlike) {
    std::mt19937 random(20001128);
    const std::vector<std::string> sound = {EveryKindProject(), mkpro::SyntheticProject(3000).Bytes()};
    std::vector<int> seen(256);
    for (int variant = 0; variant < 600; ++variant) {
        std::string project = sound[variant % sound.size()];
        const int changes = 1 + variant % 4;
        for (int k = 0; k < changes; ++k) {
            project[random() % project.size()] = static_cast<char>(random() % 256);
        }
        if (variant % 5 == 4) project.resize(30 + random() % project.size());
        for (std::size_t i = 40; variant % 7 == 6 && i < project.size(); ++i) {
            project[i] = static_cast<char>(random() % 256);
        }
        SCOPED_TRACE(variant);
        ++seen[static_cast<std::size_t>(ExpectSameOutcome(project))];
    }
    // Both ends occur among the variants, so both paths were compared.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[255], 0);
}

}  // namespace
}  // namespace vormel
