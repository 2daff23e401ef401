#pragma once

#include <cstdint>
#include <stop_token>
#include <thread>

#include "common/InputStream.h"
#include "tree/NameTable.h"
#include "treetext/fast/FastTreeReader.h"
#include "treetext/fast/ReadStatus.h"

namespace vormel {

// Reads a text with two fast readers of one kind at once: Whole, which
// reads from the start, on this thread, and a reader of the rest of the
// text from RestStart on, on a thread of its own with a name table of its
// own. Whole stops at the first point at or after RestStart where it may;
// when the rest was read, started there and fits onto what Whole has open,
// it joins Whole's tree, and Whole reads on by itself otherwise. Either way
// the outcome, the tree and the counts are those of Whole reading the whole
// text alone. Joined tells whether the rest was joined.
template <FastTreeReader Reader>
ReadStatus ReadInTwo(InputStream& input, Reader& whole, std::uint64_t restStart, bool& joined) {
    InputStream restInput = input.Part(restStart);
    Reader rest(restInput);
    rest.KeepSpareRoom(whole.SpareRoom());
    NameTable restNames;
    ReadStatus restOutcome = ReadStatus::Failed;
    std::jthread restThread([&](std::stop_token stop) {
        const NameTable::ThreadScope names(restNames);
        try {
            restOutcome = rest.ReadRest(std::move(stop));
        } catch (...) {
            // Out of memory, say: Whole finds out for itself.
            restOutcome = ReadStatus::Failed;
        }
        if (restInput.ReadFailed()) restOutcome = ReadStatus::Failed;
    });
    const ReadStatus outcome = whole.Read(restStart);
    // Where Whole cannot use the rest, the thread is stopped and waited for
    // on the way out.
    if (outcome != ReadStatus::Stopped) return outcome;
    restThread.join();
    joined = restOutcome == ReadStatus::Read && whole.Join(rest, restNames.NumbersIn(NameTable::Shared()));
    if (joined) return ReadStatus::Read;
    return whole.ReadOn();
}

}  // namespace vormel
