#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vormel {

// The messages of the tree text parser's fatal lines, by number. The scanner
// records the numbers of its own lexical errors (comment or string not
// closed, constant out of range) with the same values.
enum class ParseMessage : std::uint8_t {
    Ok = 0,
    UnknownError = 1,
    CommentNotClosed = 2,
    StringNotClosed = 3,
    EndOfFileExpected = 4,
    IdentifierExpected = 5,
    ConstantOutOfRange = 6,
    EqualExpected = 7,
    StringExpected = 8,
    OpenParenExpected = 9,
    CloseParenExpected = 10,
    FileNotFound = 11,
    InternalError = 12,
};

inline constexpr std::array<std::string_view, 13> kParseMessageTexts = {
    "ok",
    "unknown error",
    "comment not closed",
    "string not closed",
    "end of file expected",
    "identifier expected",
    "constant out of range",
    "\"=\" expected",
    "string constant expected",
    "\"(\" expected",
    "\")\" expected",
    "file not found",
    "internal error",
};

inline std::string_view ParseMessageText(ParseMessage message) { return kParseMessageTexts.at(static_cast<std::size_t>(message)); }

}  // namespace vormel
