#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/TextUtils.h"
#include "picture/ListDrawing.h"
#include "tests/support/FlowchartBuilder.h"
#include "tests/support/TempDir.h"
#include "tests/support/XmlCheck.h"

using namespace vormel;

namespace {

// The <svg> element of List drawn as list 0, with Messages.
std::string Drawn(const TDataObject& list, const PictureMessages& messages = {}) {
    const XmlText text(TextCodePage::Windows1251);
    const CallIndex calls(nullptr);
    ListDrawing drawing(text, messages, calls);
    DrawnList drawn;
    drawing.Draw(drawn, list, 0);
    const std::string& out = drawn.svg;
    EXPECT_EQ(out.substr(drawn.styleAt, 6), "<defs>");
    if (XmllintAvailable()) {
        TempDir dir;
        WriteFileBytes(dir.File("list.svg"), out);
        EXPECT_EQ(XmlProblems(dir.File("list.svg")), "");
    }
    return out;
}

// The group of child Position, whole (its badges are groups within it).
std::string Group(const std::string& svg, int position) {
    const std::size_t start = svg.find("<g id=\"L0-E" + std::to_string(position) + "\"");
    if (start == std::string::npos) return {};
    return svg.substr(start, svg.find("</g>\n", start) + 4 - start);
}

// The text of the element: each row of the shape, in order.
std::vector<std::string> Rows(const std::string& group) {
    std::vector<std::string> rows;
    const std::string titleEnd = "</title>";
    for (std::size_t at = group.find("<text", group.find(titleEnd)); at != std::string::npos;
         at = group.find("<text", at + 1)) {
        const std::size_t start = group.find('>', at) + 1;
        rows.push_back(group.substr(start, group.find("</text>", start) - start));
    }
    return rows;
}

// Six lines in a block of 160 x 60 under its name: the text shrinks to the
// floor size, shows four lines and says how many more there are; the title
// holds every line whole.
TEST(ListDrawingTest, EveryLineIsInTheTitleWholeAndWhatTheShapeHidesIsCounted) {
    TDataObject list;
    AddObject(
        list, "Block",
        "Tag: 1; Name: Step; Top: 0; Left: 0; Height: 60; Width: 160; Strings: 6; String0: A := 1; "
        "String1: B := 2; String2: C := 3; String3: D := 4; String4: E := 5; String5: Count := Count + 1");
    AddObject(list, "Process",
              "Tag: 2; Top: 100; Left: 0; Height: 40; Width: 100; Strings: 1; "
              "String0: WriteLn('Counted to ', Limit, '.')");
    const std::string svg = Drawn(list);
    const std::string block = Group(svg, 0);
    EXPECT_NE(block.find("<title>Block, tag 1, name Step\nA := 1\nB := 2\nC := 3\nD := 4\nE := 5\n"
                         "Count := Count + 1</title>"),
              std::string::npos)
        << block;
    EXPECT_EQ(Rows(block),
              (std::vector<std::string>{"Step", "A := 1", "B := 2", "C := 3", "D := 4", "+2 lines"}));
    EXPECT_EQ(Occurrences(block, "font-size=\"7\""), 5);
    // The name stands in a band inside the box, the rows below it.
    EXPECT_NE(block.find("<text class=\"name\" x=\"12\" y=\"10\">Step</text><text x=\"14\" y=\"22\" "
                         "font-size=\"7\">A := 1"),
              std::string::npos)
        << block;
    // A long line wraps at blanks, within a word where the row has none, and
    // shrinks where that is not enough.
    const std::string process = Group(svg, 1);
    EXPECT_EQ(Rows(process),
              (std::vector<std::string>{"WriteLn(&#39;Count", "ed to &#39;,", "Limit, &#39;.&#39;)"}))
        << process;
    EXPECT_EQ(Occurrences(process, "font-size=\"10\""), 3);
}

// A condition whose text does not fit the middle of its diamond becomes a
// hexagon across its box, and its rows stand centred in it.
TEST(ListDrawingTest, LongConditionTakesAWiderShape) {
    TDataObject list;
    AddObject(list, "Condition",
              "Tag: 1; Top: 0; Left: 0; Height: 50; Width: 160; Strings: 1; String0: I < 10");
    AddObject(list, "Condition",
              "Tag: 2; Top: 100; Left: 0; Height: 50; Width: 160; Strings: 1; "
              "String0: Ready and (Count < Limit) or Done");
    const std::string svg = Drawn(list);
    EXPECT_NE(Group(svg, 0).find("<polygon class=\"shape\" points=\"80,0 160,25 80,50 0,25\"/>"),
              std::string::npos);
    const std::string wide = Group(svg, 1);
    EXPECT_NE(wide.find("<polygon class=\"shape\" points=\"25,100 135,100 160,125 135,150 25,150 0,125\"/>"),
              std::string::npos)
        << wide;
    EXPECT_EQ(Rows(wide), (std::vector<std::string>{"Ready and (Count", "&lt; Limit) or Done"}));
    EXPECT_NE(wide.find("<text class=\"middle\" x=\"80\""), std::string::npos);
}

TEST(ListDrawingTest, EachKindHasItsShape) {
    struct Case {
        const char* type;
        const char* shape;
    };
    const Case cases[] = {
        {"Entry", "<rect class=\"shape\" x=\"10\" y=\"20\" width=\"80\" height=\"30\" rx=\"15\"/>"},
        {"exit", "<rect class=\"shape\" x=\"10\" y=\"20\" width=\"80\" height=\"30\" rx=\"15\"/>"},
        {"Process", "<rect class=\"shape\" x=\"10\" y=\"20\" width=\"100\" height=\"40\"/>"},
        {"Condition", "<polygon class=\"shape\" points=\"60,20 110,40 60,60 10,40\"/>"},
        {"Comment", "<path class=\"line\" d=\"M20,20 H10 V60 H20\"/>"},
        {"Variables", "<path class=\"line\" d=\"M100,20 V30 H110\"/>"},
        {"Strange Type", "<rect class=\"shape\" x=\"10\" y=\"20\" width=\"100\" height=\"40\"/>"},
    };
    for (const Case& c : cases) {
        TDataObject list;
        AddObject(list, c.type, "Tag: 1; Name: N; Top: 20; Left: 10; Height: 40; Width: 100");
        const std::string group = Group(Drawn(list), 0);
        EXPECT_NE(group.find(c.shape), std::string::npos) << c.type << ": " << group;
        EXPECT_NE(group.find("class=\"" + LowerStr(c.type) + "\""), std::string::npos) << group;
    }
}

// Each message about an element is a numbered badge on it, in the colour of
// the worst, and a numbered line under the drawing; the title keeps them.
TEST(ListDrawingTest, MessagesFlagTheirElementWithBadgesAndFootnotes) {
    auto project = NewProject();
    TDataObject& list = AddObject(*project, "List", "Name: Main");
    TDataObject& first = AddObject(list, "Process", "Tag: 1; Name: A; Top: 0; Left: 0");
    TDataObject& second = AddObject(list, "Process", "Tag: 2; Name: B; Top: 100; Left: 0");
    PictureMessages messages;
    messages.OnMessage(&second, "Warning: first <one>");
    messages.OnMessage(nullptr, "Fatal: about nothing");
    messages.OnMessage(&second, "Fatal: second");
    messages.OnMessage(&first, "Warning: third");
    messages.Locate(*project);
    const std::string svg = Drawn(list, messages);
    const std::string a = Group(svg, 0);
    const std::string b = Group(svg, 1);
    EXPECT_EQ(a.rfind("<g id=\"L0-E0\" class=\"process flagged warning\"", 0), 0u) << a;
    EXPECT_EQ(b.rfind("<g id=\"L0-E1\" class=\"process flagged fatal\" data-tag=\"2\"><title>Process, tag 2, "
                      "name B\nWarning: first &lt;one&gt;\nFatal: second</title>",
                      0),
              0u)
        << b;
    EXPECT_NE(
        a.find("<g class=\"badge warning\"><rect class=\"\" x=\"153\" y=\"-6\" width=\"13\" height=\"13\" "
               "rx=\"4\"/><text x=\"160\" y=\"4\">4</text></g>"),
        std::string::npos)
        << a;
    EXPECT_NE(b.find("<g class=\"badge warning\">"), std::string::npos);
    EXPECT_NE(b.find("<text x=\"160\" y=\"104\">1</text>"), std::string::npos) << b;
    EXPECT_NE(b.find("<g class=\"badge fatal\">"), std::string::npos);
    EXPECT_NE(b.find(">3</text>"), std::string::npos);
    // The footnotes: the messages about this list, in order, each after its
    // number; the one about nothing is not among them.
    const std::string notes = svg.substr(svg.rfind("</g>\n<g class=\"badge"));
    EXPECT_EQ(Occurrences(notes, "<text class=\"note "), 3);
    const std::size_t one = notes.find("<text class=\"note warning\" x=\"26\" y=\"");
    const std::size_t three = notes.find("\">Fatal: second</text>");
    const std::size_t four = notes.find("\">Warning: third</text>");
    EXPECT_NE(one, std::string::npos) << notes;
    EXPECT_LT(one, three);
    EXPECT_LT(three, four);
    EXPECT_EQ(notes.find("about nothing"), std::string::npos);
}

// Out of a condition "yes"; where an element has several ways, the order in
// which the program tries them: the ways to conditions first in output
// order, then the other one, marked "no".
TEST(ListDrawingTest, WaysAreMarkedAsTheProgramTriesThem) {
    TDataObject list;
    AddObject(list, "Process", "Tag: 1; Top: 0; Left: 0; Outputs: 3; Output0: u; Output1: c; Output2: d");
    AddObject(list, "Condition", "Tag: 2; Top: 100; Left: 200; Outputs: 1; Output0: y");
    AddObject(list, "Condition", "Tag: 3; Top: 100; Left: 400; Outputs: 1; Output0: z");
    AddObject(list, "Process", "Tag: 4; Top: 200; Left: 0; Outputs: 1; Output0: e");
    AddObject(list, "Exit", "Tag: 5; Top: 300; Left: 0");
    for (const auto& [tag, end] :
         {std::pair{"u", "4"}, {"c", "2"}, {"d", "3"}, {"y", "4"}, {"z", "5"}, {"e", "5"}}) {
        AddObject(list, "Connector", std::string("Tag: ") + tag + "; TagEnd: " + end);
    }
    const std::string svg = Drawn(list);
    const auto mark = [&svg](int position) {
        const std::vector<std::string> rows = Rows(Group(svg, position));
        return rows.empty() ? std::string("(none)") : rows[0];
    };
    EXPECT_EQ(mark(5), "3 no");
    EXPECT_EQ(mark(6), "1");
    EXPECT_EQ(mark(7), "2");
    EXPECT_EQ(mark(8), "yes");
    EXPECT_EQ(mark(9), "yes");
    EXPECT_EQ(mark(10), "(none)");  // the only way of its element
    // The lines come before every shape.
    EXPECT_LT(svg.find("class=\"connector\""), svg.find("class=\"process\""));
    EXPECT_GT(svg.find("<g id=\"L0-E0\""), svg.rfind("class=\"connector\""));
}

}  // namespace
