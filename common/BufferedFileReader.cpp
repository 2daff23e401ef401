/*
 * Reads a file through one buffer that Refill fills from an unbuffered stdio stream. bufferStart_
 * holds the file offset of the buffer's first byte, so Position and Seek can turn offsets into
 * pointers. Every failure goes through Fail, which keeps the first status and empties the unread
 * range, after which Refill refuses to run.
 */
#include "common/BufferedFileReader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace vormel {

BufferedFileReader::BufferedFileReader(const std::string& fileName, std::size_t bufferSize)
    : buffer_(bufferSize), next_(buffer_.data()), end_(buffer_.data()) {
    // A directory would open on some systems, but it is no file to read.
    std::error_code ignored;
    // If the directory test itself fails, the error is ignored and fopen decides.
    if (!std::filesystem::is_directory(fileName, ignored)) file_ = std::fopen(fileName.c_str(), "rb");
    if (file_ == nullptr) {
        status_ = kOpenError;
        return;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0);  // our own buffer is the only one
    // The size bounds Seek; when it cannot be found it counts as 0, so only offset 0 can then be
    // sought.
    if (std::fseek(file_, 0, SEEK_END) == 0) fileSize_ = std::ftell(file_);
    if (fileSize_ < 0 || std::fseek(file_, 0, SEEK_SET) != 0) fileSize_ = 0;
}

BufferedFileReader::~BufferedFileReader() {
    if (file_ != nullptr) std::fclose(file_);
}

void BufferedFileReader::Fail(int status) {
    if (status_ == 0) status_ = status;
    // With next_ at end_, Unread is empty and ReadByte falls through to Refill, which refuses.
    next_ = end_;
}

bool BufferedFileReader::Refill() {
    if (status_ != 0) return false;
    // The start advances by what the last buffer held: a 4096-byte buffer filled twice starts at
    // 0, then at 4096. After a Seek outside the buffer, end_ is at the buffer's start, so nothing
    // is added.
    bufferStart_ += end_ - buffer_.data();
    const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    next_ = buffer_.data();
    end_ = buffer_.data() + got;
    // The end of the file counts as a failure: reading past the last byte sets kReadError.
    if (got == 0) {
        Fail(kReadError);
        return false;
    }
    return true;
}

char BufferedFileReader::ReadByteSlow() {
    if (!Refill()) return 0;
    return *next_++;
}

void BufferedFileReader::Read(char* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        if (next_ == end_ && !Refill()) {
            // This clears all Count bytes, including those already copied.
            std::memset(bytes, 0, count);
            return;
        }
        const std::size_t piece = std::min(count - done, static_cast<std::size_t>(end_ - next_));
        std::memcpy(bytes + done, next_, piece);
        next_ += piece;
        done += piece;
    }
}

std::int64_t BufferedFileReader::Position() const {
    if (status_ != 0) return -1;
    return bufferStart_ + (next_ - buffer_.data());
}

void BufferedFileReader::Seek(std::int64_t offset) {
    if (status_ != 0) return;
    // An offset equal to the size is allowed, and the next read there fails.
    if (offset < 0 || offset > fileSize_) {
        Fail(kReadError);
        return;
    }
    // Within the buffer only the read pointer moves.
    if (offset >= bufferStart_ && offset <= bufferStart_ + (end_ - buffer_.data())) {
        next_ = buffer_.data() + (offset - bufferStart_);
        return;
    }
    if (std::fseek(file_, offset, SEEK_SET) != 0) {
        Fail(kReadError);
        return;
    }
    // The next Refill reads from here.
    bufferStart_ = offset;
    next_ = end_ = buffer_.data();
}

}  // namespace vormel
