#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tree/DataObject.h"

using namespace vormel;

namespace {

std::unique_ptr<TDataObject> MakeObject(const std::string& type,
                                        std::initializer_list<std::pair<const char*, const char*>> attributes = {}) {
    auto object = std::make_unique<TDataObject>();
    object->SetType(type);
    for (const auto& [name, value] : attributes) object->AddAttribute(name, value);
    return object;
}

}  // namespace

TEST(TDataObject, StartsEmpty) {
    const TDataObject object;
    EXPECT_EQ(object.GetType(), "");
    EXPECT_EQ(object.AttributeCount(), 0);
    EXPECT_EQ(object.ChildCount(), 0);
    EXPECT_EQ(object.GetParent(), nullptr);
    EXPECT_EQ(object.FindChild("", "", ""), nullptr);
}

TEST(TDataObject, KeepsAttributesInOrderAndReadsTheFirstOfAName) {
    TDataObject object;
    object.AddAttribute("Tag", "1");
    object.AddAttribute("TAG", "2");
    object.AddAttribute("Empty", "");
    EXPECT_EQ(object.AttributeCount(), 3);
    EXPECT_EQ(object.AttributeName(1), "TAG");
    EXPECT_EQ(object.AttributeValue(1), "2");
    EXPECT_EQ(object.GetAttribute("tag"), "1");
    EXPECT_EQ(object.GetAttribute("Empty"), "");
    EXPECT_EQ(object.GetAttribute("Never"), "");
    object.SetType("First");
    object.SetType("Second");
    EXPECT_EQ(object.GetType(), "Second");
}

TEST(TDataObject, AddChildSetsTheParentAndCounts) {
    TDataObject parent;
    auto child = MakeObject("Entry");
    TDataObject* const childAddress = child.get();
    EXPECT_EQ(parent.AddChild(std::move(child)), 1);
    EXPECT_EQ(parent.AddChild(MakeObject("Exit")), 2);
    EXPECT_EQ(parent.Child(0), childAddress);
    EXPECT_EQ(childAddress->GetParent(), &parent);
}

TEST(TDataObject, FindChildMatchesTypeAndAttributeWithAsciiCaseFolded) {
    TDataObject list;
    list.AddChild(MakeObject("Process", {{"Tag", "5"}}));
    list.AddChild(MakeObject("Connector", {{"Tag", "7"}}));
    list.AddChild(MakeObject("Connector", {}));
    list.AddChild(MakeObject("Entry", {{"TAG", "x"}}));
    list.AddChild(MakeObject("\xC4\xE0", {}));
    list.AddChild(MakeObject("Connector", {{"Tag", "X"}}));

    EXPECT_EQ(list.FindChild("", "", ""), list.Child(0));
    EXPECT_EQ(list.FindChild("entry", "", ""), list.Child(3));
    EXPECT_EQ(list.FindChild("CONNECTOR", "tag", "7"), list.Child(1));
    EXPECT_EQ(list.FindChild("Connector", "Tag", ""), list.Child(2));  // no Tag at all
    EXPECT_EQ(list.FindChild("", "tag", "X"), list.Child(3));          // any type, first match
    EXPECT_EQ(list.FindChild("connector", "tag", "x"), list.Child(5));
    EXPECT_EQ(list.FindChild("\xC4\xE0", "", ""), list.Child(4));
    EXPECT_EQ(list.FindChild("\xE4\xE0", "", ""), nullptr);  // Cyrillic case counts
    EXPECT_EQ(list.FindChild("Process", "Tag", "05"), nullptr);

    list.caseSensitive = true;
    EXPECT_EQ(list.FindChild("connector", "", ""), nullptr);
    EXPECT_EQ(list.FindChild("Connector", "tag", "X"), list.Child(5));
}

TEST(TDataObject, DestroysAndSearchesTreesOfAnyDepth) {
    auto root = std::make_unique<TDataObject>();
    TDataObject* deepest = root.get();
    for (int depth = 0; depth < 1000000; ++depth) {
        auto child = MakeObject("Level", {{"Depth", "x"}});
        TDataObject* const next = child.get();
        deepest->AddChild(std::move(child));
        deepest = next;
    }
    int levels = 0;
    for (TDataObject* node = deepest; node->GetParent() != nullptr; node = node->GetParent()) ++levels;
    EXPECT_EQ(levels, 1000000);
    root.reset();  // must not overflow the stack
}
