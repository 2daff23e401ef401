#include "tree/AttributeBatch.h"

#include <algorithm>
#include <cstring>

namespace vormel {

void AttributeBatch::Add(std::string_view name, std::string_view value) {
    char* const text = Room(name.size() + value.size());
    std::memcpy(text, name.data(), name.size());
    std::memcpy(text + name.size(), value.data(), value.size());
    pairs_.push_back({{text, name.size()}, {text + name.size(), value.size()}});
}

char* AttributeBatch::Room(std::size_t size) {
    if (blocks_.empty() || used_ + size > blockSizes_[currentBlock_]) {
        if (!blocks_.empty()) ++currentBlock_;
        // The blocks are used again after Clear; one too small for this pair
        // is passed over.
        while (currentBlock_ < blocks_.size() && blockSizes_[currentBlock_] < size) ++currentBlock_;
        if (currentBlock_ == blocks_.size()) {
            const std::size_t blockSize = std::max(kBlockSize, size);
            blocks_.push_back(std::make_unique<char[]>(blockSize));
            blockSizes_.push_back(blockSize);
        }
        used_ = 0;
    }
    char* const room = blocks_[currentBlock_].get() + used_;
    used_ += size;
    return room;
}

void AttributeBatch::Clear() {
    pairs_.clear();
    currentBlock_ = 0;
    used_ = 0;
}

}  // namespace vormel
