/*
 * Tests TTreeParser, which reads tree text into a TDataObject root. It checks each valid form with
 * the tree and line count it gives, and each fatal error with its line, column and message. It
 * also covers a missing file, nesting a million levels deep, and random bytes. Describe flattens a
 * tree into one line. FatalLineOf parses, expects any FatalError to carry exit code 254, and
 * returns the error text with the file name cut off.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/FatalError.h"
#include "tests/support/ObjectTreeTextExample.h"
#include "tests/support/TempDir.h"
#include "treetext/TreeParser.h"

using namespace vormel;

namespace {

// A tree in one line: type, attributes in parentheses, children in braces;
// "Page(Name=Main){Entry(Tag=7){}}".
std::string Describe(const TDataObject& object) {
    // A root with no type clause has an empty type, so an empty tree reads as (){}.
    std::string text(object.TypeView());
    text += "(";
    for (int i = 0; i < object.AttributeCount(); ++i) {
        if (i > 0) text += ",";
        text += object.AttributeName(i) + "=" + object.AttributeValue(i);
    }
    text += "){";
    // The recursion goes as deep as the tree, which is why the million-level tree is walked with a
    // loop instead.
    for (int i = 0; i < object.ChildCount(); ++i) text += Describe(*object.Child(i));
    return text + "}";
}

std::string Repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

class TreeParserTest : public ::testing::Test {
protected:
    // A parser of Text, named fileName_ in its messages.
    TTreeParser ParserOf(const std::string& text) const { return TTreeParser(fileName_, InputBytes{text}); }

    // The fatal line of parsing Text, without the file name in front; empty
    // when the parse succeeds.
    std::string FatalLineOf(const std::string& text) {
        TTreeParser parser = ParserOf(text);
        try {
            parser.Parse();
        } catch (const FatalError& error) {
            EXPECT_EQ(error.ExitCode(), 254);
            const std::string line = error.what();
            // Each fatal line starts with the file name given to the parser, so cutting that many
            // bytes leaves (line,column): Fatal: message.
            EXPECT_EQ(line.substr(0, fileName_.size()), fileName_);
            return line.substr(fileName_.size());
        }
        // An empty result means the parse succeeded, because every fatal line carries a position.
        return {};
    }

    const std::string fileName_ = "PROG.VRL";
};

TEST_F(TreeParserTest, ReadsTheWorkedExampleBack) {
    TTreeParser parser = ParserOf(kObjectTreeTextExample);
    parser.Parse();
    EXPECT_EQ(parser.LineCount(), 27u);
    EXPECT_EQ(Describe(*parser.Root()),
              "Kelbon Project File(Version=1.0,Name=demo,File=C:\\WORK\\DEMO.PRO)"
              "{Page(Name=Main \"A\"){Entry(Tag=7){}}}");
}

TEST_F(TreeParserTest, AcceptsEveryValidForm) {
    struct Case {
        const char* what;
        std::string text;
        std::string tree;
        std::uint32_t lineCount;
    };
    // The line count is the number of line ends plus one: an empty file counts 1, and the four
    // line ends of the comments case give 5. Inside an attributes clause a name may be a keyword.
    // A block comment left open after the body is accepted, while one left open inside an object
    // is fatal.
    const std::vector<Case> cases = {
        {"empty file", "", "(){}", 1},
        {"blanks and comments only", " \r\n/* c */\r\n// x\r\n<- y\n", "(){}", 5},
        {"type without a final line end", "type = \"T\"", "T(){}", 1},
        {"keywords as attribute names", "attributes = ( type = \"1\" object = \"2\" attributes = \"3\" )",
         "(type=1,object=2,attributes=3){}", 1},
        {"repeated names stay in file order", "attributes=(a=\"1\" A=\"2\" a=\"3\")", "(a=1,A=2,a=3){}", 1},
        {"keywords in any letter case", "TYPE = \"x\"\nATTRIBUTES = (n = \"v\")\nObject = (Type = \"c\")",
         "x(n=v){c(){}}", 3},
        {"empty clauses", "attributes = ()\r\nobject = ()", "(){(){}}", 2},
        {"children in order and nested", "object=(type=\"a\" object=(type=\"b\")) object=(type=\"c\")",
         "(){a(){b(){}}c(){}}", 1},
        {"block comment left open after the body", "type = \"x\" /* open", "x(){}", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTreeParser parser = ParserOf(c.text);
        ASSERT_NO_THROW(parser.Parse());
        EXPECT_EQ(Describe(*parser.Root()), c.tree);
        EXPECT_EQ(parser.LineCount(), c.lineCount);
    }
}

TEST_F(TreeParserTest, ReportsEachErrorWithItsPosition) {
    struct Case {
        const char* what;
        std::string text;
        std::string fatalLine;
    };
    const std::vector<Case> cases = {
        {"a value that is no string, shown at its \"=\"",
         "attributes = (\r\n" + Repeated("\r\n", 10) + "  Name = x\r\n)",
         "(12,9): Fatal: string constant expected"},
        {"misspelt keyword at the root", "typo = \"x\"", "(1,1): Fatal: end of file expected"},
        {"misspelt keyword in an object", "object = (\r\n  typo = \"x\"\r\n)", "(2,4): Fatal: \")\" expected"},
        {"attributes before type at the root", "attributes = ()\r\ntype = \"x\"",
         "(2,2): Fatal: end of file expected"},
        {"second type clause at the root", "type = \"a\" type = \"b\"", "(1,12): Fatal: end of file expected"},
        {"type after attributes in an object", "object = ( attributes = () type = \"x\" )",
         "(1,28): Fatal: \")\" expected"},
        {"attribute name that is a number", "attributes = ( 1 = \"x\" )", "(1,14): Fatal: \")\" expected"},
        {"attribute name that is a string", "attributes = ( \"a\" = \"x\" )", "(1,16): Fatal: \")\" expected"},
        {"object not closed at the end", "object = (\r\n  type = \"x\"\r\n", "(2,9): Fatal: \")\" expected"},
        {"extra \")\" after the body", "type = \"x\"\r\n)", "(2,2): Fatal: end of file expected"},
        {"value in single quotes", "type = 'x'", "(1,6): Fatal: string constant expected"},
        {"value not closed", "type = \"abc", "(1,6): Fatal: string constant expected"},
        {"decimal escape out of range", "type = \"\\99999999999\"", "(1,6): Fatal: string constant expected"},
        {"value not closed after a decimal escape, shown at its digits", "type = \"\\65",
         "(1,10): Fatal: string constant expected"},
        {"block comment left open in an object", "object = ( /* open", "(1,10): Fatal: \")\" expected"},
        {"keyword without \"=\"", "type x", "(1,1): Fatal: \"=\" expected"},
        {"another punctuation character for \"=\"", "type \"x\"", "(1,6): Fatal: \"=\" expected"},
        {"attribute name without \"=\"", "attributes = ( Name x )", "(1,16): Fatal: \"=\" expected"},
        {"attributes without \"(\"", "attributes = x", "(1,12): Fatal: \"(\" expected"},
        {"object with \")\" for \"(\"", "object = )", "(1,10): Fatal: \"(\" expected"},
        {"backquote after the body", "type = \"x\" `", "(1,6): Fatal: end of file expected"},
        {"backquote in an attributes clause", "attributes = ( ` )", "(1,14): Fatal: \")\" expected"},
        {"number out of range after the body", "type = \"x\" 2147483648\r\n", "(1,6): Fatal: end of file expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FatalLineOf(c.text), c.fatalLine);
    }
}

TEST_F(TreeParserTest, MissingFileIsReportedAtPositionZero) {
    TempDir dir;
    const std::string missing = dir.File("NONE.VRL");
    TTreeParser parser(missing);
    try {
        parser.Parse();
        FAIL() << "no fatal error";
    } catch (const FatalError& error) {
        // A missing file gives exit code 254 and position (0,0), as no text was read.
        EXPECT_EQ(error.ExitCode(), 254);
        EXPECT_EQ(std::string(error.what()), missing + "(0,0): Fatal: file not found");
    }
}

TEST_F(TreeParserTest, NestsAMillionLevelsDeep) {
    // The parse must succeed with a million nested objects, each holding exactly one child.
    constexpr int kDepth = 1000000;
    const std::string open = Repeated("object=(", kDepth);
    {
        TTreeParser parser = ParserOf(open + std::string(kDepth, ')'));
        ASSERT_NO_THROW(parser.Parse());
        int depth = 0;
        // The tree is walked in a loop because a recursive Describe would go a million calls deep.
        for (const TDataObject* object = parser.Root(); object->ChildCount() > 0; object = object->Child(0)) {
            ASSERT_EQ(object->ChildCount(), 1);
            ++depth;
        }
        EXPECT_EQ(depth, kDepth);
    }
    // One ")" short: the error comes at the end, shown at the last ")".
    EXPECT_EQ(FatalLineOf(open + std::string(kDepth - 1, ')')),
              "(1," + std::to_string(8 * kDepth + kDepth - 1) + "): Fatal: \")\" expected");
}

TEST_F(TreeParserTest, RandomBytesEndInACleanParseOrAFatalLine) {
    // Bytes drawn mostly from the characters that build clauses, so that
    // many inputs get deep into the grammar before they break.
    const std::string alphabet = "object=()attributes type\"\\x9'/*<-\r\n `~\x01\xC8";
    std::mt19937 random(20001127);
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 0 to 399, and on average one byte in eight takes any byte value instead
        // of an alphabet character.
        std::string text(random() % 400, ' ');
        for (char& c : text) c = random() % 8 == 0 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
        SCOPED_TRACE(text);
        const std::string fatalLine = FatalLineOf(text);
        if (!fatalLine.empty()) {
            // A failure must be a formatted fatal line; any other exception escapes FatalLineOf
            // and fails the test.
            EXPECT_NE(fatalLine.find("): Fatal: "), std::string::npos);
        }
    }
}

}  // namespace
