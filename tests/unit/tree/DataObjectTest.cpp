/*
 * Tests TDataObject: its type, its ordered attributes and its owned children with parent links.
 * They cover FindChild's matching rules, the 213 and 214 run-time errors, the 255-byte cap on
 * type, name and value texts, and type and name views that keep their address while attributes are
 * added. Deep and wide trees must be released without stack overflow. NamedAttribute must read the
 * same value as AttributeView.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/RunTimeError.h"
#include "tree/DataObject.h"
#include "tree/NamedAttribute.h"

using namespace vormel;

namespace {

// Builds an object of the given type whose attributes are added in list order.
std::unique_ptr<TDataObject> MakeObject(const std::string& type,
                                        std::initializer_list<std::pair<const char*, const char*>> attributes = {}) {
    auto object = std::make_unique<TDataObject>();
    object->SetType(type);
    for (const auto& [name, value] : attributes) object->AddAttribute(name, value);
    return object;
}

}  // namespace

// With no children, FindChild answers nullptr even when every criterion is empty.
TEST(TDataObject, StartsEmpty) {
    const TDataObject object;
    EXPECT_EQ(object.GetType(), "");
    EXPECT_EQ(object.AttributeCount(), 0);
    EXPECT_EQ(object.ChildCount(), 0);
    EXPECT_EQ(object.GetParent(), nullptr);
    EXPECT_EQ(object.FindChild("", "", ""), nullptr);
}

// GetAttribute answers the first case-folded match and "" when the name is absent, the same as for
// an empty value. SetType replaces the type rather than adding to it.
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

// AddChild takes ownership and answers the new child count. Child(0) returns the very address that
// was passed in.
TEST(TDataObject, AddChildSetsTheParentAndCounts) {
    TDataObject parent;
    auto child = MakeObject("Entry");
    TDataObject* const childAddress = child.get();
    EXPECT_EQ(parent.AddChild(std::move(child)), 1);
    EXPECT_EQ(parent.AddChild(MakeObject("Exit")), 2);
    EXPECT_EQ(parent.Child(0), childAddress);
    EXPECT_EQ(childAddress->GetParent(), &parent);
}

// An empty type matches any type, and an empty attribute name skips the attribute test. A missing
// attribute reads as "", so Child(2), which has no Tag, matches an empty value. Values fold ASCII
// case, so "X" first matches Child(3)'s "x". "05" does not match "5" because values are compared
// as text.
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

    // Once case-sensitive, the type must match exactly. The test still expects "tag" to find a
    // child whose attribute is spelled "Tag".
    list.caseSensitive = true;
    EXPECT_EQ(list.FindChild("connector", "", ""), nullptr);
    EXPECT_EQ(list.FindChild("Connector", "tag", "X"), list.Child(5));
}

// A million-level chain: counting parent steps from the deepest node proves each link, and the
// reset releases the whole chain.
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

namespace {

// Answers the code of the RunTimeError that the action throws, or 0 when it throws none.
int RunTimeErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunTimeError& error) {
        return error.Code();
    }
    return 0;
}

// A batch of Count attributes named Name with Value.
AttributeBatch BatchOf(int count, std::string_view name, std::string_view value) {
    AttributeBatch batch;
    for (int i = 0; i < count; ++i) batch.Add(name, value);
    return batch;
}

}  // namespace

// Each case fills to exactly kMaxCollectionSize. For example, "one, then a batch" adds
// kMaxCollectionSize-1 entries and then one more. The next addition must fail with 214 and leave
// the object full, with its last value readable. Children have the same limit.
TEST(TDataObject, EndsWithRunTimeError214AtTheSameAdditionHoweverAttributesCome) {
    const AttributeBatch one = BatchOf(1, "A", "1");
    const AttributeBatch almostAll = BatchOf(kMaxCollectionSize - 1, "Name", "long value");
    const AttributeBatch all = BatchOf(kMaxCollectionSize, "N", "");
    const AttributeBatch tooMany = BatchOf(kMaxCollectionSize + 5, "N", "v");
    struct Case {
        const char* how;
        std::function<void(TDataObject&)> fill;  // up to the limit
        std::function<void(TDataObject&)> more;  // one too many
    };
    const std::vector<Case> cases = {
        {"one by one", [](TDataObject& o) { for (int i = 0; i < kMaxCollectionSize; ++i) o.AddAttribute("A", "x"); },
         [](TDataObject& o) { o.AddAttribute("B", "y"); }},
        {"all at once, then one", [&](TDataObject& o) { o.AddAttributes(all); },
         [](TDataObject& o) { o.AddAttribute("B", ""); }},
        {"one, then a batch", [&](TDataObject& o) { o.AddAttributes(almostAll); o.AddAttribute("Last", "value"); },
         [&](TDataObject& o) { o.AddAttributes(one); }},
        {"a batch beyond the limit", [](TDataObject&) {}, [&](TDataObject& o) { o.AddAttributes(tooMany); }},
    };
    for (const Case& c : cases) {
        TDataObject object;
        EXPECT_EQ(RunTimeErrorOf([&] { c.fill(object); }), 0) << c.how;
        EXPECT_EQ(RunTimeErrorOf([&] { c.more(object); }), 214) << c.how;
        EXPECT_EQ(object.AttributeCount(), kMaxCollectionSize) << c.how;
        EXPECT_EQ(RunTimeErrorOf([&] { object.AttributeValueView(kMaxCollectionSize - 1); }), 0) << c.how;
    }
    TDataObject parent;
    for (int i = 0; i < kMaxCollectionSize; ++i) parent.AddChild(std::make_unique<TDataObject>());
    EXPECT_EQ(RunTimeErrorOf([&] { parent.AddChild(std::make_unique<TDataObject>()); }), 214);
    EXPECT_EQ(parent.ChildCount(), kMaxCollectionSize);
}

// Both -1 and an index equal to the count give 213, for views, copies and children alike.
TEST(TDataObject, EndsWithRunTimeError213OutsideItsIndexes) {
    TDataObject object;
    object.AddAttribute("Tag", "1");
    object.AddChild(std::make_unique<TDataObject>());
    const std::vector<std::function<void()>> outside = {
        [&] { object.AttributeNameView(1); },  [&] { object.AttributeValueView(-1); },
        [&] { object.AttributeName(-1); },     [&] { object.AttributeValue(1); },
        [&] { object.Child(1); },              [&] { object.Child(-1); },
    };
    for (const auto& action : outside) EXPECT_EQ(RunTimeErrorOf(action), 213);
    EXPECT_EQ(RunTimeErrorOf([&] { object.Child(0); object.AttributeValueView(0); }), 0);
}

// The texts have lengths 0 to 300 and serve as both name and value. Added first by batch and then
// one by one, entry i expects text i mod 301 cut to 255 bytes. A 256-byte query name is not cut
// down to match a stored name.
TEST(TDataObject, KeepsTextsOfEveryLengthUpTo255Bytes) {
    TDataObject object;
    AttributeBatch batch;
    std::vector<std::string> texts;
    for (std::size_t length = 0; length <= 300; ++length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + (i + length) % 26);
        texts.push_back(text);
    }
    for (const std::string& text : texts) batch.Add(text, text);
    object.AddAttributes(batch);
    for (const std::string& text : texts) object.AddAttribute(text, text);  // one by one as well
    ASSERT_EQ(object.AttributeCount(), 2 * static_cast<int>(texts.size()));
    for (int i = 0; i < object.AttributeCount(); ++i) {
        const std::string expected = texts[static_cast<std::size_t>(i) % texts.size()].substr(0, 255);
        EXPECT_EQ(object.AttributeNameView(i), expected) << i;
        EXPECT_EQ(object.AttributeValue(i), expected) << i;
    }
    object.SetType(std::string(256, 'T'));
    EXPECT_EQ(object.GetType(), std::string(255, 'T'));
    EXPECT_EQ(object.GetAttribute(std::string(255, 'A') + "a"), "");  // no name is that long
}

// Type and name views keep their data pointer after 1000 additions, while values may move. The
// last lookup also shows that GetAttribute folds case.
TEST(TDataObject, NameAndTypeViewsOutliveLaterAdditions) {
    TDataObject object;
    object.SetType("Process");
    object.AddAttribute("String0", "a statement long enough to live outside its entry");
    const std::string_view type = object.TypeView();
    const std::string_view name = object.AttributeNameView(0);
    for (int i = 0; i < 1000; ++i) object.AddAttribute("__Processed" + std::to_string(i), "1");
    EXPECT_EQ(type, "Process");
    EXPECT_EQ(name, "String0");
    EXPECT_EQ(object.TypeView().data(), type.data());
    EXPECT_EQ(object.AttributeNameView(0).data(), name.data());
    // Values may have moved, but indexes and contents stay.
    EXPECT_EQ(object.AttributeValueView(0), "a statement long enough to live outside its entry");
    EXPECT_EQ(object.GetAttribute("__processed999"), "1");
}

// Each level holds a leaf as child 0 and the next level as child 1, so AddChild answers 2 every
// time.
TEST(TDataObject, ReleasesCombsWhoseWorkListKeepsGrowing) {
    // Every level has a leaf and the next level: the release's work list
    // grows by one object per level.
    auto root = std::make_unique<TDataObject>();
    TDataObject* level = root.get();
    for (int depth = 0; depth < 300000; ++depth) {
        level->AddChild(MakeObject("Leaf", {{"Tag", "1"}}));
        auto next = MakeObject("Level");
        TDataObject* const nextAddress = next.get();
        EXPECT_EQ(level->AddChild(std::move(next)), 2);
        level = nextAddress;
    }
    EXPECT_EQ(level->GetParent()->Child(1), level);
    root.reset();  // must neither overflow the stack nor take quadratic time
}

// Each addition reads its value from a view into the object's own storage, which may move while it
// grows. Every value must still equal the original, including the one that comes by way of a
// batch.
TEST(TDataObject, CopiesAValueOfItsOwnWhileItsValuesMove) {
    TDataObject object;
    const std::string value = "a value long enough to be kept after the entries";
    object.AddAttribute("First", value);
    for (int i = 0; i < 100; ++i) object.AddAttribute("Copy", object.AttributeValueView(i));
    AttributeBatch batch;
    batch.Add("Batch", object.AttributeValueView(50));
    object.AddAttributes(batch);
    for (int i = 0; i < object.AttributeCount(); ++i) EXPECT_EQ(object.AttributeValueView(i), value) << i;
}

// A named attribute reads as AttributeView does, also when its name came
// into the name table only after it was made.
TEST(NamedAttribute, ReadsAsAttributeView) {
    // The name is made before any object holds it. In answers "" when the name is absent, and
    // otherwise the first case-folded match, the same as AttributeView.
    const NamedAttribute unheardOf("NamedAttributeTestNeverBefore");
    TDataObject without;
    without.AddAttribute("Other", "1");
    EXPECT_EQ(unheardOf.In(without), "");
    TDataObject object;
    object.AddAttribute("namedattributetestneverbefore", "first");
    object.AddAttribute("NAMEDATTRIBUTETESTNEVERBEFORE", "second");
    EXPECT_EQ(unheardOf.In(object), "first");
    EXPECT_EQ(unheardOf.In(object), object.AttributeView("NamedAttributeTestNeverBefore"));
    EXPECT_EQ(unheardOf.In(without), "");
}
