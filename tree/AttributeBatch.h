#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "common/ByteCopy.h"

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
    void Add(std::string_view name, std::string_view value) {
        char* const text = Room(name.size() + value.size());
        CopyBytes(text, name.data(), name.size());
        CopyBytes(text + name.size(), value.data(), value.size());
        pairs_.push_back({{text, name.size()}, {text + name.size(), value.size()}});
    }
    std::size_t Count() const { return pairs_.size(); }
    // The pairs in their order; good until Clear.
    std::span<const AttributeText> Pairs() const { return pairs_; }
    // Forgets the pairs and keeps the blocks for the next ones.
    void Clear();

private:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 16;

    // Room for Size more bytes, in a new block where the current one is
    // full.
    char* Room(std::size_t size) {
        if (used_ + size > currentSize_) return RoomInNextBlock(size);
        char* const room = current_ + used_;
        used_ += size;
        return room;
    }
    char* RoomInNextBlock(std::size_t size);

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<std::size_t> blockSizes_;
    std::size_t currentBlock_ = 0;
    char* current_ = nullptr;      // the current block, once there is one
    std::size_t currentSize_ = 0;  // its size
    std::size_t used_ = 0;         // the bytes taken in it
    std::vector<AttributeText> pairs_;
};

}  // namespace vormel
