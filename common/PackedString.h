#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/ByteCopy.h"

namespace vormel {

// A byte string of 0..255 bytes in twelve bytes: texts of up to eleven bytes
// (tags, counts, most attribute names) are held inline, longer ones in a heap
// block of exactly their length. Object trees hold millions of such strings,
// so their size decides the memory a tree needs. A longer text is cut to its
// first 255 bytes. An empty string allocates nothing.
class PackedString {
public:
    static constexpr std::size_t kMaxLength = 255;

    PackedString() noexcept = default;
    explicit PackedString(std::string_view text) {
        if (text.size() <= kInlineCapacity) {
            CopyBytes(bytes_, text.data(), text.size());
            length_ = static_cast<std::uint8_t>(text.size());
        } else {
            Assign(text);
        }
    }
    PackedString(const PackedString& other);
    PackedString(PackedString&& other) noexcept : length_(other.length_) {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.length_ = 0;
    }
    PackedString& operator=(const PackedString& other);
    PackedString& operator=(PackedString&& other) noexcept;
    ~PackedString() {
        if (!IsInline()) delete[] HeapBlock();
    }

    std::string_view View() const { return {IsInline() ? bytes_ : HeapBlock(), length_}; }
    std::string Str() const { return std::string(View()); }
    std::size_t Size() const { return length_; }
    bool Empty() const { return length_ == 0; }

private:
    static constexpr std::size_t kInlineCapacity = 11;

    bool IsInline() const { return length_ <= kInlineCapacity; }
    char* HeapBlock() const {
        char* block;
        std::memcpy(&block, bytes_, sizeof block);
        return block;
    }
    void Assign(std::string_view text);
    void Release() noexcept;

    std::uint8_t length_ = 0;
    // The inline text, or (for longer texts) the address of the heap block,
    // copied in and out with memcpy because this array has no alignment.
    char bytes_[kInlineCapacity] = {};
};

static_assert(sizeof(PackedString) == 12);

}  // namespace vormel
