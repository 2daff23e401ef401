// tarnic's work on one .PRO, from memory: the project reader, and the tree
// it builds written as object tree text and read back as the same tree.

#include <string>
#include <string_view>

#include "common/FatalError.h"
#include "common/RunTimeError.h"
#include "project/ProjectReader.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/reference/ReadOutcome.h"

using namespace vormel;

using namespace vormel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TProjectReader reader(InputBytes{std::string(reinterpret_cast<const char*>(data), size)});
    try {
        reader.ReadProject();
    } catch (const FatalError& error) {
        Require(error.ExitCode() == 255 && std::string_view(error.what()).starts_with(
                                               "Fatal: wrong file format at offset 0x"),
                "a fatal error of another form", error.what());
        return 0;
    } catch (const RunTimeError& error) {
        Require(error.Code() == 214, "a run-time error other than 214");
        return 0;
    }
    const std::string text = WrittenText(reader.Root());
    const ReadOutcome read = ReadWithParser("FUZZ.VRL", text);
    Require(read.fatalLine.empty() && read.tree == TreeFingerprint(*reader.Root()) && read.written == text,
            "the converted tree does not read back as it was", text);
    return 0;
}
