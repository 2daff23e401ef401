#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vormel {

// The code pages in which the flowchart editor stored element texts, and
// UTF-8 for texts written by hand.
enum class TextCodePage { Windows1251, Dos866, Koi8r, Utf8 };

// The code page a switch value names: "1251", "866", "koi8-r" or "utf-8"
// (letter case ignored); nothing for any other value.
std::optional<TextCodePage> CodePageNamed(std::string_view name);

// The Unicode code point of Byte in CodePage; bytes below 0x80 are ASCII, a
// byte the code page leaves undefined is U+FFFD. In UTF-8 a byte of 0x80 or
// above stands for a character only together with the bytes around it
// (DecodeUtf8), so alone it is U+FFFD.
char32_t CodePointOf(unsigned char byte, TextCodePage codePage);

// A character of UTF-8 text: its code point and how many bytes it takes.
struct Utf8Character {
    char32_t point;
    std::size_t size;
};

// The character that the bytes at the start of Bytes encode in well-formed
// UTF-8 (shortest form, no surrogate, at most U+10FFFF); nothing when they
// encode none.
std::optional<Utf8Character> DecodeUtf8(std::string_view bytes);

}  // namespace vormel
