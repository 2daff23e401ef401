// tarnic's work on one .PRO, from memory: the project reader, and the tree
// it builds written as object tree text and read back as the same tree. The
// text that tarnic streams while it reads must end as the tree does and, on
// a sound file, be the tree's text. The way back (tarnic --to-pro) writes
// every tree it reads as the file it came from, but for the bytes that the
// reader passes over.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "common/DateTimeText.h"
#include "common/FatalError.h"
#include "common/RunTimeError.h"
#include "programs/tarnic/ProjectTextStream.h"
#include "project/ProjectReader.h"
#include "project/ProjectWriter.h"
#include "project/RecordWriter.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/reference/ReadOutcome.h"
#include "treetext/ObjectTreeWriter.h"

using namespace vormel;

namespace {

// How a read ended: the exit code (0 when it read the whole file) and the
// fatal line.
struct Ending {
    int code = 0;
    std::string line;
    bool operator==(const Ending&) const = default;
};

template <class Read>
Ending EndingOf(Read read) {
    try {
        read();
    } catch (const FatalError& error) {
        return {error.ExitCode(), error.what()};
    } catch (const RunTimeError& error) {
        return {error.Code(), {}};
    }
    return {};
}

// The offsets of the length bytes of the page names in Project: each one
// that was above 49 is written as 49.
std::vector<std::size_t> PageNameLengths(const std::string& project, int pages) {
    std::size_t offset = 0;
    auto skipString = [&] { offset += 1 + static_cast<std::uint8_t>(project[offset]); };
    skipString();  // name
    offset += HeaderRecord::kDateSize;
    skipString();  // file
    offset += 2;   // pages
    skipString();  // author
    skipString();  // code
    std::vector<std::size_t> lengths;
    constexpr std::size_t kEntrySize = 1 + PageEntryRecord::kNameRoom + 8 + 1;
    for (int page = 0; page < pages; ++page) lengths.push_back(offset + page * kEntrySize);
    return lengths;
}

// The file written from the tree that Reader read from Bytes is the part of
// Bytes up to "E", but where Bytes hold what the reader passes over (written
// as zeros) or a page name's length above 49; and it reads as the same tree.
void CheckWayBack(const std::string& bytes, const TProjectReader& reader, const std::string& text) {
    std::string written;
    try {
        for (const std::string& piece : ProjectFilePieces(*reader.Root())) written += piece;
    } catch (const FatalError& error) {
        Require(false, "the way back refuses a tree that was read", error.what());
    }
    const auto readSize = static_cast<std::size_t>(reader.FieldPos()) + 1;
    Require(written.size() == readSize, "the way back writes another size", written);
    const std::vector<std::size_t> lengths = PageNameLengths(written, reader.Root()->ChildCount());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const bool passedOver =
            written[i] == 0 || std::find(lengths.begin(), lengths.end(), i) != lengths.end();
        Require(written[i] == bytes[i] || passedOver, "the way back writes another byte", written);
    }
    TProjectReader again(InputBytes{written});
    const Ending ending = EndingOf([&] { again.ReadProject(); });
    Require(ending.code == 0 && WrittenText(again.Root()) == text, "the way back does not read as the tree",
            written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Both reads must give the same "Date".
    SetClock([] { return DateTime{2000, 11, 28, 14, 3, 7}; });
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TProjectReader reader(InputBytes{bytes});
    const Ending ending = EndingOf([&] { reader.ReadProject(); });
    std::string streamed;
    Ending streamedEnding;
    {
        TObjectTreeWriter writer(&streamed);
        ProjectTextStream stream(writer);
        TProjectReader streamingReader(InputBytes{bytes});
        streamedEnding = EndingOf([&] { streamingReader.ReadProject(stream); });
    }
    Require(streamedEnding == ending, "the streamed conversion ends otherwise than the tree's read",
            streamedEnding.line);
    if (ending.code == 255) {
        Require(ending.line.starts_with("Fatal: wrong file format at offset 0x"), "a fatal error of another form",
                ending.line);
        return 0;
    }
    Require(ending.code == 0 || ending.code == 214, "a run-time error other than 214");
    if (ending.code != 0) return 0;
    const std::string text = WrittenText(reader.Root());
    Require(streamed == text, "the streamed text is not the tree's", streamed);
    const ReadOutcome read = ReadWithParser("FUZZ.VRL", text);
    Require(read.fatalLine.empty() && read.tree == TreeFingerprint(*reader.Root()) && read.written == text,
            "the converted tree does not read back as it was", text);
    CheckWayBack(bytes, reader, text);
    return 0;
}
