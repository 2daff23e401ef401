#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <vector>

#include "treetext/ByteRuns.h"

using namespace vormel;

namespace {

// The plain way: one table lookup per byte.
template <ByteRun Run>
const char* SkipByTable(const char* next, const char* end) {
    while (next != end && InTable(kRunTable<Run>, *next)) ++next;
    return next;
}

// Compares SkipRun with the table on runs of members of every length up to
// Longest, each ended by every byte value in turn (or by the end). Each text
// sits at the end of a heap block of its own size, so that a read past it is
// caught by the address sanitizer.
template <ByteRun Run>
void ExpectSameAsTableAfterMembers(char member, std::size_t longest) {
    for (std::size_t length = 0; length <= longest; ++length) {
        for (int last = -1; last < 256; ++last) {
            std::vector<char> text(length, member);
            if (last >= 0) text.push_back(static_cast<char>(last));
            const char* const end = text.data() + text.size();
            ASSERT_EQ(SkipRun<Run>(text.data(), end) - text.data(), SkipByTable<Run>(text.data(), end) - text.data())
                << "members " << length << ", then byte " << last;
        }
    }
}

// Random texts of mostly members, so that runs get long.
template <ByteRun Run>
void ExpectSameAsTableOnRandomBytes(std::mt19937& random) {
    std::vector<char> members;
    for (int c = 0; c < 256; ++c) {
        if (InTable(kRunTable<Run>, static_cast<char>(c))) members.push_back(static_cast<char>(c));
    }
    std::uniform_int_distribution<std::size_t> length(0, 80);
    std::uniform_int_distribution<std::size_t> member(0, members.size() - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::bernoulli_distribution takeMember(0.95);
    for (int round = 0; round < 50000; ++round) {
        std::vector<char> text(length(random));
        for (char& c : text) c = takeMember(random) ? members[member(random)] : static_cast<char>(anyByte(random));
        const char* const end = text.data() + text.size();
        ASSERT_EQ(SkipRun<Run>(text.data(), end), SkipByTable<Run>(text.data(), end));
    }
}

}  // namespace

TEST(ByteRuns, TablesHoldTheirClasses) {
    EXPECT_TRUE(InTable(kRunTable<ByteRun::Identifier>, '_'));
    EXPECT_FALSE(InTable(kRunTable<ByteRun::Identifier>, '@'));
    EXPECT_FALSE(InTable(kRunTable<ByteRun::Identifier>, '\xE1'));
    EXPECT_TRUE(InTable(kRunTable<ByteRun::PlainString>, '\t'));
    EXPECT_FALSE(InTable(kRunTable<ByteRun::PlainString>, '\n'));
    EXPECT_TRUE(InTable(kRunTable<ByteRun::PlainString>, '\xFF'));
    EXPECT_FALSE(InTable(kRunTable<ByteRun::PlainValue>, '\t'));
    EXPECT_FALSE(InTable(kRunTable<ByteRun::PlainValue>, '\\'));
    EXPECT_TRUE(InTable(kRunTable<ByteRun::PlainValue>, '\x80'));
}

TEST(ByteRuns, StopWhereTheTableStopsAfterRunsOfEveryLength) {
    ExpectSameAsTableAfterMembers<ByteRun::Identifier>('a', 40);
    ExpectSameAsTableAfterMembers<ByteRun::Identifier>('Z', 17);
    ExpectSameAsTableAfterMembers<ByteRun::PlainString>('x', 40);
    ExpectSameAsTableAfterMembers<ByteRun::PlainString>('\xA0', 17);
    ExpectSameAsTableAfterMembers<ByteRun::PlainValue>(' ', 40);
}

TEST(ByteRuns, StopWhereTheTableStopsInRandomBytes) {
    std::mt19937 random(20261213);
    ExpectSameAsTableOnRandomBytes<ByteRun::Identifier>(random);
    ExpectSameAsTableOnRandomBytes<ByteRun::PlainString>(random);
    ExpectSameAsTableOnRandomBytes<ByteRun::PlainValue>(random);
}
