#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "treetext/ObjectTreeWriter.h"
#include "tests/support/GeneratedFile.h"
#include "tests/support/TempDir.h"

using namespace vormel;

namespace {

const std::string kHeader = kLineCommentHeader;
const std::string kTrailer(kLineCommentTrailer);

std::string WrittenTree(const TDataObject* root) {
    TempDir dir;
    const std::string file = dir.File("tree.vrc");
    {
        TObjectTreeWriter writer(file);
        writer.WriteTree(root);
    }
    return ReadFileBytes(file);
}

// The lines joined with CR LF, each one ended.
std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::unique_ptr<TDataObject> Object(const std::string& type) {
    auto object = std::make_unique<TDataObject>();
    object->SetType(type);
    return object;
}

}  // namespace

TEST(TObjectTreeWriter, WritesTheWorkedExampleByteForByte) {
    auto root = Object("Kelbon Project File");
    root->AddAttribute("Version", "1.0");
    root->AddAttribute("Name", "demo");
    root->AddAttribute("File", "C:\\WORK\\DEMO.PRO");
    auto page = Object("Page");
    page->AddAttribute("Name", "Main \"A\"");
    auto entry = Object("Entry");
    entry->AddAttribute("Tag", "7");
    page->AddChild(std::move(entry));
    root->AddChild(std::move(page));

    EXPECT_EQ(WrittenTree(root.get()),
              Lines({"",
                     "// " + std::string(kGeneratorSignature),
                     "// Do not edit manually.",
                     "",
                     "type = \"Kelbon Project File\"",
                     "attributes = (",
                     "  Version = \"1.0\"",
                     "  Name = \"demo\"",
                     "  File = \"C:\\\\WORK\\\\DEMO.PRO\"",
                     ")",
                     "",
                     "object = (",
                     "  type = \"Page\"",
                     "  attributes = (",
                     "    Name = \"Main \\\"A\\\"\"",
                     "  )",
                     "",
                     "  object = (",
                     "    type = \"Entry\"",
                     "    attributes = (",
                     "      Tag = \"7\"",
                     "    )",
                     "  )",
                     ")",
                     "",
                     "// End of file."}));
}

TEST(TObjectTreeWriter, FramesEmptyAndAbsentRoots) {
    const TDataObject empty;
    EXPECT_EQ(WrittenTree(&empty), kHeader + "\r\n\r\n" + kTrailer);
    EXPECT_EQ(WrittenTree(nullptr), kHeader + "\r\n// Data object is not assigned.\r\n\r\n" + kTrailer);
}

TEST(TObjectTreeWriter, WritesBodiesAtTheirDepth) {
    TDataObject root;
    auto first = Object("");
    auto second = Object("T");
    second->AddAttribute("Same", "");
    second->AddAttribute("Same", "\r\n");
    auto grandchild = Object("\xC2\xEE\xE4\xE0");
    grandchild->AddAttribute("A", "1");
    second->AddChild(std::move(grandchild));
    root.AddChild(std::move(first));
    root.AddChild(std::move(second));

    EXPECT_EQ(WrittenTree(&root),
              kHeader + "\r\n" +
                  Lines({"", "object = (", ")", "", "object = (", "  type = \"T\"", "  attributes = (",
                         "    Same = \"\"", "    Same = \"\\\r\\\n\"", "  )", "", "  object = (",
                         "    type = \"\xC2\xEE\xE4\xE0\"", "    attributes = (", "      A = \"1\"",
                         "    )", "  )", ")"}) +
                  "\r\n" + kTrailer);
}

TEST(TObjectTreeWriter, CapsIndentationAt255BlanksInDeepTrees) {
    constexpr int kDepth = 200000;
    auto root = std::make_unique<TDataObject>();
    TDataObject* deepest = root.get();
    for (int depth = 0; depth < kDepth; ++depth) {
        auto child = Object("");
        TDataObject* const next = child.get();
        deepest->AddChild(std::move(child));
        deepest = next;
    }
    deepest->SetType("Leaf");
    const std::string written = WrittenTree(root.get());
    const std::string leafLine = std::string(255, ' ') + "type = \"Leaf\"\r\n";
    EXPECT_NE(written.find("\r\n" + leafLine), std::string::npos);
    EXPECT_NE(written.find("\r\n" + std::string(254, ' ') + "object = (\r\n"), std::string::npos);
    // Every level opens and closes once.
    std::size_t opened = 0;
    for (std::size_t at = written.find("object = ("); at != std::string::npos;
         at = written.find("object = (", at + 1)) {
        ++opened;
    }
    EXPECT_EQ(opened, static_cast<std::size_t>(kDepth));
    EXPECT_EQ(written.substr(written.size() - kTrailer.size() - 5), ")\r\n\r\n" + kTrailer);
}

TEST(TObjectTreeWriter, WritesAttributeLinesAtEveryDepth) {
    // The same names at many depths, a name of the longest length, and
    // depths beyond the capped indentation.
    const std::string longName(255, 'n');
    auto root = std::make_unique<TDataObject>();
    TDataObject* deepest = root.get();
    std::string expectedLines;
    for (int depth = 0; depth <= 140; ++depth) {
        deepest->AddAttribute("Depth", std::to_string(depth));
        deepest->AddAttribute(longName, "\"");
        const std::string indentation(static_cast<std::size_t>(std::min(2 * depth, 255)) + 2, ' ');
        expectedLines += indentation + "Depth = \"" + std::to_string(depth) + "\"\r\n";
        expectedLines += indentation + longName + " = \"\\\"\"\r\n";
        auto child = Object("");
        TDataObject* const next = child.get();
        deepest->AddChild(std::move(child));
        deepest = next;
    }
    std::string attributeLines;
    const std::string written = WrittenTree(root.get());
    for (std::size_t at = 0; at < written.size();) {
        const std::size_t end = written.find("\r\n", at) + 2;
        const std::string line = written.substr(at, end - at);
        if (line.find(" = \"") != std::string::npos) attributeLines += line;
        at = end;
    }
    EXPECT_EQ(attributeLines, expectedLines);
}
