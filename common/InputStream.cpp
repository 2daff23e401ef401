/*
 * Delivers the bytes of one input from the front, either from memory it does not own or from a
 * file read through a fixed buffer. Reads use pread at the stream's own fileOffset_, never the
 * descriptor's position, so Part can duplicate the descriptor and read on from another offset
 * without disturbing this stream. ReadByte and Fill draw on ReadMore whenever the window runs dry,
 * ReadMore slides the unread bytes to the front of the buffer, and Fail and Rewind manage the
 * sticky status.
 */
#include "common/InputStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace vormel {

InputStream::InputStream(std::string_view bytes, int status)
    : window_(bytes.data()),
      next_(window_),
      end_(window_ + bytes.size()),
      size_(bytes.size()),
      memorySize_(bytes.size()),
      firstStatus_(status),
      status_(status) {
    // A stream that fails from the start has no unread bytes.
    if (status_ != 0) next_ = end_;
}

InputStream InputStream::OpenFile(const std::string& fileName, std::size_t windowSize) {
    InputStream input;
    // The status is set first, so every early return below gives a stream that reports kOpenError.
    input.firstStatus_ = input.status_ = kOpenError;
    // Only a regular file is read: a directory would open on some systems,
    // and opening a FIFO or a terminal would wait for a writer.
    const int descriptor = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // O_NONBLOCK lets the open of a FIFO return at once, and the fstat check below then refuses
    // it.
    if (descriptor < 0) return input;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return input;
    }
    // The size is that of the file at the moment it was opened.
    return OverFile(descriptor, static_cast<std::uint64_t>(status.st_size), windowSize);
}

InputStream InputStream::OverFile(int descriptor, std::uint64_t size, std::size_t windowSize) {
    InputStream input;
    input.fileDescriptor_ = descriptor;
    input.size_ = size;
    input.bufferSize_ = windowSize;
    input.buffer_ = std::make_unique<char[]>(windowSize);
    // Rewind leaves the window empty at firstOffset_, so the first Fill or ReadByte calls
    // ReadMore.
    input.Rewind();
    return input;
}

InputStream InputStream::Part(std::uint64_t from) const {
    InputStream part;
    if (fileDescriptor_ >= 0) {
        const int descriptor = ::fcntl(fileDescriptor_, F_DUPFD_CLOEXEC, 0);
        // A part whose descriptor cannot be duplicated reads nothing, and it reports both
        // kOpenError and a failed read.
        if (descriptor < 0) {
            part.firstStatus_ = part.status_ = kOpenError;
            part.readFailed_ = true;
            return part;
        }
        part = OverFile(descriptor, size_, bufferSize_);
    } else {
        // The part views the same bytes and starts with the same status as this stream.
        part = InputStream(std::string_view(window_, memorySize_), firstStatus_);
        // Clamping keeps the part's start from passing end_ in Rewind. For a file, a start past
        // the end simply makes pread report the end.
        from = std::min<std::uint64_t>(from, memorySize_);
    }
    part.firstOffset_ = from;
    part.Rewind();
    return part;
}

// Members start from their defaults, with the descriptor at -1, so the Release inside the
// assignment closes nothing.
InputStream::InputStream(InputStream&& other) noexcept { *this = std::move(other); }

InputStream& InputStream::operator=(InputStream&& other) noexcept {
    if (this == &other) return *this;
    Release();
    // The window pointers may point into buffer_. The array moves with its unique_ptr without
    // changing its address, so they remain valid.
    window_ = std::exchange(other.window_, nullptr);
    next_ = std::exchange(other.next_, nullptr);
    end_ = std::exchange(other.end_, nullptr);
    windowOffset_ = other.windowOffset_;
    firstOffset_ = other.firstOffset_;
    fileOffset_ = other.fileOffset_;
    size_ = other.size_;
    memorySize_ = other.memorySize_;
    firstStatus_ = other.firstStatus_;
    status_ = other.status_;
    readFailed_ = other.readFailed_;
    fileEnded_ = other.fileEnded_;
    // The moved-from stream gets -1, so its destructor does not close the descriptor now owned
    // here.
    fileDescriptor_ = std::exchange(other.fileDescriptor_, -1);
    buffer_ = std::move(other.buffer_);
    bufferSize_ = other.bufferSize_;
    return *this;
}

InputStream::~InputStream() { Release(); }

void InputStream::Release() noexcept {
    if (fileDescriptor_ >= 0) ::close(fileDescriptor_);
    fileDescriptor_ = -1;
}

char InputStream::ReadByteAfterWindow() {
    if (Fill(1)) return *next_++;
    // Fail keeps an earlier status, so an open error is not turned into kReadError.
    Fail(kReadError);
    return 0;
}

bool InputStream::Fill(std::size_t wanted) {
    // A memory stream has no descriptor and gives up at once when too few bytes remain. A file
    // stream calls ReadMore until enough bytes are unread or the file ends.
    while (status_ == 0 && static_cast<std::size_t>(end_ - next_) < wanted) {
        if (fileDescriptor_ < 0 || fileEnded_ || !ReadMore()) return false;
    }
    return status_ == 0;
}

bool InputStream::ReadMore() {
    char* const buffer = buffer_.get();
    const auto unread = static_cast<std::size_t>(end_ - next_);
    // A full window cannot grow: this is why Fill must not ask for more than the window size.
    if (unread == bufferSize_) return false;  // the window is full
    // Consumed bytes are added to the offset before the unread bytes move. With 100 read and 20
    // unread, windowOffset_ grows by 100, the 20 move to the front, and Offset() is unchanged.
    windowOffset_ += static_cast<std::uint64_t>(next_ - window_);
    std::memmove(buffer, next_, unread);
    window_ = next_ = buffer;
    end_ = buffer + unread;
    for (;;) {
        const ssize_t got =
            ::pread(fileDescriptor_, buffer + unread, bufferSize_ - unread, static_cast<off_t>(fileOffset_));
        if (got > 0) {
            end_ += got;
            fileOffset_ += static_cast<std::uint64_t>(got);
            return true;
        }
        // A read cut short by a signal is simply tried again.
        if (got < 0 && errno == EINTR) continue;
        // A return of 0 is the end of the file; an error ends reading in the same way.
        fileEnded_ = true;
        // A file that cannot be read on ends here; its reader learns of it
        // from ReadFailed.
        if (got < 0) readFailed_ = true;
        return false;
    }
}

void InputStream::Fail(int status) {
    if (status_ == 0) status_ = status;
    // Setting next_ to end_ empties Unread, so the next ReadByte goes to ReadByteAfterWindow.
    next_ = end_;
}

void InputStream::Rewind() {
    status_ = firstStatus_;
    readFailed_ = false;
    if (fileDescriptor_ < 0) {
        windowOffset_ = 0;
        // A memory stream only moves back; the bytes stay where they are.
        next_ = window_ + firstOffset_;
        end_ = window_ + memorySize_;
        if (status_ != 0) next_ = end_;
        return;
    }
    // A file stream drops its window and reads again from firstOffset_ on its next Fill.
    window_ = next_ = end_ = buffer_.get();
    windowOffset_ = fileOffset_ = firstOffset_;
    fileEnded_ = false;
}

}  // namespace vormel
