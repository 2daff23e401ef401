#include "picture/TextFit.h"

#include <algorithm>

namespace vormel {

namespace {

// Calls Row for each row of Line at Columns characters a row, until Row
// answers false. A row ends at the last blank within its width, where there
// is one after its first character; blanks at a break are left out; an
// empty line is one empty row.
template <class RowFunction>
void ForEachRow(std::string_view line, int columns, RowFunction row) {
    const auto width = static_cast<std::size_t>(columns);
    do {
        if (line.size() <= width) {
            row(line);
            return;
        }
        std::size_t cut = line.find_last_of(' ', width);
        std::size_t next = cut;
        if (cut == std::string_view::npos || cut == 0) {
            cut = next = width;
        } else {
            cut = line.find_last_not_of(' ', cut) + 1;
            next = line.find_first_not_of(' ', next);
        }
        if (!row(line.substr(0, cut))) return;
        line = next == std::string_view::npos ? std::string_view() : line.substr(next);
    } while (!line.empty());
}

// The rows of Lines at FontSize in Width, counted up to Most at the most.
int RowCount(std::span<const std::string_view> lines, int columns, int most) {
    int rows = 0;
    for (const std::string_view line : lines) {
        rows += WrappedRowCount(line, columns, most - rows);
        if (rows > most) break;
    }
    return rows;
}

int RowsIn(int height, int fontSize) { return std::max(1, height / LineHeightOf(fontSize)); }

}  // namespace

int CharacterWidthTenths(int fontSize) { return fontSize * 6; }

int LineHeightOf(int fontSize) { return fontSize * 13 / 11; }

int ColumnsIn(int width, int fontSize) {
    return std::max(1, std::max(0, width) * 10 / CharacterWidthTenths(fontSize));
}

int WrappedRowCount(std::string_view line, int columns, int most) {
    int rows = 0;
    ForEachRow(line, columns, [&rows, most](std::string_view) { return ++rows <= most; });
    return rows;
}

bool TextFit::FitsAtBaseSize(std::span<const std::string_view> lines, int width, int height) const {
    const int most = RowsIn(height, kBaseFontSize);
    return RowCount(lines, ColumnsIn(width, kBaseFontSize), most) <= most;
}

void TextFit::Fit(std::span<const std::string_view> lines, int width, int height) {
    for (fontSize_ = kBaseFontSize; fontSize_ > kFloorFontSize; --fontSize_) {
        const int most = RowsIn(height, fontSize_);
        if (RowCount(lines, ColumnsIn(width, fontSize_), most) <= most) break;
    }
    Wrap(lines, ColumnsIn(width, fontSize_), RowsIn(height, fontSize_));
}

// The rows of Lines, as many as MostRows holds; when some are left out, the
// last place goes to the mark.
void TextFit::Wrap(std::span<const std::string_view> lines, int columns, int mostRows) {
    rows_.clear();
    hiddenLines_ = 0;
    if (RowCount(lines, columns, mostRows) > mostRows) --mostRows;
    const auto room = static_cast<std::size_t>(mostRows);
    for (const std::string_view line : lines) {
        bool whole = true;
        ForEachRow(line, columns, [this, room, &whole](std::string_view row) {
            whole = rows_.size() < room;
            if (whole) rows_.push_back(row);
            return whole;
        });
        if (!whole) ++hiddenLines_;
    }
}

}  // namespace vormel
