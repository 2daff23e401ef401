#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/CodePage.h"

namespace vormel {

// Number texts, ASCII case folding and the transliteration of Cyrillic letters
// into letters that may stand in a Pascal identifier.

std::string IntToStr(std::int32_t value);

// Leading blanks, an optional sign, then decimal digits or '$' and hexadecimal
// digits running to the end of the text. Anything else gives 0, as does a
// decimal value outside the 32-bit range; a hexadecimal value keeps its low
// 32 bits.
std::int32_t StrToInt(std::string_view text);

// Folds 'A'..'Z' only; every other byte, Cyrillic letters included, stays.
constexpr char LowerChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}
std::string LowerStr(std::string_view text);

// Case-insensitive (ASCII only) equality of two byte strings.
inline bool EqualFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && LowerChar(a[i]) != LowerChar(b[i])) return false;
    }
    return true;
}

// ASCII letters stay; a Cyrillic letter of the code page (one byte; none
// in UTF-8) becomes its Latin letter; every other byte becomes '_'.
char TranslitChar(char c, TextCodePage codePage);

}  // namespace vormel
