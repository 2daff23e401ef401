#pragma once

#include <cstddef>
#include <memory>
#include <span>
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
// read again, a window of the input that moves on), copied into blocks that
// stay where they are until the batch is cleared, so that the views of
// the pairs stay good while more are added.
class AttributeBatch {
public:
    void Add(std::string_view name, std::string_view value);
    std::size_t Count() const { return pairs_.size(); }
    // The pairs in their order; good until Clear.
    std::span<const AttributeText> Pairs() const { return pairs_; }
    // Forgets the pairs and keeps the blocks for the next ones.
    void Clear();

private:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 16;

    // Room for Size more bytes, in a new block where the current one is
    // full.
    char* Room(std::size_t size);

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<std::size_t> blockSizes_;
    std::size_t currentBlock_ = 0;
    std::size_t used_ = 0;  // bytes taken in the current block
    std::vector<AttributeText> pairs_;
};

}  // namespace vormel
