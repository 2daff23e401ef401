#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/CodeGenerator.h"
#include "common/FatalError.h"
#include "tests/support/GeneratedFile.h"
#include "tests/support/TempDir.h"

using namespace vormel;

namespace {

// A generator with the base's own header and trailer.
class PlainGenerator : public TCodeGenerator {
public:
    PlainGenerator(const std::string& fileName, bool braceComments)
        : TCodeGenerator(fileName, braceComments) {
        Start();
    }
    ~PlainGenerator() override { Finish(); }
};

const std::string kHeader = kLineCommentHeader;
const std::string kTrailer(kLineCommentTrailer);

// What a line-comment generator writes around the calls of Body.
template <class Body>
std::string Written(Body body, bool braceComments = false) {
    TempDir dir;
    const std::string file = dir.File("out.txt");
    {
        PlainGenerator generator(file, braceComments);
        body(generator);
    }
    return ReadFileBytes(file);
}

}  // namespace

TEST(TCodeGenerator, FramesTheFileWithHeaderAndTrailer) {
    EXPECT_EQ(Written([](TCodeGenerator&) {}), kHeader + kTrailer);
    EXPECT_EQ(Written([](TCodeGenerator& g) {
                  g.WriteText("a");
                  g.WriteLine("b");
                  g.WriteEmptyLine();
              }),
              kHeader + "ab\r\n\r\n" + kTrailer);
}

TEST(TCodeGenerator, WritesBothCommentStyles) {
    EXPECT_EQ(Written([](TCodeGenerator& g) { g.WriteComment(""); }), kHeader + "// \r\n" + kTrailer);
    const std::string braced = Written([](TCodeGenerator& g) { g.WriteComment("x } y"); }, true);
    EXPECT_EQ(braced,
              "\r\n{ " + std::string(kGeneratorSignature) + " }\r\n"
              "{ Do not edit manually. }\r\n{ x } y }\r\n{ End of file. }\r\n");
    EXPECT_NE(Written([](TCodeGenerator& g) { g.WriteComment(""); }, true).find("{  }\r\n"),
              std::string::npos);
}

TEST(TCodeGenerator, EscapesQuotedTexts) {
    struct Case {
        std::string text;
        std::string quotes;
        std::string expected;
    };
    const std::string longValue(200, '\\');
    const std::vector<Case> cases = {
        {"a\"b", "\"\"", "\"a\\\"b\""},
        {"c:\\dos", "\"\"", "\"c:\\\\dos\""},
        {"", "\"\"", "\"\""},
        {"x\r\ny", "\"\"", "\"x\\\r\\\ny\""},
        {"\xC0\x7F~", "\"\"", "\"\xC0\x7F~\""},
        {"<a>", "<>xyz", "<\\<a\\>>"},
        {"a\\\x01", "", "a\\\\\\\x01"},
        {"'q'", "'", "'\\'q\\''"},
        {longValue, "\"\"", "\"" + std::string(400, '\\') + "\""},  // written whole
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written([&c](TCodeGenerator& g) { g.WriteQuoted(c.text, c.quotes); }),
                  kHeader + c.expected + kTrailer)
            << "text: " << c.text;
    }
}

TEST(TCodeGenerator, WritesNothingAndSaysNothingWhenTheFileCannotBeCreated) {
    TempDir dir;
    const std::string file = dir.File("missing/out.txt");
    {
        PlainGenerator generator(file, false);
        EXPECT_NE(generator.Status(), 0);
        generator.WriteLine("text");
        EXPECT_NE(generator.Status(), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(TCodeGenerator, WritesLargeOutputsThroughItsBuffer) {
    const std::string line(1000, 'x');
    const std::string written = Written([&line](TCodeGenerator& g) {
        for (int i = 0; i < 100; ++i) g.WriteLine(line);
    });
    EXPECT_EQ(written.size(), kHeader.size() + 100 * 1002 + kTrailer.size());
    EXPECT_EQ(written.substr(written.size() - kTrailer.size()), kTrailer);
}

TEST(TCodeGenerator, NamesAFileThatCouldNotBeCreatedOrWrittenWithItsReason) {
    struct Case {
        std::string file;
        std::string line;
    };
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "folder");
    std::filesystem::create_symlink("/dev/full", dir.Path() / "full");
    const std::vector<Case> cases = {
        {dir.File("missing/out.txt"), "Fatal: cannot write file " + dir.File("missing/out.txt") +
                                          " (No such file or directory)"},
        {dir.File("folder"), "Fatal: cannot write file " + dir.File("folder") + " (Is a directory)"},
        {dir.File("full"), "Fatal: cannot write file " + dir.File("full") + " (No space left on device)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PlainGenerator generator(c.file, false);
        generator.WriteLine("text");
        try {
            generator.Complete();
            ADD_FAILURE() << "Complete did not report the failure";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.ExitCode(), 101);
            EXPECT_EQ(std::string(error.what()), c.line);
        }
    }
}

TEST(TCodeGenerator, CompletesAWrittenFileOnceAndQuietly) {
    TempDir dir;
    const std::string file = dir.File("out.txt");
    {
        PlainGenerator generator(file, false);
        generator.CheckWritten();
        generator.WriteLine("text");
        generator.Complete();
        EXPECT_EQ(ReadFileBytes(file), kHeader + "text\r\n" + kTrailer);
        generator.WriteLine("after");  // the file is closed: nothing more is written
    }
    EXPECT_EQ(ReadFileBytes(file), kHeader + "text\r\n" + kTrailer);
}

// The origins of the lines and the copy of the text, across several
// buffers and a piece larger than the buffer: the copy is the file's text
// and each line has the origin marked before it.
TEST(TCodeGenerator, RecordsTheOriginOfEachLineAndKeepsACopy) {
    TempDir dir;
    const std::string file = dir.File("out.txt");
    std::string copy;
    LineOrigins origins;
    const std::string longLine(TCodeGenerator::kBufferSize + 5, 'x');
    constexpr int kListLines = 40000;  // more than a buffer's worth
    {
        PlainGenerator generator(file, false);
        generator.RecordOrigins(&origins, &copy);
        generator.MarkList(0);
        for (int i = 0; i < kListLines; ++i) {
            generator.MarkElement(i % 3 == 0 ? LineOrigin::kNone : i);
            generator.WriteLine("line " + std::to_string(i));
        }
        generator.MarkList(1);
        generator.MarkElement(7);
        generator.WriteLine(longLine);
        generator.MarkList(LineOrigin::kNone);
        generator.WriteLine("main");
        generator.WriteOut();
        generator.RecordOrigins(nullptr, nullptr);
    }
    const std::string written = ReadFileBytes(file);
    ASSERT_EQ(copy, written.substr(0, copy.size()));
    EXPECT_EQ(written.substr(copy.size()), kTrailer);  // written after the copy was taken away
    const std::vector<LineOrigin> lines = origins.OfLines(copy);
    const std::size_t headerLines = 3;  // the empty line and two comment lines
    ASSERT_EQ(lines.size(), headerLines + kListLines + 2);
    for (std::size_t i = 0; i < headerLines; ++i) EXPECT_EQ(lines[i], LineOrigin{}) << i;
    for (int i = 0; i < kListLines; ++i) {
        EXPECT_EQ(lines[headerLines + static_cast<std::size_t>(i)],
                  (LineOrigin{0, i % 3 == 0 ? LineOrigin::kNone : i}))
            << i;
    }
    EXPECT_EQ(lines[headerLines + kListLines], (LineOrigin{1, 7}));
    EXPECT_EQ(lines.back(), LineOrigin{});
}
