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
    using enum TextCodePage;
    struct Spot {
        TextCodePage page;
        unsigned char byte;
        char latin;
    };
    const std::vector<Spot> spots = {
        // CP866: А..П 80..8F, Р..Я 90..9F, а..п A0..AF, р..я E0..EF, Ё F0, ё F1.
        {Dos866, 0x80, 'A'}, {Dos866, 0x86, 'J'}, {Dos866, 0x99, 'X'},
        {Dos866, 0x9E, 'W'}, {Dos866, 0x9F, 'Q'}, {Dos866, 0xA0, 'a'},
        {Dos866, 0xAF, 'p'}, {Dos866, 0xE0, 'r'}, {Dos866, 0xEF, 'q'},
        {Dos866, 0xF0, 'E'}, {Dos866, 0xF1, 'e'},
        // CP1251: А..Я C0..DF, а..я E0..FF, Ё A8, ё B8.
        {Windows1251, 0xC0, 'A'}, {Windows1251, 0xC6, 'J'}, {Windows1251, 0xDF, 'Q'},
        {Windows1251, 0xE0, 'a'}, {Windows1251, 0xF9, 'x'}, {Windows1251, 0xFE, 'w'},
        {Windows1251, 0xFF, 'q'}, {Windows1251, 0xA8, 'E'}, {Windows1251, 0xB8, 'e'},
        // KOI8-R: ю а б ц ... at C0.., Ю А Б Ц ... at E0.., Ё B3, ё A3.
        {Koi8r, 0xC0, 'w'}, {Koi8r, 0xC1, 'a'}, {Koi8r, 0xD1, 'q'},
        {Koi8r, 0xD6, 'j'}, {Koi8r, 0xE0, 'W'}, {Koi8r, 0xE1, 'A'},
        {Koi8r, 0xF1, 'Q'}, {Koi8r, 0xF6, 'J'}, {Koi8r, 0xFD, 'X'},
        {Koi8r, 0xB3, 'E'}, {Koi8r, 0xA3, 'e'},
        // UTF-8 has no one-byte letters.
        {Utf8, 0xC0, '_'}, {Utf8, 0xD0, '_'}, {Utf8, 0xB8, '_'},
    };
    for (const Spot& spot : spots) {
        EXPECT_EQ(TranslitChar(static_cast<char>(spot.byte), spot.page), spot.latin)
            << "code page " << static_cast<int>(spot.page) << ", byte " << int(spot.byte);
    }
}

TEST(TranslitChar, KeepsAsciiLettersAndReplacesEverythingElse) {
    EXPECT_EQ(TranslitChar('\xC6', TextCodePage::Windows1251), 'J');
    EXPECT_EQ(TranslitChar('\xF9', TextCodePage::Windows1251), 'x');
    EXPECT_EQ(TranslitChar('\xA8', TextCodePage::Windows1251), 'E');
    EXPECT_EQ(TranslitChar('q', TextCodePage::Windows1251), 'q');
    EXPECT_EQ(TranslitChar('Q', TextCodePage::Dos866), 'Q');
    for (char c : std::string("5 -_.\x01\x7F")) EXPECT_EQ(TranslitChar(c, TextCodePage::Windows1251), '_') << int(c);
    EXPECT_EQ(TranslitChar('\xB0', TextCodePage::Dos866), '_');  // a box-drawing byte, no letter
    // One byte, three letters.
    EXPECT_EQ(TranslitChar('\xE0', TextCodePage::Windows1251), 'a');
    EXPECT_EQ(TranslitChar('\xE0', TextCodePage::Dos866), 'r');
    EXPECT_EQ(TranslitChar('\xE0', TextCodePage::Koi8r), 'W');
}
