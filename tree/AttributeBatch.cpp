#include "tree/AttributeBatch.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vormel {

void AttributeBatch::GrowText() {
    // Room for one more value of any length, doubled so that growing costs
    // a logarithmic number of copies.
    const std::size_t capacity = std::max<std::size_t>(2 * textCapacity_, 4096);
    std::unique_ptr<char[]> larger(new char[capacity]);
    if (textLength_ > 0) std::memcpy(larger.get(), text_.get(), textLength_);
    text_ = std::move(larger);
    textCapacity_ = capacity;
}

}  // namespace vormel
