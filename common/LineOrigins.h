#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vormel {

// Where one line of a generated text came from: the list (counted from 0)
// and the element (the list's child, counted from 0) that wrote it. A line
// of a list's frame has no element; a line outside every list (a header,
// declarations, the main block) has neither.
struct LineOrigin {
    static constexpr int kNone = -1;
    int list = kNone;
    int element = kNone;

    bool operator==(const LineOrigin&) const = default;
};

// The origins a generator records while it writes: each mark says that the
// bytes from its offset on came from its origin, up to the next mark. A
// line's origin is the one in force at its first byte.
class LineOrigins {
public:
    void Mark(std::uint64_t offset, LineOrigin origin);

    // The origin of every line of Text, the text written while marking,
    // from its first line on; a last line without a line end counts.
    std::vector<LineOrigin> OfLines(std::string_view text) const;

private:
    struct Stretch {
        std::uint64_t offset;
        LineOrigin origin;
    };
    std::vector<Stretch> stretches_;
};

// A generated text kept whole with the origin of each of its lines.
struct MappedText {
    std::string text;
    std::vector<LineOrigin> lines;
};

}  // namespace vormel
