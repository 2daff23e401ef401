#include "BufferedFileWriter.h"

#include <cstring>

BufferedFileWriter::BufferedFileWriter(const std::string& fileName, std::size_t bufferSize)
    : buffer_(bufferSize) {
    file_ = std::fopen(fileName.c_str(), "wb");
    if (file_ == nullptr) {
        status_ = kCreateError;
        return;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0);  // our own buffer is the only one
}

BufferedFileWriter::~BufferedFileWriter() { Close(); }

void BufferedFileWriter::Write(std::string_view bytes) {
    while (status_ == 0 && file_ != nullptr && !bytes.empty()) {
        if (used_ == buffer_.size()) Flush();
        if (status_ != 0) return;
        const std::size_t room = buffer_.size() - used_;
        const std::size_t piece = bytes.size() < room ? bytes.size() : room;
        std::memcpy(buffer_.data() + used_, bytes.data(), piece);
        used_ += piece;
        bytes.remove_prefix(piece);
    }
}

void BufferedFileWriter::Flush() {
    if (status_ == 0 && used_ > 0 && std::fwrite(buffer_.data(), 1, used_, file_) != used_) {
        status_ = kWriteError;
    }
    used_ = 0;
}

void BufferedFileWriter::Close() {
    if (file_ == nullptr) return;
    Flush();
    if (std::fclose(file_) != 0 && status_ == 0) status_ = kWriteError;
    file_ = nullptr;
}
