#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "common/LineOrigins.h"

namespace vormel {

// The lines of a generated program cut by the lists that wrote them: each
// list's procedure with the number of each line in the program and the
// element (child of the list) that wrote it.
class ListPrograms {
public:
    struct Line {
        std::size_t number;     // from 1
        std::string_view text;  // without its line end
        int element;            // LineOrigin::kNone for the list's frame
    };

    // Program may be null: then no list has lines. The text must outlive
    // this.
    explicit ListPrograms(const MappedText* program);

    // The lines List wrote, in order; empty for a list without lines.
    std::span<const Line> Of(int list) const;

private:
    std::vector<Line> lines_;                                  // the lines of every list, list after list
    std::vector<std::pair<std::size_t, std::size_t>> ranges_;  // in lines_, by list
};

}  // namespace vormel
