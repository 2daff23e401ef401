#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stop_token>
#include <string_view>

#include "common/InputStream.h"
#include "tree/DataObject.h"
#include "tree/NameTable.h"
#include "treetext/fast/ReadStatus.h"

namespace vormel {

// What the parser asks of a fast reader (CanonicalTreeReader,
// QuickTreeReader): to read a whole text into an empty root, and to read a
// large one in two at once (ReadInTwo), a second reader taking the rest of
// the text from a point that FindRestStart chose.
//
// A fast reader takes a text only when it reads it exactly as the general
// reader (TTreeParser with the scanner) would: the same tree, the same line
// count. Any other text is Failed, and the general reader reads it from its
// start.
template <class Reader>
concept FastTreeReader = requires(Reader reader, Reader& rest, InputStream& input, TDataObject& root,
                                  std::uint64_t stopAt, std::stop_token stop, std::span<const NameId> numbers,
                                  std::string_view bytes) {
    // A reader of a whole text into Root, and one of the rest of a text
    // from where Input stands.
    Reader(input, root);
    Reader(input);
    // The whole text, or up to the first point at or after StopAt where
    // it may stop (Stopped).
    { reader.Read(stopAt) } -> std::same_as<ReadStatus>;
    // After Stopped: the rest of the text by the same reader.
    { reader.ReadOn() } -> std::same_as<ReadStatus>;
    // The rest of a text, on a thread of its own; Failed once Stop is
    // requested.
    { reader.ReadRest(stop) } -> std::same_as<ReadStatus>;
    // After Stopped, and Rest's ReadRest answered Read: takes over Rest's
    // tree (its names renumbered by Numbers) when it fits where this reader
    // stopped; false, nothing changed, otherwise.
    { reader.Join(rest, numbers) } -> std::same_as<bool>;
    // Where in Bytes, the text from some point on, a reader of the rest
    // would best start; npos when nowhere.
    { Reader::FindRestStart(bytes) } -> std::same_as<std::size_t>;
    // The room every object it reads keeps for more attributes.
    reader.KeepSpareRoom(std::size_t{});
    { reader.SpareRoom() } -> std::same_as<std::size_t>;
    // Once the whole text is read: 1 plus its number of line ends.
    { reader.LineCount() } -> std::same_as<std::uint32_t>;
};

}  // namespace vormel
