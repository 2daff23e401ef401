#include <gtest/gtest.h>

#include <string>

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

    NumberedValues values{"Left", "Top"};
    values.Read(first);
    for (int number = 0; number <= 4; ++number) {
        const std::string suffix = std::to_string(number);
        EXPECT_EQ(values.Value(0, number), first.AttributeView("Left" + suffix)) << number;
        EXPECT_EQ(values.Value(1, number), first.AttributeView("Top" + suffix)) << number;
    }
    values.Read(second);
    EXPECT_EQ(values.Value(1, 3), "h");
    EXPECT_EQ(values.Value(0, 1), "");
}

}  // namespace
