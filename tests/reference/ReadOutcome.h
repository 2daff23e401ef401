#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "tree/DataObject.h"

namespace vormel {

// What reading one object tree text gives: the tree, its line count and the
// text the writer makes of it; or the fatal line; or the run-time error of a
// list beyond its limit.
struct ReadOutcome {
    std::string tree;     // TreeFingerprint of the tree read, when it was read
    std::string written;  // WrittenText of it
    std::uint32_t lineCount = 0;
    std::string fatalLine;  // without line end
    int runTimeError = 0;

    bool operator==(const ReadOutcome&) const = default;

    // The outcome of a read that ended: the tree read so far is given up.
    static ReadOutcome OfTree(const TDataObject& root, std::uint32_t lineCount);
};

std::ostream& operator<<(std::ostream& out, const ReadOutcome& outcome);

// The program's own reader on Bytes, named FileName in fatal lines; in two
// at once, the rest from RestStart on, when there is one
// (TTreeParser::ReadInTwoFrom).
ReadOutcome ReadWithParser(const std::string& fileName, std::string_view bytes,
                           std::optional<std::uint64_t> restStart = std::nullopt);
// The same for the file FileName, read a window of WindowSize bytes at a
// time.
ReadOutcome ReadFileWithParser(const std::string& fileName, std::size_t windowSize,
                               std::optional<std::uint64_t> restStart = std::nullopt);

// The tree in a form that tells every difference: lengths before texts.
std::string TreeFingerprint(const TDataObject& root);

// The object tree text that the writer makes of Root.
std::string WrittenText(const TDataObject* root);

}  // namespace vormel
