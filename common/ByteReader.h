#pragma once

#include <cstdint>
#include <string_view>

namespace vormel {

// Reads bytes held in memory, with the sticky status of a file stream: once
// it is non-zero (the input could not be had, a read went past the end, a
// seek went outside the input, or the user failed it), every later read
// delivers zero bytes and the position is -1.
class ByteReader {
public:
    static constexpr int kReadError = -3;  // a read past the end, a seek outside

    // Bytes must outlive the reader. A non-zero Status fails it from the start.
    explicit ByteReader(std::string_view bytes, int status = 0)
        : begin_(bytes.data()), next_(begin_), end_(begin_ + bytes.size()), status_(status) {
        if (status_ != 0) next_ = end_;
    }

    int Status() const { return status_; }

    // The next byte, or 0 once the status is non-zero.
    char ReadByte() {
        if (next_ < end_) return *next_++;
        Fail(kReadError);
        return 0;
    }

    // Fills Count bytes; on a failure all of them are zeros.
    void Read(char* bytes, std::size_t count);

    // Byte offset of the next byte to read, or -1 while the status is
    // non-zero.
    std::int64_t Position() const { return status_ != 0 ? -1 : next_ - begin_; }

    // Moves to Offset; nothing happens while the status is non-zero, and an
    // offset outside the input sets it.
    void Seek(std::int64_t offset);

    // The bytes not read yet, for readers that scan runs of bytes in place;
    // empty once the status is non-zero.
    std::string_view Unread() const { return {next_, static_cast<std::size_t>(end_ - next_)}; }
    // Marks the first Count bytes of Unread as read.
    void Skip(std::size_t count) { next_ += count; }

    // Sets the status unless it is set already; nothing more is read.
    void Fail(int status) {
        if (status_ == 0) status_ = status;
        next_ = end_;
    }

private:
    const char* begin_;
    const char* next_;
    const char* end_;
    int status_;
};

}  // namespace vormel
