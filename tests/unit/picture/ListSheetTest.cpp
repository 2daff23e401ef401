#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/TextUtils.h"
#include "picture/ListSheet.h"
#include "tests/support/FlowchartBuilder.h"

using namespace vormel;

namespace {

using Field = ListSheet::Field;
using Series = ListSheet::Series;

const std::vector<std::pair<Field, std::string_view>> kFieldNames = {
    {Field::Tag, "Tag"},       {Field::TagStart, "TagStart"}, {Field::TagEnd, "TagEnd"},
    {Field::Name, "Name"},     {Field::Strings, "Strings"},   {Field::Outputs, "Outputs"},
    {Field::Knees, "Knees"},   {Field::Left, "Left"},         {Field::Top, "Top"},
    {Field::Width, "Width"},   {Field::Height, "Height"},     {Field::ArrowX, "ArrowX"},
    {Field::ArrowY, "ArrowY"},
};
const std::vector<std::pair<Series, std::string_view>> kSeriesStems = {
    {Series::Line, "String"}, {Series::Output, "Output"},   {Series::KneeLeft, "Left"},
    {Series::KneeTop, "Top"}, {Series::KneeRight, "Right"}, {Series::KneeBottom, "Bottom"},
};

// Every field and every numbered attribute the sheet read of child Child
// answers as a lookup by name in the tree does.
void ExpectAsLookupsByName(const ListSheet& sheet, const TDataObject& list, int child, int mostNumber) {
    const TDataObject& object = *list.Child(child);
    for (const auto& [field, name] : kFieldNames) {
        EXPECT_EQ(sheet.Value(child, field), object.AttributeView(name)) << "child " << child << ", " << name;
    }
    for (const auto& [series, stem] : kSeriesStems) {
        for (int number = 0; number <= mostNumber; ++number) {
            const std::string name = std::string(stem) + IntToStr(number);
            ASSERT_EQ(sheet.Numbered(child, series, number), object.AttributeView(name))
                << "child " << child << ", " << name;
        }
    }
}

// Names in every letter case, repeated, numbered in odd ways (leading zero,
// sign, blank, beyond 16 bits) and in any order: the first attribute of a
// name wins, as GetAttribute finds it.
TEST(ListSheetTest, EveryValueReadsAsALookupByName) {
    TDataObject list;
    AddObject(list, "Process", {{"Left1", "a"},   {"left1", "b"},         {"TOP0", "c"},
                                {"Left01", "d"},  {"Left-1", "e"},        {"Left", "f"},
                                {"Right0", ""},   {"Left0", "g"},         {"TAG", "t1"},
                                {"tag", "t2"},    {"name", "N"},          {"Name", "M"},
                                {"String", "s"},  {"Strings", "3"},       {"STRING1", "x"},
                                {"string1", "y"}, {"String+2", "z"},      {"String 2", "w"},
                                {"String2", "v"}, {"String32767", "far"}, {"String32768", "beyond"},
                                {"Output0", "o"}, {"OUTPUTS", "1"},       {"ArrowX", "1"},
                                {"arrowy", "2"},  {"Knees", "9"}});
    AddObject(list, "Connector",
              {{"Bottom3", "b3"},
               {"Top3", "t3"},
               {"TagEnd", "e"},
               {"tagstart", "s"},
               {"Width", "1"},
               {"height", "2"},
               {"Right0", "r0"},
               {"Right0", "r0 again"}});
    AddObject(list, "Comment", AttributePairs{});
    const ListSheet sheet(list);
    ASSERT_EQ(sheet.Count(), 3);
    for (int child = 0; child < sheet.Count(); ++child) ExpectAsLookupsByName(sheet, list, child, 40);
    EXPECT_EQ(sheet.Numbered(0, Series::Line, 32767), "far");
    EXPECT_EQ(sheet.Numbered(0, Series::Line, 32768), "beyond");
}

// "Strings" counts the lines, no more than the element has attributes; a
// line missing in between reads as empty.
TEST(ListSheetTest, LinesAreAsManyAsStringsCounts) {
    TDataObject list;
    AddObject(list, "Process", "Strings: 3; String0: first; String2: third");
    AddObject(list, "Process", "Strings: 99999; String0: only");
    AddObject(list, "Process", "Strings: -1; String0: none");
    const ListSheet sheet(list);
    std::vector<std::string_view> lines;
    sheet.ReadLines(0, lines);
    EXPECT_EQ(lines, (std::vector<std::string_view>{"first", "", "third"}));
    sheet.ReadLines(1, lines);
    EXPECT_EQ(lines, (std::vector<std::string_view>{"only", ""}));
    sheet.ReadLines(2, lines);
    EXPECT_TRUE(lines.empty());
}

// Tags find the first child, and the first connector, as FindChild would:
// letter case folded unless the list is case sensitive, where a connector
// is one only when its type is spelled exactly so.
TEST(ListSheetTest, TagsFindTheFirstChildAsFindChildWould) {
    for (const bool caseSensitive : {false, true}) {
        TDataObject list;
        list.caseSensitive = caseSensitive;
        AddObject(list, "Process", "Tag: a");
        AddObject(list, "CONNECTOR", "Tag: A");
        AddObject(list, "Connector", "Tag: a");
        AddObject(list, "Connector", "Tag: A");
        AddObject(list, "Process", "Name: no tag");
        const ListSheet sheet(list);
        for (const std::string_view tag : {"a", "A", "", "b"}) {
            const TDataObject* element = list.FindChild("", "Tag", tag);
            const TDataObject* connector = list.FindChild("Connector", "Tag", tag);
            const auto position = [&list](const TDataObject* child) {
                for (int i = 0; i < list.ChildCount(); ++i) {
                    if (list.Child(i) == child) return i;
                }
                return -1;
            };
            EXPECT_EQ(sheet.Element(tag), position(element)) << caseSensitive << " " << tag;
            EXPECT_EQ(sheet.Connector(tag), position(connector)) << caseSensitive << " " << tag;
        }
    }
}

TEST(ListSheetTest, AttributesAddedLaterDoNotDisturbIt) {
    TDataObject list;
    TDataObject& element = AddObject(list, "Process", "Output0: first; Tag: 7");
    const ListSheet sheet(list);
    for (int i = 0; i < 100; ++i) element.AddAttribute("__Processed", "1");
    EXPECT_EQ(sheet.Numbered(0, Series::Output, 0), "first");
    EXPECT_EQ(sheet.Numbered(0, Series::Output, 1), "");
    EXPECT_EQ(sheet.Value(0, Field::Tag), "7");
}

}  // namespace
