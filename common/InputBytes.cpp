#include "common/InputBytes.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace vormel {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

InputBytes ReadInputFile(const std::string& fileName) {
    // Only a regular file is read: a directory would open on some systems,
    // and opening a FIFO or a terminal would wait for a writer.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(fileName, ignored)) return {{}, InputBytes::kOpenError};
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
    if (!file) return {{}, InputBytes::kOpenError};
    InputBytes input;
    // The size is a hint: the bytes are read to the end however many come.
    std::size_t expected = 0;
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(file.get());
        if (size > 0) expected = static_cast<std::size_t>(size);
    }
    if (std::fseek(file.get(), 0, SEEK_SET) != 0) return {{}, InputBytes::kReadError};
    input.bytes.resize(expected + 1);
    std::size_t got = 0;
    for (;;) {
        got += std::fread(input.bytes.data() + got, 1, input.bytes.size() - got, file.get());
        if (got < input.bytes.size()) break;
        input.bytes.resize(input.bytes.size() * 2);
    }
    if (std::ferror(file.get()) != 0) return {{}, InputBytes::kReadError};
    input.bytes.resize(got);
    return input;
}

}  // namespace vormel
