#pragma once

#include <optional>
#include <string_view>

namespace vormel {

// The code pages in which the flowchart editor stored element texts.
enum class TextCodePage { Windows1251, Dos866, Koi8r };

// The code page a switch value names: "1251", "866" or "koi8-r" (letter case
// ignored); nothing for any other value.
std::optional<TextCodePage> CodePageNamed(std::string_view name);

// The Unicode code point of Byte in CodePage; bytes below 0x80 are ASCII, a
// byte the code page leaves undefined is U+FFFD.
char32_t CodePointOf(unsigned char byte, TextCodePage codePage);

}  // namespace vormel
