#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vormel {

// A word followed by a whole number in decimal (no leading zeros, a minus sign
// for negative values), made on the stack: "String" and 10 give String10, an
// empty word and -5 give -5. The project reader makes one for every numeric
// field and every numbered attribute name, so none may cost an allocation.
class NumberText {
public:
    static constexpr std::size_t kMaxWordLength = 16;

    explicit NumberText(std::int64_t number, std::string_view word = {}) {
        const std::size_t wordLength = word.size() < kMaxWordLength ? word.size() : kMaxWordLength;
        if (wordLength != 0) std::memcpy(text_.data(), word.data(), wordLength);
        const auto result = std::to_chars(text_.data() + wordLength, text_.data() + text_.size(), number);
        size_ = static_cast<std::size_t>(result.ptr - text_.data());
    }

    std::string_view View() const { return {text_.data(), size_}; }

private:
    // The word, the sign and up to 19 digits.
    std::array<char, kMaxWordLength + 20> text_;
    std::size_t size_ = 0;
};

}  // namespace vormel
