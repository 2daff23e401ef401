#include "treetext/Scanner.h"

#include <initializer_list>
#include <utility>

#include "common/TextUtils.h"
#include "treetext/CharacterTables.h"

namespace vormel {

namespace {

constexpr CharTable kDecimalDigitTable = CharRange(CharTable{}, '0', '9');
constexpr CharTable kAllChars = CharRange(CharTable{}, '\0', '\xFF');

constexpr RunChars kBlankChars(kBlankTable);
constexpr RunChars kDecimalDigits(kDecimalDigitTable);
constexpr RunChars kHexDigits(CharRange(CharRange(kDecimalDigitTable, 'A', 'F'), 'a', 'f'));
constexpr RunChars kIdentStartChars(kIdentStartTable);
constexpr RunChars kIdentChars(kIdentTable);
// What a comment runs over before its end: anything but a line end, or
// anything but the star that may close it.
constexpr RunChars kLineCommentChars(WithChar(WithChar(kAllChars, '\r', false), '\n', false));
constexpr RunChars kBlockCommentChars(WithChar(kAllChars, '*', false));
constexpr RunChars kPlainQuoteChars(WithChar(kAllChars, '\\', false));

constexpr bool StartsComment(char c) { return c == '/' || c == '<'; }
constexpr bool MayStartToken(char c) { return !kBlankChars.Contains(c) && !StartsComment(c); }

// The escapes of one letter or sign, found by the lower-cased character
// after the backslash; code 0 when it is none of them.
char EscapeMeaning(char key) {
    switch (LowerChar(key)) {
        case '\\': return '\\';
        case '"': return '"';
        case '\'': return '\'';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'b': return '\b';
        default: return '\0';
    }
}

// 1 attributes, 2 object, 3 type; 0 for any other identifier.
std::int32_t KeywordNumber(std::string_view identifier) {
    constexpr std::string_view kKeywords[] = {"attributes", "object", "type"};
    for (std::int32_t i = 0; i < 3; ++i) {
        if (identifier.size() == kKeywords[i].size() && EqualFolded(identifier, kKeywords[i])) return i + 1;
    }
    return 0;
}

// The punctuation index of C, 0 when C is no punctuation character.
constexpr std::array<std::uint8_t, 256> kPunctuationIndex = [] {
    std::array<std::uint8_t, 256> index{};
    for (std::size_t i = 0; i < TScanner::kPunctuationChars.size(); ++i) {
        index[CharCode(TScanner::kPunctuationChars[i])] = static_cast<std::uint8_t>(i + 1);
    }
    return index;
}();

using TokenText = BoundedText<TToken::kMaxTextLength>;

// In-place lanes: a token that lies in the input together with the
// character after it is read straight from there. They answer False, with
// nothing taken, for any other input, which then takes the general way.

// The longest run of identifier characters after one that may start an
// identifier.
bool TakeIdentifierInPlace(TTextReader& reader, TokenText& text) {
    const std::string_view ahead = reader.Ahead();
    if (ahead.empty() || !kIdentStartChars.Contains(ahead[0])) return false;
    const char* const end = ahead.data() + ahead.size();
    const auto length = static_cast<std::size_t>(kIdentChars.SkipPlain(ahead.data() + 1, end) - ahead.data());
    if (length == ahead.size()) return false;
    text.Assign(ahead.substr(0, length));
    reader.TakePlain(length);
    return true;
}

// A string between Open and Close without escapes, line ends or doubled
// closing quotes. PlainChars holds all other characters.
bool TakeStringInPlace(TTextReader& reader, const RunChars& plainChars, char open, char close,
                       TokenText& text) {
    // Quotes that may begin an escape or end a line take the general way.
    if (!kPlainQuoteChars.ContainsPlain(open) || !kPlainQuoteChars.ContainsPlain(close)) return false;
    const std::string_view ahead = reader.Ahead();
    if (ahead.empty() || ahead[0] != open) return false;
    const char* const end = ahead.data() + ahead.size();
    const char* const closing = plainChars.SkipPlain(ahead.data() + 1, end);
    // The closing quote, not doubled, and the character after it, in view.
    if (end - closing < 2 || closing[0] != close || closing[1] == close) return false;
    text.Assign({ahead.data() + 1, static_cast<std::size_t>(closing - ahead.data() - 1)});
    reader.TakePlain(static_cast<std::size_t>(closing + 1 - ahead.data()));
    return true;
}

constexpr std::string_view kDoubleQuotes = "\"\"";
constexpr std::string_view kSingleQuotes = "''";
constexpr std::int64_t kMaxDecimal = 2147483647;

}  // namespace

TScanner::TScanner(std::string fileName, std::string_view bytes, int inputStatus)
    : TScanner(std::move(fileName), InputStream(bytes, inputStatus)) {}

TScanner::TScanner(std::string fileName, InputStream input)
    : reader_(std::move(input)), status_(reader_.Status()), fileName_(std::move(fileName)) {}

void TScanner::SetPosition(TToken& token, SourcePosition position) {
    token.line = position.line;
    token.column = position.column;
}

RunChars TScanner::PlainStringChars(char close) {
    return RunChars(WithChar(WithChar(kAllChars, '\\', false), close, false));
}

bool TScanner::PopTopTokenIf(TToken& token, bool matches) {
    if (matches) token = tokenStack_[--tokenCount_];
    return matches;
}

void TScanner::PushBackToken(const TToken& token) {
    if (tokenCount_ >= kTokenStackSize) {
        status_ = kTokenOverflow;
        return;
    }
    tokenStack_[tokenCount_++] = token;
}

void TScanner::FailLexical(ParseMessage message) {
    status_ = kLexicalError;
    errorCode_ = message;
}

inline bool TScanner::SkipToToken(SourcePosition& start) {
    // Most tokens follow one blank or none: those are taken here in place.
    const std::string_view ahead = reader_.Ahead();
    const std::size_t blanks = !ahead.empty() && ahead[0] == ' ' ? 1 : 0;
    if (status_ == 0 && blanks < ahead.size() && MayStartToken(ahead[blanks])) {
        reader_.TakePlain(blanks);
        start = NextColumn();
        return true;
    }
    start = SkipSpace();
    return Ok();
}

TScanner::SourcePosition TScanner::SkipSpace() {
    if (!Ok()) return Here();
    // Most other space is CR LF line ends, each with the next line's
    // indentation.
    while (reader_.TakeCrLf()) reader_.TakeSpaces();
    // A comment left open sets Status only at the end of the input, where
    // the next Take ends the loop.
    char c;
    for (;;) {
        if (const std::string_view ahead = reader_.Ahead(); !ahead.empty() && MayStartToken(ahead[0])) {
            return NextColumn();
        }
        if (!reader_.TakeRun(kBlankChars).empty()) continue;
        // Characters pushed back, the end of the input, or a comment.
        if (!Take(c)) return Here();
        if (kBlankChars.Contains(c)) continue;
        if (StartsComment(c)) {
            if (SkipCommentAfter(c)) continue;
            return Here();
        }
        reader_.UngetChar(c);
        return Here();
    }
}

bool TScanner::SkipCommentAfter(char opener) {
    char next;
    if (Take(next)) {
        if (opener == '/' && next == '*') {
            SkipBlockCommentBody();
            return true;
        }
        if ((opener == '/' && next == '/') || (opener == '<' && next == '-')) {
            SkipToLineEnd();
            return true;
        }
    }
    // At the end of the input the code 0 goes back too; it is never read
    // again, as every reader stops at the reader's status first.
    reader_.UngetChar(next);
    reader_.UngetChar(opener);
    return false;
}

void TScanner::SkipBlockCommentBody() {
    char c;
    for (;;) {
        do {
            reader_.TakeRun(kBlockCommentChars);
            if (!Take(c)) return FailLexical(ParseMessage::CommentNotClosed);
        } while (c != '*');
        if (!Take(c)) return FailLexical(ParseMessage::CommentNotClosed);
        if (c == '/') return;
        reader_.UngetChar(c);  // may be the '*' of the real end, as in "**/"
    }
}

void TScanner::SkipToLineEnd() {
    char c;
    do {
        reader_.TakeRun(kLineCommentChars);
    } while (Take(c) && c != '\r' && c != '\n');
}

template <typename Accepts>
inline bool TScanner::TakeCharIf(Accepts accepts, char& c) {
    if (const std::string_view ahead = reader_.Ahead(); !ahead.empty() && !IsLineEnd(ahead[0])) {
        c = ahead[0];
        if (!accepts(c)) return false;
        reader_.TakePlain(1);
        return true;
    }
    if (!Take(c)) return false;
    if (accepts(c)) return true;
    reader_.UngetChar(c);
    return false;
}

inline bool TScanner::TakeIf(char expected) {
    char c;
    return TakeCharIf([expected](char next) { return next == expected; }, c);
}

void TScanner::TakeAndPutBack() {
    char c;
    if (Ok() && Take(c)) reader_.UngetChar(c);
}

inline void TScanner::ReadChars(const RunChars& set, BoundedText<TToken::kMaxTextLength>& text) {
    if (!Ok()) return;
    text.Append(reader_.TakeRun(set));
    // A character in the input that ends the run stays there.
    if (reader_.Ahead().empty()) ReadCharsOneByOne(set, text);
}

void TScanner::ReadCharsOneByOne(const RunChars& set, BoundedText<TToken::kMaxTextLength>& text) {
    char c;
    while (TakeCharIf([&set](char next) { return set.Contains(next); }, c)) {
        text.Append(c);
        text.Append(reader_.TakeRun(set));
    }
}

bool TScanner::MatchText(std::string_view text) {
    if (!Ok()) return false;
    text = text.substr(0, 4);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c;
        if (!Take(c)) return false;
        if (LowerChar(c) != LowerChar(text[i])) {
            reader_.UngetChar(c);
            UngetString(text.substr(0, i));
            return false;
        }
    }
    return true;
}

void TScanner::UngetString(std::string_view text) {
    for (auto c = text.rbegin(); c != text.rend(); ++c) reader_.UngetChar(*c);
}

bool TScanner::ReadPunct(TToken& token) {
    ClearToken(token);
    if (tokenCount_ > 0) return PopTopTokenIf(token, TopToken().kind == TokenKind::Punctuation);
    SourcePosition start;
    if (!SkipToToken(start)) return false;
    char c;
    if (!TakeCharIf([](char next) { return kPunctuationIndex[CharCode(next)] != 0; }, c)) return false;
    token.kind = TokenKind::Punctuation;
    token.intValue = kPunctuationIndex[CharCode(c)];
    SetPosition(token, start);
    return true;
}

bool TScanner::ReadIdentifier(TToken& token) {
    ClearToken(token);
    if (tokenCount_ > 0) return PopTopTokenIf(token, TopToken().kind == TokenKind::Identifier);
    SourcePosition start;
    if (!SkipToToken(start)) return false;
    if (!TakeIdentifierInPlace(reader_, token.text)) {
        // The longest run of identifier characters after one that may start
        // an identifier.
        char first;
        if (!TakeCharIf([](char next) { return kIdentStartChars.Contains(next); }, first)) return false;
        token.text.Append(first);
        ReadChars(kIdentChars, token.text);
    }
    token.kind = TokenKind::Identifier;
    SetPosition(token, start);
    return true;
}

bool TScanner::ReadKeyword(TToken& token) {
    ClearToken(token);
    if (tokenCount_ > 0) return PopTopTokenIf(token, TopToken().kind == TokenKind::Keyword);
    if (!ReadIdentifier(token)) return false;
    const std::int32_t keyword = KeywordNumber(token.text.View());
    if (keyword == 0) {
        PushBackToken(token);
        return false;
    }
    ClearToken(token);
    token.kind = TokenKind::Keyword;
    token.intValue = keyword;
    return true;
}

bool TScanner::ReadString(TToken& token, std::string_view quotes) {
    quotes = quotes.substr(0, 4);
    ClearToken(token);
    if (tokenCount_ > 0) {
        return PopTopTokenIf(token, TopToken().kind == TokenKind::String && TopToken().quotes.View() == quotes);
    }
    if (quotes.empty()) return false;
    const char open = quotes[0];
    const char close = quotes.size() > 1 ? quotes[1] : open;
    SourcePosition start;
    if (!SkipToToken(start)) return false;
    UsePlainStringChars(close);
    if (!TakeStringInPlace(reader_, plainStringChars_, open, close, token.text) && !ReadAnyString(token, open, close)) {
        return false;
    }
    token.quotes.Assign(quotes);
    token.kind = TokenKind::String;
    token.intValue = 0;  // a decimal escape may have set it
    return true;
}

void TScanner::UsePlainStringChars(char close) {
    if (close == plainStringClose_) return;
    plainStringChars_ = PlainStringChars(close);
    plainStringClose_ = close;
}

bool TScanner::ReadAnyString(TToken& token, char open, char close) {
    if (!TakeIf(open)) return false;
    if (ReadStringBody(token, close)) return true;
    token.text.Clear();
    if (reader_.Status() != 0) FailLexical(ParseMessage::StringNotClosed);
    return false;
}

bool TScanner::ReadStringBody(TToken& token, char close) {
    // The text is gathered in the token itself.
    char c;
    for (;;) {
        token.text.Append(reader_.TakeRun(plainStringChars_));
        if (!Take(c)) return false;
        if (c == close) {
            if (!TakeIf(close)) return true;
            token.text.Append(close);  // a doubled closing quote stands for one
        } else if (c == '\\') {
            if (!ReadEscape(token)) return false;
        } else {
            token.text.Append(c);
        }
    }
}

bool TScanner::ReadEscape(TToken& token) {
    char escaped;
    if (!Take(escaped)) return false;
    if (const char meaning = EscapeMeaning(escaped); meaning != '\0') {
        token.text.Append(meaning);
        return true;
    }
    if (kDecimalDigits.Contains(escaped)) {
        // All the digits, read as a number on the string's own token record.
        reader_.UngetChar(escaped);
        if (!ReadDecimal(token)) return false;
        token.text.Append(static_cast<char>(token.intValue & 0xFF));
        return true;
    }
    if (escaped == 'x') {
        // "0x" and what follows is read as a hexadecimal number; without
        // digits the backslash stands for itself and the x is read again.
        // The number reader clears the record, so the text waits aside.
        const BoundedText<TToken::kMaxTextLength> textSoFar = token.text;
        reader_.UngetChar(escaped);
        reader_.UngetChar('0');
        const bool isNumber = ReadHexNumber(token);
        token.text = textSoFar;
        if (isNumber) {
            token.text.Append(static_cast<char>(token.intValue & 0xFF));
        } else {
            reader_.GetChar();  // the '0'
            token.text.Append('\\');
        }
        return true;
    }
    token.text.Append(escaped);
    return true;
}

bool TScanner::ReadDecimal(TToken& token) {
    if (tokenCount_ > 0) return PopTopTokenIf(token, TopToken().kind == TokenKind::Number);
    const SourcePosition start = SkipSpace();
    BoundedText<TToken::kMaxTextLength> digits;
    ReadChars(kDecimalDigits, digits);
    if (digits.Empty()) return false;
    std::int64_t value = 0;
    for (char digit : digits.View()) {
        value = value * 10 + (digit - '0');
        if (value > kMaxDecimal) {
            FailLexical(ParseMessage::ConstantOutOfRange);
            return false;
        }
    }
    token.kind = TokenKind::Number;
    token.intValue = static_cast<std::int32_t>(value);
    SetPosition(token, start);
    return true;
}

bool TScanner::ReadHexNumber(TToken& token) {
    ClearToken(token);
    if (tokenCount_ > 0) return PopTopTokenIf(token, TopToken().kind == TokenKind::Number);
    for (const std::string_view prefix : {std::string_view("0x"), std::string_view("$")}) {
        if (!MatchText(prefix)) continue;
        if (ReadHexDigits(token)) return true;
        // The prefix goes back in front of the character that is no digit,
        // which has been taken as far as the position is concerned.
        TakeAndPutBack();
        UngetString(prefix);
        return false;
    }
    return false;
}

bool TScanner::ReadHexDigits(TToken& token) {
    BoundedText<TToken::kMaxTextLength> digits;
    ReadChars(kHexDigits, digits);
    if (digits.Empty()) return false;
    std::uint32_t value = 0;  // digits beyond the eighth push the leading ones out
    for (char digit : digits.View()) {
        const char lower = LowerChar(digit);
        value = (value << 4) | static_cast<std::uint32_t>(lower <= '9' ? lower - '0' : lower - 'a' + 10);
    }
    token.kind = TokenKind::Number;
    token.intValue = static_cast<std::int32_t>(value);
    return true;
}

bool TScanner::ReadNumber(TToken& token) {
    SkipSpace();
    if (tokenCount_ > 0) return PopTopTokenIf(token, TopToken().kind == TokenKind::Number);
    return ReadHexNumber(token) || ReadDecimal(token);
}

bool TScanner::ReadSymbol(TToken& token, std::string_view symbol) {
    symbol = symbol.substr(0, 4);
    ClearToken(token);
    if (tokenCount_ > 0) {
        return PopTopTokenIf(token, TopToken().kind == TokenKind::Symbol && TopToken().text.View() == symbol);
    }
    const SourcePosition start = SkipSpace();
    if (!Ok() || !MatchText(symbol)) return false;
    SetTokenText(token, symbol);
    token.kind = TokenKind::Symbol;
    SetPosition(token, start);
    return true;
}

bool TScanner::GetToken(TToken& token) {
    if (tokenCount_ > 0) return PopTopTokenIf(token, true);
    if (!Ok()) return false;
    const SourcePosition start = SkipSpace();
    bool found = false;
    switch (token.kind) {
        case TokenKind::Any:
            found = ReadString(token, kDoubleQuotes) || ReadString(token, kSingleQuotes) ||
                    ReadNumber(token) || ReadPunct(token) || ReadKeyword(token) || ReadIdentifier(token);
            break;
        case TokenKind::Symbol: {
            BoundedText<4> symbol;
            symbol.Assign(token.text.View());
            found = ReadSymbol(token, symbol.View());
            break;
        }
        case TokenKind::Punctuation: found = ReadPunct(token); break;
        case TokenKind::Identifier: found = ReadIdentifier(token); break;
        case TokenKind::Number: found = ReadNumber(token); break;
        case TokenKind::Keyword: found = ReadKeyword(token); break;
        case TokenKind::String: found = ReadString(token, kDoubleQuotes); break;
    }
    if (found) SetPosition(token, start);
    return found;
}

}  // namespace vormel
