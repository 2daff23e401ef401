#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "treetext/ParseMessages.h"
#include "treetext/TextReader.h"
#include "treetext/Token.h"

namespace vormel {

// Turns object tree text into tokens. Every reader asks for one kind of token
// and either fills the token record and answers True, or leaves the input as
// it was and answers False. Blanks and comments before a token are skipped.
//
// A lexical error is not reported here: it sets Status to kLexicalError and
// ErrorCode to the number of its message, and from then on, as after the end
// of the input, no reader takes characters any more. Only tokens already
// pushed back are still delivered.
//
// A reader sets the token's position (line and column of the furthest
// character taken from the file once blanks and comments are skipped, which
// is normally the token's first character) only when it succeeds. ReadString
// and ReadHexNumber set none: GetToken gives their tokens a position.
//
// The readers look at the characters of the input in place where they can,
// and leave the one that ends a token there instead of taking it and putting
// it back: the input, the positions and the statuses come out the same.
class TScanner {
public:
    static constexpr int kLexicalError = -21;
    static constexpr int kTokenOverflow = -20;
    static constexpr int kTokenStackSize = 32;

    // Keyword numbers, as ReadKeyword delivers them in IntValue.
    static constexpr std::int32_t kwAttributes = 1;
    static constexpr std::int32_t kwObject = 2;
    static constexpr std::int32_t kwType = 3;

    // The punctuation characters; ReadPunct delivers the 1-based index.
    static constexpr std::string_view kPunctuationChars = "!\"#$%&'()*+,-./:;<=>?@[\\]^{|}~";

    // Scans Bytes, which must outlive the scanner; FileName names them in
    // the parser's messages. A non-zero InputStatus (the file could not be
    // read) becomes Status, and every reader answers False.
    TScanner(std::string fileName, std::string_view bytes, int inputStatus = 0);
    // Scans Input, whose status becomes Status.
    TScanner(std::string fileName, InputStream input);
    TScanner(const TScanner&) = delete;
    TScanner& operator=(const TScanner&) = delete;

    // The scanner's own status: the reader's after opening, then 0 while all
    // is well, kLexicalError or kTokenOverflow.
    int Status() const { return status_; }
    ParseMessage ErrorCode() const { return errorCode_; }
    const std::string& FileName() const { return fileName_; }
    const TTextReader& Reader() const { return reader_; }
    // The input, for a reader that looks at it before the scanner reads.
    InputStream& Input() { return reader_.Input(); }
    const InputStream& Input() const { return reader_.Input(); }

    // The punctuation character of a 1-based index, or code 0 outside them.
    static constexpr char PunctuationChar(std::int32_t index) {
        return index >= 1 && index <= static_cast<std::int32_t>(kPunctuationChars.size())
                   ? kPunctuationChars[static_cast<std::size_t>(index - 1)]
                   : '\0';
    }

    // A token of the kind that Token.kind asks for; TokenKind::Any tries a double-
    // and a single-quoted string, a number, a punctuation character, a
    // keyword and an identifier in this order. A pushed-back token is
    // delivered whatever its kind.
    bool GetToken(TToken& token);

    bool ReadPunct(TToken& token);
    // A letter or '_', then letters, digits and '_'; 255 are kept.
    bool ReadIdentifier(TToken& token);
    // An identifier that is a keyword (ASCII case ignored). Any other
    // identifier is pushed back as a token and the answer is False.
    bool ReadKeyword(TToken& token);
    // A string between the first two characters of Quotes, with its escapes
    // decoded; 255 characters are kept.
    bool ReadString(TToken& token, std::string_view quotes);
    // A hexadecimal number ("0x" or '$' and digits) or a decimal one.
    bool ReadNumber(TToken& token);
    // Decimal digits up to 2147483647; a larger number is a lexical error.
    // Unlike the other readers it does not clear the token first.
    bool ReadDecimal(TToken& token);
    // "0x" (case ignored) or '$', then hexadecimal digits; the value keeps
    // its low 32 bits. Blanks before it are not skipped.
    bool ReadHexNumber(TToken& token);
    // Symbol (up to 4 characters, case ignored) as it stands.
    bool ReadSymbol(TToken& token, std::string_view symbol);

    // Up to 32 tokens; one more is lost and sets Status to kTokenOverflow.
    void PushBackToken(const TToken& token);

private:
    struct SourcePosition {
        std::uint32_t line;
        std::uint32_t column;
    };

    bool Ok() const { return status_ == 0 && reader_.Status() == 0; }
    static constexpr bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

    // Takes the next character; False once the reader's status is non-zero.
    bool Take(char& c) { return reader_.NextChar(c); }

    SourcePosition Here() const { return {reader_.Line(), reader_.Column()}; }
    static void SetPosition(TToken& token, SourcePosition position);

    // With tokens pushed back the readers do not read the input: the top
    // token is taken into Token when Matches, and the answer is Matches.
    const TToken& TopToken() const { return tokenStack_[tokenCount_ - 1]; }
    bool PopTopTokenIf(TToken& token, bool matches);

    void FailLexical(ParseMessage message);

    // Skips any run of blanks and comments; the answer is the position of
    // the first character after them, as taking it would count it.
    SourcePosition SkipSpace();
    // SkipSpace for the readers that the parser calls most: one blank or
    // none before the token is taken in place, inline. False when a status
    // is non-zero, so that nothing can be read.
    bool SkipToToken(SourcePosition& start);
    // The position of the next character of the input, which is
    // no line end, as if it were taken.
    SourcePosition NextColumn() const { return {reader_.Line(), reader_.Column() + 1}; }
    // Opener ('/' or '<') was just taken: skips the comment it begins, or
    // puts back what was taken and answers False.
    bool SkipCommentAfter(char opener);
    // After "/*": up to and including the next "*/".
    void SkipBlockCommentBody();
    // After "//" or "<-": up to and including the next CR or LF.
    void SkipToLineEnd();

    // Appends the characters of Set that come next (beyond 255 they are
    // dropped); the first other one is left to be read again.
    void ReadChars(const RunChars& set, BoundedText<TToken::kMaxTextLength>& text);
    // ReadChars from the push-back stack or at the end of the input.
    void ReadCharsOneByOne(const RunChars& set, BoundedText<TToken::kMaxTextLength>& text);
    // Takes the characters of Text (case ignored); on a mismatch what was
    // taken is put back, the matched part as Text writes it.
    bool MatchText(std::string_view text);
    // Puts Text back so that it is read again in its order.
    void UngetString(std::string_view text);
    // Takes the next character if Accepts it; any other is left to be read
    // again. False also at the end of the input.
    template <typename Accepts>
    bool TakeCharIf(Accepts accepts, char& c);
    bool TakeIf(char expected);
    // Takes the next character and puts it back: the position counts it.
    void TakeAndPutBack();

    static RunChars PlainStringChars(char close);
    // Makes plainStringChars_ those of a string closed by Close.
    void UsePlainStringChars(char close);
    // Any string, one piece at a time; a string that does not end is a
    // lexical error.
    bool ReadAnyString(TToken& token, char open, char close);
    // After the opening quote: the string's text into the token, up to and
    // including its closing quote. False when it does not end.
    bool ReadStringBody(TToken& token, char close);
    // After "0x" or '$'.
    bool ReadHexDigits(TToken& token);
    // After a backslash in a string: appends what the escape stands for to
    // the token's text. False when the string cannot go on.
    bool ReadEscape(TToken& token);

    TTextReader reader_;
    int status_;
    ParseMessage errorCode_ = ParseMessage::Ok;
    int tokenCount_ = 0;
    TToken tokenStack_[kTokenStackSize];
    std::string fileName_;
    // The characters that stand for themselves in a string closed by
    // plainStringClose_: all but the backslash and the closing quote.
    char plainStringClose_ = '"';
    RunChars plainStringChars_ = PlainStringChars('"');
};

}  // namespace vormel
