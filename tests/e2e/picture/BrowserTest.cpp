// The pictures in a real browser: headless Chromium renders BASE.HTML to a
// PNG, and the screenshot shows a drawing, in the flagged colour where the
// run flagged an element; each screenshot is kept in the build directory
// (screenshots/NAME.png) for a look by eye. The page's viewer, driven by a
// script with real mouse and key events (viewer_check.py), searches, zooms,
// follows calls and back, and leads from elements to their Pascal and back.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/FlowchartBuilder.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RandomFlowchart.h"
#include "tests/support/TempDir.h"
#include "tests/support/XmlCheck.h"
#include "treetext/ObjectTreeWriter.h"

using namespace vormel;

namespace {

const std::filesystem::path kHere = std::filesystem::path(__FILE__).parent_path();
const std::filesystem::path kExamples = kHere / "../../../examples";

constexpr int kWidth = 1000;
constexpr int kHeight = 1400;
// The fill of a shape flagged by a warning (#ffe9a8 in the style sheet).
constexpr const char* kFlaggedColour = "255,233,168";

// The headless browser that CI installs (Debian's chromium-headless-shell),
// or a full Chromium; empty when neither is installed.
std::string Browser() {
    for (const char* name : {"chromium-headless-shell", "chromium"}) {
        TempDir here;
        const ProgramResult found = RunIn(here.Path().string(), "sh", {"-c", std::string("command -v ") + name});
        if (found.exitCode == 0 && !found.output.empty()) return found.output.substr(0, found.output.find('\n'));
    }
    return {};
}

struct Screenshot {
    int width = 0;
    int height = 0;
    long notWhite = 0;
    long flagged = 0;
};

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        browser_ = Browser();
        REQUIRE_TOOL(!browser_.empty(), "headless Chromium (chromium-headless-shell or chromium)");
    }

    std::string Directory() const { return dir_.Path().string(); }

    // Renders the page in a fresh profile, offline, keeps the PNG as
    // screenshots/NAME.png in the build directory and sums it up. The page
    // draws its lists as they come into view, after it has loaded: the
    // virtual time budget lets that happen before the screenshot, however
    // busy the machine.
    Screenshot Render(const std::string& page, const std::string& name) const {
        if (XmllintAvailable()) {
            EXPECT_EQ(XmlProblems(dir_.File(page)), "");
        }
        TempDir profile;
        const std::string png = dir_.File("shot.png");
        const ProgramResult run =
            RunIn(Directory(), "timeout",
                  {"120", browser_, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                   "--no-first-run", "--disable-background-networking", "--disable-component-update",
                   "--disable-sync", "--hide-scrollbars", "--virtual-time-budget=10000",
                   "--user-data-dir=" + profile.Path().string(),
                   "--window-size=" + std::to_string(kWidth) + "," + std::to_string(kHeight),
                   "--screenshot=" + png, "file://" + dir_.File(page)});
        EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
        const std::filesystem::path kept = std::filesystem::path(VORMEL_PROGRAM_DIR) / "screenshots";
        std::filesystem::create_directories(kept);
        std::filesystem::copy_file(png, kept / (name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
        const ProgramResult summary =
            RunIn(Directory(), "python3", {(kHere / "png_summary.py").string(), png, kFlaggedColour});
        EXPECT_EQ(summary.exitCode, 0) << summary.errors;
        Screenshot shot;
        EXPECT_EQ(std::sscanf(summary.output.c_str(), "%d %d %ld %ld", &shot.width, &shot.height, &shot.notWhite,
                              &shot.flagged),
                  4)
            << summary.output;
        return shot;
    }

    ProgramResult Vormelc(const std::vector<std::string>& arguments) const {
        return RunIn(Directory(), BuiltProgram("vormelc"), arguments);
    }

    std::string browser_;
    TempDir dir_;
};

TEST_F(BrowserTest, ExamplePageRenders) {
    ASSERT_EQ(RunIn(Directory(), BuiltProgram("mkpro"), {(kExamples / "counter.mkpro").string(), "COUNTER.PRO"}).exitCode,
              0);
    ASSERT_EQ(RunIn(Directory(), BuiltProgram("tarnic"), {"/q", "COUNTER.PRO"}).exitCode, 0);
    ASSERT_EQ(Vormelc({"/q", "--svg", "COUNTER.VRL"}).exitCode, 0);
    const Screenshot shot = Render("COUNTER.HTML", "example");
    EXPECT_EQ(shot.width, kWidth);
    EXPECT_EQ(shot.height, kHeight);
    // Headings, shapes and lines cover a good part of the page.
    EXPECT_GT(shot.notWhite, kWidth * kHeight / 50);
    EXPECT_EQ(shot.flagged, 0);  // nothing is flagged
}

TEST_F(BrowserTest, FlaggedElementStandsOut) {
    auto project = NewProject();
    TDataObject& list = AddObject(*project, "List", "Name: Main");
    AddObject(list, "Entry", "Tag: 1; Outputs: 1; Output0: c2");
    AddObject(list, "Process", "Tag: 2; Name: Idle; Strings: 0; Outputs: 1; Output0: c3");
    AddObject(list, "Exit", "Tag: 3; Name: E");
    AddConnector(list, "c2", "2");
    AddConnector(list, "c3", "3");
    {
        TObjectTreeWriter writer(dir_.File("IDLE.VRL"));
        writer.WriteTree(project.get());
    }
    const ProgramResult run = Vormelc({"/q", "--svg", "IDLE.VRL"});
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.output, "Warning: process Idle is empty\r\n");
    const Screenshot shot = Render("IDLE.HTML", "flagged");
    EXPECT_EQ(shot.width, kWidth);
    // Most of the flagged box's 120 x 40 pixels (the least size the layout
    // gives a box) show the flagged fill.
    EXPECT_GT(shot.flagged, 100 * 30);
}

// A chart without positions, laid out by the graph layout: the page shows
// its drawing.
TEST_F(BrowserTest, AutoLaidOutChartRenders) {
    std::mt19937 random(3);
    auto project = NewProject();
    AddChartList(*project, "Main", StructuredChart(random, 12));
    {
        TObjectTreeWriter writer(dir_.File("AUTO.VRL"));
        writer.WriteTree(project.get());
    }
    ASSERT_EQ(Vormelc({"/q", "--svg", "AUTO.VRL"}).exitCode, 0);
    const Screenshot shot = Render("AUTO.HTML", "auto-layout");
    EXPECT_EQ(shot.width, kWidth);
    EXPECT_GT(shot.notWhite, kWidth * kHeight / 50);
    EXPECT_EQ(shot.flagged, 0);
}

// The example's page, COUNTER.HTML, made in Dir.
void MakeExamplePage(const std::string& dir) {
    ASSERT_EQ(
        RunIn(dir, BuiltProgram("mkpro"), {(kExamples / "counter.mkpro").string(), "COUNTER.PRO"}).exitCode,
        0);
    ASSERT_EQ(RunIn(dir, BuiltProgram("tarnic"), {"/q", "COUNTER.PRO"}).exitCode, 0);
    ASSERT_EQ(RunIn(dir, BuiltProgram("vormelc"), {"/q", "--svg", "COUNTER.VRL"}).exitCode, 0);
}

// HIDDEN.HTML: a block of twelve lines in a box for two, so that the drawing
// hides most of them.
void MakeHiddenLinesPage(const TempDir& dir) {
    auto project = NewProject("Hidden");
    TDataObject& list = AddObject(*project, "List", "Name: Main");
    AddObject(list, "Entry", "Tag: 1; Top: 0; Left: 40; Height: 30; Width: 80; Outputs: 1; Output0: c2");
    AttributePairs block = {{"Tag", "2"},      {"Name", "Crowded"}, {"Top", "60"},
                            {"Left", "0"},     {"Height", "40"},    {"Width", "160"},
                            {"Strings", "12"}, {"Outputs", "1"},    {"Output0", "c3"}};
    for (int i = 0; i < 12; ++i) {
        block.emplace_back("String" + std::to_string(i),
                           "Line" + std::to_string(i) + " := " + std::to_string(i) + ";");
    }
    AddObject(list, "Block", block);
    AddObject(list, "Exit", "Tag: 3; Name: E; Top: 140; Left: 40; Height: 30; Width: 80");
    AddConnector(list, "c2", "2");
    AddConnector(list, "c3", "3");
    {
        TObjectTreeWriter writer(dir.File("HIDDEN.VRL"));
        writer.WriteTree(project.get());
    }
    ASSERT_EQ(RunIn(dir.Path().string(), BuiltProgram("vormelc"), {"/q", "--svg", "HIDDEN.VRL"}).exitCode, 0);
}

struct ViewerCase {
    const char* name;
    const char* scenario;
    const char* page;
    const char* argument;
};

void PrintTo(const ViewerCase& check, std::ostream* out) { *out << check.scenario << " on " << check.page; }

class ViewerTest : public BrowserTest, public ::testing::WithParamInterface<ViewerCase> {
protected:
    ProgramResult Check(const std::string& page, const std::string& scenario,
                        const std::string& argument = {}) {
        return RunIn(Directory(), "python3",
                     {(kHere / "viewer_check.py").string(), browser_, dir_.File(page), scenario, argument});
    }
};

TEST_P(ViewerTest, BehavesInTheBrowser) {
    const ViewerCase& check = GetParam();
    if (std::string(check.page) == "COUNTER.HTML") {
        MakeExamplePage(Directory());
    } else {
        MakeHiddenLinesPage(dir_);
    }
    if (XmllintAvailable()) {
        EXPECT_EQ(XmlProblems(dir_.File(check.page)), "");
    }
    const ProgramResult run = Check(check.page, check.scenario, check.argument);
    EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
    std::printf("%s", run.output.c_str());
}

// The first screen of a large project's page: the target is 2 s on
// the machine of the benchmark; checked here with room for a busy machine.
TEST_F(BrowserTest, LargeProjectsFirstScreenComesFast) {
    constexpr int kTargetMilliseconds = 2000;
    constexpr int kRoom = 3;
    ASSERT_EQ(RunIn(Directory(), BuiltProgram("mkpro"), {"--synthetic", "6500000", "LARGE.PRO"}).exitCode, 0);
    ASSERT_EQ(RunIn(Directory(), BuiltProgram("tarnic"), {"/q", "LARGE.PRO"}).exitCode, 0);
    ASSERT_EQ(Vormelc({"/q", "--svg", "LARGE.VRL"}).exitCode, 0);
    const ProgramResult run =
        RunIn(Directory(), "python3",
              {(kHere / "viewer_check.py").string(), browser_, dir_.File("LARGE.HTML"), "first-screen"});
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    int firstScreen = 0;
    int search = 0;
    ASSERT_EQ(std::sscanf(run.output.c_str(), "first screen ms: %d\nsearch ms: %d", &firstScreen, &search), 2)
        << run.output;
    std::printf("first screen of LARGE.HTML: %d ms, a first search: %d ms\n", firstScreen, search);
    EXPECT_LT(firstScreen, kTargetMilliseconds * kRoom);
    EXPECT_LT(search, 1000 * kRoom);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, ViewerTest,
    ::testing::Values(ViewerCase{"SearchFindsAHiddenLine", "search", "HIDDEN.HTML", "Line9 := 9"},
                      ViewerCase{"CallGoesToTheListAndBackReturns", "call", "COUNTER.HTML", ""},
                      ViewerCase{"ElementAndItsPascalLeadToEachOther", "element", "COUNTER.HTML", ""},
                      ViewerCase{"ZoomChangesTheScale", "zoom", "COUNTER.HTML", ""}),
    [](const ::testing::TestParamInfo<ViewerCase>& test) { return std::string(test.param.name); });

}  // namespace
