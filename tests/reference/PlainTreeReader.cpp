/*
 * Reads object tree text in three layers. A byte reader counts lines and columns and takes back up
 * to 32 bytes. A scanner skips blanks and comments and cuts typed tokens, with a 32-deep stack for
 * tokens pushed back. A recursive parser builds TDataObject nodes from those tokens and throws
 * Fatal with a message index at the first syntax error. ReadPlainly turns a finished parse into a
 * tree outcome with the final line number, a Fatal into one message line placed at the last
 * token's position, and a RunTimeError into its code.
 */
#include "tests/reference/PlainTreeReader.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "common/RunTimeError.h"
#include "common/TextUtils.h"

namespace vormel {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr int kEndOfInput = 1;
constexpr int kOverflow = -20;
constexpr int kLexical = -21;
// The longest text a token keeps. Append drops further bytes while the reader still consumes them,
// so a 300-letter identifier yields its first 255.
constexpr std::size_t kMaxText = 255;
// A punctuation token's value is its index here plus one. For example, '=' at index 18 gives 19,
// and Expect maps it back the same way.
constexpr std::string_view kPunctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^{|}~";

bool IsBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    // Control bytes, the space, and bytes from 126 up all count as blanks. That range includes '~'
    // and every byte with the high bit set.
    return code <= 32 || code >= 126;
}
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// One byte at a time, every one counted, pushed-back ones first.
class PlainTextReader {
public:
    explicit PlainTextReader(std::string_view bytes) : bytes_(bytes) {}

    char GetChar() {
        // Pushed-back bytes come out last-in first-out and leave line and column untouched, since
        // those were counted when the byte was first read.
        if (!pushed_.empty()) {
            const char c = pushed_.back();
            pushed_.pop_back();
            return c;
        }
        // After end of input or an overflow, every further call yields 0 and keeps the status as
        // it is.
        if (status != 0) return 0;
        if (next_ == bytes_.size()) {
            status = kEndOfInput;
            return 0;
        }
        const char c = bytes_[next_++];
        ++column;
        // A CR or LF starts a new line unless it completes a pair with the opposite byte just
        // before it. So CR LF and LF CR count once, and LF LF counts twice. The line end itself
        // sits at column 0, and the next byte at column 1.
        if ((c == kCr && lastChar_ != kLf) || (c == kLf && lastChar_ != kCr)) {
            column = 0;
            ++line;
        }
        // A completed pair clears lastChar_. Without that, in CR LF CR LF the second CR would pair
        // with the LF instead of starting a second line.
        lastChar_ = (c == kCr && lastChar_ == kLf) || (c == kLf && lastChar_ == kCr) ? '\0' : c;
        return c;
    }

    void UngetChar(char c) {
        // A 33rd pending byte is dropped and marks an overflow, unless an earlier status is
        // already recorded.
        if (pushed_.size() >= 32) {
            if (status == 0) status = kOverflow;
            return;
        }
        pushed_.push_back(c);
    }

    // Bytes taken for good: those read less those waiting to be read again.
    std::ptrdiff_t Taken() const {
        return static_cast<std::ptrdiff_t>(next_) - static_cast<std::ptrdiff_t>(pushed_.size());
    }

    // 0 while reading; once set to kEndOfInput or kOverflow it is never reset.
    int status = 0;
    // Position of the furthest byte read so far, not of the next byte to be handed out.
    std::uint32_t line = 1;
    std::uint32_t column = 0;

private:
    std::string_view bytes_;
    std::size_t next_ = 0;
    // Bytes to read again, with the next one at the back.
    std::vector<char> pushed_;
    char lastChar_ = 0;
};

// Token kinds, numbered as the scanner numbers them.
constexpr int kAny = 0;
constexpr int kPunct = 2;
constexpr int kIdent = 4;
constexpr int kNumber = 5;
constexpr int kKeyword = 6;
constexpr int kString = 7;

// A scanned token: its kind, its text or numeric value, and for strings the quote pair it was read
// with.
struct Token {
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    std::string quotes;
    int kind = kAny;
    std::string text;
    std::int32_t value = 0;
};

// Keeps line and column. A token that fails to read therefore still carries the last position set,
// and that is what ReadPlainly reports.
void Clear(Token& t) {
    t.kind = kAny;
    t.value = 0;
    t.text.clear();
    t.quotes.clear();
}

void Append(std::string& text, char c) {
    if (text.size() < kMaxText) text += c;
}

// Each Read method first serves a pending token of its own kind. A pending token of another kind
// makes it return false without touching the input. Otherwise it skips space and puts back what it
// read when no token of its kind is there.
class PlainScanner {
public:
    explicit PlainScanner(std::string_view bytes) : reader(bytes) {}

    // False once either the reader or the scanner has recorded a status.
    bool Ok() const { return reader.status == 0 && status == 0; }

    void SkipSpace() {
        if (!Ok()) return;
        for (;;) {
            const std::ptrdiff_t before = reader.Taken();
            SkipBlanks();
            SkipComment('/', '*', true);
            SkipComment('/', '/', false);
            SkipComment('<', '-', false);
            if (reader.Taken() == before || !Ok()) return;
        }
    }

    void SkipBlanks() {
        if (!Ok()) return;
        for (;;) {
            const char c = reader.GetChar();
            if (reader.status != 0) return;
            if (!IsBlank(c)) {
                reader.UngetChar(c);
                return;
            }
        }
    }

    // A block comment "/*...*/" or a line comment opened by O1 O2.
    void SkipComment(char o1, char o2, bool block) {
        if (!Ok()) return;
        char c = reader.GetChar();
        if (reader.status != 0) return;
        if (c != o1) {
            reader.UngetChar(c);
            return;
        }
        c = reader.GetChar();
        // Only the opener's first byte matched, so both bytes go back and a lone '/' or '<' can
        // still be read as punctuation.
        if (c != o2 || reader.status != 0) {
            reader.UngetChar(c);
            reader.UngetChar(o1);
            return;
        }
        // A line comment takes its line end with it; at end of input it simply stops.
        if (!block) {
            do c = reader.GetChar();
            while (c != kCr && c != kLf && reader.status == 0);
            return;
        }
        for (;;) {
            do c = reader.GetChar();
            while (c != '*' && reader.status == 0);
            // Input that ends inside a block comment is a lexical failure.
            if (reader.status != 0) return Fail(2);
            c = reader.GetChar();
            if (reader.status != 0) return Fail(2);
            if (c == '/') return;
            reader.UngetChar(c);
        }
    }

    // Ok() is false from here on, so every later read returns at once.
    void Fail(int code) {
        status = kLexical;
        errorCode = code;
    }

    // Reads bytes while InSet accepts them, stopping at end of input. Bytes past kMaxText are
    // consumed but not kept.
    template <class InSet>
    std::string ReadChars(InSet inSet) {
        std::string text;
        if (!Ok()) return text;
        for (;;) {
            const char c = reader.GetChar();
            if (reader.status != 0) return text;
            if (!inSet(c)) {
                reader.UngetChar(c);
                return text;
            }
            Append(text, c);
        }
    }

    // Matches TEXT at the current byte without regard to case. On a mismatch, the bytes already
    // matched and the mismatching one go back in their original order: trying "0x" on "07" leaves
    // "07" to be read again.
    bool MatchText(std::string_view text) {
        if (!Ok()) return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = reader.GetChar();
            if (reader.status != 0) return false;
            if (LowerChar(c) != LowerChar(text[i])) {
                UngetString(std::string(text.substr(0, i)) + c);
                return false;
            }
        }
        return true;
    }

    void UngetString(std::string_view text) {
        for (auto c = text.rbegin(); c != text.rend(); ++c) reader.UngetChar(*c);
    }

    // Takes the top token only when MATCHES holds; otherwise the token stays for a later reader of
    // the right kind.
    bool Pop(Token& t, bool matches) {
        if (matches) {
            t = stack.back();
            stack.pop_back();
        }
        return matches;
    }

    void PushBack(const Token& t) {
        // A 33rd pending token is not kept and marks the scanner with an overflow.
        if (stack.size() >= 32) {
            status = kOverflow;
            return;
        }
        stack.push_back(t);
    }

    // Steps 3 and 4 of every reader: skip space, note where the token begins.
    bool Start(std::uint32_t& line, std::uint32_t& column) {
        SkipSpace();
        line = reader.line;
        column = reader.column;
        return Ok();
    }

    bool ReadPunct(Token& t) {
        Clear(t);
        if (!stack.empty()) return Pop(t, stack.back().kind == kPunct);
        std::uint32_t line, column;
        if (!Start(line, column)) return false;
        const char c = reader.GetChar();
        if (reader.status != 0) return false;
        const std::size_t index = kPunctuation.find(c);
        if (index == std::string_view::npos) {
            reader.UngetChar(c);
            return false;
        }
        t.kind = kPunct;
        t.value = static_cast<std::int32_t>(index + 1);
        t.line = line;
        t.column = column;
        return true;
    }

    bool ReadIdentifier(Token& t) {
        Clear(t);
        if (!stack.empty()) return Pop(t, stack.back().kind == kIdent);
        std::uint32_t line, column;
        if (!Start(line, column)) return false;
        std::string text = ReadChars(IsLetter);
        if (text.empty()) return false;
        // The first byte must be a letter or '_', and digits may follow, so "_x1" is an identifier
        // but "1x" is not. The joined text stays within kMaxText.
        for (const char c : ReadChars([](char c) { return IsLetter(c) || IsDigit(c); })) Append(text, c);
        t.text = text;
        t.kind = kIdent;
        t.line = line;
        t.column = column;
        return true;
    }

    bool ReadKeyword(Token& t) {
        Clear(t);
        if (!stack.empty()) return Pop(t, stack.back().kind == kKeyword);
        if (!ReadIdentifier(t)) return false;
        const std::string lower = LowerStr(t.text);
        // Compared in lower case. The values 1, 2 and 3 are what PlainParser's Keyword asks for as
        // attributes, object and type.
        const std::string_view keywords[] = {"attributes", "object", "type"};
        for (int i = 0; i < 3; ++i) {
            if (lower == keywords[i]) {
                Clear(t);
                t.kind = kKeyword;
                t.value = i + 1;
                return true;
            }
        }
        // Any other identifier is pushed back as a token, so the next ReadIdentifier or GetToken
        // takes it.
        PushBack(t);
        return false;
    }

    bool ReadDecimal(Token& t) {
        if (!stack.empty()) return Pop(t, stack.back().kind == kNumber);
        SkipSpace();
        const std::uint32_t line = reader.line;
        const std::uint32_t column = reader.column;
        const std::string digits = ReadChars(IsDigit);
        if (digits.empty()) return false;
        std::int64_t value = 0;
        for (const char digit : digits) {
            value = value * 10 + (digit - '0');
            // Checked after each digit, so the 64-bit value never grows past ten times the limit
            // plus 9. "2147483647" is accepted and "2147483648" fails.
            if (value > 2147483647) {
                Fail(6);
                return false;
            }
        }
        t.kind = kNumber;
        t.value = static_cast<std::int32_t>(value);
        t.line = line;
        t.column = column;
        return true;
    }

    bool ReadHexNumber(Token& t) {
        Clear(t);
        if (!stack.empty()) return Pop(t, stack.back().kind == kNumber);
        // Tries "0x" first, then "$". A prefix without hex digits is put back and ends the
        // attempt, so a lone "$" is later read as punctuation.
        for (const std::string_view prefix : {std::string_view("0x"), std::string_view("$")}) {
            if (!MatchText(prefix)) continue;
            const std::string digits = ReadChars(IsHexDigit);
            if (digits.empty()) {
                UngetString(prefix);
                return false;
            }
            std::uint32_t value = 0;
            for (const char digit : digits) {
                const char lower = LowerChar(digit);
                // There is no range check: uint32 arithmetic keeps the low 32 bits, so
                // "0x100000041" gives 0x41.
                value = value * 16 + static_cast<std::uint32_t>(lower <= '9' ? lower - '0' : lower - 'a' + 10);
            }
            t.kind = kNumber;
            t.value = static_cast<std::int32_t>(value);
            return true;
        }
        return false;
    }

    bool ReadNumber(Token& t) {
        SkipSpace();
        if (!stack.empty()) return Pop(t, stack.back().kind == kNumber);
        // Hex is tried first, so "0x1F" is not read as the decimal 0 followed by an identifier.
        return ReadHexNumber(t) || ReadDecimal(t);
    }

    // QUOTES holds the opening and the closing byte. A pending string token is taken only if it
    // was read with the same pair.
    bool ReadString(Token& t, std::string_view quotes) {
        const char open = quotes[0];
        const char close = quotes[1];
        Clear(t);
        if (!stack.empty()) return Pop(t, stack.back().kind == kString && stack.back().quotes == quotes);
        std::uint32_t line, column;
        if (!Start(line, column)) return false;
        char c = reader.GetChar();
        if (reader.status != 0) return false;
        if (c != open) {
            reader.UngetChar(c);
            return false;
        }
        std::string text;
        for (;;) {
            c = reader.GetChar();
            if (reader.status != 0) break;
            if (c == '\\') {
                const char e = reader.GetChar();
                if (reader.status != 0) break;
                if (!Escape(t, e, text)) break;
            } else if (c == close) {
                const char d = reader.GetChar();
                // A doubled closing quote stands for one quote, so the text "a""b" reads as a"b.
                if (reader.status == 0 && d == close) {
                    Append(text, close);
                    continue;
                }
                // The byte after the string goes back for the next token; at end of input there is
                // none to return.
                if (reader.status == 0) reader.UngetChar(d);
                Clear(t);
                t.text = text;
                t.quotes = quotes;
                t.kind = kString;
                return true;
            } else {
                Append(text, c);
            }
        }
        // Running out of input inside the string fails the scan, unless an escape has already
        // recorded its own failure.
        if (reader.status != 0 && status == 0) Fail(3);
        return false;
    }

    // After a backslash: appends what E and what follows stand for; False
    // when the string cannot go on.
    bool Escape(Token& t, char e, std::string& text) {
        const std::string_view keys = "\\\"'nrtb";
        const std::string_view meanings = "\\\"'\n\r\t\b";
        // The key is lowered first, so \N and \n both stand for a line end.
        if (const std::size_t key = keys.find(LowerChar(e)); key != std::string_view::npos) {
            Append(text, meanings[key]);
        } else if (IsDigit(e)) {
            reader.UngetChar(e);
            // The whole run of digits is one number, and its low 8 bits become the byte: \321
            // gives 321 & 255 = 65, the letter A. A number above 2147483647 fails the scan and
            // ends the string.
            if (!ReadDecimal(t)) return false;
            Append(text, static_cast<char>(t.value & 0xFF));
        } else if (e == 'x') {
            reader.UngetChar(e);
            // Pushed back as "0x" so that ReadHexNumber finds its own prefix. \x41 gives 0x41, and
            // a longer run keeps only its low byte.
            reader.UngetChar('0');
            if (ReadHexNumber(t)) {
                Append(text, static_cast<char>(t.value & 0xFF));
            } else {
                // With no hex digit, ReadHexNumber has put "0x" back. Dropping the '0' leaves the
                // x to be read as plain text, so \xg stands for the three bytes backslash, x and
                // g.
                reader.GetChar();
                Append(text, '\\');
            }
        } else {
            // Any other byte after a backslash, including a capital X, stands for itself.
            Append(text, e);
        }
        return true;
    }

    bool GetToken(Token& t) {
        // A pending token is returned whatever its kind.
        if (!stack.empty()) return Pop(t, true);
        if (!Ok()) return false;
        std::uint32_t line, column;
        Start(line, column);
        // The order settles overlaps. Strings and numbers come before punctuation, so a quote or
        // "$1F" is not cut as one punctuation byte. Keywords come before identifiers, so "Type" is
        // a keyword, and a plain identifier comes back from the token stack where ReadKeyword left
        // it.
        const bool found = ReadString(t, "\"\"") || ReadString(t, "''") || ReadNumber(t) || ReadPunct(t) ||
                           ReadKeyword(t) || ReadIdentifier(t);
        if (found) {
            // The position noted before any reader ran replaces theirs, so hex numbers, which set
            // none, carry one too.
            t.line = line;
            t.column = column;
        }
        return found;
    }

    PlainTextReader reader;
    int status = 0;
    int errorCode = 0;
    // Tokens pushed back by ReadKeyword and the parser, with the next one at the back.
    std::vector<Token> stack;
};

// Thrown with an index into kMessages.
struct Fatal {
    int message;
};

class PlainParser {
public:
    explicit PlainParser(std::string_view bytes) : scanner_(bytes) {}

    std::unique_ptr<TDataObject> Parse() {
        auto root = std::make_unique<TDataObject>();
        ParseBody(*root);
        token_.kind = kAny;
        // Anything left after the body, whether a token or unread input, is the error at
        // kMessages[4], end of file expected.
        if (scanner_.GetToken(token_) || scanner_.reader.status == 0) throw Fatal{4};
        return root;
    }

    std::uint32_t Line() const { return scanner_.reader.line; }
    const Token& LastToken() const { return token_; }

private:
    // The three parts come in a fixed order: type, then attributes, then any number of objects. A
    // keyword out of that order stays pushed back and is caught by the end-of-file check in Parse.
    void ParseBody(TDataObject& current) {
        ParseType(current);
        ParseAttributes(current);
        while (ParseObject(current)) {
        }
    }

    bool Keyword(int keyword) {
        if (!scanner_.ReadKeyword(token_)) return false;
        if (token_.value == keyword) return true;
        // A different keyword goes back for a later part of the body to claim.
        scanner_.PushBack(token_);
        return false;
    }

    void Expect(char c, int message) {
        // Maps the punctuation value back to its byte. A missing or different byte throws MESSAGE.
        if (!scanner_.ReadPunct(token_) || kPunctuation[static_cast<std::size_t>(token_.value - 1)] != c) {
            throw Fatal{message};
        }
    }

    void ExpectString() {
        if (!scanner_.ReadString(token_, "\"\"")) throw Fatal{8};
    }

    void ParseType(TDataObject& current) {
        if (!Keyword(3)) return;
        Expect('=', 7);
        ExpectString();
        current.SetType(token_.text);
    }

    void ParseAttributes(TDataObject& current) {
        if (!Keyword(1)) return;
        Expect('=', 7);
        Expect('(', 9);
        // Names are read as identifiers, not keywords, so an attribute may be called type or
        // object.
        while (scanner_.ReadIdentifier(token_)) {
            const std::string name = token_.text;
            Expect('=', 7);
            ExpectString();
            current.AddAttribute(name, token_.text);
        }
        Expect(')', 10);
    }

    bool ParseObject(TDataObject& current) {
        if (!Keyword(2)) return false;
        Expect('=', 7);
        Expect('(', 9);
        auto child = std::make_unique<TDataObject>();
        // Each nested object adds one ParseBody and one ParseObject frame to the call stack.
        ParseBody(*child);
        current.AddChild(std::move(child));
        Expect(')', 10);
        return true;
    }

    PlainScanner scanner_;
    Token token_;
};

// Indexed by Fatal::message. For example, Fatal{9} reads "(" expected.
const char* const kMessages[] = {
    "ok", "unknown error", "comment not closed", "string not closed", "end of file expected",
    "identifier expected", "constant out of range", "\"=\" expected", "string constant expected",
    "\"(\" expected", "\")\" expected", "file not found", "internal error",
};

}  // namespace

ReadOutcome ReadPlainly(const std::string& fileName, std::string_view bytes) {
    PlainParser parser(bytes);
    try {
        const std::unique_ptr<TDataObject> root = parser.Parse();
        // The line reported is where the reader stopped, after the end-of-file check.
        return ReadOutcome::OfTree(*root, parser.Line());
    } catch (const Fatal& fatal) {
        ReadOutcome outcome;
        // Written as name(line,column): Fatal: message, for example a.txt(3,5): Fatal: "("
        // expected, using the position the last token kept.
        outcome.fatalLine = fileName + "(" + std::to_string(parser.LastToken().line) + "," +
                            std::to_string(parser.LastToken().column) + "): Fatal: " + kMessages[fatal.message];
        return outcome;
    } catch (const RunTimeError& error) {
        ReadOutcome outcome;
        // A RunTimeError raised while building the tree ends the read with its code and no tree.
        outcome.runTimeError = error.Code();
        return outcome;
    }
}

}  // namespace vormel
