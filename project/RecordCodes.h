#pragma once

#include <cstdint>

namespace vormel {

// The type code that opens each element record of a project file's page
// body, and the code that ends the body. The project reader reads them, the
// sample project generator writes them.
enum class RecordCode : std::uint8_t {
    Block = 1,
    Connector = 3,
    Condition = 4,
    Process = 5,
    Comment = 7,
    EntryExit = 10,
    Constants = 11,
    Variables = 12,
    EndOfPage = 101,
};

constexpr std::uint8_t CodeByte(RecordCode code) { return static_cast<std::uint8_t>(code); }

// The kind byte of an entry or exit record.
inline constexpr std::uint8_t kEntryKind = 2;
inline constexpr std::uint8_t kExitKind = 9;

}  // namespace vormel
