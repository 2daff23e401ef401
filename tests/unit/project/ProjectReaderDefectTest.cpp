// Defective project files: each one ends with the one fatal line naming the
// offset of the field being read and the record it belongs to, or, for
// lists too long for the object tree, with its run-time error 214.

#include <string>
#include <vector>

#include "tests/unit/project/ProjectReaderFixture.h"
#include "common/RunTimeError.h"

using namespace vormel;

using namespace std::string_literals;
using mkpro::Element;
using mkpro::ElementKind;

namespace {

// Returns a copy with one byte overwritten. at() throws std::out_of_range for an offset past the
// end, so a wrong offset fails the test instead of writing outside the string.
std::string Replaced(std::string bytes, std::size_t offset, char byte) {
    bytes.at(offset) = byte;
    return bytes;
}

// Keeps the first size bytes; substr clamps, so a size beyond the end returns the whole string.
std::string Cut(const std::string& bytes, std::size_t size) { return bytes.substr(0, size); }

// In every one-page project the header starts at 0x0 and the directory entry at 0xF. "B" is at
// 0x4A, "b" at 0x4B and the two-byte position at 0x4C, so the first element's code is at 0x4E.
const Element kProcess{.kind = ElementKind::Process, .name = "Init", .tag = 2, .strings = {"I := 0"},
                       .inputs = {20}, .outputs = {21}};
// 0x4E: code, name 0x4F, tag 0x54, top 0x58, left 0x5A, height 0x5C,
// width 0x60, strings 0x64, String0 0x68, inputs 0x6F, Input0 0x73,
// outputs 0x77, Output0 0x7B; the next record at 0x7F.
constexpr std::size_t kAfterProcess = 0x7F;

// The kind byte follows the two-byte left field at 0x55, so faults in that byte are reported at
// 0x55, the field read before it.
const Element kEntry{.kind = ElementKind::Entry, .name = "S", .tag = 1};
// 0x4E: code, tag 0x4F, top 0x53, left 0x55, kind byte 0x57, name 0x58.
constexpr std::size_t kEntryKindByte = 0x57;

// One knee whose separator is not given, so four zero bytes precede its fields.
const Element kConnector{.kind = ElementKind::Connector, .tag = 20, .knees = {{1, 2, 3, 4, 'V', {}}}};
// 0x4E: code, six longs up to 0x67, separator 0x67, Left0 0x6B, Top0 0x6F,
// Right0 0x73, Bottom0 0x77, Type0 0x7B.

struct DefectCase {
    // Label shown on failure, the bytes fed to the reader, and the exact fatal line it must end
    // with.
    const char* what;
    std::string bytes;
    const char* line;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const DefectCase& c, std::ostream* out) { *out << c.what; }

// Joins the reader fixture with a parameter, so each DefectCase runs as a test of its own.
class ProjectDefectTest : public ProjectReaderTest, public ::testing::WithParamInterface<DefectCase> {};

TEST_P(ProjectDefectTest, EndsWithTheFatalLine) {
    EXPECT_EQ(FatalLine(GetParam().bytes), GetParam().line);
}

// Each line gives where the field being read starts, not where the bytes ran out: a cut at 5,
// inside the date that starts at 0x2, reports 0x2. A field with no offset of its own reports the
// previous one (a page name reports the code at 0xE) or 0xFFFFFFFF (the uninterpreted directory
// bytes, knee separators). A missing or unknown element code is reported at the last field read,
// such as Output0 at 0x7B, against the record that would start there.
INSTANTIATE_TEST_SUITE_P(
    Offsets, ProjectDefectTest,
    ::testing::Values(
        DefectCase{"empty file", "",
                   "Fatal: wrong file format at offset 0x0 (header, starts at 0x0)"},
        DefectCase{"header ends inside the date", Cut(OnePageProject({}), 5),
                   "Fatal: wrong file format at offset 0x2 (header, starts at 0x0)"},
        DefectCase{"header ends inside the page count", Cut(OnePageProject({}), 12),
                   "Fatal: wrong file format at offset 0xB (header, starts at 0x0)"},
        DefectCase{"header ends before the code", Cut(OnePageProject({}), 14),
                   "Fatal: wrong file format at offset 0xE (header, starts at 0x0)"},
        DefectCase{"file ends in a page name: the previous typed field's offset",
                   Cut(OnePageProject({}), 0x30),
                   "Fatal: wrong file format at offset 0xE (page directory entry, starts at 0xF)"},
        DefectCase{"file ends in the bytes that are not interpreted", Cut(OnePageProject({}), 0x45),
                   "Fatal: wrong file format at offset 0xFFFFFFFF (page directory entry, starts at 0xF)"},
        DefectCase{"file ends before the visible byte", Cut(OnePageProject({}), 0x49),
                   "Fatal: wrong file format at offset 0x49 (page directory entry, starts at 0xF)"},
        DefectCase{"wrong B", Replaced(OnePageProject({}), 0x4A, 'b'),
                   "Fatal: wrong file format at offset 0x4A (page directory entry, starts at 0xF)"},
        DefectCase{"no B", Cut(OnePageProject({}), 0x4A),
                   "Fatal: wrong file format at offset 0x4A (page directory entry, starts at 0xF)"},
        DefectCase{"wrong B of a project without pages",
                   "\0"s + std::string(8, '\0') + "\0" "\0\0" "\0" "\0" "X" "E"s,
                   "Fatal: wrong file format at offset 0xE (header, starts at 0x0)"},
        DefectCase{"wrong b", Replaced(OnePageProject({}), 0x4B, 'B'),
                   "Fatal: wrong file format at offset 0x4B (page, starts at 0x4B)"},
        DefectCase{"page body ends inside its position", Cut(OnePageProject({}), 0x4D),
                   "Fatal: wrong file format at offset 0x4C (page, starts at 0x4B)"},
        DefectCase{"no type code after the position", Cut(OnePageProject({}), 0x4E),
                   "Fatal: wrong file format at offset 0x4C (element, starts at 0x4E)"},
        DefectCase{"no type code after an element", Cut(OnePageProject({kProcess}), kAfterProcess),
                   "Fatal: wrong file format at offset 0x7B (element, starts at 0x7F)"},
        DefectCase{"unknown element code first on the page", Replaced(OnePageProject({}), 0x4E, 2),
                   "Fatal: wrong file format at offset 0x4C (element, starts at 0x4E)"},
        DefectCase{"unknown element code after an element",
                   Replaced(OnePageProject({kProcess}), kAfterProcess, 0x66),
                   "Fatal: wrong file format at offset 0x7B (element, starts at 0x7F)"},
        DefectCase{"wrong E", Replaced(OnePageProject({kProcess}), kAfterProcess + 1, 'X'),
                   "Fatal: wrong file format at offset 0x80 (element, starts at 0x7F)"},
        DefectCase{"lower-case e after the last page body",
                   Replaced(OnePageProject({kProcess}), kAfterProcess + 1, 'e'),
                   "Fatal: wrong file format at offset 0x80 (element, starts at 0x7F)"},
        DefectCase{"no E", Cut(OnePageProject({kProcess}), kAfterProcess + 1),
                   "Fatal: wrong file format at offset 0x80 (element, starts at 0x7F)"},
        DefectCase{"entry kind byte 0", Replaced(OnePageProject({kEntry}), kEntryKindByte, 0),
                   "Fatal: wrong file format at offset 0x55 (entry, starts at 0x4E)"},
        DefectCase{"entry kind byte 10", Replaced(OnePageProject({kEntry}), kEntryKindByte, 10),
                   "Fatal: wrong file format at offset 0x55 (entry, starts at 0x4E)"},
        DefectCase{"file ends before the entry kind byte", Cut(OnePageProject({kEntry}), kEntryKindByte),
                   "Fatal: wrong file format at offset 0x55 (entry, starts at 0x4E)"},
        DefectCase{"file ends in a block's name", Cut(OnePageProject({kProcess}), 0x51),
                   "Fatal: wrong file format at offset 0x4F (block, starts at 0x4E)"},
        DefectCase{"file ends in a text line", Cut(OnePageProject({kProcess}), 0x6A),
                   "Fatal: wrong file format at offset 0x68 (block, starts at 0x4E)"},
        DefectCase{"file ends before an output", Cut(OnePageProject({kProcess}), 0x7B),
                   "Fatal: wrong file format at offset 0x7B (block, starts at 0x4E)"},
        DefectCase{"file ends in a comment",
                   Cut(OnePageProject({{.kind = ElementKind::Comment, .tag = 1}}), 0x60),
                   "Fatal: wrong file format at offset 0x5F (comment, starts at 0x4E)"},
        DefectCase{"file ends in declarations",
                   Cut(OnePageProject({{.kind = ElementKind::Variables, .name = "V", .tag = 1}}), 0x52),
                   "Fatal: wrong file format at offset 0x51 (variables/constants, starts at 0x4E)"},
        DefectCase{"file ends right after a connector's fields", Cut(OnePageProject({kConnector}), 0x67),
                   "Fatal: wrong file format at offset 0xFFFFFFFF (connector, starts at 0x4E)"},
        DefectCase{"file ends in a knee separator", Cut(OnePageProject({kConnector}), 0x69),
                   "Fatal: wrong file format at offset 0xFFFFFFFF (connector, starts at 0x4E)"},
        DefectCase{"file ends in a knee", Cut(OnePageProject({kConnector}), 0x75),
                   "Fatal: wrong file format at offset 0x73 (connector, starts at 0x4E)"},
        DefectCase{"file ends after a knee", Cut(OnePageProject({kConnector}), 0x7C),
                   "Fatal: wrong file format at offset 0xFFFFFFFF (connector, starts at 0x4E)"},
        DefectCase{"two billion text lines in a small file",
                   OnePageProject({{.kind = ElementKind::Process, .name = "P", .stringCount = 0x7FFFFFFF}}),
                   // The zero counts of inputs and outputs read as eight
                   // empty lines; the end code 101 at 0x6D is then taken as
                   // the length of a line that the file lacks.
                   "Fatal: wrong file format at offset 0x6D (block, starts at 0x4E)"},
        DefectCase{"two billion inputs", Cut(OnePageProject({{.kind = ElementKind::Exit, .name = "E",
                                                              .inputCount = 0x7FFFFFFF}}), 0x5D),
                   "Fatal: wrong file format at offset 0x5D (entry, starts at 0x4E)"}));

// A missing file and a directory both fail at the first field. No offset is known, so both offsets
// read 0xFFFFFFFF and the exit code is 255. RecordName still says header afterwards.
TEST_F(ProjectReaderTest, FileThatCannotBeOpenedIsReportedByTheFirstField) {
    TempDir directory;
    for (const std::string& name : {directory.File("MISSING.PRO"), directory.Path().string()}) {
        SCOPED_TRACE(name);
        TProjectReader reader(name);
        try {
            reader.ReadProject();
            ADD_FAILURE() << "no fatal error";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.ExitCode(), 255);
            EXPECT_STREQ(error.what(),
                         "Fatal: wrong file format at offset 0xFFFFFFFF (header, starts at 0xFFFFFFFF)");
        }
        EXPECT_EQ(reader.RecordName(), "header");
    }
}

// The object tree holds at most 16,380 entries in one list; the reader sets
// no bound of its own and reads on until the tree refuses.
TEST_F(ProjectReaderTest, ListsBeyondTheTreeLimitEndWithRunTimeError214) {
    // The reader is fed bytes from memory; only a RunTimeError with code 214 passes.
    const auto expectRunTimeError214 = [](const std::string& bytes) {
        TProjectReader reader(InputBytes{bytes});
        try {
            reader.ReadProject();
            ADD_FAILURE() << "no run-time error";
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.Code(), 214);
        }
    };
    {
        SCOPED_TRACE("text lines of one element");
        Element process{.kind = ElementKind::Process, .name = "P"};
        // 16,380 text lines are already refused, while 16,380 elements are read in the last test,
        // so the counts that trip the limit differ between lists.
        process.strings.assign(16380, "x");
        expectRunTimeError214(OnePageProject({process}));
    }
    {
        SCOPED_TRACE("knees of one connector");
        Element connector{.kind = ElementKind::Connector};
        connector.knees.assign(3300, mkpro::Knee{});
        expectRunTimeError214(OnePageProject({connector}));
    }
    {
        SCOPED_TRACE("elements of one page");
        // 16,381 entries, one more than the tree holds in one list.
        expectRunTimeError214(OnePageProject(std::vector<Element>(16381, kEntry)));
    }
    {
        SCOPED_TRACE("pages of one project");
        mkpro::ProjectImage image(mkpro::ProjectHeader{});
        // 16,381 pages, each with its own directory entry and body, one past the limit.
        for (int i = 0; i < 16381; ++i) image.AddPage({});
        expectRunTimeError214(image.Bytes());
    }
}

TEST_F(ProjectReaderTest, ListsUpToTheTreeLimitAreRead) {
    // Exactly 16,380 entries are read whole: the first child of the root has all of them as
    // children.
    const auto reader = ReadOnePage(std::vector<Element>(16380, kEntry));
    EXPECT_EQ(reader->Root()->Child(0)->ChildCount(), 16380);
}

}  // namespace
