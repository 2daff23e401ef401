#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vormel {

// Copies Count bytes (at most MaxCount) between buffers that do not overlap.
// Most texts of the programs are a few bytes long (tags, counts, names):
// those are moved in two overlapping pieces of fixed size, without a loop or
// a library call.
template <std::size_t MaxCount = SIZE_MAX>
inline void CopyBytes(char* to, const char* from, std::size_t count) {
    if constexpr (MaxCount > 32) {
        if (count > 32) {
            std::memcpy(to, from, count);
            return;
        }
    }
    if constexpr (MaxCount >= 16) {
        if (count >= 16) {
            std::memcpy(to, from, 16);
            std::memcpy(to + count - 16, from + count - 16, 16);
            return;
        }
    }
    if constexpr (MaxCount >= 8) {
        if (count >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + count - 8, from + count - 8, 8);
            return;
        }
    }
    if (count >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + count - 4, from + count - 4, 4);
    } else if (count > 0) {
        to[0] = from[0];
        to[count / 2] = from[count / 2];
        to[count - 1] = from[count - 1];
    }
}

}  // namespace vormel
