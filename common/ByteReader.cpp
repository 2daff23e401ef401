/*
 * Reads memory by pointer, failing as the file reader does: Fail keeps the first status and moves
 * next_ to end_.
 */
#include "common/ByteReader.h"

#include <cstring>

namespace vormel {

void ByteReader::Read(char* bytes, std::size_t count) {
    if (count == 0) return;
    // After a failure, next_ equals end_, so any non-empty read ends here.
    if (count > static_cast<std::size_t>(end_ - next_)) {
        std::memset(bytes, 0, count);
        Fail(kReadError);
        return;
    }
    std::memcpy(bytes, next_, count);
    next_ += count;
}

void ByteReader::Seek(std::int64_t offset) {
    if (status_ != 0) return;
    if (offset < 0 || offset > end_ - begin_) {
        Fail(kReadError);
        return;
    }
    next_ = begin_ + offset;
}

}  // namespace vormel
