#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <string>

#include "pascal/PascalCodeGenerator.h"
#include "programs/vormelc/OutputPipeline.h"
#include "tests/support/CountingDemo.h"
#include "tests/support/GeneratedLines.h"
#include "tests/support/TempDir.h"
#include "tree/NameTable.h"
#include "treetext/ObjectTreeWriter.h"
#include "treetext/TreeParser.h"

namespace vormel {
namespace {

// The counting demo as text with LF line ends, which no fast reader copies:
// its .VRC is written from the tree, on a thread of its own.
std::string CountingDemoText(const TempDir& dir) {
    {
        TObjectTreeWriter writer(dir.File("DEMO.VRL"));
        writer.WriteTree(CountingDemoProject().get());
    }
    std::string text = ReadFileBytes(dir.File("DEMO.VRL"));
    std::erase(text, '\r');
    return text;
}

// While the copy is written on another thread, no name can be added to the
// table that thread reads; the names the generator adds are there already.
TEST(OutputPipeline, SealsTheNameTableWhileTheCopyIsWritten) {
    const TempDir dir;
    WriteFileBytes(dir.File("P.VRL"), CountingDemoText(dir));
    TTreeParser parser(dir.File("P.VRL"));
    parser.Parse();
    ASSERT_NE(parser.Way(), TTreeParser::ReadWay::WriterForm);
    TObjectTreeWriter treeWriter(dir.File("P.VRC"));
    TPascalCodeGenerator generator(dir.File("P.PP"));
    std::ostringstream console;
    bool refused = false;
    OutputPipeline(parser, treeWriter, generator).Run([&](TDataObject* root) {
        for (std::string_view mark : TPascalCodeGenerator::kTreeMarks) {
            EXPECT_NO_THROW(NameTable::Shared().Intern(mark));
        }
        try {
            NameTable::Shared().Intern("NameAddedWhileTheCopyIsWritten");
        } catch (const std::logic_error&) {
            refused = true;
        }
        generator.Generate(root, console);
    });
    EXPECT_TRUE(refused);
    EXPECT_NO_THROW(NameTable::Shared().Intern("NameAddedAfterTheRun"));
    // The copy was written before the generator marked the list.
    EXPECT_EQ(ReadFileBytes(dir.File("P.VRC")), ReadFileBytes(dir.File("DEMO.VRL")));
    ExpectLinesWithRemarks(CountingDemoProgram(), SplitLines(ReadFileBytes(dir.File("P.PP"))));
}

}  // namespace
}  // namespace vormel
