#include "common/BufferedFileWriter.h"

#include <algorithm>
#include <cerrno>

namespace vormel {

BufferedFileWriter::BufferedFileWriter(const std::string& fileName, std::size_t bufferSize)
    : buffer_(new char[bufferSize]), capacity_(bufferSize) {
    file_ = std::fopen(fileName.c_str(), "wb");
    if (file_ == nullptr) {
        Stop(kCreateError);
        return;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0);  // our own buffer is the only one
    room_ = capacity_;
}

BufferedFileWriter::BufferedFileWriter(std::string* memory, std::size_t bufferSize)
    : memory_(memory), buffer_(new char[bufferSize]), capacity_(bufferSize), room_(bufferSize) {}

BufferedFileWriter::~BufferedFileWriter() { Close(); }

void BufferedFileWriter::WriteThrough(std::string_view bytes) {
    while ((file_ != nullptr || memory_ != nullptr) && status_ == 0 && !bytes.empty()) {
        if (room_ == 0) Flush();
        const std::size_t piece = std::min(bytes.size(), room_);
        std::copy_n(bytes.data(), piece, buffer_.get() + used_);
        used_ += piece;
        room_ -= piece;
        bytes.remove_prefix(piece);
    }
}

void BufferedFileWriter::Flush() {
    if (memory_ != nullptr) {
        memory_->append(buffer_.get(), used_);
    } else if (used_ > 0 && std::fwrite(buffer_.get(), 1, used_, file_) != used_) {
        Stop(kWriteError);
        return;
    }
    used_ = 0;
    room_ = capacity_;
}

void BufferedFileWriter::Stop(int status) {
    if (status_ == 0) {
        status_ = status;
        errorNumber_ = errno;
    }
    used_ = 0;
    room_ = 0;
}

void BufferedFileWriter::Close() {
    if (memory_ != nullptr) {
        if (status_ == 0) Flush();
        memory_ = nullptr;
        room_ = 0;
        return;
    }
    if (file_ == nullptr) return;
    if (status_ == 0) Flush();
    if (std::fclose(file_) != 0) Stop(kWriteError);
    file_ = nullptr;
    room_ = 0;
}

}  // namespace vormel
