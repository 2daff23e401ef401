// The guide to flowcharts (docs/flowcharts.md) against the program: every
// Pascal block it shows is what vormelc writes of the example its paragraph
// names, every example of examples/flowcharts is shown and drawn, and the
// README's hand-written example is the one there. The pictures change as the
// drawing does, so they are counted, not compared.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

using namespace vormel;

namespace {

const std::filesystem::path kRoot = std::filesystem::path(__FILE__).parent_path() / "../../..";
const std::filesystem::path kExamples = kRoot / "examples/flowcharts";

std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// A Pascal block of the guide and the run of vormelc that the prose before
// it names: "`vormelc --structured examples/flowcharts/if.vrl`".
struct ShownPascal {
    std::string example;  // "if"; empty when the prose names none
    bool structured = false;
    std::string text;  // the block's lines, each with its line end
};

std::vector<ShownPascal> PascalBlocks(const std::string& guide) {
    static const std::regex kCommand(R"(`vormelc (--structured )?examples/flowcharts/([a-z]+)\.vrl`)");
    std::vector<ShownPascal> blocks;
    std::istringstream lines(guide);
    std::string line;
    std::string prose;  // since the last block of any kind
    while (std::getline(lines, line)) {
        if (!line.starts_with("```")) {
            prose += line + "\n";
            continue;
        }
        ShownPascal block;
        for (std::sregex_iterator match(prose.begin(), prose.end(), kCommand), end; match != end; ++match) {
            block.structured = (*match)[1].matched;
            block.example = (*match)[2];
        }
        const bool pascal = line == "```pascal";
        while (std::getline(lines, line) && line != "```") block.text += line + "\n";
        if (pascal) blocks.push_back(block);
        prose.clear();
    }
    return blocks;
}

std::vector<std::string> ExampleNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
        if (entry.path().extension() == ".vrl") names.push_back(entry.path().stem().string());
    }
    return names;
}

// Runs vormelc on a copy of the example in Directory, with the remarks that
// SOURCE_DATE_EPOCH=0 fixes.
ProgramResult Vormelc(const TempDir& directory, const std::string& example,
                      const std::vector<std::string>& switches) {
    std::filesystem::copy_file(kExamples / (example + ".vrl"), directory.Path() / (example + ".vrl"),
                               std::filesystem::copy_options::overwrite_existing);
    std::vector<std::string> arguments = {"-q"};
    arguments.insert(arguments.end(), switches.begin(), switches.end());
    arguments.push_back(example + ".vrl");
    return RunIn(directory.Path().string(), BuiltProgram("vormelc"), arguments, {"SOURCE_DATE_EPOCH=0"});
}

class FlowchartGuideTest : public ::testing::Test {
protected:
    const std::string guide_ = WithoutCarriageReturns(ReadFileBytes((kRoot / "docs/flowcharts.md").string()));
    const std::vector<ShownPascal> blocks_ = PascalBlocks(guide_);
};

TEST_F(FlowchartGuideTest, EveryPascalBlockIsWhatVormelcWritesOfItsExample) {
    ASSERT_FALSE(blocks_.empty());
    for (const ShownPascal& block : blocks_) {
        SCOPED_TRACE((block.structured ? "--structured " : "") + block.example + ":\n" + block.text);
        ASSERT_FALSE(block.example.empty())
            << "a Pascal block whose prose names no vormelc run of an example";
        TempDir dir;
        const ProgramResult run =
            Vormelc(dir, block.example,
                    block.structured ? std::vector<std::string>{"--structured"} : std::vector<std::string>{});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, "");
        const std::string program = WithoutCarriageReturns(ReadFileBytes(dir.File(block.example + ".PP")));
        EXPECT_NE(program.find("\n" + block.text), std::string::npos) << program;
    }
}

// Each example is shown as Pascal and drawn: the guide shows every list's
// picture, which docs/flowcharts holds for every SVG that vormelc --svg draws.
TEST_F(FlowchartGuideTest, EveryExampleIsShownAndEachOfItsListsDrawn) {
    std::set<std::string> shown;
    for (const ShownPascal& block : blocks_) shown.insert(block.example);
    const std::vector<std::string> examples = ExampleNames();
    ASSERT_FALSE(examples.empty());
    for (const std::string& example : examples) {
        SCOPED_TRACE(example);
        EXPECT_TRUE(shown.contains(example));
        TempDir dir;
        ASSERT_EQ(Vormelc(dir, example, {"--svg"}).exitCode, 0);
        int lists = 0;
        while (std::filesystem::exists(dir.File(example + "." + std::to_string(lists) + ".SVG"))) ++lists;
        EXPECT_GT(lists, 0);
        for (int list = 0; list <= lists; ++list) {
            const std::string picture = "flowcharts/" + example + "." + std::to_string(list) + ".svg";
            const bool drawn = list < lists;
            EXPECT_EQ(std::filesystem::exists(kRoot / "docs" / picture), drawn) << picture;
            EXPECT_EQ(guide_.find("](" + picture + ")") != std::string::npos, drawn) << picture;
        }
    }
}

// The Pascal of every example builds, and the program runs alike without and
// with --structured.
TEST_F(FlowchartGuideTest, EveryExampleRunsAlikeWithAndWithoutStructured) {
    REQUIRE_FREE_PASCAL();
    for (const std::string& example : ExampleNames()) {
        SCOPED_TRACE(example);
        std::vector<std::string> outputs;
        for (const std::vector<std::string>& switches : {std::vector<std::string>{}, {"--structured"}}) {
            TempDir dir;
            ASSERT_EQ(Vormelc(dir, example, switches).exitCode, 0);
            std::filesystem::copy_file(kRoot / "examples/args.pas", dir.Path() / "args.pas");
            const ProgramResult fpc =
                RunIn(dir.Path().string(), "fpc", {"-Mdelphi", "-dWin32", example + ".PP"});
            ASSERT_EQ(fpc.exitCode, 0) << fpc.output;
            const ProgramResult program = RunIn(dir.Path().string(), "./" + example, {});
            EXPECT_EQ(program.exitCode, 0);
            outputs.push_back(program.output);
        }
        EXPECT_NE(outputs[0], "");
        EXPECT_EQ(outputs[0], outputs[1]);
    }
}

// The README's quick start writes hello.vrl by hand: the same text as the
// example the guide starts with.
TEST(ReadmeQuickStart, ShowsTheHelloExampleAsItStands) {
    const std::string readme = WithoutCarriageReturns(ReadFileBytes((kRoot / "README.md").string()));
    const std::string hello = WithoutCarriageReturns(ReadFileBytes((kExamples / "hello.vrl").string()));
    ASSERT_FALSE(hello.empty());
    EXPECT_NE(readme.find("\n" + hello + "EOF\n"), std::string::npos);
}

}  // namespace
