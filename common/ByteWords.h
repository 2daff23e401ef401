#pragma once

#include <cstdint>
#include <cstring>

namespace vormel {

// Bytes read as one machine word, in the machine's order: texts compared or
// scanned a word at a time instead of a byte at a time.
inline std::uint64_t Load64(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

inline std::uint32_t Load32(const char* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

}  // namespace vormel
