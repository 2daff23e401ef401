#include "tree/AttributeBatch.h"

#include <algorithm>

namespace vormel {

char* AttributeBatch::RoomInNextBlock(std::size_t size) {
    if (current_ != nullptr) ++currentBlock_;
    // The blocks are used again after Clear; one too small for this pair is
    // passed over.
    while (currentBlock_ < blocks_.size() && blockSizes_[currentBlock_] < size) ++currentBlock_;
    if (currentBlock_ == blocks_.size()) {
        const std::size_t blockSize = std::max(kBlockSize, size);
        blocks_.push_back(std::make_unique<char[]>(blockSize));
        blockSizes_.push_back(blockSize);
    }
    current_ = blocks_[currentBlock_].get();
    currentSize_ = blockSizes_[currentBlock_];
    used_ = size;
    return current_;
}

void AttributeBatch::Clear() {
    pairs_.clear();
    currentBlock_ = 0;
    current_ = blocks_.empty() ? nullptr : blocks_.front().get();
    currentSize_ = blocks_.empty() ? 0 : blockSizes_.front();
    used_ = 0;
}

}  // namespace vormel
