#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "common/ByteCopy.h"
#include "common/InputStream.h"
#include "common/WriteBehind.h"

namespace vormel {

// Creates a file, or opens and empties the file of that name (or writes over
// it, see OldBytes), and writes it through a buffer. A full buffer goes to the file on a thread of its own
// (WriteBehind) while the next one fills; Close waits for it. Emptying a
// large file takes the system a while (it drops the file's cached pages),
// so that thread does it too while the caller goes on. The status is
// sticky: from the first failure on (the file cannot be created, emptied
// or written) nothing more is written and the status stays non-zero; a
// failure in the background is known at the next flush or at Close.
class BufferedFileWriter {
public:
    static constexpr int kCreateError = 2;
    static constexpr int kWriteError = 101;

    // What becomes of the bytes a file held before: emptied when it is
    // opened, so that a run that stops half way leaves only what it wrote;
    // or written over and cut at Close to what was written. A file written
    // over at its old size frees no blocks and takes none anew, which on a
    // file system that discards the blocks it frees is most of the time it
    // takes to write a small file.
    enum class OldBytes { EmptiedFirst, WrittenOver };

    BufferedFileWriter(const std::string& fileName, std::size_t bufferSize,
                       OldBytes oldBytes = OldBytes::EmptiedFirst);
    // Appends to Memory instead of a file; Memory must outlive the writer.
    BufferedFileWriter(std::string* memory, std::size_t bufferSize);
    BufferedFileWriter(const BufferedFileWriter&) = delete;
    BufferedFileWriter& operator=(const BufferedFileWriter&) = delete;
    ~BufferedFileWriter();

    void Write(std::string_view bytes) {
        // Most writes are a few bytes that fit into the buffer.
        if (bytes.size() <= room_) {
            CopyBytes(buffer_.get() + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
            room_ -= bytes.size();
            return;
        }
        WriteThrough(bytes);
    }

    // Room for Count bytes (at most the buffer's size) that the caller
    // writes in place and then hands over with Commit: a line made in the
    // buffer itself is not copied. After a failure or Close the room is
    // scratch space whose bytes go nowhere.
    char* Reserve(std::size_t count) {
        if (count > room_) MakeRoom();
        return buffer_.get() + used_;
    }
    // The first Count bytes of the room that Reserve gave are written.
    void Commit(std::size_t count) {
        if (count > room_) return;
        used_ += count;
        room_ -= count;
    }

    // Writes the bytes of Input from offset Begin up to End: for a file to a
    // file by the system's copy, without passing them through memory. A copy
    // that falls short (the input shrank) is a failure with EIO.
    void CopyFrom(const InputStream& input, std::uint64_t begin, std::uint64_t end);

    // From now on every byte written is also appended to Copy, by the time
    // it leaves the buffer (WriteOut hands over the rest); set before the
    // first flush, Copy holds the whole output. Copy must outlive the writer.
    void KeepCopy(std::string* copy) { copy_ = copy; }
    // Hands the buffer on now, to the file, the memory and the copy.
    void WriteOut() { MakeRoom(); }
    // How many bytes were written so far.
    std::uint64_t Position() const { return handedOn_ + used_; }

    // Writes out the buffer (and cuts a file written over where the writing
    // ended) and releases the file; later writes are skipped.
    void Close();
    int Status() const { return status_; }
    // The system's error number (errno) of the first failure; 0 before it.
    int ErrorNumber() const { return errorNumber_; }

private:
    void WriteThrough(std::string_view bytes);
    void Flush();
    // Counts Bytes as written and appends them to the copy.
    void HandOn(std::string_view bytes);
    // Waits for the buffer being written in the background; its failure
    // stops the writer.
    void WaitForWriteBehind();
    // Writes Bytes to the file now, after the buffer in the background.
    void WriteToFile(std::string_view bytes);
    // Flushes the buffer, unless nothing more may be written.
    void MakeRoom();
    // CopyFrom by reading pieces of the input file into the buffer.
    void CopyThroughBuffer(int descriptor, std::uint64_t begin, std::uint64_t end);
    // Takes the error number from errno, which the failed call has just set.
    void Stop(int status);
    // Empties a file that holds bytes: one of kEmptyInBackgroundSize or
    // more in the background, a smaller one at once.
    void EmptyOnOpening();
    static constexpr std::uint64_t kEmptyInBackgroundSize = 1 << 20;

    std::FILE* file_ = nullptr;
    std::string* memory_ = nullptr;  // the target when there is no file
    std::string* copy_ = nullptr;    // KeepCopy
    bool cutAtClose_ = false;        // OldBytes::WrittenOver
    std::uint64_t handedOn_ = 0;     // bytes that left the buffer
    std::unique_ptr<char[]> buffer_;
    // The buffer being written in the background, and the writer of it:
    // made at the first flush to a file, or the writer when a large file
    // is emptied.
    std::unique_ptr<char[]> writingBuffer_;
    std::unique_ptr<WriteBehind> writeBehind_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    // Free bytes of the buffer; 0 once nothing more may be written.
    std::size_t room_ = 0;
    int status_ = 0;
    int errorNumber_ = 0;
};

}  // namespace vormel
