#include <gtest/gtest.h>

#include <string>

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
    ListDrawing drawing(text, messages);
    std::string out;
    std::size_t styleAt = 0;
    drawing.Draw(out, list, 0, styleAt);
    EXPECT_EQ(out.substr(styleAt, 6), "<defs>");
    if (XmllintAvailable()) {
        TempDir dir;
        WriteFileBytes(dir.File("list.svg"), out);
        EXPECT_EQ(XmlProblems(dir.File("list.svg")), "");
    }
    return out;
}

// The group of child Position, whole.
std::string Group(const std::string& svg, int position) {
    const std::size_t start = svg.find("<g id=\"L0-E" + std::to_string(position) + "\"");
    if (start == std::string::npos) return {};
    return svg.substr(start, svg.find("</g>", start) + 4 - start);
}

TEST(ListDrawingTest, LinesAreCutToTheWidthAndHeightOfTheirBox) {
    TDataObject list;
    // 100 pixels hold 13 characters of 6.6 pixels after the padding; 32
    // pixels hold two lines of 13.
    AddObject(list, "Process",
              "Tag: 1; Top: 0; Left: 0; Height: 32; Width: 100; Strings: 3; String0: 0123456789abcdefghij; "
              "String1: short; String2: hidden");
    // A block keeps its side bars clear.
    AddObject(list, "Block", "Tag: 2; Top: 100; Left: 0; Height: 20; Width: 100; Strings: 1; String0: 0123456789abc");
    const std::string svg = Drawn(list);
    const std::string process = Group(svg, 0);
    EXPECT_NE(process.find(">0123456789ab\xE2\x80\xA6</text>"), std::string::npos) << process;
    EXPECT_NE(process.find(">short</text>"), std::string::npos);
    EXPECT_EQ(process.find("hidden"), std::string::npos);
    const std::string block = Group(svg, 1);
    EXPECT_NE(block.find("<text x=\"14\" y=\"114\">012345678\xE2\x80\xA6</text>"), std::string::npos) << block;
    EXPECT_EQ(Occurrences(block, "<path class=\"line\""), 2);  // the side bars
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

TEST(ListDrawingTest, MessagesFlagTheirElementAndJoinItsTitle) {
    TDataObject list;
    AddObject(list, "Process", "Tag: 1; Name: A; Top: 0; Left: 0");
    TDataObject& second = AddObject(list, "Process", "Tag: 2; Name: B; Top: 100; Left: 0");
    PictureMessages messages;
    messages.OnMessage(&second, "Warning: first <one>");
    messages.OnMessage(nullptr, "Fatal: about nothing");
    messages.OnMessage(&second, "Fatal: second");
    const std::string svg = Drawn(list, messages);
    EXPECT_EQ(Group(svg, 0).find("flagged"), std::string::npos);
    EXPECT_EQ(Group(svg, 1).rfind("<g id=\"L0-E1\" class=\"process flagged\" data-tag=\"2\"><title>Process, tag 2, "
                                  "name B\nWarning: first &lt;one&gt;\nFatal: second</title>",
                                  0),
              0u)
        << Group(svg, 1);
}

}  // namespace
