// tarnic's work on one .PRO, from memory: the project reader, and the tree
// it builds written as object tree text and read back as the same tree. The
// text that tarnic streams while it reads must end as the tree does and, on
// a sound file, be the tree's text.

#include <string>
#include <string_view>

#include "common/DateTimeText.h"
#include "common/FatalError.h"
#include "common/RunTimeError.h"
#include "programs/tarnic/ProjectTextStream.h"
#include "project/ProjectReader.h"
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
    return 0;
}
