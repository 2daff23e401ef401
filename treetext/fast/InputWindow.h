#pragma once

#include <cstddef>
#include <cstdint>

#include "common/InputStream.h"

namespace vormel {

// The bytes at hand of an input, for a reader that walks them with a
// pointer of its own: Next is the first byte not taken, End the end of
// what is at hand. Pointers into the window are good until the next Have.
struct InputWindow {
    explicit InputWindow(InputStream& stream) : input(stream) {}

    // At least Wanted bytes from Next on, as far as the input goes; the
    // bytes before Next are taken from the input.
    void Have(std::size_t wanted) {
        if (static_cast<std::size_t>(end - next) < wanted) Refill(wanted);
    }
    // The offset in the input of Next, and of At, a byte in the window.
    std::uint64_t Offset() const { return OffsetOf(next); }
    std::uint64_t OffsetOf(const char* at) const;
    // True when no byte follows Next.
    bool AtInputEnd();

    InputStream& input;
    const char* next = nullptr;
    const char* end = nullptr;

private:
    void Refill(std::size_t wanted);
};

}  // namespace vormel
