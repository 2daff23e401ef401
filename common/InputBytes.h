#pragma once

#include <string>

namespace vormel {

// The whole of one input held in memory, however it came: read from a file
// or handed over as bytes. Status is 0 when the bytes are all there, and
// kOpenError or kReadError when the file could not be read; the bytes are
// then empty.
struct InputBytes {
    static constexpr int kOpenError = 2;
    static constexpr int kReadError = -3;

    std::string bytes;
    int status = 0;
};

// Reads the whole file. Anything but a regular file (a directory, a FIFO, a
// device), a missing file or one without access gives kOpenError, a read that fails kReadError.
InputBytes ReadInputFile(const std::string& fileName);

}  // namespace vormel
