// The tree that sound project files give: the root, the pages, every kind
// of element record, numbered attributes and connectors' knee lists.

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/project/ProjectReaderFixture.h"
#include "tools/mkpro/SyntheticProject.h"

using namespace vormel;

using namespace std::string_literals;
using mkpro::Element;
using mkpro::ElementKind;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// The header's Visible bytes 1, 255 and 0 and Positions 7, 65535 and 0 come back as stored, so
// both fields are read unsigned across their whole range.
TEST_F(ProjectReaderTest, RootHoldsTheHeaderAndOnePagePerDirectoryEntry) {
    // These date bytes do not match kConversionDate, yet the Date checked below is
    // kConversionDate, so the stored date plays no part in the tree.
    mkpro::ProjectHeader header{.name = "Demo", .date = {0xFF, 1, 2, 3, 4, 5, 6, 7}, .file = "C:\\WORK\\DEMO.PRO",
                                .author = "Orlan", .code = "x1"};
    mkpro::ProjectImage image(header);
    image.AddPage({.name = "Main", .nameLength = std::nullopt, .visible = 1, .position = 7});
    image.AddPage({.name = "Second page", .nameLength = std::nullopt, .visible = 255, .position = 65535});
    image.AddPage({.name = "", .nameLength = std::nullopt, .visible = 0, .position = 0});
    const auto reader = Read(image.Bytes());

    // Root() points into the tree that the reader keeps, so this reference is only good while
    // reader lives.
    const TDataObject& root = *reader->Root();
    EXPECT_EQ(root.GetType(), "Kelbon Project File");
    // Header attributes come in a fixed order, with Version first and the derived Date and Pages
    // set between the stored fields; Pages is 3 here, the number of pages added.
    EXPECT_THAT(AttributeTexts(root),
                ElementsAre("Version=1.0", "Name=Demo", "Date="s + kConversionDate, "File=C:\\WORK\\DEMO.PRO",
                            "Pages=3", "Author=Orlan", "Code=x1"));
    // There is one Page child per directory entry, in directory order, as the names checked below
    // show.
    ASSERT_EQ(root.ChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(root.Child(i)->GetType(), "Page");
        EXPECT_EQ(root.Child(i)->ChildCount(), 0);  // a body of the end code alone
    }
    EXPECT_THAT(AttributeTexts(*root.Child(0)), ElementsAre("Name=Main", "Visible=1", "Position=7"));
    EXPECT_THAT(AttributeTexts(*root.Child(1)), ElementsAre("Name=Second page", "Visible=255", "Position=65535"));
    // An empty page name still gives a Name attribute, with an empty value.
    EXPECT_THAT(AttributeTexts(*root.Child(2)), ElementsAre("Name=", "Visible=0", "Position=0"));
}

// Each Read stamps Date with the clock at the moment of reading. The first file's date bytes are
// not empty yet give kConversionDate, and the second file, read after the clock moves, gives the
// new moment.
TEST_F(ProjectReaderTest, DateIsTheTimeOfTheConversionWhateverTheFileHolds) {
    mkpro::ProjectImage first(mkpro::ProjectHeader{.name = "P", .date = {1, 2, 3, 4, 5, 6, 7, 8}});
    mkpro::ProjectImage second(mkpro::ProjectHeader{.name = "P", .date = {}});
    EXPECT_EQ(Read(first.Bytes())->Root()->GetAttribute("Date"), kConversionDate);
    // This replaces the fixture's clock for the rest of this test. Month, day and hour come out
    // padded to two digits, so month 2, day 9 prints as 2024/02/09 23:59:01.
    SetClock([] { return DateTime{2024, 2, 9, 23, 59, 1}; });
    EXPECT_EQ(Read(second.Bytes())->Root()->GetAttribute("Date"), "2024/02/09 23:59:01 GMT");
}

TEST_F(ProjectReaderTest, ProjectWithoutPagesIsTheHeaderAndBothMarkers) {
    // An image with no AddPage call is the header and the markers alone, so the root has no
    // children and Pages reads 0.
    const auto reader = Read(mkpro::ProjectImage(mkpro::ProjectHeader{.name = "Empty"}).Bytes());
    EXPECT_EQ(reader->Root()->ChildCount(), 0);
    EXPECT_EQ(reader->Root()->GetAttribute("Pages"), "0");
}

// A stored count above 32767 is negative: "B" follows the header directly.
TEST_F(ProjectReaderTest, PageCountAbove32767ReadsNoPages) {
    // 0x8000 is set straight into the header with no pages added. The Pages attribute still shows
    // it unsigned, as 32768, even though no directory entry is read.
    const auto reader = Read(mkpro::ProjectImage(mkpro::ProjectHeader{.pageCount = 0x8000}).Bytes());
    EXPECT_EQ(reader->Root()->ChildCount(), 0);
    EXPECT_EQ(reader->Root()->GetAttribute("Pages"), "32768");
}

TEST_F(ProjectReaderTest, IgnoresBytesAfterTheEndMarker) {
    // The s suffix makes the appended text a std::string. Reading stops at the end marker, so the
    // trailing bytes neither fail the read nor add a page.
    const auto reader = Read(OnePageProject({}) + "garbage\x01\x02"s);
    EXPECT_EQ(reader->Root()->ChildCount(), 1);
}

TEST_F(ProjectReaderTest, PageNameTakesAtMostTheFortyNineStoredCharacters) {
    // There are 49 characters, exactly the name room of a directory entry.
    const std::string stored = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVW";  // 49
    struct Case {
        std::uint8_t lengthByte;
        std::string name;
    };
    // Length byte 3 gives "abc", and 49, 50 and 255 each give all 49 stored characters, so the
    // length byte is capped at the room the entry has.
    const Case cases[] = {{0, ""}, {3, "abc"}, {49, stored}, {50, stored}, {255, stored}};
    for (const Case& c : cases) {
        // The cast makes the trace print the length as a number, not as a raw character.
        SCOPED_TRACE(static_cast<int>(c.lengthByte));
        mkpro::ProjectImage image(mkpro::ProjectHeader{});
        // nameLength overrides the stored length byte, while all 49 characters of stored are still
        // written.
        image.AddPage({.name = stored, .nameLength = c.lengthByte});
        const auto reader = Read(image.Bytes());
        EXPECT_EQ(reader->Root()->Child(0)->GetAttribute("Name"), c.name);
        // Visible keeps its value 1 whatever the length byte claims, so the field after the name
        // is found at the same place.
        EXPECT_EQ(reader->Root()->Child(0)->GetAttribute("Visible"), "1");  // the entry stays 59 bytes
    }
}

// Each case holds one element written alone on a page, the type it must read as, and its
// attributes as "Name=value" in order.
struct ElementCase {
    const char* what;
    Element element;
    const char* type;
    std::vector<std::string> attributes;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const ElementCase& c, std::ostream* out) { *out << c.what; }

// Combines the fixture's pinned clock and in-memory reading with one ElementCase per run.
class ElementRecordTest : public ProjectReaderTest, public ::testing::WithParamInterface<ElementCase> {};

// ReadOnePage already checks that the root has one page; that page must hold exactly the one
// element.
TEST_P(ElementRecordTest, GivesOneDataObjectWithTheFieldsInRecordOrder) {
    const auto reader = ReadOnePage({GetParam().element});
    const TDataObject& page = *reader->Root()->Child(0);
    ASSERT_EQ(page.ChildCount(), 1);
    EXPECT_EQ(page.Child(0)->GetType(), GetParam().type);
    EXPECT_THAT(AttributeTexts(*page.Child(0)), ElementsAreArray(GetParam().attributes));
    // The element's parent link points back at the page object that holds it.
    EXPECT_EQ(page.Child(0)->GetParent(), &page);
}

// Top and Left read unsigned up to 65535, while Tag, Height and Width read as signed 32-bit
// values; -2147483647 - 1 spells the least int without an out-of-range literal. Condition, Comment
// and Connector records have no Name attribute. Entry and Exit put Name after Left and have no
// Height, Width or Strings, and an Entry's type follows its kind byte, so 9 gives Exit. Knee
// attributes come before Knees, and stored counts of zero or below are shown as stored, with no
// numbered items.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ElementRecordTest,
    ::testing::Values(
        ElementCase{"block",
                    {.kind = ElementKind::Block, .name = "Step", .tag = 3, .top = 65535, .left = 0, .height = -1,
                     .width = -2147483647 - 1, .strings = {"I := I + 1;", "Write(I);"}, .inputs = {21, 24},
                     .outputs = {22}},
                    "Block",
                    {"Name=Step", "Tag=3", "Top=65535", "Left=0", "Height=-1", "Width=-2147483648", "Strings=2",
                     "String0=I := I + 1;", "String1=Write(I);", "Inputs=2", "Input0=21", "Input1=24",
                     "Outputs=1", "Output0=22"}},
        ElementCase{"process",
                    {.kind = ElementKind::Process, .name = "Init", .tag = 2, .top = 90, .left = 40, .height = 40,
                     .width = 160, .strings = {"I := 0"}, .inputs = {20}, .outputs = {21}},
                    "Process",
                    {"Name=Init", "Tag=2", "Top=90", "Left=40", "Height=40", "Width=160", "Strings=1",
                     "String0=I := 0", "Inputs=1", "Input0=20", "Outputs=1", "Output0=21"}},
        ElementCase{"condition: no name field",
                    {.kind = ElementKind::Condition, .tag = 4, .strings = {"I < 10"}, .inputs = {22},
                     .outputs = {24}},
                    "Condition",
                    {"Tag=4", "Top=0", "Left=0", "Height=0", "Width=0", "Strings=1", "String0=I < 10",
                     "Inputs=1", "Input0=22", "Outputs=1", "Output0=24"}},
        ElementCase{"entry",
                    {.kind = ElementKind::Entry, .name = "S", .tag = 1, .top = 5, .left = 6, .outputs = {20}},
                    "Entry",
                    {"Tag=1", "Top=5", "Left=6", "Name=S", "Inputs=0", "Outputs=1", "Output0=20"}},
        ElementCase{"exit named by the byte 0",
                    {.kind = ElementKind::Exit, .name = "\0"s, .tag = 5, .inputs = {23}},
                    "Exit",
                    {"Tag=5", "Top=0", "Left=0", "Name="s + '\0', "Inputs=1", "Input0=23", "Outputs=0"}},
        ElementCase{"entry whose type follows from its kind byte",
                    {.kind = ElementKind::Entry, .name = "\xFF", .tag = 1, .entryKind = 9},
                    "Exit",
                    {"Tag=1", "Top=0", "Left=0", "Name=\xFF", "Inputs=0", "Outputs=0"}},
        ElementCase{"constants",
                    {.kind = ElementKind::Constants, .name = "", .tag = 6, .height = 30, .width = 160,
                     .strings = {"Limit = 10;"}},
                    "Constants",
                    {"Name=", "Tag=6", "Top=0", "Left=0", "Height=30", "Width=160", "Strings=1",
                     "String0=Limit = 10;"}},
        ElementCase{"variables",
                    {.kind = ElementKind::Variables, .name = "V", .tag = 7, .strings = {"I: Integer;", ""}},
                    "Variables",
                    {"Name=V", "Tag=7", "Top=0", "Left=0", "Height=0", "Width=0", "Strings=2",
                     "String0=I: Integer;", "String1="}},
        ElementCase{"comment",
                    {.kind = ElementKind::Comment, .tag = 8, .top = 1, .left = 2, .height = 3, .width = 4,
                     .strings = {"Counts"}, .arrowX = 5, .arrowY = -6},
                    "Comment",
                    {"Tag=8", "Top=1", "Left=2", "Height=3", "Width=4", "ArrowX=5", "ArrowY=-6", "Strings=1",
                     "String0=Counts"}},
        ElementCase{"connector without knees",
                    {.kind = ElementKind::Connector, .tag = 20, .topLeft = 1, .tagStart = 2, .tagEnd = 3,
                     .topStart = 4, .topEnd = 5},
                    "Connector",
                    {"Tag=20", "TopLeft=1", "TagStart=2", "TagEnd=3", "TopStart=4", "TopEnd=5", "Knees=0"}},
        ElementCase{"connector with two knees",
                    {.kind = ElementKind::Connector, .tag = 20, .tagStart = 2, .tagEnd = 3,
                     .knees = {{10, 11, 12, 13, 'V', {}}, {-1, 15, 16, 17, 0, {}}}},
                    "Connector",
                    {"Tag=20", "TopLeft=0", "TagStart=2", "TagEnd=3", "TopStart=0", "TopEnd=0", "Left0=10",
                     "Top0=11", "Right0=12", "Bottom0=13", "Type0=V", "Left1=-1", "Top1=15", "Right1=16",
                     "Bottom1=17", "Type1="s + '\0', "Knees=2"}},
        ElementCase{"stored counts of zero and below give no items",
                    {.kind = ElementKind::Process, .name = "P", .tag = 1, .stringCount = 0, .inputCount = -3,
                     .outputCount = -2147483647 - 1},
                    "Process",
                    {"Name=P", "Tag=1", "Top=0", "Left=0", "Height=0", "Width=0", "Strings=0", "Inputs=-3",
                     "Outputs=-2147483648"}}));

// Numbered attribute names use plain decimal indices.
TEST_F(ProjectReaderTest, NumberedNamesHaveNoLeadingZeros) {
    Element process{.kind = ElementKind::Process, .name = "P"};
    for (int i = 0; i < 11; ++i) process.strings.push_back("line " + std::to_string(i));
    const auto reader = ReadOnePage({process});
    const TDataObject& element = *reader->Root()->Child(0)->Child(0);
    EXPECT_EQ(element.GetAttribute("Strings"), "11");
    EXPECT_EQ(element.GetAttribute("String9"), "line 9");
    EXPECT_EQ(element.GetAttribute("String10"), "line 10");
    // Name, Tag, Top, Left, Height, Width and Strings take places 0 to 6, so String0 is at 7,
    // String9 at 16 and String10 at 17, in number order with no zero padding.
    EXPECT_EQ(element.AttributeName(16), "String9");
    EXPECT_EQ(element.AttributeName(17), "String10");
}

// AddElement adds to the page added last, so three elements land on One and the comment on Two.
TEST_F(ProjectReaderTest, ElementsKeepTheirFileOrderOnTheirPage) {
    mkpro::ProjectImage image(mkpro::ProjectHeader{});
    image.AddPage({.name = "One"});
    image.AddElement({.kind = ElementKind::Entry, .name = "S", .tag = 1});
    image.AddElement({.kind = ElementKind::Connector, .tag = 20});
    image.AddElement({.kind = ElementKind::Exit, .name = "E", .tag = 2});
    image.AddPage({.name = "Two"});
    image.AddElement({.kind = ElementKind::Comment, .tag = 3});
    const auto reader = Read(image.Bytes());
    const TDataObject& root = *reader->Root();
    ASSERT_EQ(root.ChildCount(), 2);
    ASSERT_EQ(root.Child(0)->ChildCount(), 3);
    EXPECT_EQ(root.Child(0)->Child(0)->GetType(), "Entry");
    EXPECT_EQ(root.Child(0)->Child(1)->GetType(), "Connector");
    EXPECT_EQ(root.Child(0)->Child(2)->GetType(), "Exit");
    ASSERT_EQ(root.Child(1)->ChildCount(), 1);
    EXPECT_EQ(root.Child(1)->Child(0)->GetType(), "Comment");
}

// The knee list goes on while the byte where a separator would begin is 0
// and the third and fourth bytes of the separator before it were 0.
TEST_F(ProjectReaderTest, KneeListEndsAsItsSeparatorsSay) {
    using Separator = std::array<std::uint8_t, 4>;
    struct Case {
        const char* what;
        std::vector<Separator> separators;
        int knees;  // read into the connector
    };
    // Trace of the third case: the first separator's third byte is 1, so the list ends after the
    // first knee. The next byte, the second separator's leading 0, is then read as an element type
    // code and fails. knees is the count read, 1 of 2.
    const Case cases[] = {
        {"zero separators", {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, 3},
        {"the second byte has no say", {{0, 7, 0, 0}, {0, 0xFF, 0, 0}}, 2},
        {"a third byte ends the list after its knee", {{0, 0, 1, 0}, {0, 0, 0, 0}}, 1},
        {"a fourth byte ends the list after its knee", {{0, 0, 0, 0}, {0, 0, 0, 0x80}, {0, 0, 0, 0}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Element connector{.kind = ElementKind::Connector, .tag = 20};
        for (const Separator& separator : c.separators) {
            connector.knees.push_back({1, 2, 3, 4, 'V', separator});
        }
        const std::string bytes = OnePageProject({connector});
        // When every separator lets the list go on, the last knee is followed by the page's end
        // code and the read succeeds.
        if (c.knees == static_cast<int>(c.separators.size())) {
            const auto reader = Read(bytes);
            const TDataObject& read = *reader->Root()->Child(0)->Child(0);
            EXPECT_EQ(read.GetAttribute("Knees"), std::to_string(c.knees));
        } else {
            // The next separator's first byte, 0, is then taken as a type
            // code: 0x4E + 25 bytes of connector fields + 4 + 17 per knee.
            const int next = 0x4E + 25 + c.knees * 21;
            const int lastType = next - 1;
            std::ostringstream expected;
            // Offsets print in upper-case hex without padding, as in 0x7B.
            expected << std::uppercase << std::hex << "Fatal: wrong file format at offset 0x" << lastType
                     << " (element, starts at 0x" << next << ")";
            EXPECT_EQ(FatalLine(bytes), expected.str());
        }
    }
}

TEST_F(ProjectReaderTest, KneeListEndsAtTheNextElementOrTheEndOfThePage) {
    const Element connector{.kind = ElementKind::Connector, .tag = 20, .knees = {{1, 2, 3, 4, 'H', {}}}};
    const Element entry{.kind = ElementKind::Entry, .name = "S", .tag = 1};
    // The second connector's type code ends the first connector's knee list, and the entry ends
    // the second connector's list.
    const auto reader = ReadOnePage({connector, connector, entry, connector});
    const TDataObject& page = *reader->Root()->Child(0);
    ASSERT_EQ(page.ChildCount(), 4);
    EXPECT_EQ(page.Child(0)->GetAttribute("Knees"), "1");
    EXPECT_EQ(page.Child(1)->GetAttribute("Knees"), "1");
    EXPECT_EQ(page.Child(2)->GetType(), "Entry");
    EXPECT_EQ(page.Child(3)->GetAttribute("Knees"), "1");  // ended by the end code 101
}

TEST_F(ProjectReaderTest, KneeListOfAConnectorThatEndsABufferfulIsReadAcrossIt) {
    // Connectors of 46 bytes each put knee lists and their ends on every
    // place of the 4096-byte buffer.
    const Element connector{.kind = ElementKind::Connector, .tag = 20, .knees = {{1, 2, 3, 4, 'V', {}}}};
    // 300 connectors of 46 bytes make 13800 bytes of elements, more than three 4096-byte
    // bufferfuls, so several knee lists straddle a buffer edge.
    const std::vector<Element> connectors(300, connector);
    const auto reader = ReadOnePage(connectors);
    const TDataObject& page = *reader->Root()->Child(0);
    ASSERT_EQ(page.ChildCount(), 300);
    for (int i = 0; i < page.ChildCount(); ++i) {
        // The ASSERT stops at the first bad element, and << i names which one it is.
        ASSERT_EQ(page.Child(i)->GetAttribute("Knees"), "1") << i;
        ASSERT_EQ(page.Child(i)->GetAttribute("Type0"), "V") << i;
    }
}

TEST_F(ProjectReaderTest, LongFileNamesAreOpenedWhole) {
    // The name is 150 'n' characters plus .PRO inside a temporary directory, and this reader opens
    // it by path instead of from bytes in memory.
    TempDir directory;
    const std::string name = directory.File(std::string(150, 'n') + ".PRO");
    WriteFileBytes(name, OnePageProject({}));
    TProjectReader reader(name);
    reader.ReadProject();
    EXPECT_EQ(reader.Root()->ChildCount(), 1);
}

TEST_F(ProjectReaderTest, SyntheticProjectReadsBackWhole) {
    // SyntheticProject(100000) gives at least 100000 bytes, so the read runs through many
    // bufferfuls.
    const std::string bytes = mkpro::SyntheticProject(100000).Bytes();
    EXPECT_GE(bytes.size(), 100000u);
    const auto reader = Read(bytes);
    const TDataObject& root = *reader->Root();
    ASSERT_GE(root.ChildCount(), 2);
    // Pages must equal the number of page objects read, and pages are named List 1, List 2 and so
    // on.
    EXPECT_EQ(root.GetAttribute("Pages"), std::to_string(root.ChildCount()));
    for (int i = 0; i < root.ChildCount(); ++i) {
        const TDataObject& page = *root.Child(i);
        EXPECT_EQ(page.GetAttribute("Name"), "List " + std::to_string(i + 1));
        EXPECT_EQ(page.ChildCount(), 413);  // 12 around the loop, 200 steps with their connectors, the exit
        // On every page the fourth element is the Entry and the last is the Exit.
        EXPECT_EQ(page.Child(3)->GetType(), "Entry");
        EXPECT_EQ(page.Child(page.ChildCount() - 1)->GetType(), "Exit");
    }
}

}  // namespace
