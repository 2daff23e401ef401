// The way back: object tree text read into a tree, written as a project
// file. A project converted to text and written back gives its own bytes
// (the header's date aside, written as zeros), and the text read from them is
// the text it came from; a tree that the file cannot hold is refused with a
// line that names where and why.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/DateTimeText.h"
#include "common/FatalError.h"
#include "project/ProjectReader.h"
#include "project/ProjectWriter.h"
#include "project/RecordWriter.h"
#include "tests/reference/ReadOutcome.h"
#include "tools/mkpro/ProjectImage.h"
#include "tools/mkpro/SyntheticProject.h"
#include "treetext/TreeParser.h"

namespace vormel {
namespace {

using mkpro::Element;
using mkpro::ElementKind;
using mkpro::Knee;

// These are the ends of a signed 32-bit field, used below wherever a record stores a Long.
constexpr std::int32_t kLeastLong = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMostLong = std::numeric_limits<std::int32_t>::max();

// Every conversion happens at one moment, so that texts compare whole.
class ProjectWriterTest : public ::testing::Test {
protected:
    // This is the same moment as kConversionTime in the reader tests, so Date texts from different
    // reads are equal.
    void SetUp() override {
        SetClock([] { return DateTime{2000, 11, 28, 14, 3, 7}; });
    }
    // Clears the pinned clock so it does not outlast this test.
    void TearDown() override { SetClock({}); }
};

// The object tree text that tarnic makes of Project.
std::string TextOf(const std::string& project) {
    // Reads the project from memory, then renders the whole tree from its root as object tree
    // text.
    TProjectReader reader(InputBytes{project});
    reader.ReadProject();
    return WrittenText(reader.Root());
}

// The project file written from the tree that Text reads as.
std::string ProjectOfText(const std::string& text) {
    // Parses the text into a tree, then joins the ProjectFilePieces in the order given into one
    // byte string. A refusal from parsing or writing comes out as FatalError, which Refusal
    // catches.
    TTreeParser parser("P.VRL", InputBytes{text});
    parser.Parse();
    std::string bytes;
    for (const std::string& piece : ProjectFilePieces(*parser.Root())) bytes += piece;
    return bytes;
}

// Project with the eight bytes of the header's date as zeros.
std::string WithZeroDate(std::string project) {
    // The date starts after the first byte and as many bytes as that byte gives. For the name "P"
    // the byte is 1, so the date takes offsets 2 to 9. at throws if project is empty.
    const std::size_t date = 1 + static_cast<std::uint8_t>(project.at(0));
    // Overwrites kDateSize bytes in place, so the length stays the same.
    project.replace(date, HeaderRecord::kDateSize, HeaderRecord::kDateSize, '\0');
    return project;
}

// Where two large byte strings part, briefly; empty when they are equal.
std::string Mismatch(const std::string& got, const std::string& expected) {
    if (got == expected) return {};
    // The four-iterator std::mismatch stops at the end of the shorter string, so offset is either
    // the first differing byte or the shorter length.
    const auto at = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end()).first;
    const auto offset = static_cast<std::size_t>(at - got.begin());
    // Shows up to 60 bytes of got from offset; when got is a prefix of expected, this part is
    // empty.
    return std::to_string(got.size()) + " bytes instead of " + std::to_string(expected.size()) +
           ", the first difference at offset " + std::to_string(offset) + ": " + got.substr(offset, 60);
}

// Both ways round: .PRO → .VRL → .PRO gives the project, .VRL → .PRO → .VRL
// the text.
void ExpectRoundTrip(const std::string& project) {
    // Date in this text comes from the pinned clock, not from the file, so it equals the Date of
    // the text read back.
    const std::string text = TextOf(project);
    const std::string written = ProjectOfText(text);
    // The writer puts zeros where the date goes, so the original is compared with its date zeroed.
    EXPECT_EQ(Mismatch(written, WithZeroDate(project)), "");
    // Reading the written bytes must give back exactly the text they were written from.
    EXPECT_EQ(Mismatch(TextOf(written), text), "");
}

// Project of one page holding Elements.
std::string OnePage(const std::vector<Element>& elements, const mkpro::PageHeader& page = {}) {
    // The header date is not all zeros, so WithZeroDate has bytes to change.
    mkpro::ProjectImage image({.name = "P", .date = {7, 208, 11, 28}});
    image.AddPage(page);
    for (const Element& element : elements) image.AddElement(element);
    return image.Bytes();
}

// Sets every field and list whatever the kind. Entry and Exit get a one-character name, since the
// writer refuses any other length for them; the other kinds get a name with a quote and a
// backslash. The second knee has type byte 0 and negative coordinates.
Element EveryList(ElementKind kind) {
    const bool entryOrExit = kind == ElementKind::Entry || kind == ElementKind::Exit;
    return {.kind = kind,
            .name = entryOrExit ? "\"" : "n\"\\",
            .tag = 7,
            .top = 1,
            .left = 2,
            .height = 3,
            .width = 4,
            .strings = {"a := 1", ""},
            .inputs = {1, -2},
            .outputs = {3},
            .arrowX = 5,
            .arrowY = 6,
            .topLeft = 8,
            .tagStart = 9,
            .tagEnd = 10,
            .topStart = 11,
            .topEnd = 12,
            .knees = {{1, 2, 3, 4, 'L', {}}, {-5, 6, -7, 8, 0, {}}}};
}

// Nine elements, one of each kind, sit on one page with Visible 0 and Position 3.
std::string EveryKindProject() {
    std::vector<Element> elements;
    for (const ElementKind kind : {ElementKind::Block, ElementKind::Process, ElementKind::Condition,
                                   ElementKind::Entry, ElementKind::Exit, ElementKind::Constants,
                                   ElementKind::Variables, ElementKind::Comment, ElementKind::Connector}) {
        elements.push_back(EveryList(kind));
    }
    return OnePage(elements, {.name = "Main", .visible = 0, .position = 3});
}

struct ProjectCase {
    const char* what;
    std::string project;
};

// gtest then prints only a case's label, not its project bytes.
void PrintTo(const ProjectCase& c, std::ostream* out) { *out << c.what; }

class ProjectRoundTripTest : public ProjectWriterTest, public ::testing::WithParamInterface<ProjectCase> {};

// Each case runs both directions of ExpectRoundTrip.
TEST_P(ProjectRoundTripTest, GivesTheProjectAndItsTextBack) { ExpectRoundTrip(GetParam().project); }

// A page count of 40000 reads no pages but must still be written back as stored. Negative counts,
// connectors ended by the end code or by the next connector, and every numeric field at both ends
// of its range must come back byte for byte. So must the synthetic projects built from 0 and from
// 1,300,000.
INSTANTIATE_TEST_SUITE_P(
    Projects, ProjectRoundTripTest,
    ::testing::Values(
        ProjectCase{"no pages", mkpro::ProjectImage(mkpro::ProjectHeader{.name = "Empty"}).Bytes()},
        ProjectCase{"a page count above 32767 reads no pages",
                    mkpro::ProjectImage(mkpro::ProjectHeader{.pageCount = 40000}).Bytes()},
        ProjectCase{"an empty page", OnePage({})},
        ProjectCase{"every kind with every list", EveryKindProject()},
        ProjectCase{"counts below zero have no items",
                    OnePage({{.kind = ElementKind::Process,
                              .tag = 1,
                              .stringCount = -3,
                              .inputCount = kLeastLong,
                              .outputCount = -1},
                             {.kind = ElementKind::Comment, .tag = 2, .stringCount = -1}})},
        ProjectCase{"a connector ends the page, its knees ended by the end code",
                    OnePage({{.kind = ElementKind::Connector, .tag = 3, .knees = {{9, 9, 9, 9, 'V', {}}}}})},
        ProjectCase{"connectors in a row, without knees",
                    OnePage({{.kind = ElementKind::Connector, .tag = 1},
                             {.kind = ElementKind::Connector, .tag = 2}})},
        ProjectCase{"every number at the ends of its range",
                    OnePage({{.kind = ElementKind::Comment,
                              .tag = kLeastLong,
                              .top = 65535,
                              .left = 0,
                              .height = kMostLong,
                              .width = kLeastLong,
                              .arrowX = -1,
                              .arrowY = kMostLong},
                             {.kind = ElementKind::Connector,
                              .tag = kMostLong,
                              .topLeft = kLeastLong,
                              .tagStart = -1,
                              .tagEnd = 0,
                              .topStart = kMostLong,
                              .topEnd = kLeastLong,
                              .knees = {{kLeastLong, kMostLong, -1, 0, 255, {}}}}},
                            {.name = std::string(49, '\xFF'), .visible = 255, .position = 65535})},
        ProjectCase{"the example's shape", mkpro::SyntheticProject(0).Bytes()},
        ProjectCase{"one round of the synthetic project", mkpro::SyntheticProject(1'300'000).Bytes()}));

// Every byte value in every text field, every length each one allows, and a
// page as full as a list may be.
TEST_F(ProjectWriterTest, TextsOfEveryByteAndLengthAndAFullPageRoundTrip) {
    // Bytes rise by one from seed and wrap at 256: text(3, 254) is 0xFE, 0xFF, 0x00. A length of
    // 255 therefore covers all but one byte value.
    auto text = [](std::size_t length, std::size_t seed) {
        std::string bytes(length, '\0');
        for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((seed + i) % 256);
        return bytes;
    };
    // Each header text is 255 bytes long, the most a length byte counts.
    mkpro::ProjectImage image(
        {.name = text(255, 1), .file = text(255, 2), .author = text(255, 3), .code = text(255, 4)});
    // There is one page for every name length from 0 to kNameRoom, each with its bytes starting at
    // a different seed.
    for (std::size_t length = 0; length <= mkpro::PageHeader::kNameRoom; ++length) {
        image.AddPage({.name = text(length, length * 5)});
    }
    Element lines{.kind = ElementKind::Constants, .name = text(255, 9)};
    // One Constants element holds 256 lines of lengths 0 to 255.
    for (std::size_t length = 0; length < 256; ++length) lines.strings.push_back(text(length, length));
    image.AddElement(lines);
    Element knees{.kind = ElementKind::Connector};
    // Adds 256 Entry elements, each named by one byte value. The connector added after them gets
    // one knee per byte value, with signs that alternate.
    for (int byte = 0; byte < 256; ++byte) {
        image.AddElement(
            {.kind = ElementKind::Entry, .name = std::string(1, static_cast<char>(byte)), .tag = byte});
        knees.knees.push_back({byte, -byte, byte, -byte, static_cast<std::uint8_t>(byte), {}});
    }
    image.AddElement(knees);
    // Every element before this lands on the page added last in the loop, the one of name length
    // kNameRoom. This second page then holds 16380 Exit elements, the fullest page tested.
    image.AddPage({.name = "Full"});
    for (int tag = 0; tag < 16380; ++tag)
        image.AddElement({.kind = ElementKind::Exit, .name = "E", .tag = tag});
    ExpectRoundTrip(image.Bytes());
}

// Random projects of the converter's whole range: any number of pages and
// elements of every kind, texts of random bytes and lengths, counts below
// zero, knee lists.
class RandomProject {
public:
    // A fixed seed gives the same draws, so each seed builds the same project on every run.
    explicit RandomProject(std::uint32_t seed) : random_(seed) {}

    // Builds up to three pages of up to 39 elements each. The header's draws come first, then each
    // page's name, Visible and Position before its elements; only two date bytes are drawn.
    std::string Bytes() {
        mkpro::ProjectImage image({.name = Text(255),
                                   .date = {Byte(), Byte()},
                                   .file = Text(255),
                                   .author = Text(20),
                                   .code = Text(20)});
        for (int page = Below(4); page > 0; --page) {
            image.AddPage(
                {.name = Text(49), .visible = Byte(), .position = static_cast<std::uint16_t>(Below(65536))});
            for (int element = Below(40); element > 0; --element) image.AddElement(NextElement());
        }
        return image.Bytes();
    }

private:
    // Draws a value in 0..bound-1 by modulo; bound must be positive.
    int Below(int bound) { return static_cast<int>(random_() % static_cast<std::uint32_t>(bound)); }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Below(256)); }
    // Reinterprets a full 32-bit draw as signed, so any Long can come out, negatives included.
    std::int32_t Long() { return static_cast<std::int32_t>(random_()); }
    // Keeps the low 16 bits of a draw, giving 0 to 65535.
    std::uint16_t Word() { return static_cast<std::uint16_t>(random_()); }
    // The length runs from 0 to most inclusive, and every byte may have any value, 0 included.
    std::string Text(int most) {
        std::string text(static_cast<std::size_t>(Below(most + 1)), '\0');
        for (char& c : text) c = static_cast<char>(Byte());
        return text;
    }
    // A stored count below zero, or none (the number of items).
    std::optional<std::int32_t> Count() {
        // One draw in six gives a stored count from -1 down to -1000. Otherwise the result is
        // nullopt, and the count follows the number of items.
        if (Below(6) != 0) return std::nullopt;
        return -1 - Below(1000);
    }
    template <class Item, class Make>
    std::vector<Item> Items(const std::optional<std::int32_t>& count, Make make) {
        std::vector<Item> items;
        // A given count is always negative here, so it gets no items; with no count, 0 to 4 items
        // are made.
        for (int k = count ? 0 : Below(5); k > 0; --k) items.push_back(make());
        return items;
    }

    Element NextElement() {
        static constexpr ElementKind kKinds[] = {
            ElementKind::Block,     ElementKind::Process, ElementKind::Condition,
            ElementKind::Entry,     ElementKind::Exit,    ElementKind::Constants,
            ElementKind::Variables, ElementKind::Comment, ElementKind::Connector};
        // Designated initializers are evaluated in declaration order, so the draws for a seed
        // happen in a fixed sequence.
        Element element{.kind = kKinds[Below(9)],
                        .tag = Long(),
                        .top = Word(),
                        .left = Word(),
                        .height = Long(),
                        .width = Long(),
                        .stringCount = Count(),
                        .inputCount = Count(),
                        .outputCount = Count(),
                        .arrowX = Long(),
                        .arrowY = Long(),
                        .topLeft = Long(),
                        .tagStart = Long(),
                        .tagEnd = Long(),
                        .topStart = Long(),
                        .topEnd = Long()};
        const bool entryOrExit = element.kind == ElementKind::Entry || element.kind == ElementKind::Exit;
        // Entry and Exit get exactly one byte, of any value; other kinds get any text of up to 255
        // bytes.
        element.name = entryOrExit ? std::string(1, static_cast<char>(Byte())) : Text(255);
        element.strings = Items<std::string>(element.stringCount, [this] { return Text(255); });
        element.inputs = Items<std::int32_t>(element.inputCount, [this] { return Long(); });
        element.outputs = Items<std::int32_t>(element.outputCount, [this] { return Long(); });
        // Knees are drawn for every kind, 0 to 4 of them, each with any type byte.
        element.knees =
            Items<Knee>(std::nullopt, [this] { return Knee{Long(), Long(), Long(), Long(), Byte(), {}}; });
        return element;
    }

    std::mt19937 random_;
};

TEST_F(ProjectWriterTest, RandomProjectsRoundTrip) {
    // Runs 300 fixed seeds; the trace names the seed that failed, so that project can be rebuilt
    // alone.
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        ExpectRoundTrip(RandomProject(seed).Bytes());
    }
}

// A tree of the converter's shape; the refusals below spoil it in one place.
const std::string kSoundText = R"(
type = "Kelbon Project File"
attributes = ( Version = "1.0" Name = "P" Date = "any" File = "" Pages = "1" Author = "" Code = "" )
object = (
  type = "Page"
  attributes = ( Name = "Main" Visible = "1" Position = "0" )
  object = (
    type = "Process"
    attributes = ( Name = "N" Tag = "12" Top = "0" Left = "0" Height = "0" Width = "0"
                   Strings = "1" String0 = "x" Inputs = "1" Input0 = "20" Outputs = "0" )
  )
  object = (
    type = "Entry"
    attributes = ( Tag = "1" Top = "0" Left = "0" Name = "S" Inputs = "0" Outputs = "0" )
  )
  object = (
    type = "Connector"
    attributes = ( Tag = "20" TopLeft = "0" TagStart = "1" TagEnd = "12" TopStart = "0" TopEnd = "0"
                   Left0 = "1" Top0 = "2" Right0 = "3" Bottom0 = "4" Type0 = "V" Knees = "1" )
  )
)
)";

// The fatal line for the tree of Text, empty when it is written.
std::string Refusal(const std::string& text) {
    // A FatalError is caught and its line returned, and its exit code must be 255.
    try {
        ProjectOfText(text);
    } catch (const FatalError& error) {
        EXPECT_EQ(error.ExitCode(), 255);
        return error.what();
    }
    return {};
}

TEST_F(ProjectWriterTest, TheSoundTreeIsWritten) {
    // The sound text must be written without a refusal.
    EXPECT_EQ(Refusal(kSoundText), "");
    // Names in any letter case and attributes in any order write the same.
    std::string shuffled = kSoundText;
    const std::size_t begin = shuffled.find("( Name = \"N\"");
    // The matched text has 15 characters, so adding 16 also takes the line break after it.
    const std::size_t end = shuffled.find("Outputs = \"0\" )", begin) + 16;
    // The replacement gives the Process attributes in another order, with names such as tAG and
    // INPUT0 in mixed case.
    shuffled.replace(
        begin, end - begin,
        "( outputs = \"0\" INPUT0 = \"20\" String0 = \"x\" Width = \"0\" tAG = \"12\" Name = \"N\" "
        "top = \"0\" Left = \"0\" Height = \"0\" Strings = \"1\" Inputs = \"1\" )");
    EXPECT_EQ(Refusal(shuffled), "");
    // Order and letter case make no difference to the bytes written.
    EXPECT_EQ(ProjectOfText(shuffled), ProjectOfText(kSoundText));
}

// spoilt is replaced by instead at its first place in kSoundText, and line is the fatal line
// expected.
struct RefusalCase {
    std::string spoilt;  // a piece of kSoundText
    std::string instead;
    std::string line;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.spoilt << " -> " << c.instead; }

class ProjectRefusalTest : public ProjectWriterTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ProjectRefusalTest, NamesWhereAndWhy) {
    std::string text = kSoundText;
    // The ASSERT stops a case whose piece does not occur, which would otherwise test the sound
    // tree.
    const std::size_t at = text.find(GetParam().spoilt);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, GetParam().spoilt.size(), GetParam().instead);
    EXPECT_EQ(Refusal(text), GetParam().line);
}

// Page and element numbers count from 1, and the type and tag in the prefix come from the
// element's own attributes.
const std::string kProcess = "Fatal: page 1 \"Main\", element 1 (Process, tag \"12\"): ";
const std::string kEntry = "Fatal: page 1 \"Main\", element 2 (Entry, tag \"1\"): ";
const std::string kConnector = "Fatal: page 1 \"Main\", element 3 (Connector, tag \"20\"): ";

// Numbers must be plain decimal digits with an optional minus sign and must fit their field: Top
// and Left take 0..65535, Visible 0..255, and Long fields signed 32-bit. Attribute names match in
// any case, so tag after Tag is a repeat, and String01 is a foreign name. Numbered items must
// match their count: Inputs of -1 allows no Input0, and Knees must not be negative. Entry names
// and knee types take exactly one character and page names at most 49. Pages must equal the number
// of page objects given, even above 32767.
INSTANTIATE_TEST_SUITE_P(
    EveryRefusal, ProjectRefusalTest,
    ::testing::Values(
        RefusalCase{"Top = \"0\" Left = \"0\" Height", "Top = \"65536\" Left = \"0\" Height",
                    kProcess + "attribute Top is out of range 0..65535: \"65536\""},
        RefusalCase{"Left = \"0\" Height", "Left = \"-1\" Height",
                    kProcess + "attribute Left is out of range 0..65535: \"-1\""},
        RefusalCase{"Height = \"0\"", "Height = \"2147483648\"",
                    kProcess + "attribute Height is out of range -2147483648..2147483647: \"2147483648\""},
        RefusalCase{
            "Height = \"0\"", "Height = \"-99999999999999999999\"",
            kProcess + "attribute Height is out of range -2147483648..2147483647: \"-99999999999999999999\""},
        RefusalCase{"Height = \"0\"", "Height = \"12a\"",
                    kProcess + "attribute Height is not a number: \"12a\""},
        RefusalCase{"Height = \"0\"", "Height = \"\"", kProcess + "attribute Height is not a number: \"\""},
        RefusalCase{"Height = \"0\"", "Height = \"+1\"",
                    kProcess + "attribute Height is not a number: \"+1\""},
        RefusalCase{"Height = \"0\"", "Height = \" 1\"",
                    kProcess + "attribute Height is not a number: \" 1\""},
        RefusalCase{"Input0 = \"20\"", "Input0 = \"-\"",
                    kProcess + "attribute Input0 is not a number: \"-\""},
        RefusalCase{"Width = \"0\"", "", kProcess + "attribute Width is missing"},
        RefusalCase{"Name = \"N\" ", "", kProcess + "attribute Name is missing"},
        RefusalCase{"Width = \"0\"", "Width = \"0\" Colour = \"red\"",
                    kProcess + "attribute Colour does not belong to a Process"},
        RefusalCase{"Width = \"0\"", "Width = \"0\" ArrowX = \"1\"",
                    kProcess + "attribute ArrowX does not belong to a Process"},
        RefusalCase{"Width = \"0\"", "Width = \"0\" String01 = \"x\"",
                    kProcess + "attribute String01 does not belong to a Process"},
        RefusalCase{"Width = \"0\"", "Width = \"0\" tag = \"12\"", kProcess + "attribute tag is given twice"},
        RefusalCase{"String0 = \"x\"", "String0 = \"x\" STRING0 = \"y\"",
                    kProcess + "attribute STRING0 is given twice"},
        RefusalCase{"Strings = \"1\"", "Strings = \"2\"", kProcess + "attribute String1 is missing"},
        RefusalCase{"Strings = \"1\"", "Strings = \"0\"",
                    kProcess + "attribute String0 is beyond the count Strings = \"0\""},
        RefusalCase{"String0 = \"x\"", "String0 = \"x\" String99999 = \"y\"",
                    kProcess + "attribute String99999 is beyond the count Strings = \"1\""},
        RefusalCase{"Inputs = \"1\"", "Inputs = \"-1\"",
                    kProcess + "attribute Input0 is beyond the count Inputs = \"-1\""},
        RefusalCase{"Outputs = \"0\" )", "Outputs = \"0\" ) object = ( )",
                    kProcess + "an element holds no objects"},
        RefusalCase{
            "type = \"Process\"", "type = \"Proces\"",
            "Fatal: page 1 \"Main\", element 1 (Proces, tag \"12\"): type \"Proces\" is no element type"},
        RefusalCase{"Tag = \"12\" ", "",
                    "Fatal: page 1 \"Main\", element 1 (Process, no tag): attribute Tag is missing"},
        RefusalCase{"Name = \"S\"", "Name = \"SS\"",
                    kEntry + "attribute Name has 2 characters, it must have exactly 1"},
        RefusalCase{"Name = \"S\"", "Name = \"\"",
                    kEntry + "attribute Name has 0 characters, it must have exactly 1"},
        RefusalCase{"Type0 = \"V\"", "Type0 = \"VH\"",
                    kConnector + "attribute Type0 has 2 characters, it must have exactly 1"},
        RefusalCase{"Knees = \"1\"", "Knees = \"2\"", kConnector + "attribute Left1 is missing"},
        RefusalCase{"Knees = \"1\"", "Knees = \"-1\"",
                    kConnector + "attribute Knees is out of range 0..2147483647: \"-1\""},
        RefusalCase{"Bottom0 = \"4\"", "", kConnector + "attribute Bottom0 is missing"},
        RefusalCase{"TopEnd = \"0\"", "TopEnd = \"0\" Top = \"0\"",
                    kConnector + "attribute Top does not belong to a Connector"},
        RefusalCase{"Name = \"Main\"", "Name = \"" + std::string(50, 'M') + "\"",
                    "Fatal: page 1 \"" + std::string(50, 'M') +
                        "\": attribute Name has 50 characters, at most 49 fit"},
        RefusalCase{"Visible = \"1\"", "Visible = \"256\"",
                    "Fatal: page 1 \"Main\": attribute Visible is out of range 0..255: \"256\""},
        RefusalCase{"Position = \"0\" ", "", "Fatal: page 1 \"Main\": attribute Position is missing"},
        RefusalCase{"type = \"Page\"", "type = \"Pages\"",
                    "Fatal: page 1 \"Main\": type \"Pages\" where a \"Page\" belongs"},
        RefusalCase{"Pages = \"1\"", "Pages = \"2\"",
                    "Fatal: project: attribute Pages is \"2\" but 1 page objects follow"},
        RefusalCase{"Pages = \"1\"", "Pages = \"40000\"",
                    "Fatal: project: attribute Pages is \"40000\" but 1 page objects follow"},
        RefusalCase{"Pages = \"1\"", "", "Fatal: project: attribute Pages is missing"},
        RefusalCase{"Author = \"\"", "Author = \"\" Colour = \"red\"",
                    "Fatal: project: attribute Colour does not belong to a Kelbon Project File"},
        RefusalCase{"type = \"Kelbon Project File\"", "type = \"Kelbon Project\"",
                    "Fatal: project: type \"Kelbon Project\" where a \"Kelbon Project File\" belongs"},
        RefusalCase{"type = \"Kelbon Project File\"", "",
                    "Fatal: project: type \"\" where a \"Kelbon Project File\" belongs"}));

// What mkpro relies on: a text too long for its length byte is refused, and
// nothing of its record is written.
TEST(RecordWriterTest, ATextTooLongLeavesNoTraceOfItsRecord) {
    // RecordWriter appends to the string it is given, after what is already there.
    std::string bytes = "before";
    RecordWriter records(bytes);
    const std::string tooLong(256, 'x');
    const std::vector<std::string_view> lines = {"fine", tooLong};
    // 256 characters is one more than a length byte can count.
    EXPECT_THROW(records.Element({.kind = ElementKind::Process, .strings = lines}), std::length_error);
    // 50 characters is one over the 49 that a page name holds.
    EXPECT_THROW(records.PageEntry({.name = std::string(50, 'x')}), std::length_error);
    // Neither refused record left any bytes behind.
    EXPECT_EQ(bytes, "before");
    records.PageBodyEnd();
    // The page body's end code, 0x65 or 101, is appended straight after the earlier bytes.
    EXPECT_EQ(bytes, "before\x65");
}

}  // namespace
}  // namespace vormel
