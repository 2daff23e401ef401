#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/CodePage.h"

namespace vormel {

// Turns byte strings of a code page into UTF-8 that may stand anywhere in XML
// text or in a quoted attribute value: '&', '<', '>' and both quotes become
// entities, and control bytes (which XML does not allow) become the Unicode
// pictures of those controls, so that every byte string gives well-formed
// XML. The code pages hold one character per byte; in UTF-8 a well-formed
// character of XML is copied as it stands and any other byte of 0x80 or above
// becomes U+FFFD.
class XmlText {
public:
    explicit XmlText(TextCodePage codePage);

    void Append(std::string& out, std::string_view bytes) const;
    // At most MaxCharacters characters of Bytes; a longer text ends in "…"
    // within that count.
    void AppendClipped(std::string& out, std::string_view bytes, std::size_t maxCharacters) const;

private:
    void AppendUtf8(std::string& out, std::string_view bytes) const;
    // How many bytes the first Count characters of Bytes take.
    std::size_t CharactersSize(std::string_view bytes, std::size_t count) const;

    // One byte's text: an entity or the UTF-8 of its character.
    struct Encoded {
        unsigned char size;
        char bytes[7];
    };
    std::array<Encoded, 256> encoded_;
    // The bytes that stand for themselves.
    std::array<bool, 256> asTheyStand_;
    bool utf8_;
};

// Appends the decimal digits of Value.
void AppendNumber(std::string& out, long long value);

}  // namespace vormel
