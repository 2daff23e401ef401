/*
 * Splits the text of a file into tokens: strings, numbers, punctuation, keywords, identifiers and
 * symbols. Each Read method first serves a token pushed back on the token stack, taking it only
 * when it has the wanted kind. Otherwise it skips blanks and comments and tries to match, putting
 * back what it read on failure so that another reader can try the same input. GetToken chooses
 * readers by the kind already in the token. After an error sets status_, most readers return false
 * without reading.
 */
#include "Scanner.h"

#include <initializer_list>

#include "TextUtils.h"

namespace {

using CharTable = TRunChars::Table;

// Turns a char into 0..255, so bytes above 127 index the tables even when char is signed.
constexpr std::size_t Code(char c) { return static_cast<unsigned char>(c); }

constexpr CharTable CharRange(CharTable table, char first, char last) {
    // The range is inclusive: CharRange(t, '0', '9') sets ten entries.
    for (std::size_t code = Code(first); code <= Code(last); ++code) table[code] = true;
    return table;
}

constexpr CharTable WithChar(CharTable table, char c, bool member) {
    table[Code(c)] = member;
    return table;
}

// Codes 0 to 32 and 126 to 255: "~", DEL and every byte above 127 separate
// tokens like a blank.
constexpr CharTable kBlankTable = CharRange(CharRange(CharTable{}, '\0', ' '), '~', '\xFF');
constexpr CharTable kDecimalDigitTable = CharRange(CharTable{}, '0', '9');
constexpr CharTable kIdentStartTable = WithChar(CharRange(CharRange(CharTable{}, 'A', 'Z'), 'a', 'z'), '_', true);
constexpr CharTable kAllChars = CharRange(CharTable{}, '\0', '\xFF');

constexpr TRunChars kBlankChars(kBlankTable);
constexpr TRunChars kDecimalDigits(kDecimalDigitTable);
constexpr TRunChars kHexDigits(CharRange(CharRange(kDecimalDigitTable, 'A', 'F'), 'a', 'f'));
constexpr TRunChars kIdentStartChars(kIdentStartTable);
constexpr TRunChars kIdentChars(CharRange(kIdentStartTable, '0', '9'));
// What a comment runs over before its end: anything but a line end, or
// anything but the star that may close it.
constexpr TRunChars kLineCommentChars(kAllChars);
constexpr TRunChars kBlockCommentChars(WithChar(kAllChars, '*', false));

// Blanks include CR and LF, which the run tables leave out.
constexpr bool IsBlank(char c) { return kBlankTable[Code(c)]; }

// The escapes of one letter or sign, found by the lower-cased character
// after the backslash; code 0 when it is none of them.
char EscapeMeaning(char key) {
    // Folding makes "\N" mean the same as "\n"; code 0 sends ReadEscape on to numbers.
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
        // The length test skips the folded comparison for most identifiers; since case is ignored,
        // "TYPE" gives 3.
        if (identifier.size() == kKeywords[i].size() && EqualFolded(identifier, kKeywords[i])) return i + 1;
    }
    return 0;
}

// The punctuation index of C, 0 when C is no punctuation character.
constexpr std::array<std::uint8_t, 256> kPunctuationIndex = [] {
    // Each character gets its position plus one, so 0 can mean none; a repeated character keeps
    // its last position.
    std::array<std::uint8_t, 256> index{};
    for (std::size_t i = 0; i < TScanner::kPunctuationChars.size(); ++i) {
        index[Code(TScanner::kPunctuationChars[i])] = static_cast<std::uint8_t>(i + 1);
    }
    return index;
}();

constexpr std::string_view kDoubleQuotes = "\"\"";
constexpr std::string_view kSingleQuotes = "''";
constexpr std::int64_t kMaxDecimal = 2147483647;

}  // namespace

TScanner::TScanner(const std::string& fileName)
    : reader_(fileName), status_(reader_.Status()), fileName_(fileName) {}

void TScanner::SetPosition(TToken& token, TPosition position) {
    token.Line = position.line;
    token.Column = position.column;
}

// Everything but the backslash and the closing quote can go in one run; those two need
// ReadString's loop.
TRunChars TScanner::PlainStringChars(char close) {
    return TRunChars(WithChar(WithChar(kAllChars, '\\', false), close, false));
}

bool TScanner::PopTopTokenIf(TToken& token, bool matches) {
    // A token of another kind stays on the stack for the reader that wants it.
    if (matches) token = tokenStack_[--tokenCount_];
    return matches;
}

void TScanner::PushBackToken(const TToken& token) {
    // A full stack sets kTokenOverflow, and the token is not kept.
    if (tokenCount_ >= kTokenStackSize) {
        status_ = kTokenOverflow;
        return;
    }
    tokenStack_[tokenCount_++] = token;
}

void TScanner::FailLexical(TParseMessage message) {
    status_ = kLexicalError;
    errorCode_ = message;
}

void TScanner::SkipSpace() {
    if (!Ok()) return;
    // A comment left open sets Status only at the end of the input, where
    // the next Take ends the loop.
    char c;
    // Loops because a comment may be followed by more blanks and comments.
    for (;;) {
        reader_.TakeRun(kBlankChars);
        if (!Take(c)) return;
        if (IsBlank(c)) continue;
        // A '/' or '<' that opens no comment goes back with its follower, so the caller sees it as
        // punctuation.
        if (c == '/' || c == '<') {
            if (SkipCommentAfter(c)) continue;
            return;
        }
        // The first character of the next token goes back for its reader.
        reader_.UngetChar(c);
        return;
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
    // The follower goes back before the opener, so the opener is read first again.
    reader_.UngetChar(opener);
    return false;
}

void TScanner::SkipBlockCommentBody() {
    char c;
    for (;;) {
        // Runs over everything but '*', then looks at what follows each star.
        do {
            reader_.TakeRun(kBlockCommentChars);
            if (!Take(c)) return FailLexical(pmCommentNotClosed);
        } while (c != '*');
        if (!Take(c)) return FailLexical(pmCommentNotClosed);
        if (c == '/') return;
        reader_.UngetChar(c);  // may be the '*' of the real end, as in "**/"
    }
}

void TScanner::SkipToLineEnd() {
    char c;
    // Take consumes the CR or LF that ends the comment; an LF after a CR is left to SkipSpace as a
    // blank.
    do {
        reader_.TakeRun(kLineCommentChars);
    } while (Take(c) && c != '\r' && c != '\n');
}

void TScanner::ReadChars(const TRunChars& set, TBoundedText<TToken::kMaxTextLength>& text) {
    if (!Ok()) return;
    char c;
    for (;;) {
        // The run stops at characters the run tables leave out, such as CR and LF; one that is
        // still in the set is appended on its own and the run resumes.
        text.Append(reader_.TakeRun(set));
        if (!Take(c)) return;
        if (!set.Contains(c)) {
            reader_.UngetChar(c);
            return;
        }
        text.Append(c);
    }
}

bool TScanner::MatchText(std::string_view text) {
    if (!Ok()) return false;
    // Only the first four characters count, the size of a symbol's text.
    text = text.substr(0, 4);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c;
        if (!Take(c)) return false;
        if (LowerChar(c) != LowerChar(text[i])) {
            reader_.UngetChar(c);
            // On a mismatch the failing character and the matched prefix go back, leaving the
            // input as it was.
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
    if (tokenCount_ > 0) return PopTopTokenIf(token, TopToken().Kind == tkPunctuation);
    SkipSpace();
    // The position is taken after the blanks, so it is that of the token's first character.
    const TPosition start = Here();
    if (!Ok()) return false;
    char c;
    if (!Take(c)) return false;
    // IntValue is the punctuation character's position plus one.
    const std::uint8_t index = kPunctuationIndex[Code(c)];
    if (index == 0) {
        reader_.UngetChar(c);
        return false;
    }
    token.Kind = tkPunctuation;
    token.IntValue = index;
    SetPosition(token, start);
    return true;
}

bool TScanner::ReadIdentifier(TToken& token) {
    ClearToken(token);
    if (tokenCount_ > 0) return PopTopTokenIf(token, TopToken().Kind == tkIdentifier);
    SkipSpace();
    const TPosition start = Here();
    if (!Ok()) return false;
    // The first run takes letters and underscores, which must begin an identifier; the second adds
    // digits as well.
    ReadChars(kIdentStartChars, token.Text);
    if (token.Text.Empty()) return false;
    ReadChars(kIdentChars, token.Text);
    token.Kind = tkIdentifier;
    SetPosition(token, start);
    return true;
}

bool TScanner::ReadKeyword(TToken& token) {
    ClearToken(token);
    if (tokenCount_ > 0) return PopTopTokenIf(token, TopToken().Kind == tkKeyword);
    if (!ReadIdentifier(token)) return false;
    const std::int32_t keyword = KeywordNumber(token.Text.View());
    if (keyword == 0) {
        // The identifier goes onto the token stack, so the ReadIdentifier that GetToken tries next
        // gets it back without reading.
        PushBackToken(token);
        return false;
    }
    // The keyword's text is dropped; only its number in IntValue tells which one it is.
    ClearToken(token);
    token.Kind = tkKeyword;
    token.IntValue = keyword;
    return true;
}

bool TScanner::ReadString(TToken& token, std::string_view quotes) {
    quotes = quotes.substr(0, 4);
    ClearToken(token);
    if (tokenCount_ > 0) {
        // A pushed-back string matches only when its quote pair is the same.
        return PopTopTokenIf(token, TopToken().Kind == tkString && TopToken().Quotes.View() == quotes);
    }
    if (quotes.empty()) return false;
    const char open = quotes[0];
    const char close = quotes.size() > 1 ? quotes[1] : open;
    SkipSpace();
    if (!Ok()) return false;
    char c;
    if (!Take(c)) return false;
    if (c != open) {
        reader_.UngetChar(c);
        return false;
    }
    stringText_.Clear();
    // The run table is rebuilt only when the closing quote changes, as between double and single
    // quotes.
    if (close != plainStringClose_) {
        plainStringChars_ = PlainStringChars(close);
        plainStringClose_ = close;
    }
    for (;;) {
        stringText_.Append(reader_.TakeRun(plainStringChars_));
        if (!Take(c)) break;
        if (c == '\\') {
            if (!ReadEscape(token)) break;
        } else if (c == close) {
            char next;
            if (Take(next)) {
                if (next == close) {  // a doubled closing quote stands for one
                    stringText_.Append(close);
                    continue;
                }
                reader_.UngetChar(next);
            }
            // SetTokenText clears the token first, so Quotes and Kind are set after it.
            SetTokenText(token, stringText_.View());
            token.Quotes.Assign(quotes);
            token.Kind = tkString;
            return true;
        } else {
            stringText_.Append(c);
        }
    }
    // Only a reader status other than 0 is reported as an unclosed string; a failed escape with
    // the reader still fine just returns false.
    if (reader_.Status() != 0) FailLexical(pmStringNotClosed);
    return false;
}

bool TScanner::ReadEscape(TToken& token) {
    char escaped;
    if (!Take(escaped)) return false;
    if (const char meaning = EscapeMeaning(escaped); meaning != '\0') {
        stringText_.Append(meaning);
        return true;
    }
    if (kDecimalDigits.Contains(escaped)) {
        // All the digits, read as a number on the string's own token record.
        reader_.UngetChar(escaped);
        if (!ReadDecimal(token)) return false;
        // Only the low byte is kept: "\321" gives 321 & 255 = 65, the character 'A'.
        stringText_.Append(static_cast<char>(token.IntValue & 0xFF));
        return true;
    }
    if (escaped == 'x') {
        // "0x" and what follows is read as a hexadecimal number; without
        // digits the backslash stands for itself and the x is read again.
        reader_.UngetChar(escaped);
        // With 'x' and then '0' put back, the input begins with "0x" for ReadHexNumber.
        reader_.UngetChar('0');
        if (ReadHexNumber(token)) {
            stringText_.Append(static_cast<char>(token.IntValue & 0xFF));
        } else {
            // ReadHexNumber put "0x" back; taking the '0' leaves the 'x' to be read as a plain
            // character.
            reader_.GetChar();  // the '0'
            stringText_.Append('\\');
        }
        return true;
    }
    // Any other escaped character stands for itself: "\q" gives "q".
    stringText_.Append(escaped);
    return true;
}

bool TScanner::ReadDecimal(TToken& token) {
    if (tokenCount_ > 0) return PopTopTokenIf(token, TopToken().Kind == tkNumber);
    SkipSpace();
    const TPosition start = Here();
    TBoundedText<TToken::kMaxTextLength> digits;
    ReadChars(kDecimalDigits, digits);
    // Without digits nothing was read, so the next reader sees the same input.
    if (digits.Empty()) return false;
    std::int64_t value = 0;
    for (char digit : digits.View()) {
        value = value * 10 + (digit - '0');
        // The test after each digit stops a long run at the first value past 2147483647, before
        // the value can overflow.
        if (value > kMaxDecimal) {
            FailLexical(pmConstantOutOfRange);
            return false;
        }
    }
    token.Kind = tkNumber;
    token.IntValue = static_cast<std::int32_t>(value);
    SetPosition(token, start);
    return true;
}

bool TScanner::ReadHexNumber(TToken& token) {
    ClearToken(token);
    if (tokenCount_ > 0) return PopTopTokenIf(token, TopToken().Kind == tkNumber);
    // A prefix without digits goes back, so that the decimal reader can take the "0" of "0x".
    for (const std::string_view prefix : {std::string_view("0x"), std::string_view("$")}) {
        if (!MatchText(prefix)) continue;
        if (ReadHexDigits(token)) return true;
        UngetString(prefix);
        return false;
    }
    return false;
}

bool TScanner::ReadHexDigits(TToken& token) {
    TBoundedText<TToken::kMaxTextLength> digits;
    ReadChars(kHexDigits, digits);
    if (digits.Empty()) return false;
    std::uint32_t value = 0;  // digits beyond the eighth push the leading ones out
    for (char digit : digits.View()) {
        const char lower = LowerChar(digit);
        value = (value << 4) | static_cast<std::uint32_t>(lower <= '9' ? lower - '0' : lower - 'a' + 10);
    }
    token.Kind = tkNumber;
    token.IntValue = static_cast<std::int32_t>(value);
    return true;
}

bool TScanner::ReadNumber(TToken& token) {
    SkipSpace();
    if (tokenCount_ > 0) return PopTopTokenIf(token, TopToken().Kind == tkNumber);
    // Hexadecimal comes first; otherwise "0x1F" would read as the decimal 0.
    return ReadHexNumber(token) || ReadDecimal(token);
}

bool TScanner::ReadSymbol(TToken& token, std::string_view symbol) {
    symbol = symbol.substr(0, 4);
    ClearToken(token);
    if (tokenCount_ > 0) {
        return PopTopTokenIf(token, TopToken().Kind == tkSymbol && TopToken().Text.View() == symbol);
    }
    SkipSpace();
    const TPosition start = Here();
    if (!Ok() || !MatchText(symbol)) return false;
    SetTokenText(token, symbol);
    token.Kind = tkSymbol;
    SetPosition(token, start);
    return true;
}

bool TScanner::GetToken(TToken& token) {
    // A pushed-back token comes back whatever kind was asked for.
    if (tokenCount_ > 0) return PopTopTokenIf(token, true);
    if (!Ok()) return false;
    SkipSpace();
    const TPosition start = Here();
    bool found = false;
    // The kind already in Token chooses the reader, so callers set it before calling; tkAny tries
    // the readers in turn.
    switch (token.Kind) {
        case tkAny:
            // Keywords are tried before identifiers, because every keyword would also read as an
            // identifier.
            found = ReadString(token, kDoubleQuotes) || ReadString(token, kSingleQuotes) ||
                    ReadNumber(token) || ReadPunct(token) || ReadKeyword(token) || ReadIdentifier(token);
            break;
        case tkSymbol: {
            TBoundedText<4> symbol;
            // The symbol text is copied out first, because ReadSymbol clears Token before it
            // matches.
            symbol.Assign(token.Text.View());
            found = ReadSymbol(token, symbol.View());
            break;
        }
        case tkPunctuation: found = ReadPunct(token); break;
        case tkIdentifier: found = ReadIdentifier(token); break;
        case tkNumber: found = ReadNumber(token); break;
        case tkKeyword: found = ReadKeyword(token); break;
        case tkString: found = ReadString(token, kDoubleQuotes); break;
    }
    // The string and hexadecimal readers set no position themselves, so this sets it for every
    // kind.
    if (found) SetPosition(token, start);
    return found;
}
