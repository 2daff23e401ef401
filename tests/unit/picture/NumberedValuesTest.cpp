/*
 * Tests NumberedValues, a reader built from one or more name stems. After Read of an object,
 * Value(stem index, number) answers what a lookup of the stem plus the decimal number gives on
 * that object. Each Read replaces the answers of the one before.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/TextUtils.h"
#include "picture/NumberedValues.h"

using namespace vormel;

namespace {

// Each value of a number from 0 on reads as GetAttribute(Stem + number) does,
// for every stem, and one reader serves object after object.
TEST(NumberedValues, ReadAsALookupByNameWould) {
    TDataObject first;
    for (const auto& [name, value] : {std::pair{"Left1", "a"}, {"left1", "b"}, {"TOP0", "c"}, {"Left01", "d"},
                                      {"Left-1", "e"}, {"Left", "f"}, {"Right0", ""}, {"Left0", "g"}}) {
        first.AddAttribute(name, value);
    }
    TDataObject second;
    second.AddAttribute("Top3", "h");

    // Stem 0 is Left and stem 1 is Top; Left1 answers a, the first of Left1 and left1, and neither
    // Left01 nor Left-1 answers for 1.
    NumberedValues values{"Left", "Top"};
    values.Read(first);
    for (int number = 0; number <= 4; ++number) {
        const std::string suffix = std::to_string(number);
        EXPECT_EQ(values.Value(0, number), first.AttributeView("Left" + suffix)) << number;
        EXPECT_EQ(values.Value(1, number), first.AttributeView("Top" + suffix)) << number;
    }
    values.Read(second);
    EXPECT_EQ(values.Value(1, 3), "h");
    // Nothing from the first object remains, since second has no Left1.
    EXPECT_EQ(values.Value(0, 1), "");
}

// The one-pass lookup answers every number exactly as GetAttribute does.
TEST(NumberedValues, AnswersAsGetAttribute) {
    TDataObject element;
    const char* names[] = {"Strings", "String0", "STRING1", "string1", "String02", "String-3", "String+4",
                           "String 5", "String5", "String6x", "String32767", "String32768", "String99999",
                           "Strin7", "Output8", "String", "string5"};
    int value = 0;
    for (const char* name : names) element.AddAttribute(name, "v" + IntToStr(value++));
    NumberedValues lines{"String"};
    lines.Read(element);
    for (int number = 0; number <= 40000; ++number) {
        ASSERT_EQ(lines.Value(0, number), element.GetAttribute("String" + IntToStr(number))) << number;
    }
    // Values count from v0 in the order added: STRING1 is v2, found before string1; String5 is v8,
    // since String 5 does not match; String32767 is v10. Numbers up to 40000 also cover names
    // beyond 16 bits.
    EXPECT_EQ(lines.Value(0, 1), "v2");
    EXPECT_EQ(lines.Value(0, 5), "v8");
    EXPECT_EQ(lines.Value(0, 32767), "v10");
}

TEST(NumberedValues, AttributesAddedLaterDoNotDisturbIt) {
    TDataObject element;
    element.AddAttribute("Output0", "first");
    NumberedValues outputs{"Output"};
    outputs.Read(element);
    // Answers taken at Read stay the same while the object gains attributes.
    for (int i = 0; i < 100; ++i) element.AddAttribute("__Processed", "1");
    EXPECT_EQ(outputs.Value(0, 0), "first");
    EXPECT_EQ(outputs.Value(0, 1), "");
}

}  // namespace
