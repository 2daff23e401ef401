#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vormel {

// Reads an existing file through a buffer. The status is sticky: once opening
// failed, a read went past the end of the file or a read failed, it stays
// non-zero, every later read delivers zero bytes and the position is -1.
class BufferedFileReader {
public:
    static constexpr int kOpenError = 2;
    static constexpr int kReadError = -3;  // also: a read past the end

    BufferedFileReader(const std::string& fileName, std::size_t bufferSize);
    BufferedFileReader(const BufferedFileReader&) = delete;
    BufferedFileReader& operator=(const BufferedFileReader&) = delete;
    ~BufferedFileReader();

    int Status() const { return status_; }

    // The next byte, or 0 once the status is non-zero.
    char ReadByte() {
        if (next_ < end_) return *next_++;
        return ReadByteSlow();
    }

    // Fills Count bytes; on a failure all of them are zeros.
    void Read(char* bytes, std::size_t count);

    // Byte offset of the next byte to read, or -1 while the status is
    // non-zero.
    std::int64_t Position() const;

    // Moves to Offset; nothing happens while the status is non-zero, and an
    // offset outside the file sets it.
    void Seek(std::int64_t offset);

protected:
    // Sets a status of the reader's user (the status stays the first one).
    void Fail(int status);

    // The bytes in the buffer not read yet, for derived readers that scan
    // runs of bytes in place; empty when the next read must refill the
    // buffer, and always once the status is non-zero.
    std::string_view Unread() const { return {next_, static_cast<std::size_t>(end_ - next_)}; }
    // Marks the first Count bytes of Unread as read.
    void Skip(std::size_t count) { next_ += count; }

private:
    char ReadByteSlow();
    bool Refill();

    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    const char* next_ = nullptr;
    const char* end_ = nullptr;
    std::int64_t bufferStart_ = 0;  // file offset of buffer_[0]
    std::int64_t fileSize_ = 0;
    int status_ = 0;
};

}  // namespace vormel
