/*
 * Holds the copy and move members of the packed string. A text past the inline capacity gets its
 * own heap block, whose address sits in the byte array, and Release frees that block before a new
 * value moves in.
 */
#include "common/PackedString.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vormel {

PackedString::PackedString(const PackedString& other) { Assign(other.View()); }

PackedString& PackedString::operator=(const PackedString& other) {
    if (this != &other) {
        // The copy is made before anything here changes, so a failed allocation leaves this string
        // as it was.
        PackedString copy(other);
        *this = std::move(copy);
    }
    return *this;
}

PackedString& PackedString::operator=(PackedString&& other) noexcept {
    if (this != &other) {
        Release();
        length_ = other.length_;
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        // A length of 0 makes the source inline, so its destructor frees nothing that is now owned
        // here.
        other.length_ = 0;
    }
    return *this;
}

void PackedString::Assign(std::string_view text) {
    const std::size_t length = std::min(text.size(), kMaxLength);
    if (length == 0) {
        // nothing to copy: text.data() may be null
    } else if (length <= kInlineCapacity) {
        std::memcpy(bytes_, text.data(), length);
    } else {
        char* block = new char[length];
        std::memcpy(block, text.data(), length);
        std::memcpy(bytes_, &block, sizeof block);
    }
    length_ = static_cast<std::uint8_t>(length);
}

void PackedString::Release() noexcept {
    if (!IsInline()) delete[] HeapBlock();
    length_ = 0;
}

}  // namespace vormel
