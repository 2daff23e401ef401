#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Creates (or truncates) a file and writes it through a buffer. The status is
// sticky: from the first failure on (the file cannot be created, a write
// fails) nothing more is written and the status stays non-zero.
class BufferedFileWriter {
public:
    static constexpr int kCreateError = 2;
    static constexpr int kWriteError = 101;

    BufferedFileWriter(const std::string& fileName, std::size_t bufferSize);
    BufferedFileWriter(const BufferedFileWriter&) = delete;
    BufferedFileWriter& operator=(const BufferedFileWriter&) = delete;
    ~BufferedFileWriter();

    void Write(std::string_view bytes);
    // Writes out the buffer and releases the file; later writes are skipped.
    void Close();
    int Status() const { return status_; }

private:
    void Flush();

    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    int status_ = 0;
};
