#pragma once

#include <array>
#include <cstddef>

namespace vormel {

// Sets of bytes as tables of 256 members, the classes that the readers of
// object tree text share.
using CharTable = std::array<bool, 256>;

constexpr std::size_t CharCode(char c) { return static_cast<unsigned char>(c); }

constexpr CharTable CharRange(CharTable table, char first, char last) {
    for (std::size_t code = CharCode(first); code <= CharCode(last); ++code) table[code] = true;
    return table;
}

constexpr CharTable WithChar(CharTable table, char c, bool member) {
    table[CharCode(c)] = member;
    return table;
}

constexpr bool InTable(const CharTable& table, char c) { return table[CharCode(c)]; }

// Codes 0 to 32 and 126 to 255: "~", DEL and every byte above 127 separate
// tokens like a blank.
inline constexpr CharTable kBlankTable = CharRange(CharRange(CharTable{}, '\0', ' '), '~', '\xFF');
inline constexpr CharTable kIdentStartTable =
    WithChar(CharRange(CharRange(CharTable{}, 'A', 'Z'), 'a', 'z'), '_', true);
inline constexpr CharTable kIdentTable = CharRange(kIdentStartTable, '0', '9');

}  // namespace vormel
