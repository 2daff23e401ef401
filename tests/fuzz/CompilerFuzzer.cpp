// vormelc's work on one .VRL, from memory: the reader against the plain
// reference, the tree written and read back, the Pascal generator.

#include <sstream>
#include <string>
#include <string_view>

#include "common/FatalError.h"
#include "common/RunTimeError.h"
#include "pascal/PascalCodeGenerator.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/reference/PlainTreeReader.h"
#include "tests/reference/ReadOutcome.h"
#include "treetext/TreeParser.h"

using namespace vormel;

namespace {

// The plain reference recurses once per nesting level; inputs up to this
// size nest safely.
constexpr std::size_t kReferenceLimit = 1 << 16;

void CheckReader(std::string_view bytes, const ReadOutcome& read) {
    if (bytes.size() <= kReferenceLimit) {
        std::ostringstream both;
        const ReadOutcome plain = ReadPlainly("FUZZ.VRL", bytes);
        both << "reader:    " << read << "\nreference: " << plain;
        Require(read == plain, "the reader and the plain reference differ", both.str());
    }
    if (read.runTimeError != 0) Require(read.runTimeError == 214, "a run-time error other than 214");
    if (!read.fatalLine.empty()) Require(read.fatalLine.starts_with("FUZZ.VRL("), "a fatal line of another form");
}

// What the writer made of the tree reads back as the same tree, and is
// written again as the same bytes.
void CheckRoundTrip(const ReadOutcome& read) {
    const ReadOutcome again = ReadWithParser("FUZZ.VRC", read.written);
    Require(again.fatalLine.empty() && again.tree == read.tree && again.written == read.written,
            "the written tree does not read back as it was", read.written);
}

void GeneratePascal(std::string_view bytes) {
    TTreeParser parser("FUZZ.VRL", InputBytes{std::string(bytes)});
    parser.Parse();
    std::ostringstream console;
    TPascalCodeGenerator generator("/dev/null");
    try {
        generator.Generate(parser.Root(), console);
    } catch (const FatalError& error) {
        Require(error.ExitCode() == 255, "a generator error other than 255", error.what());
    } catch (const RunTimeError& error) {
        Require(error.Code() == 214, "a run-time error other than 214 in the generator");
    }
}

}  // namespace

using namespace vormel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ReadOutcome read = ReadWithParser("FUZZ.VRL", bytes);
    CheckReader(bytes, read);
    if (!read.fatalLine.empty() || read.runTimeError != 0) return 0;
    CheckRoundTrip(read);
    GeneratePascal(bytes);
    return 0;
}
