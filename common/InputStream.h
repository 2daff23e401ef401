#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vormel {

// The bytes of one input, taken from the front: either all of them held in
// memory, or a file read a window at a time, so that a file of any size is
// read in a fixed amount of memory. The status is sticky, as a file stream's:
// once it is non-zero (the file could not be opened, a read went past the
// end, the user failed it) every later read delivers zero bytes.
class InputStream {
public:
    static constexpr int kOpenError = 2;
    static constexpr int kReadError = -3;  // a read past the end
    static constexpr std::size_t kWindowSize = std::size_t{1} << 18;

    // Reads Bytes, which must outlive the stream. A non-zero Status fails it
    // from the start.
    explicit InputStream(std::string_view bytes, int status = 0);
    // Reads the file FileName a window of WindowSize bytes at a time. Anything
    // but a regular file (a directory, a FIFO, a device), a missing file or
    // one without access gives kOpenError.
    static InputStream OpenFile(const std::string& fileName, std::size_t windowSize = kWindowSize);

    InputStream(InputStream&& other) noexcept;
    InputStream& operator=(InputStream&& other) noexcept;
    ~InputStream();

    int Status() const { return status_; }
    // True when a read of the file failed before its end: what was
    // delivered is not the whole file.
    bool ReadFailed() const { return readFailed_; }

    // The next byte, or 0 (and a non-zero status) at the end.
    char ReadByte() {
        if (next_ < end_) return *next_++;
        return ReadByteAfterWindow();
    }

    // The bytes at hand that are not read yet, for readers that scan runs of
    // bytes in place; empty once the status is non-zero. Reading moves the
    // window: a view is good only until the next ReadByte or Fill.
    std::string_view Unread() const { return {next_, static_cast<std::size_t>(end_ - next_)}; }
    // Marks the first Count bytes of Unread as read.
    void Skip(std::size_t count) { next_ += count; }
    // Makes Unread at least Wanted bytes long, as far as the input goes;
    // False when it ends sooner. Wanted must not exceed the window size.
    bool Fill(std::size_t wanted);

    // The offset in the input of the first byte of Unread.
    std::uint64_t Offset() const { return windowOffset_ + static_cast<std::uint64_t>(next_ - window_); }
    // The size of the input: of the file when it was opened.
    std::uint64_t Size() const { return size_; }

    // A stream of its own over the same input from offset From on (its
    // offsets are those of the whole input), for a reader that reads the
    // rest of a text on another thread while this stream's reader reads up
    // to From. Part of a file has a descriptor of its own.
    InputStream Part(std::uint64_t from) const;

    // Sets the status unless it is set already; nothing more is read.
    void Fail(int status);
    // Back to the first byte with the status it had when it was made.
    void Rewind();

    // What a copy of a range of the input needs: the whole input when it is
    // held in memory, else the open file (descriptor -1 for neither).
    std::string_view Memory() const { return fileDescriptor_ < 0 ? std::string_view(window_, memorySize_) : std::string_view(); }
    int FileDescriptor() const { return fileDescriptor_; }

private:
    InputStream() = default;
    char ReadByteAfterWindow();
    // Reads more of the file after the unread bytes, which move to the
    // front of the buffer.
    bool ReadMore();
    // A file stream over Descriptor, which it owns, with a window of
    // WindowSize bytes.
    static InputStream OverFile(int descriptor, std::uint64_t size, std::size_t windowSize);
    void Release() noexcept;

    const char* window_ = nullptr;  // the bytes at hand; the buffer's for a file
    const char* next_ = nullptr;
    const char* end_ = nullptr;
    std::uint64_t windowOffset_ = 0;  // where window_ lies in the input
    std::uint64_t firstOffset_ = 0;   // where the stream starts: Rewind goes back there
    std::uint64_t fileOffset_ = 0;    // where the next read of the file starts
    std::uint64_t size_ = 0;
    std::size_t memorySize_ = 0;      // all of the input, when it is held in memory
    int firstStatus_ = 0;
    int status_ = 0;
    bool readFailed_ = false;
    bool fileEnded_ = false;
    int fileDescriptor_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t bufferSize_ = 0;
};

}  // namespace vormel
