#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "tests/reference/PlainTreeReader.h"
#include "tests/reference/RandomTrees.h"
#include "tests/reference/ReadOutcome.h"
#include "tests/support/ObjectTreeTextExample.h"
#include "tests/support/TempDir.h"
#include "treetext/TreeParser.h"
#include "treetext/fast/CanonicalTreeReader.h"
#include "treetext/fast/QuickTreeReader.h"

using namespace vormel;

namespace {

using ReadWay = TTreeParser::ReadWay;

ReadWay WayOfReading(const std::string& text) {
    TTreeParser parser("FORM.VRL", InputBytes{text});
    try {
        parser.Parse();
    } catch (...) {
        return ReadWay::General;
    }
    return parser.Way();
}

bool ReadInWriterForm(const std::string& text) { return WayOfReading(text) == ReadWay::WriterForm; }

std::string Written(const std::function<void(TDataObject&)>& build) {
    TDataObject root;
    build(root);
    return WrittenText(&root);
}

// A chain of Depth objects below the root, each with a type and an
// attribute.
std::string NestedText(int depth) {
    return Written([depth](TDataObject& root) {
        TDataObject* object = &root;
        for (int i = 0; i < depth; ++i) {
            auto child = std::make_unique<TDataObject>();
            child->SetType("Level");
            child->AddAttribute("Depth", std::to_string(i));
            TDataObject* next = child.get();
            object->AddChild(std::move(child));
            object = next;
        }
    });
}

std::string ListText(int attributes, int children) {
    return Written([=](TDataObject& root) {
        for (int i = 0; i < attributes; ++i) root.AddAttribute("A", std::to_string(i));
        for (int i = 0; i < children; ++i) root.AddChild(std::make_unique<TDataObject>());
    });
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// What the writer writes is read in one pass and copied, and gives exactly
// what the general reader gives.
TEST(WriterFormReader, ReadsWhatTheWriterWrites) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"an empty tree", Written([](TDataObject&) {})},
        {"a type alone", Written([](TDataObject& root) { root.SetType("Project"); })},
        {"escapes of quote, backslash and controls but line ends",
         Written([](TDataObject& root) { root.AddAttribute("Text", std::string("a\"b\\c\td\x01\0e", 11)); })},
        {"bytes of 126 and above", Written([](TDataObject& root) { root.AddAttribute("T", "~\x7f\xe0\xff"); })},
        {"names that are keywords", Written([](TDataObject& root) { root.AddAttribute("object", "type"); })},
        {"texts of 255 bytes", Written([](TDataObject& root) { root.AddAttribute(std::string(255, 'n'), std::string(255, '"')); })},
        {"indentation beyond its 255 blanks", NestedText(200)},
        {"the limits reached", ListText(16380, 16380)},
        {"the example", kObjectTreeTextExample},
    };
    for (const auto& [what, text] : cases) {
        EXPECT_TRUE(ReadInWriterForm(text)) << what;
        const ReadOutcome read = ReadWithParser("FORM.VRL", text);
        EXPECT_EQ(read, ReadPlainly("FORM.VRL", text)) << what;
        EXPECT_EQ(read.written, text) << what;
    }
}

// Every other text takes the general way, with the general outcome: the
// same tree, line count, fatal line and run-time error as the reference.
TEST(WriterFormReader, LeavesEveryOtherTextToTheGeneralReader) {
    const std::string text = Written([](TDataObject& root) {
        root.SetType("Project");
        root.AddAttribute("Name", "x");
        auto child = std::make_unique<TDataObject>();
        child->SetType("Page");
        child->AddAttribute("Name", "p");
        root.AddChild(std::move(child));
    });
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"LF line ends", Replaced(text, "\r\n  type", "\n  type")},
        {"a blank more", Replaced(text, "Name = \"p\"", "Name  = \"p\"")},
        {"a keyword in capitals", Replaced(text, "object = (", "OBJECT = (")},
        {"a comment", Replaced(text, "object = (", "object = ( // here")},
        {"an empty type", Replaced(text, "type = \"Page\"", "type = \"\"")},
        {"an empty attributes clause", Replaced(text, "    Name = \"p\"\r\n", "")},
        {"an escaped line end", Replaced(text, "\"p\"", "\"p\\\r\"")},
        {"an escape the writer does not make", Replaced(text, "\"p\"", "\"\\n\"")},
        {"a control character as it stands", Replaced(text, "\"p\"", "\"\t\"")},
        {"a value of 256 bytes", Replaced(text, "\"p\"", "\"" + std::string(256, 'v') + "\"")},
        {"a name of 256 bytes", Replaced(text, "    Name", "    " + std::string(256, 'N'))},
        {"no empty line before an object", Replaced(text, ")\r\n\r\nobject", ")\r\nobject")},
        {"a byte after the end", text + " "},
        {"no trailer", text.substr(0, text.size() - 5)},
        {"another header", Replaced(text, "Do not edit", "Do edit")},
        {"an unclosed object", Replaced(text, "  )\r\n)\r\n", "  )\r\n")},
        {"16,381 attributes", Replaced(ListText(16380, 0), "  A = \"0\"\r\n", "  A = \"0\"\r\n  A = \"0\"\r\n")},
        {"16,381 children", Replaced(ListText(0, 16380), "\r\nobject = (\r\n)\r\n", "\r\nobject = (\r\n)\r\n\r\nobject = (\r\n)\r\n")},
    };
    for (const auto& [what, edited] : cases) {
        EXPECT_FALSE(ReadInWriterForm(edited)) << what;
        EXPECT_EQ(ReadWithParser("FORM.VRL", edited), ReadPlainly("FORM.VRL", edited)) << what;
    }
}

// Sound text in other spellings is read by the quick reader, with exactly
// the general outcome: tree and line count.
TEST(QuickReader, ReadsSoundTextInAnySpelling) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no blanks, LF line ends", "type=\"P\"\nattributes=(\nA=\"1\"\nB=\"2\")\nobject=(type=\"C\")\n"},
        {"keywords in any letter case", "TYPE = \"P\" Attributes = ( a = \"1\" ) oBJECT = ( )"},
        {"comments of every kind", "// a\r\n<- b\ntype/*c*/=/* d\r\n**/\"P\"  // end without a line end"},
        {"every kind of line end", "\r\n\n\r\r\r\n\n\n\r\n\rtype = \"P\"\r"},
        {"line ends inside a string", "type = \"a\r\nb\n\rc\rd\"\n"},
        {"bytes of 126 and above and controls as blanks", "type\x7e=\xff\"P\"\x01\t\0attributes=()"},
        {"names that are keywords", "attributes = (type = \"1\" object = \"2\" attributes = \"3\")"},
        {"an empty type and an empty clause", "type = \"\" attributes = ( ) object = ( attributes = ( ) )"},
        {"texts of 255 bytes", "attributes = (" + std::string(255, 'N') + " = \"" + std::string(255, 'v') + "\")"},
        {"nothing at all", ""},
    };
    for (const auto& [what, text] : cases) {
        EXPECT_EQ(WayOfReading(text), ReadWay::Quick) << what;
        EXPECT_EQ(ReadWithParser("QUICK.VRL", text), ReadPlainly("QUICK.VRL", text)) << what;
    }
}

// What the quick reader does not know it leaves to the general reader.
TEST(QuickReader, LeavesEveryOtherTextToTheGeneralReader) {
    std::string manyAttributes = "attributes = (";
    for (int i = 0; i < 16381; ++i) manyAttributes += "a=\"\"";
    std::string manyChildren;
    for (int i = 0; i < 16381; ++i) manyChildren += "object=()";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"an escape", "type = \"a\\tb\""},
        {"a doubled quote", "type = \"a\"\"b\""},
        {"single quotes", "type = 'a'"},
        {"a number", "type = 12"},
        {"a comment left open", "type = \"a\" /* open"},
        {"a slash that starts no comment", "type = \"a\" /"},
        {"a name of 256 bytes", "attributes = (" + std::string(256, 'N') + " = \"1\")"},
        {"a value of 256 bytes", "type = \"" + std::string(256, 'v') + "\""},
        {"an unknown clause", "name = \"a\""},
        {"clauses out of order", "attributes = () type = \"a\""},
        {"an object left open", "object = ("},
        {"a close too many", "object = () )"},
        {"16,381 attributes", manyAttributes + ")"},
        {"16,381 children", manyChildren},
    };
    for (const auto& [what, text] : cases) {
        EXPECT_EQ(WayOfReading(text), ReadWay::General) << what;
        EXPECT_EQ(ReadWithParser("QUICK.VRL", text), ReadPlainly("QUICK.VRL", text)) << what;
    }
}

// A file is read a window at a time: windows smaller than a token, than a
// line and than the file give the outcome of the text read from memory,
// whether it is in the writer's form or not, sound or damaged.
TEST(WriterFormReader, WindowsOfAnySizeReadAsTheWholeText) {
    std::mt19937 random(1213);
    std::vector<std::string> texts = {kObjectTreeTextExample, NestedText(150)};
    for (int i = 0; i < 12; ++i) {
        const auto tree = RandomTree(random, 1 + static_cast<int>(random() % 30));
        const std::string written = WrittenText(tree.get());
        texts.push_back(written);
        texts.push_back(RandomSpelling(*tree, random));
        texts.push_back(RandomlyEdited(written, random));
    }
    const TempDir dir;
    const std::string file = dir.File("WINDOW.VRL");
    for (const std::string& text : texts) {
        WriteFileBytes(file, text);
        ReadOutcome expected = ReadWithParser(file, text);
        for (const std::size_t window : {1, 2, 3, 7, 64, 4095, 4096, 5000, 1 << 20}) {
            ASSERT_EQ(ReadFileWithParser(file, window), expected) << "window " << window << ":\n" << text;
        }
    }
}

// Lists of elements with plain values, which either fast reader takes,
// some with an object inside.
std::unique_ptr<TDataObject> PlainProject(int lists, int elements) {
    auto project = std::make_unique<TDataObject>();
    project->SetType("Project");
    for (int list = 0; list < lists; ++list) {
        auto page = std::make_unique<TDataObject>();
        page->SetType("Page" + std::to_string(list % 7));
        for (int i = 0; i < elements; ++i) {
            auto element = std::make_unique<TDataObject>();
            element->SetType("Element");
            element->AddAttribute("Tag", std::to_string(i));
            element->AddAttribute("Text" + std::to_string(i % 5), "step " + std::to_string(i));
            if (i % 3 == 0) element->AddChild(std::make_unique<TDataObject>());
            page->AddChild(std::move(element));
        }
        project->AddChild(std::move(page));
    }
    return project;
}

// Written, a text of plain values, as the quick reader takes it: LF line
// ends, no indentation, no blanks around "=", keywords in capitals, a
// comment before each object clause.
std::string QuickSpelling(const std::string& written) {
    std::string text;
    std::size_t begin = 0;
    for (std::size_t end = written.find("\r\n"); end != std::string::npos;
         end = written.find("\r\n", begin)) {
        std::string line = written.substr(begin, end - begin);
        begin = end + 2;
        line.erase(0, line.find_first_not_of(' '));
        if (const std::size_t equals = line.find(" = "); equals != std::string::npos)
            line.replace(equals, 3, "=");
        if (line.starts_with("object")) line = "/* clause */ OBJECT" + line.substr(6);
        if (line.starts_with("type")) line = "TYPE" + line.substr(4);
        text += line + "\n";
    }
    return text;
}

// The offsets to start the rest of Text at: every one in a short text,
// else those after a line end and some between.
std::vector<std::uint64_t> RestStarts(const std::string& text) {
    std::vector<std::uint64_t> starts;
    for (std::uint64_t at = 0; at <= text.size() + 1; ++at) {
        if (text.size() <= 400 || at % 23 == 0 || (at > 0 && text[at - 1] == '\n')) starts.push_back(at);
    }
    return starts;
}

// A text read by two readers at once, the rest from some offset on, gives
// the outcome of one reader, from whatever offset the rest starts: a clause,
// a token, a comment, a string, a line end pair, past the end. Names that
// only the rest holds come from a table of its own.
TEST(ReadingInTwo, GivesTheOutcomeOfOneReaderFromAnyOffset) {
    std::mt19937 random(1214);
    std::vector<std::string> texts = {
        kObjectTreeTextExample,
        NestedText(130),
        "object=(type=\"A\")\n/* a\nobject=( */ object=()\n// b\nobject=(type=\"OnlyInTheRest\")\n",
        "object=(object=(\n)\n)\nobject=(\n  object=(attributes=(Zed=\"1\"))\n)\n",
        "object=()\n)\nobject=()\n",
        "object=(\nobject=()\n",
        "type=\"a\"\n\robject=()\n\r\nobject=()\r\n\r",
        "object=(type=\"a\nobject=(\")\nobject=()\nattributes=()\n",
    };
    for (int i = 0; i < 6; ++i) {
        const auto tree = RandomTree(random, 1 + static_cast<int>(random() % 30));
        const std::string written = WrittenText(tree.get());
        texts.push_back(written);
        texts.push_back(RandomSpelling(*tree, random));
        texts.push_back(RandomlyEdited(written, random));
    }
    for (const std::string& text : texts) {
        const ReadOutcome expected = ReadWithParser("TWO.VRL", text);
        for (const std::uint64_t restStart : RestStarts(text)) {
            ASSERT_EQ(ReadWithParser("TWO.VRL", text, restStart), expected)
                << "rest from " << restStart << ":\n"
                << text;
        }
    }
}

// At the start of an object clause the rest is joined, by either fast
// reader, from memory or from a file read a window at a time, whether it
// starts inside objects or at the root.
TEST(ReadingInTwo, JoinsTheRestAtAClauseStart) {
    const auto tree = PlainProject(3, 8);
    const std::string written = WrittenText(tree.get());
    const std::string spelled = QuickSpelling(written);
    const TempDir dir;
    const std::string file = dir.File("TWO.VRL");
    for (const auto& [text, way] :
         {std::pair{written, ReadWay::WriterForm}, std::pair{spelled, ReadWay::Quick}}) {
        const ReadOutcome expected = ReadWithParser("TWO.VRL", text);
        WriteFileBytes(file, text);
        int joined = 0;
        for (std::size_t at = text.find('\n', 2); at != std::string::npos; at = text.find('\n', at + 1)) {
            const std::size_t restStart = way == ReadWay::WriterForm ? at - 1 : at + 1;
            const bool clauseStart = way == ReadWay::WriterForm
                                         ? CanonicalTreeReader::FindRestStart(text.substr(at - 2)) == 1
                                         : QuickTreeReader::FindRestStart(text.substr(at)) == 1;
            if (!clauseStart) continue;
            TTreeParser parser("TWO.VRL", InputBytes{text});
            parser.ReadInTwoFrom(restStart);
            parser.Parse();
            EXPECT_EQ(parser.Way(), way);
            EXPECT_TRUE(parser.ReadByTwoReaders()) << "rest from " << restStart;
            ASSERT_EQ(ReadFileWithParser(file, 64, restStart), expected) << "rest from " << restStart;
            ++joined;
        }
        EXPECT_GT(joined, 10);
    }
}

// The limit of a list holds where the rest adds to a list begun before its
// start, and a large text is read in two by itself.
TEST(ReadingInTwo, KeepsTheLimitsAndStartsByItselfInLargeTexts) {
    const std::string full = ListText(0, 16380);
    const std::string beyond =
        Replaced(full, "\r\nobject = (\r\n)\r\n", "\r\nobject = (\r\n)\r\n\r\nobject = (\r\n)\r\n");
    for (const std::string& text : {full, beyond}) {
        const std::uint64_t middle = text.find("\r\n\r\nobject", text.size() / 2) + 2;
        EXPECT_EQ(ReadWithParser("TWO.VRL", text, middle), ReadPlainly("TWO.VRL", text));
    }

    const auto project = PlainProject(40, 2000);
    const std::string written = WrittenText(project.get());
    for (const std::string& text : {written, QuickSpelling(written)}) {
        ASSERT_GE(text.size(), TTreeParser::kReadInTwoSize);
        TTreeParser parser("LARGE.VRL", InputBytes{text});
        parser.Parse();
        EXPECT_TRUE(parser.ReadByTwoReaders());
        EXPECT_EQ(ReadOutcome::OfTree(*parser.Root(), parser.LineCount()), ReadPlainly("LARGE.VRL", text));
    }
}

}  // namespace
