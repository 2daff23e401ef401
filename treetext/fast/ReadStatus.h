#pragma once

#include <cstdint>

namespace vormel {

// What a fast reader's reading came to: the whole text read; stopped at the
// point it was asked to stop at, to read on or to be joined by the reader
// of the rest (ReadInTwo); or a text it does not take.
enum class ReadStatus : std::uint8_t { Read, Stopped, Failed };

// The offset that a fast reader asked to stop at never reaches.
inline constexpr std::uint64_t kNoStop = UINT64_MAX;

}  // namespace vormel
