#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tree/NameTable.h"

using namespace vormel;

TEST(NameTable, GivesEachSpellingOneNumberForGood) {
    NameTable table;
    const NameId tag = table.Intern("Tag");
    EXPECT_EQ(table.Intern("Tag"), tag);
    EXPECT_NE(table.Intern("TAG"), tag);
    EXPECT_EQ(table.Intern(""), NameTable::kEmpty);
    EXPECT_EQ(table.Spelling(tag), "Tag");
    EXPECT_EQ(table.Spelling(NameTable::kEmpty), "");
    EXPECT_EQ(table.Find("Tag"), tag);
    EXPECT_EQ(table.Find("tag"), table.Intern("tag"));
    EXPECT_EQ(table.Find("Never"), NameTable::kUnknown);
    const std::size_t count = table.Count();  // "", "tag", "Tag", "TAG"
    EXPECT_EQ(count, 4u);
    table.Intern("TAG");
    EXPECT_EQ(table.Count(), count);

    // Numbers and views stay while the table grows by many blocks and slots.
    const std::string_view view = table.Spelling(tag);
    std::vector<NameId> ids;
    for (int i = 0; i < 100000; ++i) ids.push_back(table.Intern("Name" + std::to_string(i)));
    EXPECT_EQ(table.Intern("Tag"), tag);
    EXPECT_EQ(table.Spelling(tag).data(), view.data());
    for (int i = 0; i < 100000; i += 997) {
        EXPECT_EQ(table.Find("Name" + std::to_string(i)), ids[static_cast<std::size_t>(i)]);
        EXPECT_EQ(table.Spelling(ids[static_cast<std::size_t>(i)]), "Name" + std::to_string(i));
    }
}

TEST(NameTable, FoldsAsciiLettersOnly) {
    NameTable table;
    struct Case {
        std::string a;
        std::string b;
        bool sameFolded;
    };
    const std::vector<Case> cases = {
        {"Tag", "tAG", true},        {"Tag", "Tag", true},     {"String0", "STRING0", true},
        {"\xC0", "\xE0", false},     {"[", "{", false},        {"@", "`", false},
        {"Tag", "Tags", false},      {"a\xC0Z", "A\xC0z", true}, {"", "", true},
    };
    for (const Case& c : cases) {
        const NameId a = table.Intern(c.a);
        const NameId b = table.Intern(c.b);
        EXPECT_EQ(table.Folded(a) == table.Folded(b), c.sameFolded) << c.a << " / " << c.b;
        EXPECT_EQ(table.FindFolded(c.b), table.Folded(b));
        // The folded spelling is a spelling of its own that folds to itself.
        const NameId folded = table.Folded(a);
        EXPECT_EQ(table.Folded(folded), folded);
        EXPECT_EQ(table.Find(table.Spelling(folded)), folded);
    }
    EXPECT_EQ(table.Spelling(table.Folded(table.Intern("MiXeD"))), "mixed");
    EXPECT_EQ(table.FindFolded("NEVER"), NameTable::kUnknown);
}

TEST(NameTable, CutsSpellingsTo255Bytes) {
    NameTable table;
    const std::string longName(300, 'N');
    const NameId id = table.Intern(longName);
    EXPECT_EQ(table.Spelling(id), longName.substr(0, 255));
    EXPECT_EQ(table.Intern(longName.substr(0, 255)), id);
    // Lookups do not cut: no stored spelling is that long.
    EXPECT_EQ(table.Find(longName), NameTable::kUnknown);
    EXPECT_EQ(table.FindFolded(longName), NameTable::kUnknown);
    EXPECT_EQ(table.FindFolded(std::string(255, 'n')), table.Folded(id));
}

TEST(NameTable, FindsEveryByteAtEveryPlaceWithCaseIgnored) {
    NameTable table;
    for (int byte = 0; byte < 256; ++byte) {
        for (std::size_t length : {1u, 3u, 5u, 8u, 13u, 17u}) {
            for (std::size_t place = 0; place < length; ++place) {
                std::string spelling(length, 'Q');
                spelling[place] = static_cast<char>(byte);
                const NameId id = table.Intern(spelling);
                std::string flipped = spelling;
                for (char& c : flipped) {
                    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
                    else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
                }
                ASSERT_EQ(table.FindFolded(flipped), table.Folded(id)) << byte << " at " << place << " of " << length;
                ASSERT_EQ(table.Find(spelling), id);
            }
        }
    }
}

// Spellings that differ only in their middle share a key among the recent
// numbers, and each still gets its own number, however they alternate.
TEST(NameTable, TellsApartSpellingsThatDifferOnlyInTheMiddle) {
    NameTable table;
    const auto spelling = [](int i) { return "Abcd" + std::to_string(100 + i) + "wxyz"; };
    std::vector<NameId> ids;
    for (int i = 0; i < 200; ++i) ids.push_back(table.Intern(spelling(i)));
    for (int round = 0; round < 2; ++round) {
        for (int i = 199; i >= 0; i -= 1 + round) {
            ASSERT_EQ(table.Intern(spelling(i)), ids[static_cast<std::size_t>(i)]) << i;
            ASSERT_EQ(table.Spelling(ids[static_cast<std::size_t>(i)]), spelling(i));
        }
    }
    EXPECT_EQ(table.Count(), 1u + 200u + 200u);  // "", each spelling and its folded one
}

// Folded lookups answer the same however often and in whatever order they
// come, and a name interned after a failed lookup is found from then on.
TEST(NameTable, FindsFoldedNumbersTheSameEveryTime) {
    NameTable table;
    const NameId left = table.Folded(table.Intern("Left"));
    for (int round = 0; round < 3; ++round) {
        for (const char* query : {"left", "LEFT", "Left", "lEfT"}) EXPECT_EQ(table.FindFolded(query), left) << query;
        EXPECT_EQ(table.FindFolded("Lefty"), NameTable::kUnknown);
    }
    EXPECT_EQ(table.FindFolded("Right"), NameTable::kUnknown);
    const NameId right = table.Folded(table.Intern("RIGHT"));
    EXPECT_EQ(table.FindFolded("Right"), right);
    EXPECT_EQ(table.FindFolded("left"), left);
}

// A thread's own table answers Shared on that thread alone, and its numbers
// carry over to another table by spelling.
TEST(NameTable, ThreadsMayNameWithATableOfTheirOwn) {
    NameTable own;
    NameId ownNumber = NameTable::kUnknown;
    std::thread([&] {
        const NameTable::ThreadScope scope(own);
        ownNumber = NameTable::Shared().Intern("OnlyInTheThreadsTable");
    }).join();
    EXPECT_EQ(own.Spelling(ownNumber), "OnlyInTheThreadsTable");
    EXPECT_EQ(NameTable::Shared().Find("OnlyInTheThreadsTable"), NameTable::kUnknown);

    const std::vector<NameId> numbers = own.NumbersIn(NameTable::Shared());
    ASSERT_EQ(numbers.size(), own.Count());
    for (NameId id = 0; id < own.Count(); ++id)
        EXPECT_EQ(NameTable::Shared().Spelling(numbers[id]), own.Spelling(id));
    EXPECT_EQ(numbers[NameTable::kEmpty], NameTable::kEmpty);
}

TEST(NameTable, ASealedTableKeepsItsSpellingsAndRefusesNewOnes) {
    NameTable table;
    const NameId known = table.Intern("Known");
    {
        const NameTable::Seal seal(table);
        EXPECT_EQ(table.Intern("Known"), known);
        EXPECT_THROW(table.Intern("Unknown"), std::logic_error);
        // A new spelling that differs from a known one only in case is new too.
        EXPECT_THROW(table.Intern("KNOWN"), std::logic_error);
        EXPECT_EQ(table.Find("Unknown"), NameTable::kUnknown);
        { const NameTable::Seal inner(table); }
        EXPECT_THROW(table.Intern("Unknown"), std::logic_error) << "an inner seal unsealed the table";
    }
    EXPECT_NE(table.Intern("Unknown"), NameTable::kUnknown);
}
