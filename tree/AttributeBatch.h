#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vormel {

// One name/value pair as views of text held elsewhere, as a data object
// takes several at once.
struct AttributeText {
    std::string_view name;
    std::string_view value;
};

// Pairs gathered one at a time from texts that do not stay (a token that is
// read again), copied into one buffer until an object takes them all.
class AttributeBatch {
public:
    void Add(std::string_view name, std::string_view value);
    std::size_t Count() const { return ends_.size() / 2; }
    // The pairs in their order; valid until the next Add or Clear.
    std::span<const AttributeText> Pairs();
    void Clear();

private:
    std::string text_;
    // Where each name and each value ends in text_, a name and its value
    // after each other.
    std::vector<std::size_t> ends_;
    std::vector<AttributeText> pairs_;
};

}  // namespace vormel
