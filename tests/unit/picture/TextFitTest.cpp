/*
 * Tests TextFit, which fits lines into a width and height. It wraps at blanks and cuts words
 * longer than a row, then lowers the font from 11 toward 7. Only at 7 does it hide rows, counting
 * the hidden lines and showing a mark. FitsAtBaseSize tells whether wrapping alone at size 11 is
 * enough.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/TextFit.h"

using namespace vormel;

namespace {

struct Case {
    const char* what;
    std::vector<std::string_view> lines;
    int width;
    int height;
    int fontSize;
    std::vector<std::string_view> rows;
    int hiddenLines;
};

// 66 pixels hold ten characters at the base size (6.6 pixels each), 26
// pixels two rows of 13.
TEST(TextFitTest, WrapsAtBlanksThenShrinksThenHidesWithAMark) {
    // At 132 pixels a row holds 20 characters, so the 22-character call breaks at the last blank
    // before that, after the comma; 39 pixels allow three rows.
    const Case cases[] = {
        {"fits as it is", {"I := 0"}, 148, 30, 11, {"I := 0"}, 0},
        {"wraps at the last blank within the row",
         {"WriteLn('Count: ', I);"},
         132,
         39,
         11,
         {"WriteLn('Count: ',", "I);"},
         0},
        {"cuts a word longer than the row",
         {"0123456789abcdefghij"},
         66,
         26,
         11,
         {"0123456789", "abcdefghij"},
         0},
        {"leaves the blanks at a break out", {"abc      def"}, 33, 26, 11, {"abc", "def"}, 0},
        {"keeps an empty line", {"a", "", "b"}, 66, 39, 11, {"a", "", "b"}, 0},
        {"shrinks until every row fits", {"aaaa", "bbbb", "cccc"}, 100, 26, 7, {"aaaa", "bbbb", "cccc"}, 0},
        {"hides rows only at the floor size, the last place for the mark",
         {"a", "b", "c", "d", "e", "f"},
         100,
         26,
         7,
         {"a", "b"},
         4},
        {"counts a line shown in part as hidden",
         {"aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd"},
         42,
         16,
         7,
         {"aaaaaaaaaa"},
         1},
    };
    TextFit fit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fit.Fit(c.lines, c.width, c.height);
        EXPECT_EQ(fit.FontSize(), c.fontSize);
        EXPECT_EQ(std::vector<std::string_view>(fit.Rows().begin(), fit.Rows().end()), c.rows);
        EXPECT_EQ(fit.HiddenLines(), c.hiddenLines);
        // The rows drawn never need more than the height, or more than one row where the height
        // holds less than one.
        EXPECT_LE(fit.RowsDrawn() * fit.LineHeight(), std::max(c.height, fit.LineHeight()));
    }
}

TEST(TextFitTest, TellsWhetherTextFitsAtTheBaseSize) {
    const TextFit fit;
    const std::vector<std::string_view> condition = {"Ready and (Count < Limit)"};
    // At width 80 a row holds 12 characters, so the condition wraps into Ready and, (Count <, and
    // Limit); three rows of 13 need 39 pixels, more than 25. At 170 it fits on one row.
    EXPECT_FALSE(fit.FitsAtBaseSize(condition, 80, 25));
    EXPECT_TRUE(fit.FitsAtBaseSize(condition, 80, 39));
    EXPECT_TRUE(fit.FitsAtBaseSize(condition, 170, 13));
}

// A box too small for one row still shows the mark: nothing is hidden
// without saying so.
TEST(TextFitTest, AnAreaWithoutRoomShowsTheMarkAlone) {
    TextFit fit;
    const std::vector<std::string_view> lines = {"x := 1", "y := 2"};
    fit.Fit(lines, 0, 0);
    EXPECT_TRUE(fit.Rows().empty());
    EXPECT_EQ(fit.HiddenLines(), 2);
    // The mark alone counts as the one row drawn.
    EXPECT_EQ(fit.RowsDrawn(), 1);
}

}  // namespace
