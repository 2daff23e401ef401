#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "common/TextUtils.h"
#include "pascal/ListRows.h"
#include "tests/support/FlowchartBuilder.h"

using namespace vormel;

namespace {

const char* const kTags[] = {"",     "a",  "A",    "b",  "B", "c", "07", "7", "x", "\xC0", "\xE0", "1000", "t",
                             "LongConnectorTag1", "longconnectortag2", "LongConnectorTag", "LongConnectorTag12"};

// The kind of a type name as its folded spelling tells it.
ElementKind KindOf(std::string_view type) {
    static const std::pair<const char*, ElementKind> kKinds[] = {
        {"block", ElementKind::Block},         {"process", ElementKind::Process},
        {"condition", ElementKind::Condition}, {"entry", ElementKind::Entry},
        {"exit", ElementKind::Exit},           {"constants", ElementKind::Constants},
        {"variables", ElementKind::Variables}, {"comment", ElementKind::Comment},
        {"connector", ElementKind::Connector}};
    for (const auto& [name, kind] : kKinds) {
        if (LowerStr(type) == name) return kind;
    }
    return ElementKind::Other;
}

// The object of a row, or null for -1.
TDataObject* ObjectOf(const ListRows& rows, int row) { return row >= 0 ? &rows.Object(row) : nullptr; }

// Where a way leads as the searches by name find it: the connector its
// output names, then the element of the connector's TagEnd. A missing
// connector is the list itself, a missing end the element.
const TDataObject* ExpectedWayEnd(const TDataObject& list, const TDataObject& element, int output) {
    const TDataObject* const connector =
        list.FindChild("Connector", "Tag", element.GetAttribute("Output" + IntToStr(output)));
    if (connector == nullptr) return &list;
    const TDataObject* const end = list.FindChild("", "Tag", connector->GetAttribute("TagEnd"));
    return end != nullptr ? end : &element;
}

const TDataObject* WayEndObject(const ListRows& rows, int row, int output) {
    const int end = rows.WayEnd(row, output);
    if (end == ListRows::kNoConnector) return rows.Object(row).GetParent();
    return end == ListRows::kNowhere ? &rows.Object(row) : &rows.Object(end);
}

// Every answer of the rows is the one the searches by name give.
void ExpectSameAsLookups(const TDataObject& list) {
    const ListRows rows(list);
    ASSERT_EQ(rows.Count(), list.ChildCount());
    EXPECT_EQ(ObjectOf(rows, rows.Entry()), list.FindChild("Entry", "", ""));
    for (const char* tag : kTags) {
        EXPECT_EQ(ObjectOf(rows, rows.Connector(tag)), list.FindChild("Connector", "Tag", tag)) << tag;
        EXPECT_EQ(ObjectOf(rows, rows.Element(tag)), list.FindChild("", "Tag", tag)) << tag;
    }
    for (int row = 0; row < rows.Count(); ++row) {
        const TDataObject& element = *list.Child(row);
        const ElementRow& read = rows.Row(row);
        EXPECT_EQ(read.object, &element);
        EXPECT_EQ(read.kind, KindOf(element.TypeView())) << row;
        EXPECT_EQ(rows.Tag(row), element.GetAttribute("Tag")) << row;
        EXPECT_EQ(rows.TagEnd(row), element.GetAttribute("TagEnd")) << row;
        if (read.kind == ElementKind::Connector) continue;  // nothing more is read of it
        EXPECT_EQ(rows.Name(row), element.GetAttribute("Name")) << row;
        EXPECT_EQ(rows.Label(row), element.GetAttribute("__Label")) << row;
        EXPECT_EQ(read.processed, !element.GetAttribute("__Processed").empty()) << row;
        EXPECT_EQ(read.inputs, StrToInt(element.GetAttribute("Inputs"))) << row;
        EXPECT_EQ(read.strings, static_cast<std::int16_t>(StrToInt(element.GetAttribute("Strings")))) << row;
        EXPECT_EQ(read.outputs, static_cast<std::int16_t>(StrToInt(element.GetAttribute("Outputs")))) << row;
        EXPECT_EQ(rows.Lines(row).Count(), read.strings) << row;
        for (int number = 0; number < 12; ++number) {
            EXPECT_EQ(rows.Lines(row).Line(number), element.GetAttribute("String" + IntToStr(number))) << row;
            EXPECT_EQ(rows.Output(row, number), element.GetAttribute("Output" + IntToStr(number))) << row;
            EXPECT_EQ(WayEndObject(rows, row, number), ExpectedWayEnd(list, element, number)) << row << " " << number;
        }
    }
}

// Tags repeated and differing in case, children without a tag, types and
// attribute names in any case, numbered attributes out of order, repeated or
// spelled with a leading zero, counts that overflow 16 bits, marks from the
// source.
TDataObject& AddTrickyList(TDataObject& project) {
    TDataObject& list = AddObject(project, "List", "Name: L");
    AddObject(list, "Process", "Tag: a; Strings: 2; STRING1: second; String0: first; string1: later");
    AddObject(list, "CONNECTOR", "Tag: A; TagEnd: b; TAGEND: a");
    AddObject(list, "connector", "Tag: a; tagend: B");
    AddObject(list, "Connector", "Tag: B");
    AddObject(list, "Connector", "Name: untagged; TagEnd: 07");
    AddObject(list, "entry", "Tag: t; Outputs: 65537; Output0: A");
    AddObject(list, "Entry", "Tag: t; Outputs: 1; Output00: x; Output1: B; OUTPUT0: a");
    AddObject(list, "Exit", "Tag: ; Name: end}");
    AddObject(list, "Exit", "Tag: 07; name: first; Name: second");
    AddObject(list, "Connector", "Tag: 7; TagEnd: x");
    AddObject(list, "Connectors", "Tag: c");
    AddObject(list, "Block", AttributePairs{{"TAG", "\xC0"}, {"Tag", "b"}, {"Strings", "40000"}, {"String3", "3"}});
    AddObject(list, "Condition", "Tag: x; Inputs: 2; __label: Pre; __Label: Later; __Processed: ; __PROCESSED: 1");
    AddObject(list, "Condition", "Tag: 1000; Inputs: $10; __Processed: 1; Strings: -1; String0: x");
    AddObject(list, "Connector", "Tag: LongConnectorTag1; TagEnd: LONGCONNECTORTAG12");
    AddObject(list, "CONNECTOR", "Tag: longconnectortag2; TagEnd: 1000");
    AddObject(list, "Process", "Tag: LongConnectorTag12; Outputs: 4; Output0: longconnectortag1; "
                               "Output1: LongConnectorTag2; Output2: LongConnectorTag; Output3: 7");
    AddObject(list, "Block", AttributePairs{{"Tag", "\xE0"}, {"Strings", " 2"}, {"String", "no"}, {"String-1", "no"},
                                            {"String1x", "no"}, {"String+1", "no"}, {"String1", "yes"}});
    return list;
}

TEST(ListRowsTest, AnswersAsTheLookupsByName) {
    auto project = NewProject();
    ExpectSameAsLookups(AddTrickyList(*project));
}

TEST(ListRowsTest, AnswersAsTheLookupsByNameInACaseSensitiveList) {
    auto project = NewProject();
    TDataObject& list = AddTrickyList(*project);
    list.caseSensitive = true;
    ExpectSameAsLookups(list);
}

TEST(ListRowsTest, EmptyListFindsNothing) {
    TDataObject list;
    const ListRows rows(list);
    EXPECT_EQ(rows.Count(), 0);
    EXPECT_EQ(rows.Entry(), -1);
    EXPECT_EQ(rows.Connector(""), -1);
    EXPECT_EQ(rows.Element(""), -1);
}

// Many tags make the table grow past its first size; every one is found.
TEST(ListRowsTest, FindsEveryTagOfALongList) {
    TDataObject list;
    for (int i = 0; i < 5000; ++i) AddConnector(list, "T" + IntToStr(i), IntToStr(i));
    const ListRows rows(list);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(rows.Connector("t" + IntToStr(i)), i);
        ASSERT_EQ(rows.TagEnd(rows.Element("T" + IntToStr(i))), IntToStr(i));
    }
    EXPECT_EQ(rows.Element("T5000"), -1);
}

// A label attached to an element without one becomes its label; one from the
// source stays first. Attributes appended later (which may move the values
// of short ones) leave every answer as it was.
TEST(ListRowsTest, AttachedLabelsAndLaterAttributes) {
    auto project = NewProject();
    TDataObject& list = AddTrickyList(*project);
    ListRows rows(list);
    for (int row = 0; row < rows.Count(); ++row) rows.AttachLabel(row, "L" + IntToStr(row));
    for (int row = 0; row < rows.Count(); ++row) {
        for (int i = 0; i < 40; ++i) list.Child(row)->AddAttribute("__Processed", "1");
    }
    EXPECT_EQ(rows.Label(0), "L0");
    EXPECT_EQ(rows.Label(12), "Pre");
    for (int row = 0; row < rows.Count(); ++row) {
        const TDataObject& element = *list.Child(row);
        EXPECT_EQ(rows.Tag(row), element.GetAttribute("Tag")) << row;
        if (rows.Row(row).kind == ElementKind::Connector) continue;
        EXPECT_EQ(rows.Label(row), element.GetAttribute("__Label")) << row;
        EXPECT_EQ(rows.Lines(row).Line(1), element.GetAttribute("String1")) << row;
    }
    for (const char* tag : kTags) {
        EXPECT_EQ(ObjectOf(rows, rows.Element(tag)), list.FindChild("", "Tag", tag)) << tag;
    }
}

}  // namespace
