#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace vormel {

// Text metrics of the monospace font of the drawings, by font size in
// pixels: a character is 0.6 of the size wide, a line 13/11 of it high.
inline constexpr int kBaseFontSize = 11;
inline constexpr int kFloorFontSize = 7;  // text is never drawn smaller
int CharacterWidthTenths(int fontSize);
int LineHeightOf(int fontSize);
// How many characters of FontSize fit in Width pixels; at least one.
int ColumnsIn(int width, int fontSize);

// Fits the lines of an element into an area of its shape: each line wraps
// at the area's width, at a blank where one falls within the row, and the
// font shrinks down to kFloorFontSize until every row fits the area's
// height. Only when the floor size does not fit either are rows left out:
// the last row then gives way to a mark saying how many lines are not shown
// whole. The rows are views into the lines, which must outlive them. One fit
// serves element after element.
class TextFit {
public:
    void Fit(std::span<const std::string_view> lines, int width, int height);
    // Whether Lines fit the area at the base font size without hiding a
    // row.
    bool FitsAtBaseSize(std::span<const std::string_view> lines, int width, int height) const;

    int FontSize() const { return fontSize_; }
    int LineHeight() const { return LineHeightOf(fontSize_); }
    std::span<const std::string_view> Rows() const { return rows_; }
    // The lines not shown whole; 0 when every row is shown.
    int HiddenLines() const { return hiddenLines_; }
    // The rows shown and the mark, if there is one.
    int RowsDrawn() const { return static_cast<int>(rows_.size()) + (hiddenLines_ > 0 ? 1 : 0); }

private:
    void Wrap(std::span<const std::string_view> lines, int columns, int mostRows);

    int fontSize_ = kBaseFontSize;
    std::vector<std::string_view> rows_;
    int hiddenLines_ = 0;
};

// The number of rows Line takes at Columns characters a row, counted up to
// Most at the most.
int WrappedRowCount(std::string_view line, int columns, int most);

}  // namespace vormel
