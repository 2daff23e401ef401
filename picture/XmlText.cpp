/*
 * Turns byte strings into XML-safe UTF-8 through a 256-entry table built once per code page. The
 * table holds each byte's output, either an entity or the UTF-8 of its visible character, plus a
 * flag for bytes that come out unchanged. Append copies a text whole when every byte is flagged.
 * Otherwise it passes well-formed multibyte UTF-8 characters through, or copies table entries into
 * room reserved ahead. AppendClipped counts characters the same way before it cuts a text.
 */
#include "picture/XmlText.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

namespace vormel {

namespace {

// Control byte b becomes U+2400 + b, so 0x0A becomes U+240A and 0x1F the last, U+241F.
constexpr char32_t kControlPictures = 0x2400;  // U+2400 pictures 0x00, then 0x01 ...
constexpr char32_t kDeletePicture = 0x2421;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// An empty result means "no entity", and the constructor then encodes the byte's character
// instead.
std::string_view EntityOf(unsigned char byte) {
    switch (byte) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '"': return "&quot;";
        case '\'': return "&#39;";
        default: return {};
    }
}

// The UTF-8 bytes of a code point below U+10000, written to Out; their count.
unsigned char EncodeUtf8(char32_t point, char* out) {
    if (point < 0x80) {
        out[0] = static_cast<char>(point);
        return 1;
    }
    if (point < 0x800) {
        out[0] = static_cast<char>(0xC0 | (point >> 6));
        out[1] = static_cast<char>(0x80 | (point & 0x3F));
        return 2;
    }
    // Only the 0x800..0xFFFF case reaches here, so U+2400 gives 0xE2 0x90 0x80.
    out[0] = static_cast<char>(0xE0 | (point >> 12));
    out[1] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (point & 0x3F));
    return 3;
}

char32_t VisiblePoint(unsigned char byte, TextCodePage codePage) {
    // Controls and 0x7F are pictured before the code page is asked, so CodePointOf never sees
    // them.
    if (byte < 0x20) return kControlPictures + byte;
    if (byte == 0x7F) return kDeletePicture;
    return CodePointOf(byte, codePage);
}

// A character of UTF-8 text that XML allows, beyond ASCII; nothing for any
// other bytes. XML leaves out U+FFFE and U+FFFF.
std::optional<Utf8Character> XmlCharacterBeyondAscii(std::string_view bytes) {
    const std::optional<Utf8Character> character = DecodeUtf8(bytes);
    // A one-byte character is refused here so that it goes through the table, where '<', quotes
    // and controls still get their entities or pictures.
    if (!character || character->size == 1 || character->point == 0xFFFE || character->point == 0xFFFF) {
        return std::nullopt;
    }
    return character;
}

}  // namespace

XmlText::XmlText(TextCodePage codePage) : utf8_(codePage == TextCodePage::Utf8) {
    for (int byte = 0; byte < 256; ++byte) {
        Encoded& encoded = encoded_[byte];
        const std::string_view entity = EntityOf(static_cast<unsigned char>(byte));
        if (!entity.empty()) {
            encoded.size = static_cast<unsigned char>(entity.size());
            std::memcpy(encoded.bytes, entity.data(), entity.size());
        } else {
            encoded.size = EncodeUtf8(VisiblePoint(static_cast<unsigned char>(byte), codePage), encoded.bytes);
        }
        // Every character from 0x80 up takes at least two UTF-8 bytes, so only ASCII bytes without
        // an entity or picture are flagged.
        asTheyStand_[byte] = encoded.size == 1 && static_cast<unsigned char>(encoded.bytes[0]) == byte;
    }
}

void XmlText::Append(std::string& out, std::string_view bytes) const {
    // Most texts of a flowchart are plain ASCII, copied as they stand.
    if (std::all_of(bytes.begin(), bytes.end(),
                    [this](char c) { return asTheyStand_[static_cast<unsigned char>(c)]; })) {
        out += bytes;
        return;
    }
    if (utf8_) {
        AppendUtf8(out, bytes);
        return;
    }
    // Room for the longest encoding of every byte first, then each encoding
    // copied whole into it: one append per byte would cost more than the
    // bytes.
    constexpr std::size_t kMostBytes = sizeof(Encoded::bytes);
    const std::size_t start = out.size();
    // Each byte reserves the full seven bytes. Copying a whole entry overruns it harmlessly, since
    // the next entry or the final resize drops the surplus. For "a<", 14 bytes are reserved and 5
    // are kept.
    out.resize(start + bytes.size() * kMostBytes);
    char* next = out.data() + start;
    for (const char c : bytes) {
        const Encoded& encoded = encoded_[static_cast<unsigned char>(c)];
        std::memcpy(next, encoded.bytes, kMostBytes);
        next += encoded.size;
    }
    out.resize(static_cast<std::size_t>(next - out.data()));
}

void XmlText::AppendUtf8(std::string& out, std::string_view bytes) const {
    for (std::size_t i = 0; i < bytes.size();) {
        if (const auto character = XmlCharacterBeyondAscii(bytes.substr(i))) {
            out.append(bytes.substr(i, character->size));
            i += character->size;
        } else {
            // A byte that starts no acceptable character goes out as its table entry, and only
            // that byte is consumed.
            const Encoded& encoded = encoded_[static_cast<unsigned char>(bytes[i++])];
            out.append(encoded.bytes, encoded.size);
        }
    }
}

std::size_t XmlText::CharactersSize(std::string_view bytes, std::size_t count) const {
    if (!utf8_) return std::min(count, bytes.size());
    std::size_t size = 0;
    // An undecodable byte counts as one character, as AppendUtf8 also emits one entry for it.
    for (; count > 0 && size < bytes.size(); --count) {
        const auto character = XmlCharacterBeyondAscii(bytes.substr(size));
        size += character ? character->size : 1;
    }
    return size;
}

void XmlText::AppendClipped(std::string& out, std::string_view bytes, std::size_t maxCharacters) const {
    if (CharactersSize(bytes, maxCharacters) == bytes.size()) {
        Append(out, bytes);
    } else if (maxCharacters > 0) {
        Append(out, bytes.substr(0, CharactersSize(bytes, maxCharacters - 1)));
        out += kEllipsis;
    }
}

void AppendNumber(std::string& out, long long value) {
    // A long long needs at most 20 characters, sign included.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

}  // namespace vormel
