#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tree/AttributeList.h"
#include "common/RunTimeError.h"

using namespace vormel;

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

TEST(TAttributeList, AddAllAppendsInOrderAndStopsAtTheLimit) {
    TAttributeList list;
    list.Add("First", "1");
    const std::vector<AttributeText> more = {{"Second", "2"}, {"first", "3"}};
    list.AddAll(more);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetName(1) + list.GetValue(1) + list.GetName(2) + list.GetValue(2), "Second2first3");
    std::string value;
    ASSERT_TRUE(list.Lookup("FIRST", value));
    EXPECT_EQ(value, "1");

    const std::vector<AttributeText> tooMany(kMaxCollectionSize - 2, AttributeText{"A", ""});
    try {
        list.AddAll(tooMany);
        ADD_FAILURE() << "no run-time error";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.Code(), 214);
    }
    EXPECT_EQ(list.Count(), kMaxCollectionSize);
}

// The views of the pairs stay good while more are added, past the size of
// a block and with a pair larger than any block, and again after Clear.
TEST(AttributeBatch, KeepsEveryPairWhileItGrows) {
    AttributeBatch batch;
    for (int round = 0; round < 2; ++round) {
        std::vector<std::pair<std::string, std::string>> expected;
        for (int i = 0; i < 5000; ++i) {
            const std::size_t size = i == 2500 ? 100000 : static_cast<std::size_t>(i % 40);
            expected.emplace_back("Name" + std::to_string(i), std::string(size, static_cast<char>('a' + i % 26)));
            batch.Add(expected.back().first, expected.back().second);
        }
        ASSERT_EQ(batch.Count(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const AttributeText pair = batch.Pairs()[i];
            ASSERT_TRUE(pair.name == expected[i].first && pair.value == expected[i].second) << "pair " << i;
        }
        batch.Clear();
        EXPECT_EQ(batch.Count(), 0u);
        EXPECT_TRUE(batch.Pairs().empty());
    }
}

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
