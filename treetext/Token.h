#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/ByteCopy.h"

namespace vormel {

// A byte string of at most Capacity bytes held in the object itself, so that
// reading tokens allocates nothing. Bytes appended beyond the capacity are
// dropped.
template <std::size_t Capacity>
class BoundedText {
    static_assert(Capacity <= 255, "the length is kept in one byte");

public:
    BoundedText() = default;
    // Only the bytes in use are copied.
    BoundedText(const BoundedText& other) { *this = other; }
    BoundedText& operator=(const BoundedText& other) {
        if (this != &other) {
            length_ = other.length_;
            CopyBytes<Capacity>(data_, other.data_, length_);
        }
        return *this;
    }

    void Clear() { length_ = 0; }

    void Append(char c) {
        if (length_ < Capacity) data_[length_++] = c;
    }

    void Append(std::string_view text) {
        const std::size_t room = Capacity - length_;
        const std::size_t taken = text.size() < room ? text.size() : room;
        CopyBytes<Capacity>(data_ + length_, text.data(), taken);
        length_ = static_cast<std::uint8_t>(length_ + taken);
    }

    void Assign(std::string_view text) {
        length_ = static_cast<std::uint8_t>(text.size() < Capacity ? text.size() : Capacity);
        CopyBytes<Capacity>(data_, text.data(), length_);
    }

    std::string_view View() const { return {data_, length_}; }
    std::size_t Size() const { return length_; }
    bool Empty() const { return length_ == 0; }

private:
    std::uint8_t length_ = 0;
    char data_[Capacity];  // only the first length_ bytes are ever read
};

// The kinds of token the scanner delivers; Any asks for whichever comes.
enum class TokenKind : std::uint8_t {
    Any = 0,
    Symbol = 1,
    Punctuation = 2,
    Identifier = 4,
    Number = 5,
    Keyword = 6,
    String = 7,
};

// The scanner's token record. text is meaningful for symbols, identifiers
// and strings; intValue for numbers, punctuation characters (their 1-based
// index) and keywords (their number).
struct TToken {
    static constexpr std::size_t kMaxTextLength = 255;

    std::uint32_t line = 0;    // line of the token's first character
    std::uint32_t column = 0;  // column of the token's first character
    BoundedText<4> quotes;     // the quote pair of a string token
    TokenKind kind = TokenKind::Any;
    BoundedText<kMaxTextLength> text;
    std::int32_t intValue = 0;
};

// Empties the token; its position stays.
inline void ClearToken(TToken& token) {
    token.kind = TokenKind::Any;
    token.intValue = 0;
    token.text.Clear();
    token.quotes.Clear();
}

// Empties the token and gives it Text (cut to 255 bytes); the position stays.
void SetTokenText(TToken& token, std::string_view text);

}  // namespace vormel
