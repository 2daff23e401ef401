#include "tree/AttributeBatch.h"

namespace vormel {

void AttributeBatch::Add(std::string_view name, std::string_view value) {
    text_.append(name);
    ends_.push_back(text_.size());
    text_.append(value);
    ends_.push_back(text_.size());
}

std::span<const AttributeText> AttributeBatch::Pairs() {
    // The views are made only now: the buffer may have moved while it grew.
    pairs_.clear();
    const std::string_view text = text_;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < ends_.size(); i += 2) {
        const std::size_t nameEnd = ends_[i];
        const std::size_t valueEnd = ends_[i + 1];
        pairs_.push_back({text.substr(begin, nameEnd - begin), text.substr(nameEnd, valueEnd - nameEnd)});
        begin = valueEnd;
    }
    return pairs_;
}

void AttributeBatch::Clear() {
    text_.clear();
    ends_.clear();
    pairs_.clear();
}

}  // namespace vormel
