/*
 * Tests the scanner that turns source text into tokens, through GetToken with the kind Any and
 * through the typed readers the parser calls. It also covers the token push-back stack, the line
 * and column of each token, and the status and error code left when reading stops. Each test opens
 * its text through the fixture, which owns the text while the scanner reads it in place. Describe
 * turns each token into a short string, so a whole token sequence can be checked in one
 * comparison.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "treetext/Scanner.h"

using namespace vormel;

namespace {

// The kind and value of a token in a few words: "identifier a", "number 31",
// "punctuation =", "keyword 3", "string 'x'" (the quotes it was read with).
std::string Describe(const TToken& token) {
    switch (token.kind) {
        case TokenKind::Identifier: return "identifier " + std::string(token.text.View());
        case TokenKind::Number: return "number " + std::to_string(token.intValue);
        // For punctuation, intValue holds a code that PunctuationChar maps back to its character.
        case TokenKind::Punctuation: return std::string("punctuation ") + TScanner::PunctuationChar(token.intValue);
        case TokenKind::Keyword: return "keyword " + std::to_string(token.intValue);
        case TokenKind::String:
            // The quotes field holds the opening and closing quote characters, and they wrap the
            // decoded text: 'sq' is shown as string 'sq'.
            return "string " + std::string(token.quotes.View().substr(0, 1)) + std::string(token.text.View()) +
                   std::string(token.quotes.View().substr(1, 1));
        case TokenKind::Symbol: return "symbol " + std::string(token.text.View());
        default: return "kind " + std::to_string(static_cast<int>(token.kind));
    }
}

class ScannerTest : public ::testing::Test {
protected:
    TScanner& Open(const std::string& text) {
        // Dropping the scanner first means no scanner still refers to text_ while text_ is
        // reassigned.
        scanner_.reset();  // it reads text_ in place
        text_ = text;
        scanner_ = std::make_unique<TScanner>("source.vrl", text_);
        return *scanner_;
    }

    // Every token that GetToken with kind TokenKind::Any delivers, until it answers
    // False.
    std::vector<std::string> AllTokens(const std::string& text) {
        TScanner& scanner = Open(text);
        std::vector<std::string> tokens;
        // The kind is set back to Any before each call because GetToken reads token.kind as the
        // kind it is asked for and then overwrites it with the kind it found.
        TToken token;
        while (token.kind = TokenKind::Any, scanner.GetToken(token)) tokens.push_back(Describe(token));
        return tokens;
    }

    // AllTokens with the position of each token: "identifier a at 1,1".
    std::vector<std::string> AllTokensAt(const std::string& text) {
        TScanner& scanner = Open(text);
        std::vector<std::string> tokens;
        TToken token;
        while (token.kind = TokenKind::Any, scanner.GetToken(token)) tokens.push_back(Describe(token) + At(token.line, token.column));
        return tokens;
    }

    static std::string At(std::uint32_t line, std::uint32_t column) {
        return " at " + std::to_string(line) + "," + std::to_string(column);
    }

    // Declared before scanner_, so on destruction scanner_ goes first and never outlives the text
    // it reads.
    std::string text_;
    std::unique_ptr<TScanner> scanner_;
};

TEST_F(ScannerTest, ReadsEveryKindOfToken) {
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
        // The status and error code default to success, so cases that scan cleanly list only their
        // text and tokens.
        int status = 0;
        ParseMessage errorCode = ParseMessage::Ok;
    };
    const std::string longName(300, 'n');
    // Keywords match in any letter case but only as whole words, so type1 stays an identifier.
    // Names are cut to 255 characters. Hex keeps the low 32 bits: 0x123456789AB gives 0x456789AB.
    // A decimal number one above 2147483647 is out of range. In 0xg no digits follow the prefix,
    // so the x is pushed back and read again as the start of xg.
    const std::vector<Case> cases = {
        {"/* one *//* two */x", {"identifier x"}},
        {"// one\n// two\nx", {"identifier x"}},
        {"<- arrow\r\n<-\rx", {"identifier x"}},
        {"/* stars **/x", {"identifier x"}},
        {"/* open", {}, TScanner::kLexicalError, ParseMessage::CommentNotClosed},
        {"a~b a\xC8" "b", {"identifier a", "identifier b", "identifier a", "identifier b"}},
        {"TYPE Type type attributes OBJECT", {"keyword 3", "keyword 3", "keyword 3", "keyword 1", "keyword 2"}},
        {"type1 types _a1", {"identifier type1", "identifier types", "identifier _a1"}},
        {longName, {"identifier " + longName.substr(0, 255)}},
        {"1a", {"number 1", "identifier a"}},
        {"0x1F $1f 0X1f", {"number 31", "number 31", "number 31"}},
        {"0xg", {"number 0", "identifier xg"}},
        {"$ x", {"punctuation $", "identifier x"}},
        {"0x123456789AB", {"number 1164413355"}},  // 0x456789AB
        {"2147483647", {"number 2147483647"}},
        {"2147483648", {}, TScanner::kLexicalError, ParseMessage::ConstantOutOfRange},
        {"=()!^}", {"punctuation =", "punctuation (", "punctuation )", "punctuation !", "punctuation ^",
                    "punctuation }"}},
        {"\"dq\" 'sq'", {"string \"dq\"", "string 'sq'"}},
        {"\"open", {}, TScanner::kLexicalError, ParseMessage::StringNotClosed},
        {"a ` b", {"identifier a"}},  // the backquote starts no token and stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AllTokens(c.text), c.tokens);
        // scanner_ is the scanner that AllTokens opened, so these checks see the state it was left
        // in after its last token.
        EXPECT_EQ(scanner_->Status(), c.status);
        EXPECT_EQ(scanner_->ErrorCode(), c.errorCode);
    }
}

TEST_F(ScannerTest, DecodesEscapesInStrings) {
    struct Case {
        std::string written;  // between the quotes
        std::string decoded;
    };
    // Escapes keep the low 8 bits of their number: \321 is 256 + 65, and \x141 and \xFFFFFF41 both
    // end in 0x41, so all three give A. \X and \q drop the backslash and keep the rest, \x without
    // a hex digit keeps its backslash, a backslash before CR or LF keeps that character, a doubled
    // quote gives one quote, and text beyond 255 characters is cut.
    const std::vector<Case> cases = {
        {R"(\n\N\r\R\t\T\b\B)", "\n\n\r\r\t\t\b\b"},
        {R"(\\\"\')", "\\\"'"},
        {R"(\65\065\321)", "AAA"},  // the low 8 bits of the number
        {R"(\x41\x4a\xFFFFFF41\x141)", "AJAA"},
        {R"(\X41)", "X41"},
        {R"(\xg)", "\\xg"},
        {R"(\q)", "q"},
        {"\\\r\\\n", "\r\n"},
        {R"(say ""hi"")", "say \"hi\""},
        {"raw\r\n~\xC8", "raw\r\n~\xC8"},
        {"", ""},
        {std::string(300, 's'), std::string(255, 's')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        TScanner& scanner = Open("\"" + c.written + "\" after");
        TToken token;
        // ReadString is given the pair of quotes it accepts, the same double-quote pair as in the
        // other tests.
        ASSERT_TRUE(scanner.ReadString(token, "\"\""));
        EXPECT_EQ(token.kind, TokenKind::String);
        EXPECT_EQ(token.text.View(), c.decoded);
        EXPECT_EQ(token.quotes.View(), "\"\"");
        // Reading the word after the string shows that the scanner stands just past the closing
        // quote.
        ASSERT_TRUE(scanner.ReadIdentifier(token)) << "reading goes on after the closing quote";
        EXPECT_EQ(token.text.View(), "after");
    }
}

TEST_F(ScannerTest, StringsThatDoNotEndFail) {
    struct Case {
        std::string text;
        ParseMessage errorCode;
    };
    // An unfinished escape at the end of the text means the string never closes. A decimal escape
    // too large for the number type fails as ConstantOutOfRange, even though a closing quote
    // follows.
    const std::vector<Case> cases = {
        {"\"abc", ParseMessage::StringNotClosed},
        {"\"abc\\", ParseMessage::StringNotClosed},
        {"\"abc\\x", ParseMessage::StringNotClosed},
        {"\"\\99999999999\" x", ParseMessage::ConstantOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TScanner& scanner = Open(c.text);
        TToken token;
        EXPECT_FALSE(scanner.ReadString(token, "\"\""));
        EXPECT_EQ(scanner.Status(), TScanner::kLexicalError);
        EXPECT_EQ(scanner.ErrorCode(), c.errorCode);
        EXPECT_FALSE(scanner.ReadIdentifier(token)) << "nothing is read after a lexical error";
    }
}

TEST_F(ScannerTest, StringClosedByTheLastCharacterIsComplete) {
    // The closing quote is the last byte of the text, so the string ends without meeting the end
    // of input and the status stays 0.
    TScanner& scanner = Open("\"abc\"");
    TToken token;
    ASSERT_TRUE(scanner.ReadString(token, "\"\""));
    EXPECT_EQ(token.text.View(), "abc");
    EXPECT_EQ(scanner.Status(), 0);
}

TEST_F(ScannerTest, GetTokenGivesEveryTokenItsPosition) {
    // A CR LF pair leaves the reader at column 1 of the new line, so after two blanks attributes
    // starts at column 4. After a lone LF the column is 0, so the tab is column 1 and Name is
    // column 2.
    TScanner& scanner = Open("type = \"x\"\r\n  attributes\n\tName $1F");
    struct Expected {
        std::string token;
        std::uint32_t line;
        std::uint32_t column;
    };
    const std::vector<Expected> expected = {
        {"keyword 3", 1, 1},      {"punctuation =", 1, 6}, {"string \"x\"", 1, 8},
        {"keyword 1", 2, 4},      {"identifier Name", 3, 2}, {"number 31", 3, 7},
    };
    TToken token;
    for (const Expected& e : expected) {
        token.kind = TokenKind::Any;
        ASSERT_TRUE(scanner.GetToken(token));
        EXPECT_EQ(Describe(token), e.token);
        EXPECT_EQ(token.line, e.line) << e.token;
        EXPECT_EQ(token.column, e.column) << e.token;
    }
    // Once the tokens run out, GetToken fails and the reader's status is set at the end of input.
    token.kind = TokenKind::Any;
    EXPECT_FALSE(scanner.GetToken(token));
    EXPECT_NE(scanner.Reader().Status(), 0);
}

TEST_F(ScannerTest, TokensSplitByTheEndOfTheBufferReadTheSame) {
    // Blanks before the tokens move them across the end of the reader's
    // 4096-byte buffer: each token, the CR LF pair and the indentation after
    // it are split there at every place in turn.
    for (std::size_t blanks = 4070; blanks <= 4100; ++blanks) {
        SCOPED_TRACE(blanks);
        // The string holds a doubled quote and a \x41 escape, so it decodes to a"bA. Name starts
        // right after the blanks at column blanks + 1, = comes 5 columns later, and the string
        // comes 7 columns later.
        const std::string text = std::string(blanks, ' ') + "Name = \"a\"\"b\\x41\"\r\n  x";
        const std::uint32_t column = static_cast<std::uint32_t>(blanks) + 1;

        // The readers the parser calls; ReadString sets no position.
        TScanner& scanner = Open(text);
        TToken token;
        ASSERT_TRUE(scanner.ReadIdentifier(token));
        EXPECT_EQ(Describe(token), "identifier Name");
        EXPECT_EQ(token.column, column);
        ASSERT_TRUE(scanner.ReadPunct(token));
        EXPECT_EQ(Describe(token), "punctuation =");
        EXPECT_EQ(token.column, column + 5);
        ASSERT_TRUE(scanner.ReadString(token, "\"\""));
        EXPECT_EQ(Describe(token), "string \"a\"bA\"");
        ASSERT_TRUE(scanner.ReadIdentifier(token));
        EXPECT_EQ(Describe(token), "identifier x");
        EXPECT_EQ(token.line, 2u);
        EXPECT_EQ(token.column, 4u);
        // At the end of the text ReadPunct fails, the reader's status is set, and the line stays
        // 2.
        EXPECT_FALSE(scanner.ReadPunct(token));
        EXPECT_NE(scanner.Reader().Status(), 0);
        EXPECT_EQ(scanner.Reader().Line(), 2u);

        // GetToken gives the string its position too.
        EXPECT_EQ(AllTokensAt(text), (std::vector<std::string>{"identifier Name" + At(1, column),
                                                              "punctuation =" + At(1, column + 5),
                                                              "string \"a\"bA\"" + At(1, column + 7),
                                                              "identifier x" + At(2, 4)}));
    }
}

TEST_F(ScannerTest, HexPrefixWithoutDigitsLeavesTheCharacterAfterItCounted) {
    // The x goes back in front of the character that ended the digits,
    // which has been taken: the x is shown where that character is.
    EXPECT_EQ(AllTokensAt("0x z"), (std::vector<std::string>{"number 0 at 1,1", "identifier x at 1,3",
                                                             "identifier z at 1,4"}));
    EXPECT_EQ(AllTokensAt("0x\r\nz"), (std::vector<std::string>{"number 0 at 1,1", "identifier x at 2,0",
                                                                 "identifier z at 2,2"}));
}

TEST_F(ScannerTest, KeywordReaderPushesBackOtherIdentifiers) {
    TScanner& scanner = Open("\r\n Name =");
    TToken token;
    EXPECT_FALSE(scanner.ReadKeyword(token));
    EXPECT_FALSE(scanner.ReadPunct(token)) << "the identifier lies on the token stack";
    EXPECT_FALSE(scanner.ReadString(token, "\"\""));
    EXPECT_FALSE(scanner.ReadNumber(token));
    ASSERT_TRUE(scanner.ReadIdentifier(token));
    EXPECT_EQ(token.text.View(), "Name");
    EXPECT_EQ(token.line, 2u);
    EXPECT_EQ(token.column, 3u);
    ASSERT_TRUE(scanner.ReadPunct(token));
    EXPECT_EQ(TScanner::PunctuationChar(token.intValue), '=');
}

TEST_F(ScannerTest, TokenStackHoldsThirtyTwoTokens) {
    TScanner& scanner = Open("");
    TToken token;
    token.kind = TokenKind::Number;
    // The loop runs one more time than the stack holds, so the last push is lost and the status
    // becomes kTokenOverflow.
    for (int i = 0; i <= TScanner::kTokenStackSize; ++i) {
        token.intValue = i;
        scanner.PushBackToken(token);
    }
    EXPECT_EQ(scanner.Status(), TScanner::kTokenOverflow);
    // Tokens come back last in first out, from kTokenStackSize - 1 down to 0. After that GetToken
    // fails, because the text is empty.
    for (int i = TScanner::kTokenStackSize - 1; i >= 0; --i) {
        ASSERT_TRUE(scanner.GetToken(token));
        EXPECT_EQ(token.intValue, i);
    }
    EXPECT_FALSE(scanner.GetToken(token));
}

TEST_F(ScannerTest, SymbolsMatchWithoutLetterCaseOrLeaveTheInput) {
    TScanner& scanner = Open("AB ac");
    TToken token;
    SetTokenText(token, "ab");
    token.kind = TokenKind::Symbol;
    // A Symbol request matches AB against the text ab without regard to letter case.
    ASSERT_TRUE(scanner.GetToken(token));
    EXPECT_EQ(Describe(token), "symbol ab");
    EXPECT_EQ(token.column, 1u);

    // ac does not match ab, so ReadSymbol leaves it in place and the next GetToken reads it whole
    // as an identifier.
    EXPECT_FALSE(scanner.ReadSymbol(token, "ab"));
    token.kind = TokenKind::Any;
    ASSERT_TRUE(scanner.GetToken(token));
    EXPECT_EQ(Describe(token), "identifier ac");
}

}  // namespace
