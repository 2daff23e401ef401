/*
 * Tests the buffered file reader: reads and seeks that cross its buffer, a read past the end, and
 * files that cannot be opened.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/BufferedFileReader.h"
#include "tests/support/TempDir.h"

using namespace vormel;

TEST(BufferedFileReader, ReadsBytesAcrossBufferBoundaries) {
    TempDir dir;
    std::string content;
    // The bytes run from 0 to 250 and repeat, so neighbouring positions always hold different
    // bytes.
    for (int i = 0; i < 1000; ++i) content += static_cast<char>(i % 251);
    WriteFileBytes(dir.File("in"), content);
    // A 64-byte buffer makes the 100 single reads and the 300-byte block cross several refills.
    BufferedFileReader reader(dir.File("in"), 64);
    for (std::size_t i = 0; i < 100; ++i) ASSERT_EQ(reader.ReadByte(), content[i]);
    char block[300];
    reader.Read(block, sizeof block);
    EXPECT_EQ(std::string(block, sizeof block), content.substr(100, 300));
    EXPECT_EQ(reader.Position(), 400);
    // Seeks back to just behind the current place and then far behind it, and each time checks the
    // byte read there.
    reader.Seek(399);
    EXPECT_EQ(reader.ReadByte(), content[399]);
    reader.Seek(10);
    EXPECT_EQ(reader.ReadByte(), content[10]);
    EXPECT_EQ(reader.Status(), 0);
}

TEST(BufferedFileReader, FailsForGoodAtTheEnd) {
    TempDir dir;
    WriteFileBytes(dir.File("in"), "abc");
    BufferedFileReader reader(dir.File("in"), 4096);
    char block[4] = {'x', 'x', 'x', 'x'};
    // Asking four bytes of a three-byte file fails: the block comes back all zero and Position
    // gives -1.
    reader.Read(block, 4);
    EXPECT_EQ(std::string(block, 4), std::string(4, '\0'));
    EXPECT_NE(reader.Status(), 0);
    EXPECT_EQ(reader.Position(), -1);
    // The failure sticks, and a Seek to the start does not clear it.
    reader.Seek(0);
    EXPECT_EQ(reader.ReadByte(), '\0');
    EXPECT_NE(reader.Status(), 0);
}

TEST(BufferedFileReader, ReportsFilesThatCannotBeOpened) {
    TempDir dir;
    // A missing name and a directory are both files that cannot be opened.
    for (const std::string& name : {dir.File("missing"), dir.Path().string()}) {
        BufferedFileReader reader(name, 4096);
        EXPECT_NE(reader.Status(), 0) << name;
        EXPECT_EQ(reader.Position(), -1);
        EXPECT_EQ(reader.ReadByte(), '\0');
    }
}
