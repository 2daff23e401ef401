/*
 * Converts between 32-bit integers and text, folds ASCII case and transliterates single-byte
 * Cyrillic letters. StrToInt strips blanks and the sign and hands the rest to ParseMagnitude,
 * which returns either a decimal magnitude or a hexadecimal bit pattern. Transliteration finds the
 * byte in the code page's table of 66 letters and takes the Latin letter at the same position in
 * kLatin.
 */
#include "common/TextUtils.h"

#include <algorithm>
#include <array>
#include <span>

namespace vormel {

std::string IntToStr(std::int32_t value) { return std::to_string(value); }

namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
    if (IsDecimalDigit(c)) return c - '0';
    const char lower = LowerChar(c);
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

// Digits after the sign: decimal, or '$' and hexadecimal. Empty on error.
bool ParseMagnitude(std::string_view digits, std::int64_t& result) {
    if (digits.empty()) return false;
    if (digits.front() == '$') {
        digits.remove_prefix(1);
        if (digits.empty()) return false;
        // The digits shift into 32 bits, so digits beyond the eighth push the leading ones out:
        // "$123456789" keeps 23456789 hexadecimal.
        std::uint32_t value = 0;
        for (char c : digits) {
            const int digit = HexDigitValue(c);
            if (digit < 0) return false;
            value = (value << 4) | static_cast<std::uint32_t>(digit);
        }
        // The bits are stored signed and read back unsigned by StrToInt, so "$FFFFFFFF" ends as -1
        // either way.
        result = static_cast<std::int32_t>(value);
        return true;
    }
    std::int64_t value = 0;
    for (char c : digits) {
        if (!IsDecimalDigit(c)) return false;
        value = value * 10 + (c - '0');
        // The bound is 2147483648 rather than 2147483647 so that "-2147483648" parses; it also
        // stops the loop before the 64-bit value could overflow.
        if (value > 2147483648LL) return false;
    }
    result = value;
    return true;
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    // An empty text or one of blanks only gives 0.
    if (start == std::string_view::npos) return 0;
    text.remove_prefix(start);
    bool negative = false;
    // The text is not empty here, since a non-blank was found.
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const bool hexadecimal = !text.empty() && text.front() == '$';
    std::int64_t magnitude = 0;
    if (!ParseMagnitude(text, magnitude)) return 0;
    if (hexadecimal) {
        // Two's complement negation of the low 32 bits; no range limit.
        const std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
        // The negation wraps in unsigned arithmetic: "-$1" gives FFFFFFFF hexadecimal, that is -1.
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // Only a positive value can pass the limit, as the magnitude is at most 2147483648:
    // "2147483648" gives 0.
    if (value > 2147483647LL) return 0;
    return static_cast<std::int32_t>(value);
}

std::string LowerStr(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), LowerChar);
    return result;
}

namespace {

// The 33 capitals of the Russian alphabet (Ё right after Е), then the 33 small
// letters, in each code page; position for position they map to kLatin.
constexpr std::string_view kLatin =
    "ABVGDEEJZIJKLMNOPRSTUFHCCSXYYYEWQabvgdeejzijklmnoprstufhccsxyyyewq";

constexpr std::array<unsigned char, 66> kCp866 = {
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0xF0, 0x86, 0x87, 0x88, 0x89,
    0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91, 0x92, 0x93, 0x94,
    0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xF1, 0xA6, 0xA7, 0xA8, 0xA9,
    0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4,
    0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF};

constexpr std::array<unsigned char, 66> kCp1251 = {
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xA8, 0xC6, 0xC7, 0xC8, 0xC9,
    0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4,
    0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xB8, 0xE6, 0xE7, 0xE8, 0xE9,
    0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4,
    0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};

// KOI8-R orders its letters by their Latin sounds, not alphabetically.
constexpr std::array<unsigned char, 66> kKoi8r = {
    0xE1, 0xE2, 0xF7, 0xE7, 0xE4, 0xE5, 0xB3, 0xF6, 0xFA, 0xE9, 0xEA,
    0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF2, 0xF3, 0xF4, 0xF5, 0xE6,
    0xE8, 0xE3, 0xFE, 0xFB, 0xFD, 0xFF, 0xF9, 0xF8, 0xFC, 0xE0, 0xF1,
    0xC1, 0xC2, 0xD7, 0xC7, 0xC4, 0xC5, 0xA3, 0xD6, 0xDA, 0xC9, 0xCA,
    0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD2, 0xD3, 0xD4, 0xD5, 0xC6,
    0xC8, 0xC3, 0xDE, 0xDB, 0xDD, 0xDF, 0xD9, 0xD8, 0xDC, 0xC0, 0xD1};

// The one-byte Cyrillic letters of a code page; none in UTF-8.
std::span<const unsigned char> CyrillicLetters(TextCodePage codePage) {
    // Every code page is listed; UTF-8 falls through to the empty span, where no byte is found.
    switch (codePage) {
        case TextCodePage::Dos866: return kCp866;
        case TextCodePage::Windows1251: return kCp1251;
        case TextCodePage::Koi8r: return kKoi8r;
        case TextCodePage::Utf8: break;
    }
    return {};
}

}  // namespace

char TranslitChar(char c, TextCodePage codePage) {
    const char lower = LowerChar(c);
    // ASCII letters come back unchanged, capitals included.
    if (lower >= 'a' && lower <= 'z') return c;
    const std::span<const unsigned char> letters = CyrillicLetters(codePage);
    const auto found = std::find(letters.begin(), letters.end(), static_cast<unsigned char>(c));
    // Digits, '_' and, in UTF-8, every byte that is not an ASCII letter end here.
    if (found == letters.end()) return '_';
    // Two table positions may share one Latin letter, as kLatin repeats letters.
    return kLatin[static_cast<std::size_t>(found - letters.begin())];
}

}  // namespace vormel
