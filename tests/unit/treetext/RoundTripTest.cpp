#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/reference/RandomTrees.h"
#include "tests/reference/ReadOutcome.h"

using namespace vormel;

namespace {

// Random trees -> writer -> reader: the same tree, and written again the
// same bytes.
TEST(RoundTrip, WrittenTreesReadBackAsTheyWere) {
    std::mt19937 random(20001127);
    for (int round = 0; round < 300; ++round) {
        const auto tree = RandomTree(random, 1 + static_cast<int>(random() % 40));
        const std::string text = WrittenText(tree.get());
        const ReadOutcome read = ReadWithParser("ROUND.VRL", text);
        ASSERT_EQ(read.fatalLine, "") << text;
        ASSERT_EQ(read.tree, TreeFingerprint(*tree)) << text;
        ASSERT_EQ(read.written, text);
    }
}

TEST(RoundTrip, AnEmptyTreeIsTheFramingAlone) {
    const TDataObject empty;
    const std::string text = WrittenText(&empty);
    EXPECT_EQ(text, "\r\n// TCodeGenerator/Vormel version 0.00 alpha by Orlan [27-11-00]\r\n"
                    "// Do not edit manually.\r\n\r\n\r\n// End of file.\r\n");
    const ReadOutcome read = ReadWithParser("EMPTY.VRL", text);
    EXPECT_EQ(read.tree, TreeFingerprint(empty));
    EXPECT_EQ(read.lineCount, 7u);
}

}  // namespace
