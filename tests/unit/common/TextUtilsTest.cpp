#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/TextUtils.h"

using namespace vormel;

TEST(IntToStr, WritesDecimalWithoutPadding) {
    EXPECT_EQ(IntToStr(-5), "-5");
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(2147483647), "2147483647");
    EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
}

TEST(StrToInt, FollowsTheValidityRules) {
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"  42", 42},          {"42 ", 0},           {"-17", -17},
        {"+8", 8},             {"$1F", 31},          {"$ff", 255},
        {"-$10", -16},         {"$FFFFFFFF", -1},    {"$123456789", 0x23456789},
        {"", 0},               {"   ", 0},           {"-", 0},
        {"$", 0},              {"+$", 0},            {"2147483647", 2147483647},
        {"2147483648", 0},     {"-2147483648", -2147483647 - 1},
        {"-2147483649", 0},    {"12a", 0},           {"\t5", 0},
        {"0x10", 0},           {"99999999999999999999", 0}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(StrToInt(text), expected) << "text: \"" << text << "\"";
    }
}

TEST(LowerCase, FoldsAsciiCapitalsOnly) {
    EXPECT_EQ(LowerChar('Z'), 'z');
    EXPECT_EQ(LowerChar('A'), 'a');
    EXPECT_EQ(LowerChar('['), '[');
    EXPECT_EQ(LowerChar('@'), '@');
    EXPECT_EQ(LowerChar('\xC0'), '\xC0');
    EXPECT_EQ(LowerStr("MixED 1"), "mixed 1");
    EXPECT_EQ(LowerStr("\xC0\xDF"), "\xC0\xDF");
    EXPECT_TRUE(EqualFolded("Tag", "tAG"));
    EXPECT_FALSE(EqualFolded("\xC0", "\xE0"));
    EXPECT_FALSE(EqualFolded("Tag", "Tags"));
}

// A few letters of each code page, its bytes taken from the code page charts:
// the first and last capital and small letter, Ё and ё (which stand apart in
// every page), and letters whose Latin form is not their sound's first
// letter (Ж J, Щ X, Ю W, Я Q).
TEST(TranslitChar, MapsSpotLettersOfEachCodePage) {
    struct Spot {
        std::uint8_t page;
        unsigned char byte;
        char latin;
    };
    const std::vector<Spot> spots = {
        // CP866: А..П 80..8F, Р..Я 90..9F, а..п A0..AF, р..я E0..EF, Ё F0, ё F1.
        {kCodePage866, 0x80, 'A'}, {kCodePage866, 0x86, 'J'}, {kCodePage866, 0x99, 'X'},
        {kCodePage866, 0x9E, 'W'}, {kCodePage866, 0x9F, 'Q'}, {kCodePage866, 0xA0, 'a'},
        {kCodePage866, 0xAF, 'p'}, {kCodePage866, 0xE0, 'r'}, {kCodePage866, 0xEF, 'q'},
        {kCodePage866, 0xF0, 'E'}, {kCodePage866, 0xF1, 'e'},
        // CP1251: А..Я C0..DF, а..я E0..FF, Ё A8, ё B8.
        {kCodePage1251, 0xC0, 'A'}, {kCodePage1251, 0xC6, 'J'}, {kCodePage1251, 0xDF, 'Q'},
        {kCodePage1251, 0xE0, 'a'}, {kCodePage1251, 0xF9, 'x'}, {kCodePage1251, 0xFE, 'w'},
        {kCodePage1251, 0xFF, 'q'}, {kCodePage1251, 0xA8, 'E'}, {kCodePage1251, 0xB8, 'e'},
        // KOI8-R: ю а б ц ... at C0.., Ю А Б Ц ... at E0.., Ё B3, ё A3.
        {kCodePageKoi8r, 0xC0, 'w'}, {kCodePageKoi8r, 0xC1, 'a'}, {kCodePageKoi8r, 0xD1, 'q'},
        {kCodePageKoi8r, 0xD6, 'j'}, {kCodePageKoi8r, 0xE0, 'W'}, {kCodePageKoi8r, 0xE1, 'A'},
        {kCodePageKoi8r, 0xF1, 'Q'}, {kCodePageKoi8r, 0xF6, 'J'}, {kCodePageKoi8r, 0xFD, 'X'},
        {kCodePageKoi8r, 0xB3, 'E'}, {kCodePageKoi8r, 0xA3, 'e'},
        // Any other selector reads KOI8-R.
        {7, 0xC1, 'a'}, {7, 0xF1, 'Q'}, {255, 0xB3, 'E'},
    };
    for (const Spot& spot : spots) {
        EXPECT_EQ(TranslitChar(static_cast<char>(spot.byte), spot.page), spot.latin)
            << "code page " << int(spot.page) << ", byte " << int(spot.byte);
    }
}

TEST(TranslitChar, KeepsAsciiLettersAndReplacesEverythingElse) {
    EXPECT_EQ(TranslitChar('\xC6', kCodePage1251), 'J');
    EXPECT_EQ(TranslitChar('\xF9', kCodePage1251), 'x');
    EXPECT_EQ(TranslitChar('\xA8', kCodePage1251), 'E');
    EXPECT_EQ(TranslitChar('q', kCodePage1251), 'q');
    EXPECT_EQ(TranslitChar('Q', kCodePage866), 'Q');
    for (char c : std::string("5 -_.\x01\x7F")) EXPECT_EQ(TranslitChar(c, kCodePage1251), '_') << int(c);
    EXPECT_EQ(TranslitChar('\xB0', kCodePage866), '_');  // a box-drawing byte, no letter
    // One byte, three letters.
    EXPECT_EQ(TranslitChar('\xE0', kCodePage1251), 'a');
    EXPECT_EQ(TranslitChar('\xE0', kCodePage866), 'r');
    EXPECT_EQ(TranslitChar('\xE0', kCodePageKoi8r), 'W');
}
