/*
 * Tests for case-folding string comparison, TAttributeList and AttributeBatch. CompareStrings
 * folds only ASCII letters and compares bytes as unsigned. A list keeps every addition in order,
 * even when names differ only in case, and its lookups answer the first match. AttributeBatch
 * gathers name and value records in one shared text buffer, and AddAll copies them into a list.
 * Past kMaxCollectionSize entries, or at an index outside the list, the code ends with
 * RunTimeError 214 or 213.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tree/AttributeList.h"
#include "common/RunTimeError.h"

using namespace vormel;

// Folding goes to lower case. "[" (0x5B) sorts before "a" when folded, but after "A" (0x41) when
// case counts. "\xFF" sorts after "a", so bytes compare unsigned. When one string is a prefix of
// the other, the shorter one sorts first.
TEST(CompareStrings, OrdersByFoldedBytesThenLength) {
    const std::vector<std::tuple<std::string, std::string, bool, int>> cases = {
        {"ab", "abc", false, -1},   {"abd", "ABC", false, 1},  {"Abc", "aBC", false, 0},
        {"Abc", "aBC", true, -1},   {"", "", false, 0},        {"", "a", false, -1},
        {"a", "", true, 1},         {"\xC0", "\xE0", false, -1},  // Cyrillic case counts
        {"\xFF", "a", false, 1},    {"[", "a", false, -1},     {"[", "A", true, 1},
        {"abc", "ab", false, 1}};
    for (const auto& [s1, s2, caseSensitive, expected] : cases) {
        EXPECT_EQ(CompareStrings(s1, s2, caseSensitive), expected)
            << '"' << s1 << "\" vs \"" << s2 << "\" case sensitive " << caseSensitive;
    }
}

// Add answers the new count. "Name" and "NAME" are both kept, and both FindName and Lookup land on
// index 0, the earlier one.
TEST(TAttributeList, KeepsEveryAdditionInOrderAndFindsTheFirstMatch) {
    TAttributeList list;
    EXPECT_EQ(list.Add("Name", "a"), 1);
    EXPECT_EQ(list.Add("NAME", "b"), 2);
    EXPECT_EQ(list.GetName(1), "NAME");
    int index = -1;
    ASSERT_TRUE(list.FindName("name", index));
    EXPECT_EQ(index, 0);
    std::string value = "unchanged";
    ASSERT_TRUE(list.Lookup("name", value));
    EXPECT_EQ(value, "a");
    EXPECT_TRUE(list.compareValues);
}

// Lookup leaves its output untouched on a miss. GetValue cannot tell an empty value from a missing
// name. A failed FindName still sets the index to the count, 2 here. An empty name is an ordinary
// name that can be found once it is added.
TEST(TAttributeList, TellsAbsentFromEmptyOnlyThroughLookup) {
    TAttributeList list;
    list.Add("Empty", "");
    list.Add("\xC0", "cyrillic capital");
    std::string value = "unchanged";
    EXPECT_FALSE(list.Lookup("Missing", value));
    EXPECT_EQ(value, "unchanged");
    ASSERT_TRUE(list.Lookup("EMPTY", value));
    EXPECT_EQ(value, "");
    EXPECT_EQ(list.GetValue(0), "");
    int index = -1;
    EXPECT_FALSE(list.FindName("\xE0", index));  // small letter of another case
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(list.FindName("", index));
    list.Add("", "nameless");
    ASSERT_TRUE(list.FindName("", index));
    EXPECT_EQ(index, 2);
}

// With values compared, "Tag" and "TAG" fold equal, so "1" against "2" gives -1. Case-sensitive
// names put 'a' (0x61) after 'A' (0x41), giving 1.
TEST(TAttributeList, ComparesValuesOnlyWhenAsked) {
    TAttributeList list;
    const TAttribute a("Tag", "1");
    const TAttribute b("TAG", "2");
    EXPECT_EQ(list.Compare(a, b), -1);
    list.compareValues = false;
    EXPECT_EQ(list.Compare(a, b), 0);
    list.nameCaseSensitive = true;
    EXPECT_EQ(list.Compare(a, b), 1);
}

// Code 213 covers any index outside 0 to Count-1, even on an empty list. Code 214 leaves the list
// full at the limit.
TEST(TAttributeList, EndsWithRunTimeErrorsOutsideItsLimits) {
    TAttributeList list;
    const auto codeOf = [](auto&& action) {
        try {
            action();
        } catch (const RunTimeError& error) {
            return error.Code();
        }
        return 0;
    };
    EXPECT_EQ(codeOf([&] { list.GetName(0); }), 213);
    for (int i = 0; i < kMaxCollectionSize; ++i) list.Add("A", "");
    EXPECT_EQ(codeOf([&] { list.GetValue(-1); }), 213);
    EXPECT_EQ(codeOf([&] { list.GetValue(kMaxCollectionSize); }), 213);
    EXPECT_EQ(codeOf([&] { list.Add("One", "too many"); }), 214);
    EXPECT_EQ(list.Count(), kMaxCollectionSize);
}

// AddAll appends after the existing entries, so Lookup still answers the list's own "First" before
// the batch's "first".
TEST(TAttributeList, AddAllAppendsInOrderAndStopsAtTheLimit) {
    TAttributeList list;
    list.Add("First", "a value long enough for the list's text");
    AttributeBatch more;
    more.Add("Second", "2");
    more.Add("first", "a longer value of the batch");
    more.Add("Third", "and another");
    list.AddAll(more);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.GetName(1) + list.GetValue(1) + list.GetName(2) + list.GetValue(2) + list.GetName(3) +
                  list.GetValue(3),
              "Second2firsta longer value of the batchThirdand another");
    std::string value;
    ASSERT_TRUE(list.Lookup("FIRST", value));
    EXPECT_EQ(value, "a value long enough for the list's text");

    // Only the attributes up to the limit come, their longer values with them.
    AttributeBatch tooMany;
    for (int i = 0; i < kMaxCollectionSize; ++i)
        tooMany.Add("A", i % 2 == 0 ? "" : "value " + std::to_string(i));
    try {
        list.AddAll(tooMany);
        ADD_FAILURE() << "no run-time error";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.Code(), 214);
    }
    EXPECT_EQ(list.Count(), kMaxCollectionSize);
    // Four slots were already taken, so the last batch entry to arrive is the one at 0-based index
    // kMaxCollectionSize-5.
    EXPECT_EQ(list.GetValue(kMaxCollectionSize - 1), "value " + std::to_string(kMaxCollectionSize - 5));
}

// Every attribute comes whole (values cut to 255 bytes) while the batch
// grows, past the limit of a list (where the rest is only counted), and
// again after Clear.
TEST(AttributeBatch, KeepsEveryAttributeWhileItGrows) {
    // Count counts every addition, while Records keeps only kMaxCollectionSize. Entry 2500 is
    // 100000 bytes long and is stored cut to 255. Record names resolve through NameTable::Shared,
    // and values resolve against the batch's Text buffer. The second round checks that Clear
    // leaves the batch fully reusable.
    AttributeBatch batch;
    for (int round = 0; round < 2; ++round) {
        std::vector<std::pair<std::string, std::string>> expected;
        for (int i = 0; i < kMaxCollectionSize + 10; ++i) {
            const std::size_t size = i == 2500 ? 100000 : static_cast<std::size_t>(i % 300);
            expected.emplace_back("Name" + std::to_string(i % 50),
                                  std::string(size, static_cast<char>('a' + i % 26)));
            batch.Add(expected.back().first, expected.back().second);
        }
        ASSERT_EQ(batch.Count(), expected.size());
        ASSERT_EQ(batch.Records().size(), static_cast<std::size_t>(kMaxCollectionSize));
        for (std::size_t i = 0; i < batch.Records().size(); ++i) {
            const AttributeRecord& record = batch.Records()[i];
            ASSERT_EQ(NameTable::Shared().Spelling(record.name), expected[i].first) << i;
            ASSERT_EQ(record.Value(batch.Text().data()), expected[i].second.substr(0, 255)) << i;
        }
        TAttributeList list;
        EXPECT_THROW(list.AddAll(batch), RunTimeError);
        EXPECT_EQ(list.GetValue(2500), std::string(255, 'a' + 2500 % 26));
        batch.Clear();
        EXPECT_EQ(batch.Count(), 0u);
        EXPECT_TRUE(batch.Records().empty());
    }
}

// Case-sensitive lookup needs an exact match, so "name" fails and the index again becomes the
// count, 2.
TEST(TAttributeList, FindsNamesExactlyWhenCaseSensitive) {
    TAttributeList list;
    list.Add("Name", "a");
    list.Add("NAME", "b");
    list.nameCaseSensitive = true;
    const std::vector<std::pair<std::string, int>> cases = {{"NAME", 1}, {"Name", 0}, {"name", 2}, {"", 2}};
    for (const auto& [name, expected] : cases) {
        int index = -1;
        EXPECT_EQ(list.FindName(name, index), expected < 2) << name;
        EXPECT_EQ(index, expected) << name;
    }
    std::string value;
    ASSERT_TRUE(list.Lookup("NAME", value));
    EXPECT_EQ(value, "b");
}
