/*
 * Tests TStringSet and TKeyedCollection: adding strings with ASCII letter case ignored unless
 * caseSensitive is set, allowing repeats through allowDuplicates, the stream form of a two-byte
 * count followed by length-prefixed strings, the tagged form, reading a cut-off stream, and the
 * comparison a plain collection lacks.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/RunTimeError.h"
#include "tree/StringSet.h"

using namespace vormel;

TEST(TStringSet, KeepsTheFirstOfStringsThatDifferInAsciiCase) {
    TStringSet set;
    EXPECT_EQ(set.AddString("Foo"), 0);
    EXPECT_EQ(set.AddString("FOO"), 0);
    EXPECT_EQ(set.AddString(""), 1);
    // "\xE0" and "\xC0" differ only outside ASCII, so they are not folded together and get indexes
    // 2 and 3.
    EXPECT_EQ(set.AddString("\xE0"), 2);
    EXPECT_EQ(set.AddString("\xC0"), 3);
    EXPECT_EQ(set.Count(), 4);
    EXPECT_EQ(set.GetString(0), "Foo");
    EXPECT_EQ(set.GetString(1), "");
    set.caseSensitive = true;
    EXPECT_EQ(set.AddString("FOO"), 4);
    set.allowDuplicates = true;
    EXPECT_EQ(set.AddString("Foo"), 5);
}

TEST(TStringSet, WritesAndReadsItsStreamForm) {
    TStringSet set;
    set.AddString("ab");
    set.AddString("");
    set.AddString("c");
    std::ostringstream out;
    set.WriteTo(out);
    // The bytes are 03 00 for the count of 3, then each string as a length byte and its bytes: 2
    // "ab", 0 "", 1 "c".
    EXPECT_EQ(out.str(), std::string("\x03\x00\x02" "ab\x00\x01" "c", 8));

    // The stream claims 3 strings, but "X" folds to the "x" already read and is dropped, leaving
    // 2.
    std::istringstream in(std::string("\x03\x00\x01x\x01X\x01y", 8));
    const TStringSet read = TStringSet::ReadFrom(in);
    ASSERT_EQ(read.Count(), 2);  // X equals x
    EXPECT_EQ(read.GetString(0), "x");
    EXPECT_EQ(read.GetString(1), "y");
}

TEST(TStringSet, ReadsTheTaggedFormAndRefusesOtherTypes) {
    TStringSet set;
    set.AddString("one");
    std::stringstream tagged;
    set.WriteTagged(tagged);
    EXPECT_EQ(tagged.str().substr(0, 2), std::string("\x65\x00", 2));
    TStringSet read;
    ASSERT_TRUE(TStringSet::ReadTagged(tagged, read));
    EXPECT_EQ(read.GetString(0), "one");

    std::istringstream other(std::string("\x66\x00\x00\x00", 4));
    EXPECT_FALSE(TStringSet::ReadTagged(other, read));
    EXPECT_EQ(read.Count(), 0);
}

TEST(TStringSet, ReadsATruncatedStreamUpToItsEnd) {
    // It claims 5 strings; "a" is read, then a length of 4 finds only "bc", so reading stops with
    // 1 string and the stream failed.
    std::istringstream in(std::string("\x05\x00\x01" "a\x04" "bc", 6));
    const TStringSet read = TStringSet::ReadFrom(in);
    EXPECT_EQ(read.Count(), 1);
    EXPECT_TRUE(in.fail());
}

TEST(TKeyedCollection, HasAnAbstractComparison) {
    TKeyedCollection<int> plain;
    plain.Append(1);
    int index = 0;
    try {
        plain.Search(1, index);
        FAIL() << "searching a plain collection must fail";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.Code(), 211);
    }
}

TEST(TKeyedCollection, InsertLeavesAnEqualItemWithTheCaller) {
    TStringSet set;
    PackedString first("Key");
    PackedString second("KEY");
    EXPECT_TRUE(set.Insert(first));
    EXPECT_FALSE(set.Insert(second));
    EXPECT_EQ(second.View(), "KEY");  // not taken
    set.allowDuplicates = true;
    EXPECT_TRUE(set.Insert(second));
    EXPECT_EQ(set.Count(), 2);
    int index = -1;
    EXPECT_TRUE(set.Search(PackedString("key"), index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(set.Search(PackedString("nothing"), index));
    // A failed search leaves in index the place past both key entries.
    EXPECT_EQ(index, 2);
}
