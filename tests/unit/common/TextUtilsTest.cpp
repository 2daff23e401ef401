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

namespace {

constexpr char kLatin[] = "ABVGDEEJZIJKLMNOPRSTUFHCCSXYYYEWQabvgdeejzijklmnoprstufhccsxyyyewq";

// The 66 letters of a code page in alphabetical order, capitals first, Ё and ё
// right after Е and е.
std::vector<unsigned char> Alphabet(std::vector<std::pair<int, int>> capitalRuns, int capitalYo,
                                    std::vector<std::pair<int, int>> smallRuns, int smallYo) {
    std::vector<unsigned char> letters;
    const auto addRuns = [&letters](const std::vector<std::pair<int, int>>& runs, int yo) {
        std::vector<unsigned char> run;
        for (const auto& [first, last] : runs) {
            for (int c = first; c <= last; ++c) run.push_back(static_cast<unsigned char>(c));
        }
        run.insert(run.begin() + 6, static_cast<unsigned char>(yo));
        letters.insert(letters.end(), run.begin(), run.end());
    };
    addRuns(capitalRuns, capitalYo);
    addRuns(smallRuns, smallYo);
    return letters;
}

}  // namespace

TEST(TranslitChar, MapsEveryCyrillicLetterOfEachCodePage) {
    const std::vector<unsigned char> cp866 =
        Alphabet({{0x80, 0x9F}}, 0xF0, {{0xA0, 0xAF}, {0xE0, 0xEF}}, 0xF1);
    const std::vector<unsigned char> cp1251 = Alphabet({{0xC0, 0xDF}}, 0xA8, {{0xE0, 0xFF}}, 0xB8);
    // KOI8-R: А Б В Г Д Е Ё Ж З И Й К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я
    const std::vector<unsigned char> koi8Capitals = {
        0xE1, 0xE2, 0xF7, 0xE7, 0xE4, 0xE5, 0xB3, 0xF6, 0xFA, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF0,
        0xF2, 0xF3, 0xF4, 0xF5, 0xE6, 0xE8, 0xE3, 0xFE, 0xFB, 0xFD, 0xFF, 0xF9, 0xF8, 0xFC, 0xE0, 0xF1};
    std::vector<unsigned char> koi8 = koi8Capitals;
    for (unsigned char capital : koi8Capitals) {
        koi8.push_back(capital == 0xB3 ? 0xA3 : static_cast<unsigned char>(capital - 0x20));
    }
    const std::vector<std::pair<std::uint8_t, const std::vector<unsigned char>*>> pages = {
        {kCodePage866, &cp866}, {kCodePage1251, &cp1251}, {kCodePageKoi8r, &koi8}, {7, &koi8}};
    for (const auto& [page, letters] : pages) {
        ASSERT_EQ(letters->size(), 66u);
        for (std::size_t i = 0; i < letters->size(); ++i) {
            EXPECT_EQ(TranslitChar(static_cast<char>((*letters)[i]), page), kLatin[i])
                << "code page " << int(page) << ", byte " << int((*letters)[i]);
        }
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
