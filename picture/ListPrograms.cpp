/*
 * Splits a generated program into lines and keeps those that a list wrote, each list owning one
 * range of a single shared array of lines that Of hands out.
 */
#include "picture/ListPrograms.h"

namespace vormel {

namespace {

std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

}  // namespace

ListPrograms::ListPrograms(const MappedText* program) {
    if (program == nullptr) return;
    const std::string_view text = program->text;
    std::size_t start = 0;
    for (std::size_t i = 0; i < program->lines.size() && start < text.size(); ++i) {
        // With no final newline, find gives npos, and the last line then runs to the end of the
        // text.
        const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
        const LineOrigin& origin = program->lines[i];
        if (origin.list != LineOrigin::kNone) {
            const auto list = static_cast<std::size_t>(origin.list);
            // Lists not seen yet get empty ranges, so Of returns nothing for them.
            if (ranges_.size() <= list) ranges_.resize(list + 1, {lines_.size(), lines_.size()});
            if (ranges_[list].first == ranges_[list].second) ranges_[list].first = lines_.size();
            lines_.push_back({i + 1, WithoutLineEnd(text.substr(start, end - start)), origin.element});
            ranges_[list].second = lines_.size();
        }
        start = end;
    }
}

std::span<const ListPrograms::Line> ListPrograms::Of(int list) const {
    if (list < 0 || static_cast<std::size_t>(list) >= ranges_.size()) return {};
    const auto [first, end] = ranges_[static_cast<std::size_t>(list)];
    return std::span(lines_).subspan(first, end - first);
}

}  // namespace vormel
