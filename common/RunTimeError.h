#pragma once

#include <stdexcept>

namespace vormel {

// The platform's own fatal errors. Each one ends a program with its number as
// exit code; the program's top level catches it, prints "Runtime error N" and
// still disposes of its objects, so that every output file gets completed.
class RunTimeError : public std::runtime_error {
public:
    static constexpr int kOutOfMemory = 203;
    static constexpr int kAbstractCall = 211;
    static constexpr int kRangeError = 213;
    static constexpr int kCollectionOverflow = 214;

    explicit RunTimeError(int code);

    int Code() const { return code_; }

private:
    int code_;
};

}  // namespace vormel
