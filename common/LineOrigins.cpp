#include "common/LineOrigins.h"

namespace vormel {

void LineOrigins::Mark(std::uint64_t offset, LineOrigin origin) {
    // A stretch that holds no byte gives way to the one after it.
    if (!stretches_.empty() && stretches_.back().offset == offset) {
        stretches_.back().origin = origin;
        return;
    }
    if (!stretches_.empty() && stretches_.back().origin == origin) return;
    stretches_.push_back({offset, origin});
}

std::vector<LineOrigin> LineOrigins::OfLines(std::string_view text) const {
    std::vector<LineOrigin> lines;
    std::size_t next = 0;  // the first stretch not yet in force
    LineOrigin current;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        while (next < stretches_.size() && stretches_[next].offset <= lineStart)
            current = stretches_[next++].origin;
        lines.push_back(current);
        const std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) break;
        lineStart = lineEnd + 1;
    }
    return lines;
}

}  // namespace vormel
