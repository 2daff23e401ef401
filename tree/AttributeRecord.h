#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/ByteCopy.h"
#include "tree/NameTable.h"

namespace vormel {

// One attribute in eight bytes, as attribute lists and batches keep them:
// the number of its name in the name table, the length of its value, and
// the value itself when it has at most kInlineValue bytes, else the offset
// of its bytes in the text kept beside the records, low byte first. No list
// has more than 16380 x 255 bytes of values, so three bytes are enough.
struct AttributeRecord {
    static constexpr std::size_t kInlineValue = 3;
    static constexpr std::size_t kMaxValue = 255;

    NameId name;
    std::uint8_t length;
    char text[kInlineValue];

    bool Inline() const { return length <= kInlineValue; }
    std::size_t Offset() const {
        return static_cast<unsigned char>(text[0]) |
               static_cast<std::size_t>(static_cast<unsigned char>(text[1])) << 8 |
               static_cast<std::size_t>(static_cast<unsigned char>(text[2])) << 16;
    }
    void SetOffset(std::size_t offset) {
        for (char& byte : text) {
            byte = static_cast<char>(offset & 0xFF);
            offset >>= 8;
        }
    }
    // Value, cut to kMaxValue bytes, in the record, or else appended to
    // LongValues, whose first LongValuesLength bytes are taken.
    void SetValue(std::string_view value, char* longValues, std::uint32_t& longValuesLength) {
        value = value.substr(0, kMaxValue);
        length = static_cast<std::uint8_t>(value.size());
        if (Inline()) {
            CopyBytes<kInlineValue>(text, value.data(), value.size());
            return;
        }
        SetOffset(longValuesLength);
        CopyBytes<kMaxValue>(longValues + longValuesLength, value.data(), value.size());
        longValuesLength += static_cast<std::uint32_t>(value.size());
    }
    // The value, whose bytes are in the record or in LongValues.
    std::string_view Value(const char* longValues) const {
        return {Inline() ? text : longValues + Offset(), length};
    }
};

static_assert(sizeof(AttributeRecord) == 8);

}  // namespace vormel
