#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The messages of the tree text parser's fatal lines, by number. The scanner
// records the numbers of its own lexical errors (comment or string not
// closed, constant out of range) with the same values.
enum TParseMessage : std::uint8_t {
    pmOk = 0,
    pmUnknownError = 1,
    pmCommentNotClosed = 2,
    pmStringNotClosed = 3,
    pmEndOfFileExpected = 4,
    pmIdentifierExpected = 5,
    pmConstantOutOfRange = 6,
    pmEqualExpected = 7,
    pmStringExpected = 8,
    pmOpenParenExpected = 9,
    pmCloseParenExpected = 10,
    pmFileNotFound = 11,
    pmInternalError = 12,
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

inline std::string_view ParseMessageText(TParseMessage message) { return kParseMessageTexts.at(message); }
