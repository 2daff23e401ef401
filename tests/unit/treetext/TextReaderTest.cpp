/*
 * Tests TTextReader, the character source under the scanner. It checks the line and column counted
 * after each GetChar, the end-of-input status that stays set, and the in-place taking operations,
 * which must move the position exactly as single GetChar calls would. It also checks the push-back
 * store bounded by kPushBackLimit. Positions are compared as Position pairs read through Here, and
 * gtest prints them with the operator below.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/InputBytes.h"
#include "tests/support/TempDir.h"
#include "treetext/TextReader.h"

using namespace vormel;

namespace {

struct Position {
    std::uint32_t line;
    std::uint32_t column;
    bool operator==(const Position&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Position& position) {
    return out << "(" << position.line << "," << position.column << ")";
}

Position Here(const TTextReader& reader) { return {reader.Line(), reader.Column()}; }

class TextReaderTest : public ::testing::Test {};

TEST_F(TextReaderTest, CountsEveryKindOfLineEnd) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<Position> afterEachChar;
    };
    // A line end moves to column 0 of the next line, and its second byte is column 1: in a\r\nb
    // the CR gives (2,0) and the LF gives (2,1). An LF CR pair is one line end, but a second LF,
    // or a CR after a CR, starts another line.
    const std::vector<Case> cases = {
        {"CR LF", "a\r\nb", {{1, 1}, {2, 0}, {2, 1}, {2, 2}}},
        {"LF", "a\nb", {{1, 1}, {2, 0}, {2, 1}}},
        {"LF CR is one line end", "a\n\rb", {{1, 1}, {2, 0}, {2, 1}, {2, 2}}},
        {"lone CR", "a\rb", {{1, 1}, {2, 0}, {2, 1}}},
        {"CR LF CR LF", "\r\n\r\n", {{2, 0}, {2, 1}, {3, 0}, {3, 1}}},
        {"LF LF", "\n\n", {{2, 0}, {3, 0}}},
        {"LF CR then a lone LF", "\n\r\n", {{2, 0}, {2, 1}, {3, 0}}},
        {"CR then CR LF", "\r\r\n", {{2, 0}, {3, 0}, {3, 1}}},
        {"NUL bytes are characters", std::string("\0\0", 2), {{1, 1}, {1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTextReader reader(c.text);
        std::vector<Position> positions;
        for (std::size_t i = 0; i < c.text.size(); ++i) {
            EXPECT_EQ(reader.GetChar(), c.text[i]);
            EXPECT_EQ(reader.Status(), 0);
            positions.push_back(Here(reader));
        }
        EXPECT_EQ(positions, c.afterEachChar);

        // The end of the input: code 0, a sticky status, nothing counted.
        EXPECT_EQ(reader.GetChar(), '\0');
        EXPECT_NE(reader.Status(), 0);
        EXPECT_EQ(reader.GetChar(), '\0');
        // Reading past the end moves the position no further.
        EXPECT_EQ(Here(reader), c.afterEachChar.back());
    }
}

TEST_F(TextReaderTest, EmptyAndMissingFilesDeliverCodeZeroAtOnce) {
    TempDir dir;
    for (const std::string& name : {std::string(), dir.File("missing.vrl")}) {
        SCOPED_TRACE(name);
        // An empty name stands for no input at all; the other name is a path in the temporary
        // directory that nothing writes.
        const InputBytes input = name.empty() ? InputBytes{} : ReadInputFile(name);
        TTextReader reader(input.bytes, input.status);
        EXPECT_EQ(reader.GetChar(), '\0');
        EXPECT_NE(reader.Status(), 0);
        EXPECT_EQ(Here(reader), (Position{1, 0}));
    }
}

TEST_F(TextReaderTest, CountersGoBeyondSixteenBits) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "x\r\n";
    // 100000 CR LF pairs bring the line to 100001, beyond 16 bits. The LF of the last pair is
    // column 1, so 40000 further characters end at column 40001.
    text += std::string(40000, 'y');
    TTextReader reader(text);
    std::size_t taken = 0;
    while (reader.GetChar(), reader.Status() == 0) ++taken;
    EXPECT_EQ(taken, text.size());
    EXPECT_EQ(Here(reader), (Position{100001, 40001})) << "a CR LF pair is column 1 of its new line";
}

// A set of characters for TTextReader::TakeRun.
RunChars RunOf(std::string_view members) {
    RunChars::Table table{};
    // The table is indexed through unsigned char, so bytes above 127 get their own slot and never
    // a negative index.
    for (const char c : members) table[static_cast<unsigned char>(c)] = true;
    return RunChars(table);
}

TEST_F(TextReaderTest, TakingInPlaceCountsLikeGetChar) {
    // Random mixes of the in-place operations and GetChar take the text and
    // every shorter piece of it, so that each operation meets the end of the
    // input at every place; a reader that takes every character with GetChar
    // must be at the same place all the way.
    const std::vector<RunChars> runs = {RunOf(" \t\r\n"), RunOf("abcdxy"), RunOf("\n")};
    const std::vector<std::string> texts = {
        "ab\r\n  cd\r\n\r\n\tab",
        "a\n\r\n  b\n\r\n\r\n",  // a CR that completes an LF CR pair, and an LF after it that ends a line
        "\r\r\n\n\r\r x\n",
        "x\r\n" + std::string(21, ' ') + "y" + std::string(9, ' ') + "\r\n\n",
    };
    std::mt19937 random(4096);
    for (const std::string& whole : texts) {
        for (std::size_t length = 0; length <= whole.size(); ++length) {
            const std::string text = whole.substr(0, length);
            for (int round = 0; round < 20; ++round) {
                SCOPED_TRACE(::testing::Message() << text);
                TTextReader inPlace(text);
                TTextReader byChar(text);
                for (std::size_t taken = 0; taken < text.size();) {
                    // Ahead shrinks by exactly what an operation takes. The size before and after
                    // gives the count that byChar then takes one GetChar at a time.
                    const std::size_t ahead = inPlace.Ahead().size();
                    std::size_t count = 0;
                    switch (random() % 5) {
                        case 0: inPlace.TakeCrLf(); break;
                        case 1: inPlace.TakeSpaces(); break;
                        case 2: inPlace.TakeRun(runs[random() % runs.size()]); break;
                        default:
                            inPlace.GetChar();
                            count = 1;
                            break;
                    }
                    // An in-place operation may take nothing, in which case count is 0 and taken
                    // stays put; the GetChar rounds still move the loop on, because they always
                    // take one character while text is left.
                    if (count == 0) count = ahead - inPlace.Ahead().size();
                    for (std::size_t i = 0; i < count; ++i) byChar.GetChar();
                    taken += count;
                    ASSERT_EQ(Here(inPlace), Here(byChar)) << "after " << taken << " characters";
                }
                EXPECT_EQ(inPlace.Status(), 0);
            }
        }
    }
}

TEST_F(TextReaderTest, PushBackHoldsThirtyTwoCharactersAndCountsNothing) {
    TTextReader reader("xy");
    ASSERT_EQ(reader.GetChar(), 'x');
    // This fills the push-back store to kPushBackLimit, so the next UngetChar has no room.
    for (int i = 0; i < TTextReader::kPushBackLimit; ++i) reader.UngetChar(static_cast<char>('A' + i));
    EXPECT_EQ(reader.Status(), 0);
    reader.UngetChar('!');  // the 33rd is lost
    EXPECT_EQ(reader.Status(), TTextReader::kPushBackOverflow);

    for (int i = TTextReader::kPushBackLimit - 1; i >= 0; --i) {
        EXPECT_EQ(reader.GetChar(), static_cast<char>('A' + i));
    }
    // Pushed-back characters move no counter, so the position is still where x left it.
    EXPECT_EQ(Here(reader), (Position{1, 1}));
    EXPECT_EQ(reader.GetChar(), '\0') << "the file delivers nothing after an overflow";
    EXPECT_EQ(reader.Status(), TTextReader::kPushBackOverflow);
}

TEST_F(TextReaderTest, PushedBackCharactersComeAlsoAfterTheEnd) {
    TTextReader reader("a");
    EXPECT_EQ(reader.GetChar(), 'a');
    EXPECT_EQ(reader.GetChar(), '\0');
    ASSERT_NE(reader.Status(), 0);
    reader.UngetChar('q');
    reader.UngetChar('p');
    // Push-back works even after the end status is set: p and q come back last in first out, and
    // then code 0 follows again.
    EXPECT_EQ(reader.GetChar(), 'p');
    EXPECT_EQ(reader.GetChar(), 'q');
    EXPECT_EQ(reader.GetChar(), '\0');
    EXPECT_EQ(Here(reader), (Position{1, 1}));
}

}  // namespace
