// vormelc --svg: an SVG per list and one HTML page beside the other outputs,
// well-formed for the bundled example and for hostile trees, with the run's
// messages at their elements.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/TextUtils.h"
#include "picture/XmlText.h"
#include "tests/support/FlowchartBuilder.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RandomFlowchart.h"
#include "tests/support/TempDir.h"
#include "tests/support/XmlCheck.h"
#include "treetext/ObjectTreeWriter.h"
#include "treetext/TreeParser.h"

using namespace vormel;

namespace {

const std::filesystem::path kExamples = std::filesystem::path(__FILE__).parent_path() / "../../../examples";

class PicturesTest : public ::testing::Test {
protected:
    std::string Directory() const { return dir_.Path().string(); }
    std::string Read(const std::string& name) const { return ReadFileBytes(dir_.File(name)); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir_.File(name)); }

    ProgramResult Vormelc(const std::vector<std::string>& arguments) const {
        ProgramResult result = RunIn(Directory(), BuiltProgram("vormelc"), arguments);
        EXPECT_EQ(result.errors, "");
        return result;
    }

    // Writes Project as NAME.VRL.
    void WriteSource(const std::string& name, const TDataObject& project) const {
        TObjectTreeWriter writer(dir_.File(name + ".VRL"));
        writer.WriteTree(&project);
    }

    // The bundled example as COUNTER.VRL, through mkpro and tarnic.
    void MakeExample() const {
        const ProgramResult mkpro =
            RunIn(Directory(), BuiltProgram("mkpro"), {(kExamples / "counter.mkpro").string(), "COUNTER.PRO"});
        ASSERT_EQ(mkpro.exitCode, 0) << mkpro.errors;
        const ProgramResult tarnic = RunIn(Directory(), BuiltProgram("tarnic"), {"/q", "COUNTER.PRO"});
        ASSERT_EQ(tarnic.exitCode, 0) << tarnic.output;
    }

    // Every text line of every element of Source's lists stands whole, as
    // the pictures write it in CodePage, in the element's group of
    // BASE.<list>.SVG.
    void ExpectEveryLineWhole(const std::string& source, const std::string& base,
                              TextCodePage codePage = TextCodePage::Windows1251) const {
        TTreeParser parser(dir_.File(source));
        parser.Parse();
        const TDataObject* project = parser.Root();
        ASSERT_NE(project, nullptr);
        const XmlText text(codePage);
        for (int i = 0; i < project->ChildCount(); ++i) {
            const std::map<std::string, std::string> groups =
                GroupsById(Read(base + "." + std::to_string(i) + ".SVG"));
            const TDataObject& list = *project->Child(i);
            for (int n = 0; n < list.ChildCount(); ++n) {
                const TDataObject& child = *list.Child(n);
                const auto group = groups.find("L" + std::to_string(i) + "-E" + std::to_string(n));
                ASSERT_NE(group, groups.end()) << "no group for child " << n << " of list " << i;
                const int count = std::min(StrToInt(child.AttributeView("Strings")), child.AttributeCount());
                for (int k = 0; k < count; ++k) {
                    std::string line;
                    text.Append(line, child.AttributeView("String" + std::to_string(k)));
                    EXPECT_NE(group->second.find(line), std::string::npos)
                        << "line " << k << " of child " << n << " of list " << i << ": " << line;
                }
            }
        }
    }

    // The groups of a drawing by id, each whole with the groups inside it.
    static std::map<std::string, std::string> GroupsById(const std::string& svg) {
        std::map<std::string, std::string> groups;
        const std::string open = "<g id=\"";
        for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
            const std::size_t idStart = at + open.size();
            const std::size_t end = svg.find("</g>\n", at);
            groups.emplace(svg.substr(idStart, svg.find('"', idStart) - idStart), svg.substr(at, end - at));
        }
        return groups;
    }

    void ExpectWellFormed(const std::vector<std::string>& names) const {
        for (const std::string& name : names) {
            ASSERT_TRUE(Exists(name)) << name;
            EXPECT_EQ(XmlProblems(dir_.File(name)), "") << name;
        }
    }

    TempDir dir_;
};

TEST_F(PicturesTest, ExampleIsDrawnListByList) {
    REQUIRE_XMLLINT();
    MakeExample();
    const ProgramResult run = Vormelc({"COUNTER.VRL", "--svg", "/q"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "");
    ExpectWellFormed({"COUNTER.0.SVG", "COUNTER.1.SVG", "COUNTER.HTML"});
    EXPECT_FALSE(Exists("COUNTER.2.SVG"));
    ExpectEveryLineWhole("COUNTER.VRL", "COUNTER");

    struct Count {
        const char* cssClass;
        int main;
        int counter;
    };
    const std::string main = Read("COUNTER.0.SVG");
    const std::string counter = Read("COUNTER.1.SVG");
    for (const Count& c : std::vector<Count>{{"entry", 1, 1},     {"exit", 1, 1},      {"process", 2, 2},
                                             {"block", 0, 1},     {"condition", 0, 1}, {"comment", 1, 1},
                                             {"constants", 0, 1}, {"variables", 0, 1}, {"connector", 3, 6}}) {
        EXPECT_EQ(GroupsOfClass(main, c.cssClass), c.main) << c.cssClass;
        EXPECT_EQ(GroupsOfClass(counter, c.cssClass), c.counter) << c.cssClass;
    }
    EXPECT_EQ(Occurrences(counter, " flagged\""), 0);
    // The way back from the condition runs through its three knees.
    EXPECT_NE(counter.find("<g id=\"L1-E10\" class=\"connector\" data-tag=\"103\"><title>Connector, tag 103</title>"
                           "<polyline class=\"line\" points=\"200,295 240,295 240,200 200,200\""),
              std::string::npos)
        << counter;
    // Each group holds its title, with type, tag, name and every line.
    EXPECT_NE(
        counter.find("<title>Block, tag 6, name Step\nI := I + 1;\nWriteLn(&#39;Count: &#39;, I);</title>"),
        std::string::npos);
    // The ways out of the block: first to the condition, then, when the
    // condition does not hold, on to Done; the condition leads back to Step.
    EXPECT_NE(counter.find("<g id=\"L1-E8\" class=\"connector\" data-tag=\"102\">"), std::string::npos);
    for (const auto& [connector, mark] : std::vector<std::pair<std::string, std::string>>{
             {"L1-E8", ">1</text>"}, {"L1-E11", ">2 no</text>"}, {"L1-E10", ">yes</text>"}}) {
        const std::size_t at = counter.find("<g id=\"" + connector + "\"");
        EXPECT_NE(counter.substr(at, counter.find("</g>", at) - at).find("<text class=\"way"),
                  std::string::npos)
            << connector;
        EXPECT_NE(counter.find(mark, at), std::string::npos) << connector;
    }
    // Count calls the list Counter: a link to its drawing.
    EXPECT_EQ(GroupsOfClass(main, "process call"), 1);
    EXPECT_NE(main.find("<g id=\"L0-E5\" class=\"process call\" data-tag=\"4\">"), std::string::npos) << main;
    EXPECT_NE(main.find("<a href=\"COUNTER.1.SVG\">"), std::string::npos);

    const std::string page = Read("COUNTER.HTML");
    EXPECT_NE(page.find("<h1>Project Counter</h1>"), std::string::npos);
    EXPECT_NE(page.find("Author: Orlan"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"#L1\">List 1: Counter</a>"), std::string::npos);
    EXPECT_NE(
        page.find("<h2>List 1: Counter</h2>\n<p class=\"callers\">Called from <a href=\"#L0-E5\">List 0: "
                  "Main</a></p>"),
        std::string::npos)
        << page;
    EXPECT_NE(page.find("No messages."), std::string::npos);
    // The README shows this drawing.
    EXPECT_EQ(ReadFileBytes((kExamples / "../docs/counter.svg").string()), counter)
        << "docs/counter.svg is not what vormelc --svg draws for the example";
    // The drawings stand in the page as in their files, with links within
    // the page.
    EXPECT_EQ(GroupsOfClass(page, "connector"), 9);
    EXPECT_NE(page.find(counter.substr(counter.find("<defs>"))), std::string::npos);
    std::string mainInPage = main.substr(main.find("<defs>"));
    mainInPage.replace(mainInPage.find("COUNTER.1.SVG"), 13, "#L1");
    EXPECT_NE(page.find(mainInPage), std::string::npos);
}

TEST_F(PicturesTest, WithoutTheSwitchNoPictureIsWritten) {
    MakeExample();
    ASSERT_EQ(Vormelc({"/q", "COUNTER.VRL"}).exitCode, 0);
    EXPECT_FALSE(Exists("COUNTER.0.SVG"));
    EXPECT_FALSE(Exists("COUNTER.HTML"));
}

TEST_F(PicturesTest, EmptySourceGivesAPageWithoutLists) {
    REQUIRE_XMLLINT();
    WriteFileBytes(dir_.File("EMPTY.VRL"), "");
    ASSERT_EQ(Vormelc({"/q", "--svg", "EMPTY.VRL"}).exitCode, 0);
    ExpectWellFormed({"EMPTY.HTML"});
    EXPECT_FALSE(Exists("EMPTY.0.SVG"));
    EXPECT_NE(Read("EMPTY.HTML").find("No messages."), std::string::npos);
}

// A picture never replaces the source, and one that cannot be written ends
// the run, unless the generation failed first: then that failure is told.
TEST_F(PicturesTest, PictureFilesAreGuardedLikeTheOtherOutputs) {
    MakeExample();
    std::filesystem::copy_file(dir_.File("COUNTER.VRL"), dir_.File("SAME.1.SVG"));
    const ProgramResult overSource = Vormelc({"/q", "--svg", "SAME.1.SVG"});
    EXPECT_EQ(overSource.exitCode, 254);
    EXPECT_EQ(overSource.output, "Fatal: output file SAME.1.SVG is the source file itself\r\n");
    EXPECT_EQ(Read("SAME.1.SVG"), Read("COUNTER.VRL"));

    std::filesystem::create_directory(dir_.File("COUNTER.0.SVG"));
    const ProgramResult blocked = Vormelc({"/q", "--svg", "COUNTER.VRL"});
    EXPECT_EQ(blocked.exitCode, 101);
    EXPECT_EQ(blocked.output.rfind("Fatal: cannot write file COUNTER.0.SVG (", 0), 0u) << blocked.output;

    auto project = NewProject();
    AddObject(*project, "List", "Name: Main");  // no entry: a fatal error of the generator
    WriteSource("NOENTRY", *project);
    std::filesystem::create_directory(dir_.File("NOENTRY.HTML"));
    const ProgramResult both = Vormelc({"/q", "--svg", "NOENTRY.VRL"});
    EXPECT_EQ(both.exitCode, 255);
    EXPECT_EQ(both.output, "Fatal: no entry point to code in procedure Main\r\n");
    EXPECT_TRUE(Exists("NOENTRY.0.SVG"));
}

// "Ёж и Щука" in each code page: the page shows the same UTF-8.
TEST_F(PicturesTest, CodePageSwitchReadsTheTextsInThatCodePage) {
    REQUIRE_XMLLINT();
    const std::string utf8 = "\xD0\x81\xD0\xB6 \xD0\xB8 \xD0\xA9\xD1\x83\xD0\xBA\xD0\xB0";
    struct Case {
        std::vector<std::string> switches;
        std::string bytes;
    };
    const Case cases[] = {
        {{}, "\xA8\xE6 \xE8 \xD9\xF3\xEA\xE0"},
        {{"--codepage=1251"}, "\xA8\xE6 \xE8 \xD9\xF3\xEA\xE0"},
        {{"--codepage=866"}, "\xF0\xA6 \xA8 \x99\xE3\xAA\xA0"},
        {{"--codepage=KOI8-R"}, "\xB3\xD6 \xC9 \xFD\xD5\xCB\xC1"},
        {{"--codepage=utf-8"}, utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switches.empty() ? "default" : c.switches[0]);
        auto project = NewProject(c.bytes);
        TDataObject& list = AddObject(*project, "List", {{"Name", c.bytes}});
        AddObject(list, "Entry", "Tag: 1; Top: 0; Left: 0; Outputs: 1; Output0: c2");
        AddObject(list, "Exit", {{"Tag", "2"}, {"Top", "60"}, {"Left", "0"}});
        AddObject(list, "Comment", {{"Tag", "3"}, {"Top", "0"}, {"Left", "100"}, {"Height", "40"}, {"Width", "200"},
                                    {"Strings", "1"}, {"String0", c.bytes}});
        AddConnector(list, "c2", "2");
        WriteSource("CYR", *project);
        std::vector<std::string> arguments = {"--svg", "CYR.VRL", "/q"};
        arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
        ASSERT_EQ(Vormelc(arguments).exitCode, 0);
        ExpectWellFormed({"CYR.0.SVG", "CYR.HTML"});
        // The project in the title, the side bar and the heading, the list in
        // the contents and its heading, and the comment in its shape, whole in
        // its title and in the Pascal beside the drawing.
        EXPECT_EQ(Occurrences(Read("CYR.HTML"), utf8), 8);
        EXPECT_EQ(Occurrences(Read("CYR.0.SVG"), utf8), 2);
    }
}

// Texts that are no well-formed UTF-8 still give well-formed pictures under
// --codepage=utf-8: every stray byte is shown as U+FFFD.
TEST_F(PicturesTest, BrokenUtf8GivesWellFormedPictures) {
    REQUIRE_XMLLINT();
    const std::string broken = "\xD0\x81\xD0 \xC0\xAF \xED\xA0\x80 \xEF\xBF\xBF \xF8<&";
    auto project = NewProject(broken);
    TDataObject& list = AddObject(*project, "List", {{"Name", broken}});
    AddObject(list, "Entry", "Tag: 1; Outputs: 1; Output0: c2");
    AddObject(list, "Process",
              {{"Tag", "2"},
               {"Name", broken},
               {"Strings", "1"},
               {"String0", broken},
               {"Outputs", "1"},
               {"Output0", "c3"}});
    AddObject(list, "Exit", "Tag: 3; Name: E");
    AddConnector(list, "c2", "2");
    AddConnector(list, "c3", "3");
    WriteSource("BROKEN", *project);
    ASSERT_EQ(Vormelc({"/q", "--svg", "--codepage=utf-8", "BROKEN.VRL"}).exitCode, 0);
    ExpectWellFormed({"BROKEN.0.SVG", "BROKEN.HTML"});
    EXPECT_NE(Read("BROKEN.0.SVG").find("\xD0\x81\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD"), std::string::npos);
}

// A code page that --codepage does not know is named, with the syntax text
// and the exit code of an unknown switch, before any file is touched; an
// unknown switch before it is the one named.
TEST_F(PicturesTest, UnknownCodePageIsNamed) {
    MakeExample();
    const std::string syntax =
        "Syntax: vormelc [<switches>] <source.vrl> [<switches>]\r\n/q = operate quetly\r\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
    };
    const Case cases[] = {
        {{"/q", "--svg", "--codepage=utf8", "COUNTER.VRL"},
         "Unknown code page: utf8 (1251, 866, koi8-r or utf-8)\r\n" + syntax},
        {{"/q", "--codepage=1252", "--codepage=866", "COUNTER.VRL"},
         "Unknown code page: 1252 (1251, 866, koi8-r or utf-8)\r\n" + syntax},
        {{"/q", "-x", "--codepage=1252", "COUNTER.VRL"}, "Unknown switch: -x\r\n" + syntax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[2]);
        const ProgramResult run = Vormelc(c.arguments);
        EXPECT_EQ(run.exitCode, 255);
        EXPECT_EQ(run.output, c.output);
        EXPECT_FALSE(Exists("COUNTER.PP"));
    }
}

// A warning and a fatal error: each message is listed with a link to its
// element, and that element stands out.
TEST_F(PicturesTest, MessagesAreShownAtTheirElements) {
    REQUIRE_XMLLINT();
    auto project = NewProject();
    TDataObject& list = AddObject(*project, "List", "Name: Main");
    AddObject(list, "Entry", "Tag: 1; Outputs: 1; Output0: c2");
    AddObject(list, "Process", "Tag: 2; Name: Idle; Strings: 0; Outputs: 1; Output0: c3");
    AddObject(list, "Process", "Tag: 3; Name: Lost; Strings: 1; String0: X; Outputs: 1; Output0: c4");
    AddObject(list, "Exit", "Tag: 5; Name: E");
    AddConnector(list, "c2", "2");
    AddConnector(list, "c3", "3");
    AddConnector(list, "c4", "nowhere");
    WriteSource("BROKEN", *project);
    const ProgramResult run = Vormelc({"/q", "BROKEN.VRL", "--svg"});
    EXPECT_EQ(run.exitCode, 255);
    const std::string warning = "Warning: process Idle is empty";
    const std::string fatal = "Fatal: connector leads to nowhere in process (tag = 3, name = &quot;lost&quot;)";
    EXPECT_EQ(run.output, "Warning: process Idle is empty\r\n"
                          "Fatal: connector leads to nowhere in process (tag = 3, name = \"lost\")\r\n");
    ExpectWellFormed({"BROKEN.0.SVG", "BROKEN.HTML"});
    const std::string page = Read("BROKEN.HTML");
    EXPECT_NE(page.find("<ol class=\"messages\">\n<li id=\"M1\" class=\"warning\"><a href=\"#L0-E1\">" +
                        warning + "</a></li>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<li id=\"M2\" class=\"fatal\"><a href=\"#L0-E2\">" + fatal + "</a></li>"),
              std::string::npos);
    const std::string svg = Read("BROKEN.0.SVG");
    EXPECT_NE(
        svg.find(
            "<g id=\"L0-E1\" class=\"process flagged warning\" data-tag=\"2\"><title>Process, tag 2, name "
            "Idle\n" +
            warning + "</title>"),
        std::string::npos)
        << svg;
    EXPECT_NE(
        svg.find("<g id=\"L0-E2\" class=\"process flagged fatal\" data-tag=\"3\"><title>Process, tag 3, name "
                 "Lost\nX\n" +
                 fatal + "</title>"),
        std::string::npos);
    EXPECT_EQ(Occurrences(svg, " flagged "), 2);
    // Badges on the elements and the numbered lines under the drawing, in
    // the colour of each.
    EXPECT_NE(svg.find("<g class=\"badge warning\"><rect"), std::string::npos);
    EXPECT_NE(svg.find("<g class=\"badge fatal\"><rect"), std::string::npos);
    EXPECT_NE(svg.find("<text class=\"note warning\""), std::string::npos);
    EXPECT_NE(svg.find("\">" + warning + "</text>"), std::string::npos);
    EXPECT_NE(svg.find("<text class=\"note fatal\""), std::string::npos);
    EXPECT_NE(svg.find("\">" + fatal + "</text>"), std::string::npos);
}

// Messages about a list as a whole colour its heading and carry their
// badges there and under its drawing.
TEST_F(PicturesTest, ListMessagesMarkTheHeading) {
    REQUIRE_XMLLINT();
    auto project = NewProject();
    TDataObject& first = AddObject(*project, "List", "Name: Main");
    AddObject(first, "Entry", "Tag: 1; Outputs: 1; Output0: c2");
    AddObject(first, "Exit", "Tag: 2");
    AddConnector(first, "c2", "2");
    AddObject(*project, "List", "Name: MAIN");  // the same identifier, and no entry
    WriteSource("TWICE", *project);
    const ProgramResult run = Vormelc({"/q", "TWICE.VRL", "--svg"});
    EXPECT_EQ(run.exitCode, 255);
    ExpectWellFormed({"TWICE.0.SVG", "TWICE.1.SVG", "TWICE.HTML"});
    const std::string page = Read("TWICE.HTML");
    EXPECT_NE(
        page.find("<h2 class=\"flagged fatal\">List 1: MAIN <a class=\"badge warning\" href=\"#M1\">1</a> "
                  "<a class=\"badge fatal\" href=\"#M2\">2</a></h2>"),
        std::string::npos)
        << page;
    EXPECT_NE(page.find("<h2>List 0: Main</h2>"), std::string::npos);
    const std::string svg = Read("TWICE.1.SVG");
    EXPECT_EQ(Occurrences(svg, "<text class=\"note warning\""), 1);
    EXPECT_EQ(Occurrences(svg, "<text class=\"note fatal\""), 1);
    EXPECT_EQ(Read("TWICE.0.SVG").find("class=\"note"), std::string::npos);
}

// Lists that call each other: every call links to the list it calls, in the
// page and from file to file, and every list called names its callers.
TEST_F(PicturesTest, CallsLinkBothWays) {
    REQUIRE_XMLLINT();
    auto project = NewProject();
    const auto addList = [&project](const std::string& name, const std::vector<std::string>& calls) {
        TDataObject& list = AddObject(*project, "List", {{"Name", name}});
        AddObject(list, "Entry", "Tag: e; Outputs: 1; Output0: c0");
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const std::string tag = std::to_string(i);
            AddObject(list, i % 2 == 0 ? "Process" : "Block",
                      {{"Tag", tag},
                       {"Strings", "1"},
                       {"String0", calls[i]},
                       {"Outputs", "1"},
                       {"Output0", "c" + std::to_string(i + 1)}});
            AddConnector(list, "c" + tag, tag);
        }
        AddObject(list, "Exit", "Tag: x");
        AddConnector(list, "c" + std::to_string(calls.size()), "x");
    };
    addList("Main", {"Sort", "  sort ; ", "Print;", "Sorted := True"});
    addList("Sort", {"Print"});
    addList("Print", {"WriteLn"});
    WriteSource("CALLS", *project);
    ASSERT_EQ(Vormelc({"/q", "CALLS.VRL", "--svg"}).exitCode, 0);
    ExpectWellFormed({"CALLS.0.SVG", "CALLS.1.SVG", "CALLS.2.SVG", "CALLS.HTML"});
    const std::string main = Read("CALLS.0.SVG");
    EXPECT_EQ(GroupsOfClass(main, "process call") + GroupsOfClass(main, "block call"), 3);
    EXPECT_EQ(Occurrences(main, "<a href=\"CALLS.1.SVG\">"), 2);
    EXPECT_EQ(Occurrences(main, "<a href=\"CALLS.2.SVG\">"), 1);
    EXPECT_EQ(Occurrences(Read("CALLS.1.SVG"), "<a href=\"CALLS.2.SVG\">"), 1);
    EXPECT_EQ(Read("CALLS.2.SVG").find("<a href"), std::string::npos);
    const std::string page = Read("CALLS.HTML");
    EXPECT_EQ(Occurrences(page, "<a href=\"#L1\"><rect"), 2);
    EXPECT_EQ(Occurrences(page, "<a href=\"#L2\"><rect"), 2);
    EXPECT_EQ(page.find("CALLS.1.SVG"), std::string::npos);
    // Nobody calls Main: its heading is followed by its zoom buttons.
    EXPECT_NE(page.find("<h2>List 0: Main</h2>\n<div class=\"tools\">"), std::string::npos) << page;
    EXPECT_NE(
        page.find(
            "<p class=\"callers\">Called from <a href=\"#L0-E1\">List 0: Main</a>, <a href=\"#L0-E3\">List "
            "0: Main</a></p>"),
        std::string::npos);
    EXPECT_NE(
        page.find(
            "<p class=\"callers\">Called from <a href=\"#L0-E5\">List 0: Main</a>, <a href=\"#L1-E1\">List "
            "1: Sort</a></p>"),
        std::string::npos);
}

// Every byte value in types, tags, names and texts; coordinates far outside
// 16 bits; the longest list the tree allows, none of it with a position.
TEST_F(PicturesTest, HostileTreesGiveWellFormedBoundedPictures) {
    REQUIRE_XMLLINT();
    std::string allBytes;
    for (int byte = 0; byte < 256; ++byte) allBytes += static_cast<char>(byte);
    auto project = NewProject(allBytes);
    project->AddAttribute("Author", allBytes);
    project->AddAttribute("Date", allBytes);
    TDataObject& bytes = AddObject(*project, "List", {{"Name", allBytes}});
    for (const std::string type : {"Process", "Block", "Condition", "Constants", "Variables", "Comment", "Entry"}) {
        AddObject(bytes, type,
                  {{"Tag", allBytes}, {"Name", allBytes}, {"Top", "-99999999"}, {"Left", "2147483647"},
                   {"Height", "-1"}, {"Width", "99999"}, {"ArrowX", "$FFFFFFF0"}, {"Strings", "2"},
                   {"String0", allBytes}, {"String1", allBytes.substr(128)}});
    }
    AddObject(bytes, allBytes, {{"Tag", allBytes}});
    AddObject(bytes, "Connector", {{"Tag", allBytes}, {"Knees", "1"}, {"Left0", "-2147483648"}, {"Top0", "70000"}});
    TDataObject& longest = AddObject(*project, "List", "Name: Long");
    for (int i = 0; i < 16380; ++i) {
        AddObject(longest, i % 2 == 0 ? "Process" : "Connector",
                  "Tag: " + std::to_string(i) + "; TagStart: " + std::to_string(i - 1) +
                      "; TagEnd: " + std::to_string(i + 1) + "; Strings: 1; String0: <&>");
    }
    WriteSource("HOSTILE", *project);
    for (const char* codePage : {"--codepage=1251", "--codepage=866", "--codepage=koi8-r"}) {
        const ProgramResult run = Vormelc({"/q", "--svg", codePage, "HOSTILE.VRL"});
        EXPECT_EQ(run.exitCode, 255) << run.output;  // the first list has no way from its entry
        ExpectWellFormed({"HOSTILE.0.SVG", "HOSTILE.1.SVG", "HOSTILE.HTML"});
    }
    ExpectEveryLineWhole("HOSTILE.VRL", "HOSTILE", TextCodePage::Koi8r);
    const std::string svg = Read("HOSTILE.1.SVG");
    EXPECT_EQ(GroupsOfClass(svg, "process"), 8190);
    EXPECT_EQ(GroupsOfClass(svg, "connector"), 8190);
    // The view box of each drawing stays within a few times the 16-bit range.
    for (const char* name : {"HOSTILE.0.SVG", "HOSTILE.1.SVG"}) {
        const std::string text = Read(name);
        const std::size_t at = text.find("viewBox=\"");
        ASSERT_NE(at, std::string::npos);
        int x = 0, y = 0, width = 0, height = 0;
        ASSERT_EQ(std::sscanf(text.c_str() + at, "viewBox=\"%d %d %d %d\"", &x, &y, &width, &height), 4);
        EXPECT_GE(x, -32768 - 100);
        EXPECT_GE(y, -32768 - 100);
        EXPECT_LE(width, 3 * 65536);
        EXPECT_LE(height, 3 * 65536);
    }
}

// Random charts of every shape the structured tests make, without
// positions: laid out by the graph layout, well-formed, every line whole,
// and no word about the pictures on the console but the generator's own.
TEST_F(PicturesTest, RandomChartsWithoutPositionsAreDrawnWhole) {
    REQUIRE_XMLLINT();
    std::mt19937 random(7);
    auto project = NewProject();
    for (int i = 0; i < 9; ++i) {
        const int size = 3 + 2 * i;
        const Chart chart = i % 3 == 0   ? StructuredChart(random, size)
                            : i % 3 == 1 ? ReducibleChart(random, size, true)
                                         : IrreducibleChart(random, size);
        AddChartList(*project, "Chart" + std::to_string(i), chart);
    }
    WriteSource("RANDOM", *project);
    const ProgramResult plain = Vormelc({"/q", "RANDOM.VRL"});
    const ProgramResult run = Vormelc({"/q", "--svg", "RANDOM.VRL"});
    EXPECT_EQ(run.exitCode, plain.exitCode);
    EXPECT_EQ(run.output, plain.output);
    EXPECT_EQ(Occurrences(run.output, "picture"), 0);
    std::vector<std::string> files = {"RANDOM.HTML"};
    for (int i = 0; i < 9; ++i) files.push_back("RANDOM." + std::to_string(i) + ".SVG");
    ExpectWellFormed(files);
    ExpectEveryLineWhole("RANDOM.VRL", "RANDOM");
    // Every line of a connector ends in an arrowhead.
    for (int i = 0; i < 9; ++i) {
        const std::string svg = Read("RANDOM." + std::to_string(i) + ".SVG");
        EXPECT_GT(Occurrences(svg, "<polyline class=\"line\""), 0);
        EXPECT_EQ(Occurrences(svg, "<polyline class=\"line\""),
                  Occurrences(svg, "marker-end=\"url(#L" + std::to_string(i) + "-arrow)\""));
    }
}

// Stored positions that put every element on one spot: the picture lays
// the list out anew and says so once, on one line of its own, only with
// --svg.
TEST_F(PicturesTest, UnusablePositionsAreLaidOutWithOneWarning) {
    auto project = NewProject();
    TDataObject& list = AddObject(*project, "List", "Name: Piled");
    AddObject(list, "Entry", "Tag: 1; Top: 0; Left: 0; Outputs: 1; Output0: c2");
    AddObject(list, "Process",
              "Tag: 2; Top: 0; Left: 0; Height: 40; Width: 160; Strings: 1; String0: X := 1; "
              "Outputs: 1; Output0: c3");
    AddObject(list, "Exit", "Tag: 3; Top: 0; Left: 0");
    AddConnector(list, "c2", "2");
    AddConnector(list, "c3", "3");
    WriteSource("PILED", *project);
    EXPECT_EQ(Vormelc({"PILED.VRL", "/q"}).output, "");
    const std::string program = Read("PILED.PP");
    const ProgramResult run = Vormelc({"PILED.VRL", "/q", "--svg"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(
        run.output,
        "Warning: the picture of list Piled lays its elements out anew: their stored positions put them all "
        "at 0, 0\r\n");
    EXPECT_EQ(Read("PILED.PP"), program);
}

}  // namespace
