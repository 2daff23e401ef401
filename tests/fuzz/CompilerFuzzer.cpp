// vormelc's work on one .VRL, from memory: the reader against the plain
// reference, the tree written and read back, the Pascal generator and the
// pictures of --svg.

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>

#include "common/FatalError.h"
#include "common/RunTimeError.h"
#include "pascal/PascalCodeGenerator.h"
#include "picture/ListDrawing.h"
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

// Two readers at once, the rest from the first line after the middle on,
// give the outcome of one.
void CheckReadingInTwo(std::string_view bytes, const ReadOutcome& read) {
    const std::size_t lineEnd = bytes.find('\n', bytes.size() / 2);
    const std::uint64_t restStart = lineEnd == std::string_view::npos ? bytes.size() / 2 : lineEnd + 1;
    std::ostringstream both;
    const ReadOutcome inTwo = ReadWithParser("FUZZ.VRL", bytes, restStart);
    both << "in two from " << restStart << ": " << inTwo << "\none reader: " << read;
    Require(inTwo == read, "two readers at once and one differ", both.str());
}

// What the writer made of the tree reads back as the same tree, and is
// written again as the same bytes.
void CheckRoundTrip(const ReadOutcome& read) {
    const ReadOutcome again = ReadWithParser("FUZZ.VRC", read.written);
    Require(again.fatalLine.empty() && again.tree == read.tree && again.written == read.written,
            "the written tree does not read back as it was", read.written);
}

// Every list drawn with the generator's messages at their elements: each
// drawing holds no byte that XML forbids and one group per child.
void DrawPictures(const TDataObject& project, const PictureMessages& messages) {
    const XmlText text(TextCodePage::Koi8r);
    const CallIndex calls(&project);
    ListDrawing drawing(text, messages, calls);
    for (int i = 0; i < project.ChildCount(); ++i) {
        DrawnList drawn;
        drawing.Draw(drawn, *project.Child(i), i);
        const std::string& svg = drawn.svg;
        const bool clean = std::none_of(svg.begin(), svg.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 && c != '\n';
        });
        Require(clean, "a control byte in a drawing", svg);
        std::size_t groups = 0;
        for (std::size_t at = svg.find("<g id="); at != std::string::npos; at = svg.find("<g id=", at + 1)) ++groups;
        Require(groups == static_cast<std::size_t>(project.Child(i)->ChildCount()), "a drawing without a group per child",
                svg);
    }
}

void GeneratePascal(std::string_view bytes) {
    TTreeParser parser("FUZZ.VRL", InputBytes{std::string(bytes)});
    parser.Parse();
    std::ostringstream console;
    TPascalCodeGenerator generator("/dev/null");
    PictureMessages messages;
    try {
        generator.Generate(parser.Root(), console, &messages);
    } catch (const FatalError& error) {
        Require(error.ExitCode() == 255, "a generator error other than 255", error.what());
    } catch (const RunTimeError& error) {
        Require(error.Code() == 214, "a run-time error other than 214 in the generator");
        return;
    }
    if (parser.Root() != nullptr) DrawPictures(*parser.Root(), messages);
}

}  // namespace

using namespace vormel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ReadOutcome read = ReadWithParser("FUZZ.VRL", bytes);
    CheckReader(bytes, read);
    CheckReadingInTwo(bytes, read);
    if (!read.fatalLine.empty() || read.runTimeError != 0) return 0;
    CheckRoundTrip(read);
    GeneratePascal(bytes);
    return 0;
}
