#pragma once

#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "treetext/CharacterTables.h"

namespace vormel {

// The runs of bytes that the fast readers step over to find where a name
// or a value ends. Names and values are mostly a few bytes long, so a table
// lookup per byte costs more than the bytes: where the machine has SSE2 and
// sixteen bytes are at hand, sixteen are classified at once.
enum class ByteRun {
    // What continues a name: letters, digits, '_'.
    Identifier,
    // What a string holds as it stands and ends no line: all but '"', the
    // backslash, CR and LF.
    PlainString,
    // What the tree writer puts in a value as it stands: all but control
    // characters, '"' and the backslash.
    PlainValue,
};

template <ByteRun Run>
inline constexpr CharTable kRunTable = [] {
    switch (Run) {
        case ByteRun::Identifier:
            return kIdentTable;
        case ByteRun::PlainString:
            return WithChar(WithChar(WithChar(WithChar(CharRange(CharTable{}, '\0', '\xFF'), '"', false), '\\', false),
                                     '\r', false),
                            '\n', false);
        case ByteRun::PlainValue:
            return WithChar(WithChar(CharRange(CharTable{}, ' ', '\xFF'), '"', false), '\\', false);
    }
    return CharTable{};
}();

// The first byte from Next on that is not in Run, or End: the same as
// stepping over the members of kRunTable<Run> one by one.
template <ByteRun Run>
const char* SkipRun(const char* next, const char* end);

#if defined(__SSE2__)
namespace byteruns {

// Each byte of Bytes as 0xFF when it is in the range First..Last (unsigned,
// First <= Last), else 0. SSE2 compares signed bytes only, so both sides are
// moved down by 128 + First first.
inline __m128i InRange(__m128i bytes, char first, char last) {
    const __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(first ^ 0x80)));
    return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>((last - first + 1) ^ 0x80)));
}

template <ByteRun Run>
__m128i Members(__m128i bytes) {
    if constexpr (Run == ByteRun::Identifier) {
        // A letter of either case is a small letter once the bit 0x20 is set.
        const __m128i letters = InRange(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 'z');
        const __m128i digits = InRange(bytes, '0', '9');
        const __m128i underscores = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_'));
        return _mm_or_si128(_mm_or_si128(letters, digits), underscores);
    } else {
        const __m128i quotes = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
        const __m128i backslashes = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'));
        __m128i stops = _mm_or_si128(quotes, backslashes);
        if constexpr (Run == ByteRun::PlainString) {
            stops = _mm_or_si128(stops, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')));
            stops = _mm_or_si128(stops, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
        } else {
            stops = _mm_or_si128(stops, InRange(bytes, '\0', '\x1F'));
        }
        return _mm_xor_si128(stops, _mm_set1_epi8(-1));
    }
}

}  // namespace byteruns
#endif

template <ByteRun Run>
const char* SkipRun(const char* next, const char* end) {
#if defined(__SSE2__)
    constexpr unsigned kAllMembers = 0xFFFF;
    while (end - next >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next));
        const unsigned members = static_cast<unsigned>(_mm_movemask_epi8(byteruns::Members<Run>(bytes)));
        if (members != kAllMembers) return next + std::countr_zero(~members);
        next += 16;
    }
#endif
    while (next != end && InTable(kRunTable<Run>, *next)) ++next;
    return next;
}

}  // namespace vormel
