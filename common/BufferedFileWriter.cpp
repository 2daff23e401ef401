/*
 * Writes a file, or appends to a string, through one buffer that Write and Reserve fill and Flush
 * hands on. A flush of at least half a buffer goes to a WriteBehind thread while a second buffer
 * takes the next bytes; a smaller one is written at once. handedOn_ counts every byte that has
 * left the buffer, and it is the length at which a file written over is cut at Close. Stop records
 * the first failure and sets room_ to 0, so every later non-empty Write reaches WriteThrough,
 * where the status ends it.
 */
#include "common/BufferedFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace vormel {

BufferedFileWriter::BufferedFileWriter(const std::string& fileName, std::size_t bufferSize, OldBytes oldBytes)
    : cutAtClose_(oldBytes == OldBytes::WrittenOver), buffer_(new char[bufferSize]), capacity_(bufferSize) {
    // There is no O_TRUNC here: old bytes are emptied by EmptyOnOpening or cut at Close, as
    // OldBytes says. O_CLOEXEC keeps the descriptor out of child processes.
    const int descriptor = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    file_ = descriptor >= 0 ? ::fdopen(descriptor, "wb") : nullptr;
    if (file_ == nullptr) {
        Stop(kCreateError);
        // fdopen failed, so the descriptor still belongs here and must be closed.
        if (descriptor >= 0) ::close(descriptor);
        return;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0);  // our own buffer is the only one
    // room_ becomes non-zero only once the file is open, so a writer that failed takes no bytes.
    room_ = capacity_;
    if (!cutAtClose_) EmptyOnOpening();
}

void BufferedFileWriter::EmptyOnOpening() {
    struct stat status {};
    if (::fstat(::fileno(file_), &status) != 0) {
        Stop(kWriteError);
        return;
    }
    // Pipes, devices and empty files are left as they are.
    if (!S_ISREG(status.st_mode) || status.st_size == 0) return;
    // A file below 1 MiB is cut at once; a larger one is emptied on the WriteBehind thread. Flush
    // later reuses that thread, and WriteToFile waits for the emptying through WaitForWriteBehind.
    if (static_cast<std::uint64_t>(status.st_size) < kEmptyInBackgroundSize) {
        if (::ftruncate(::fileno(file_), 0) != 0) Stop(kWriteError);
        return;
    }
    writeBehind_ = std::make_unique<WriteBehind>(file_);
    writeBehind_->StartEmptying();
}

BufferedFileWriter::BufferedFileWriter(std::string* memory, std::size_t bufferSize)
    : memory_(memory), buffer_(new char[bufferSize]), capacity_(bufferSize), room_(bufferSize) {}

BufferedFileWriter::~BufferedFileWriter() { Close(); }

void BufferedFileWriter::WriteThrough(std::string_view bytes) {
    // A piece as large as the buffer goes out as it stands, after what the
    // buffer holds: copying it through the buffer would only cost time.
    if (bytes.size() >= capacity_ && (file_ != nullptr || memory_ != nullptr) && status_ == 0) {
        // The buffered bytes go out first so that the file keeps the order of the writes.
        Flush();
        if (status_ != 0) return;
        HandOn(bytes);
        if (memory_ != nullptr) {
            memory_->append(bytes);
        } else {
            WriteToFile(bytes);
        }
        return;
    }
    while ((file_ != nullptr || memory_ != nullptr) && status_ == 0 && !bytes.empty()) {
        // With a capacity of 8, 6 bytes used and 5 bytes written, 2 bytes fill the buffer, Flush
        // runs, and 3 bytes start the next buffer.
        if (room_ == 0) Flush();
        const std::size_t piece = std::min(bytes.size(), room_);
        std::copy_n(bytes.data(), piece, buffer_.get() + used_);
        used_ += piece;
        room_ -= piece;
        bytes.remove_prefix(piece);
    }
}

void BufferedFileWriter::HandOn(std::string_view bytes) {
    // Position adds the bytes still in the buffer to this count.
    handedOn_ += bytes.size();
    if (copy_ != nullptr) copy_->append(bytes);
}

void BufferedFileWriter::Flush() {
    // The bytes count as handed on even if the write below fails.
    HandOn({buffer_.get(), used_});
    if (memory_ != nullptr) {
        // For a 256 KiB buffer, 100 KiB is written at once, while 200 KiB goes to the thread.
        memory_->append(buffer_.get(), used_);
    } else if (used_ > 0 && used_ < capacity_ / 2) {
        // A buffer flushed well before it is full (the last bytes before a
        // close, a copy or a large piece): nothing follows that could be
        // made while they are written.
        WriteToFile({buffer_.get(), used_});
        if (status_ != 0) return;
    } else if (used_ > 0) {
        if (!writeBehind_) writeBehind_ = std::make_unique<WriteBehind>(file_);
        if (!writingBuffer_) writingBuffer_.reset(new char[capacity_]);
        // The buffer written before is done once the next one may start.
        if (const int error = writeBehind_->Start(buffer_.get(), used_); error != 0) {
            // errno is set so that Stop records the thread's error number.
            errno = error;
            Stop(kWriteError);
            return;
        }
        // The buffer just handed to Start becomes writingBuffer_, and no bytes are written into it
        // until the next background flush.
        std::swap(buffer_, writingBuffer_);
    }
    used_ = 0;
    room_ = capacity_;
}

void BufferedFileWriter::WaitForWriteBehind() {
    if (!writeBehind_) return;
    if (const int error = writeBehind_->Wait(); error != 0) {
        errno = error;
        Stop(kWriteError);
    }
}

void BufferedFileWriter::WriteToFile(std::string_view bytes) {
    // Waiting first puts these bytes after the buffer written in the background.
    WaitForWriteBehind();
    if (status_ == 0 && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Stop(kWriteError);
}

void BufferedFileWriter::CopyFrom(const InputStream& input, std::uint64_t begin, std::uint64_t end) {
    if (status_ != 0 || begin >= end) return;
    if (input.FileDescriptor() < 0) {
        const std::string_view memory = input.Memory();
        Write(memory.substr(begin, end - begin));
        return;
    }
    // copy_file_range bypasses the buffer, so neither a memory target nor KeepCopy's copy would
    // see the bytes.
    if (file_ == nullptr || copy_ != nullptr) {
        CopyThroughBuffer(input.FileDescriptor(), begin, end);
        return;
    }
    // After the flush and the wait, the file's own offset stands after every byte written so far;
    // a null output offset makes copy_file_range write there and advance it.
    Flush();
    WaitForWriteBehind();
    if (status_ != 0) return;
    auto from = static_cast<off_t>(begin);
    while (static_cast<std::uint64_t>(from) < end) {
        const std::uint64_t rest = end - static_cast<std::uint64_t>(from);
        // The kernel advances from by the bytes it copied, so both the loop and the fallback
        // resume there without copying twice.
        const ssize_t copied = ::copy_file_range(input.FileDescriptor(), &from, ::fileno(file_), nullptr, rest, 0);
        if (copied > 0) {
            handedOn_ += static_cast<std::uint64_t>(copied);
            continue;
        }
        if (copied < 0 && errno == EINTR) continue;
        // Where the system cannot copy between these files, the bytes take
        // the way through memory.
        if (copied < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
            CopyThroughBuffer(input.FileDescriptor(), static_cast<std::uint64_t>(from), end);
            return;
        }
        // A result of 0 before End means the input is shorter than End.
        if (copied == 0) errno = EIO;
        Stop(kWriteError);
        return;
    }
}

void BufferedFileWriter::CopyThroughBuffer(int descriptor, std::uint64_t begin, std::uint64_t end) {
    while (status_ == 0 && begin < end) {
        if (room_ == 0) Flush();
        if (status_ != 0) return;
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(end - begin, room_));
        // pread reads straight into the free room and leaves the descriptor's offset alone. The
        // bytes leave by Flush, so the memory target and the copy see them.
        const ssize_t got = ::pread(descriptor, buffer_.get() + used_, piece, static_cast<off_t>(begin));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // An end of input before End is reported as EIO.
            if (got == 0) errno = EIO;
            Stop(kWriteError);
            return;
        }
        const auto taken = static_cast<std::size_t>(got);
        used_ += taken;
        room_ -= taken;
        begin += taken;
    }
}

void BufferedFileWriter::MakeRoom() {
    // After a failure or Close nothing is flushed, and Reserve then hands out scratch room.
    if ((file_ != nullptr || memory_ != nullptr) && status_ == 0) Flush();
}

void BufferedFileWriter::Stop(int status) {
    if (status_ == 0) {
        status_ = status;
        // Only the first failure's errno is kept.
        errorNumber_ = errno;
    }
    used_ = 0;
    // With room_ at 0, Write's fast path takes only empty texts, and Commit takes only zero bytes.
    room_ = 0;
}

void BufferedFileWriter::Close() {
    if (memory_ != nullptr) {
        if (status_ == 0) Flush();
        // Clearing memory_ makes the destructor's Close return at once, since file_ is null too.
        memory_ = nullptr;
        room_ = 0;
        return;
    }
    if (file_ == nullptr) return;
    if (status_ == 0) Flush();
    WaitForWriteBehind();
    writeBehind_.reset();  // its thread ends before the file closes
    // A 10,000-byte file written over with 4,000 bytes keeps only those 4,000.
    if (cutAtClose_ && ::ftruncate(::fileno(file_), static_cast<off_t>(handedOn_)) != 0) Stop(kWriteError);
    if (std::fclose(file_) != 0) Stop(kWriteError);
    // fclose also closed the descriptor from open; the null file_ makes any later Close do
    // nothing.
    file_ = nullptr;
    room_ = 0;
}

}  // namespace vormel
