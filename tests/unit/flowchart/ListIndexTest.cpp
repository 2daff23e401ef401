/*
 * Checks that a ListIndex built over a list answers Connector and Element lookups exactly as the
 * linear FindChild searches do, with the connector type filter or with none. The test list mixes
 * tags and type names in different letter cases, untagged and empty-tagged children, 07 beside 7,
 * a Connectors type, two tag attributes on one child and non-ASCII bytes. It is checked with case
 * sensitivity both off and on.
 */
#include <gtest/gtest.h>

#include "flowchart/ListIndex.h"
#include "tests/support/FlowchartBuilder.h"

using namespace vormel;

namespace {

// The index answers every tag exactly as the linear FindChild searches do.
void ExpectSameAsFindChild(const TDataObject& list) {
    const ListIndex index(list);
    // The tags include each child's tag in other letter cases, as well as tags that no child has.
    for (const char* tag : {"", "a", "A", "b", "B", "c", "07", "7", "x", "\xC0", "\xE0"}) {
        EXPECT_EQ(index.Connector(tag), list.FindChild("Connector", "Tag", tag)) << tag;
        EXPECT_EQ(index.Element(tag), list.FindChild("", "Tag", tag)) << tag;
    }
}

TDataObject& AddTrickyList(TDataObject& project) {
    TDataObject& list = AddObject(project, "List", "Name: L");
    AddObject(list, "Process", "Tag: a");
    AddObject(list, "CONNECTOR", "Tag: A");
    AddObject(list, "connector", "Tag: a");
    AddObject(list, "Connector", "Tag: B");
    AddObject(list, "Connector", "Name: untagged");
    AddObject(list, "Exit", "Tag: ");
    AddObject(list, "Exit", "Tag: 07");
    AddObject(list, "Connector", "Tag: 7");
    AddObject(list, "Connectors", "Tag: c");
    AddObject(list, "Block", AttributePairs{{"TAG", "\xC0"}, {"Tag", "b"}});
    return list;
}

TEST(ListIndexTest, FindsLikeFindChild) {
    auto project = NewProject();
    ExpectSameAsFindChild(AddTrickyList(*project));
}

TEST(ListIndexTest, FindsLikeFindChildInACaseSensitiveList) {
    auto project = NewProject();
    TDataObject& list = AddTrickyList(*project);
    list.caseSensitive = true;
    ExpectSameAsFindChild(list);
}

TEST(ListIndexTest, EmptyListFindsNothing) {
    TDataObject list;
    const ListIndex index(list);
    EXPECT_EQ(index.Connector(""), nullptr);
    EXPECT_EQ(index.Element(""), nullptr);
}

}  // namespace
