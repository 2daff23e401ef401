// mkpro's library: the bytes it puts together for each field, written out
// by hand here, so that the reader's tests stand on files whose layout was
// checked independently of the reader.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tools/mkpro/ProjectDescription.h"
#include "tools/mkpro/ProjectImage.h"

using namespace vormel;

using namespace std::string_literals;
using mkpro::Element;
using mkpro::ElementKind;

namespace {

// Header "P" and one page with an empty name, then the body's "b" and
// position; the body ends with 101 and the file with "E".
const std::string kOnePagePrefix =
    "\x01P"s + std::string(8, '\0') + "\0"s + "\x01\0"s + "\0"s + "\0"s +  // header
    std::string(50, '\0') + std::string(8, '\0') + "\x01"s +              // directory entry
    "B"s + "b"s + "\0\0"s;
// Byte 101 closes the single page's body and "E" closes the file. The prefix above is the whole
// frame before the element: length-prefixed strings, an 8-byte date, a two-byte little-endian page
// count, a 50-byte name slot, 8 more bytes, the visible byte, "B", then "b" and a two-byte
// position.
const std::string kOnePageSuffix = "\x65"s + "E"s;

// Builds a one-page project holding only the given element and returns the bytes between the fixed
// prefix and suffix, which is that element's record alone. The two checks guard the slice: if the
// frame changed, the record would be cut at the wrong place.
std::string RecordBytes(const Element& element) {
    mkpro::ProjectHeader header;
    header.name = "P";
    mkpro::ProjectImage image(header);
    image.AddPage({});
    image.AddElement(element);
    const std::string bytes = image.Bytes();
    EXPECT_EQ(bytes.substr(0, kOnePagePrefix.size()), kOnePagePrefix);
    EXPECT_EQ(bytes.substr(bytes.size() - kOnePageSuffix.size()), kOnePageSuffix);
    return bytes.substr(kOnePagePrefix.size(), bytes.size() - kOnePagePrefix.size() - kOnePageSuffix.size());
}

// Label for failure output, the element to add, and the exact record bytes it must produce.
struct RecordCase {
    const char* what;
    Element element;
    std::string bytes;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.what; }

class ProjectImageRecordTest : public ::testing::TestWithParam<RecordCase> {};

// Across the cases, a condition writes no name even when one is set. An entry or exit writes a
// kind byte (2 unless entryKind is given), then its one name character with no length byte. A
// connector writes no knee count; each knee is four separator bytes (zeros when empty), then left,
// top, right and bottom in four bytes each, then a one-byte type.
TEST_P(ProjectImageRecordTest, WritesTheFieldsOfTheRecordInOrder) {
    EXPECT_EQ(RecordBytes(GetParam().element), GetParam().bytes);
}

// Fields are little-endian: tags and counts take four bytes, top and left two. For the process
// case: code 5, name "\x04Init", tag 2, top 90 as 5A 00, left 0x1234 as 34 12, width -1 as FF FF
// FF FF, then each list preceded by its count. A stored count replaces only the count field; the
// items written are still the actual ones, as the block shows with a count of -3 followed by one
// line.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ProjectImageRecordTest,
    ::testing::Values(
        RecordCase{"process",
                   {.kind = ElementKind::Process, .name = "Init", .tag = 2, .top = 90, .left = 0x1234,
                    .height = 40, .width = -1, .strings = {"I := 0"}, .inputs = {20}, .outputs = {21, 22}},
                   "\x05" "\x04" "Init" "\x02\0\0\0" "\x5A\0" "\x34\x12" "\x28\0\0\0" "\xFF\xFF\xFF\xFF"
                   "\x01\0\0\0" "\x06" "I := 0" "\x01\0\0\0" "\x14\0\0\0" "\x02\0\0\0" "\x15\0\0\0"
                   "\x16\0\0\0"s},
        RecordCase{"block with stored counts that differ from its items",
                   {.kind = ElementKind::Block, .name = "", .tag = 7, .strings = {"a"}, .stringCount = -3,
                    .inputCount = 0x7FFFFFFF, .outputCount = 1},
                   "\x01" "\0" "\x07\0\0\0" "\0\0" "\0\0" "\0\0\0\0" "\0\0\0\0" "\xFD\xFF\xFF\xFF" "\x01" "a"
                   "\xFF\xFF\xFF\x7F" "\x01\0\0\0"s},
        RecordCase{"condition, which has no name",
                   {.kind = ElementKind::Condition, .name = "ignored", .tag = 4, .strings = {"I < 10"}},
                   "\x04" "\x04\0\0\0" "\0\0" "\0\0" "\0\0\0\0" "\0\0\0\0" "\x01\0\0\0" "\x06" "I < 10"
                   "\0\0\0\0" "\0\0\0\0"s},
        RecordCase{"entry",
                   {.kind = ElementKind::Entry, .name = "S", .tag = 1, .top = 1, .left = 2, .outputs = {20}},
                   "\x0A" "\x01\0\0\0" "\x01\0" "\x02\0" "\x02" "S" "\0\0\0\0" "\x01\0\0\0" "\x14\0\0\0"s},
        RecordCase{"exit with another kind byte",
                   {.kind = ElementKind::Exit, .name = "\0"s, .tag = 5, .inputs = {23}, .entryKind = 7},
                   "\x0A" "\x05\0\0\0" "\0\0" "\0\0" "\x07" "\0" "\x01\0\0\0" "\x17\0\0\0" "\0\0\0\0"s},
        RecordCase{"constants",
                   {.kind = ElementKind::Constants, .name = "C", .tag = 6, .height = 1, .width = 2,
                    .strings = {"N = 1;", ""}},
                   "\x0B" "\x01" "C" "\x06\0\0\0" "\0\0" "\0\0" "\x01\0\0\0" "\x02\0\0\0" "\x02\0\0\0"
                   "\x06" "N = 1;" "\0"s},
        RecordCase{"variables under another type code",
                   {.kind = ElementKind::Variables, .code = 2, .name = "", .tag = 8},
                   "\x02" "\0" "\x08\0\0\0" "\0\0" "\0\0" "\0\0\0\0" "\0\0\0\0" "\0\0\0\0"s},
        RecordCase{"comment",
                   {.kind = ElementKind::Comment, .tag = 9, .top = 3, .left = 4, .height = 5, .width = 6,
                    .strings = {"Hi"}, .arrowX = 7, .arrowY = -8},
                   "\x07" "\x09\0\0\0" "\x03\0" "\x04\0" "\x05\0\0\0" "\x06\0\0\0" "\x07\0\0\0"
                   "\xF8\xFF\xFF\xFF" "\x01\0\0\0" "\x02" "Hi"s},
        RecordCase{"connector with two knees",
                   {.kind = ElementKind::Connector, .tag = 20, .topLeft = 1, .tagStart = 2, .tagEnd = 3,
                    .topStart = 4, .topEnd = 5,
                    .knees = {{10, 11, 12, 13, 'V', {}}, {14, 15, 16, 17, 1, {0, 9, 8, 7}}}},
                   "\x03" "\x14\0\0\0" "\x01\0\0\0" "\x02\0\0\0" "\x03\0\0\0" "\x04\0\0\0" "\x05\0\0\0"
                   "\0\0\0\0" "\x0A\0\0\0" "\x0B\0\0\0" "\x0C\0\0\0" "\x0D\0\0\0" "V"
                   "\0\x09\x08\x07" "\x0E\0\0\0" "\x0F\0\0\0" "\x10\0\0\0" "\x11\0\0\0" "\x01"s}));

// All directory entries come before any body, even though raw bytes were added between the two
// pages. "B" is written once, then each body as "b", its position (0x0102 as 02 01), its contents
// and 101, then "E".
TEST(ProjectImageTest, FramesTheHeaderDirectoryAndBodies) {
    mkpro::ProjectHeader header;
    header.name = "Demo";
    header.date = {1, 2, 3, 4, 5, 6, 7, 8};
    header.file = "D.PRO";
    header.author = "Me";
    header.code = "c";
    mkpro::ProjectImage image(header);
    // With no nameLength, the true length 4 is written, and zeros fill the 50-byte slot: 1 + 4 +
    // 45.
    image.AddPage({.name = "Main", .nameLength = std::nullopt, .visible = 0, .position = 0x0102});
    image.AddRawBytes("\x2A");
    // nameLength 200 is written as the length byte C8, whatever the three characters stored.
    image.AddPage({.name = "Two", .nameLength = 200, .visible = 1, .position = 0});
    EXPECT_EQ(image.PageCount(), 2);

    // The header sets no page count, so the count field holds 02 00, the two pages added.
    const std::string expected =
        "\x04" "Demo" "\x01\x02\x03\x04\x05\x06\x07\x08" "\x05" "D.PRO" "\x02\0" "\x02" "Me" "\x01" "c"s +
        "\x04" "Main"s + std::string(45, '\0') + std::string(8, '\0') + "\0"s +
        "\xC8" "Two"s + std::string(46, '\0') + std::string(8, '\0') + "\x01"s +
        "B" "b" "\x02\x01" "\x2A" "\x65" "b" "\0\0" "\x65" "E"s;
    EXPECT_EQ(image.Bytes(), expected);
}

// With no pages there is no directory and no "b": "E" follows "B" at once. A page count set in the
// header is written as given, 0x8000 as 00 80, even with no pages present.
TEST(ProjectImageTest, WithoutPagesHoldsTheHeaderAndBothMarkers) {
    mkpro::ProjectHeader header;
    header.pageCount = 0x8000;
    EXPECT_EQ(mkpro::ProjectImage(header).Bytes(), "\0"s + std::string(8, '\0') + "\0" "\0\x80" "\0" "\0" "B" "E"s);
}

// Each refusal throws ImageError before any byte is added.
TEST(ProjectImageTest, RefusesWhatTheFileCannotHold) {
    mkpro::ProjectImage image(mkpro::ProjectHeader{});
    EXPECT_THROW(image.AddElement({}), mkpro::ImageError);  // no page yet
    // A page name may fill at most 49 bytes of its 50-byte slot, so 50 characters are refused and
    // 49 accepted.
    EXPECT_THROW(image.AddPage({.name = std::string(50, 'x')}), mkpro::ImageError);
    image.AddPage({.name = std::string(49, 'x')});
    const std::string before = image.Bytes();
    // An entry or exit name must be exactly one character, so both two characters and none are
    // refused.
    EXPECT_THROW(image.AddElement({.kind = ElementKind::Entry, .name = "SE"}), mkpro::ImageError);
    EXPECT_THROW(image.AddElement({.kind = ElementKind::Exit, .name = ""}), mkpro::ImageError);
    // A text line sits behind a one-byte length, so 256 bytes cannot be written.
    EXPECT_THROW(image.AddElement({.kind = ElementKind::Process, .strings = {std::string(256, 'x')}}),
                 mkpro::ImageError);
    EXPECT_EQ(image.Bytes(), before);  // a refused element leaves no trace
    // The header name has the same one-byte length limit, checked when the image is constructed.
    EXPECT_THROW(mkpro::ProjectImage({.name = std::string(256, 'x')}), mkpro::ImageError);
}

// A description gives the same bytes as the image made in code.
TEST(ProjectDescriptionTest, DescribesEveryFieldOfTheImage) {
    // One statement per line: a keyword, then name=value fields separated by spaces or tabs, with
    // # starting a comment. Quoted values take escapes such as \" and \x followed by two hex
    // digits. Lists are comma-separated and may be empty. from and to set tagStart and tagEnd. A
    // knee's type may be a character such as V, and repeated text fields append lines in order.
    std::istringstream description(R"(
# A comment line, then an empty line.

project name="Demo \"1\"" date="\x01\x02" file="C:\\D.PRO" author=Me code=c pages=3
page name=Main visible=0 position=0x102 namelength=200   # a trailing comment
process tag=2 name=Init top=90 left=40 height=-1 width=160 text="I := 0" text="" inputs=20,21 outputs=
condition tag=4 text="I < 10" textcount=5 inputcount=-1 outputcount=0xFFFFFFFF code=9
entry	tag=1	name="\x00" kind=7
exit tag=5 name=E
constants tag=6 name=C text="N = 1;"
variables tag=7 text="I: Integer;"
comment tag=8 arrowx=-4 arrowy=5 text="Hi\tthere"
connector tag=20 topleft=1 from=2 to=3 topstart=4 topend=5 knee=10,11,12,13,V knee=1,2,3,4,255,0,9,8,7
raw bytes="\x2A\x65"
page name=""
)");
    const mkpro::ProjectImage described = mkpro::ReadDescription(description);

    mkpro::ProjectHeader header{.name = "Demo \"1\"", .date = {1, 2}, .file = "C:\\D.PRO", .author = "Me",
                                .code = "c", .pageCount = 3};
    mkpro::ProjectImage image(header);
    image.AddPage({.name = "Main", .nameLength = 200, .visible = 0, .position = 0x102});
    image.AddElement({.kind = ElementKind::Process, .name = "Init", .tag = 2, .top = 90, .left = 40,
                      .height = -1, .width = 160, .strings = {"I := 0", ""}, .inputs = {20, 21}});
    image.AddElement({.kind = ElementKind::Condition, .code = 9, .tag = 4, .strings = {"I < 10"},
                      .stringCount = 5, .inputCount = -1, .outputCount = -1});
    // kind=7 sets entryKind, and name="\x00" is a one-character name holding a zero byte.
    image.AddElement({.kind = ElementKind::Entry, .name = "\0"s, .tag = 1, .entryKind = 7});
    image.AddElement({.kind = ElementKind::Exit, .name = "E", .tag = 5});
    image.AddElement({.kind = ElementKind::Constants, .name = "C", .tag = 6, .strings = {"N = 1;"}});
    image.AddElement({.kind = ElementKind::Variables, .tag = 7, .strings = {"I: Integer;"}});
    image.AddElement({.kind = ElementKind::Comment, .tag = 8, .strings = {"Hi\tthere"}, .arrowX = -4, .arrowY = 5});
    image.AddElement({.kind = ElementKind::Connector, .tag = 20, .topLeft = 1, .tagStart = 2, .tagEnd = 3,
                      .topStart = 4, .topEnd = 5,
                      .knees = {{10, 11, 12, 13, 'V', {}}, {1, 2, 3, 4, 255, {0, 9, 8, 7}}}});
    // Raw bytes go unchanged into the current page's body.
    image.AddRawBytes("\x2A\x65");
    image.AddPage({});

    EXPECT_EQ(described.Bytes(), image.Bytes());
}

TEST(ProjectDescriptionTest, NamesTheLineOfTheFirstFault) {
    struct Case {
        const char* description;
        int line;
        const char* message;
    };
    // visible is one byte and top two, so 256 and -1 fall outside their ranges. A tag must fit in
    // 32 bits.
    const Case cases[] = {
        {"page\nprocess tag=1 colour=red", 2, "no field 'colour' in a process line"},
        {"page\ncondition name=X", 2, "no field 'name' in a condition line"},
        {"page\nconnector top=1", 2, "no field 'top' in a connector line"},
        {"process tag=1", 1, "elements belong to a page"},
        {"\n\nfrobnicate", 3, "unknown keyword 'frobnicate'"},
        {"page\nprocess tag=x1", 2, "'x1' is no number"},
        {"page visible=256", 1, "256 is outside 0..255"},
        {"page\nprocess top=-1", 2, "-1 is outside 0..65535"},
        {"page\nprocess tag=4294967296", 2, "is outside"},
        {"page\nprocess name=\"open", 2, "a quoted text is not closed"},
        {"page\nprocess name=\"\\q\"", 2, "unknown escape"},
        {"page\nprocess name=\"\\x4\"", 2, "two hexadecimal digits"},
        {"page\nprocess tag", 2, "a field is written name=value"},
        {"page\n\"word\"", 2, "a statement begins with its keyword"},
        {"page\nentry name=SE", 2, "the name of an entry or exit is one character"},
        {"page name=\"" "12345678901234567890123456789012345678901234567890" "\"", 1, "at most 49"},
        {"page\nconnector knee=1,2,3", 2, "a knee is left,top,right,bottom,type"},
        {"page\nproject name=late", 2, "the project line comes before the first page"},
        {"project date=\"123456789\"", 1, "a date holds 8 bytes"},
        {"raw bytes=\"x\"", 1, "raw bytes belong to a page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        std::istringstream description(c.description);
        try {
            mkpro::ReadDescription(description);
            ADD_FAILURE() << "no fault found";
        } catch (const mkpro::DescriptionError& error) {
            EXPECT_EQ(error.Line(), c.line);
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
