/*
 * Tests ByteReader over bytes in memory the same way as the buffered file reader, adds seeks
 * outside the input, and tests ReadInputFile, whose bytes and status a reader can start from.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/ByteReader.h"
#include "common/InputBytes.h"
#include "tests/support/TempDir.h"

using namespace vormel;

TEST(ByteReader, ReadsAndSeeksAnywhereInTheInput) {
    std::string content;
    for (int i = 0; i < 1000; ++i) content += static_cast<char>(i % 251);
    ByteReader reader(content);
    for (std::size_t i = 0; i < 100; ++i) ASSERT_EQ(reader.ReadByte(), content[i]);
    char block[300];
    reader.Read(block, sizeof block);
    EXPECT_EQ(std::string(block, sizeof block), content.substr(100, 300));
    // After 100 single reads and a 300-byte block the position is 400.
    EXPECT_EQ(reader.Position(), 400);
    reader.Seek(399);
    EXPECT_EQ(reader.ReadByte(), content[399]);
    reader.Seek(10);
    EXPECT_EQ(reader.ReadByte(), content[10]);
    EXPECT_EQ(reader.Status(), 0);
}

TEST(ByteReader, FailsForGoodAtTheEnd) {
    const std::string content = "abc";
    ByteReader reader(content);
    char block[4] = {'x', 'x', 'x', 'x'};
    // Reading past the end zeroes the whole block and leaves the reader failed; the later Seek
    // does not recover it.
    reader.Read(block, 4);
    EXPECT_EQ(std::string(block, 4), std::string(4, '\0'));
    EXPECT_NE(reader.Status(), 0);
    EXPECT_EQ(reader.Position(), -1);
    reader.Seek(0);
    EXPECT_EQ(reader.ReadByte(), '\0');
    EXPECT_NE(reader.Status(), 0);
}

TEST(ByteReader, SeekOutsideTheInputFails) {
    const std::string content = "abc";
    ByteReader end(content);
    // Seeking to the size, 3 here, is allowed; one byte further, or before the start, gives
    // kReadError.
    end.Seek(3);
    EXPECT_EQ(end.Status(), 0) << "the end itself is a place";
    end.Seek(4);
    EXPECT_EQ(end.Status(), ByteReader::kReadError);
    ByteReader before(content);
    before.Seek(-1);
    EXPECT_EQ(before.Status(), ByteReader::kReadError);
}

TEST(InputBytes, FilesThatCannotBeReadGiveNoBytesAndAStatus) {
    TempDir dir;
    // The length 3 is given so the NUL byte inside stays part of the content.
    WriteFileBytes(dir.File("in"), std::string("a\0b", 3));
    const InputBytes read = ReadInputFile(dir.File("in"));
    EXPECT_EQ(read.status, 0);
    EXPECT_EQ(read.bytes, std::string("a\0b", 3));
    for (const std::string& name : {dir.File("missing"), dir.Path().string()}) {
        const InputBytes input = ReadInputFile(name);
        EXPECT_EQ(input.status, InputBytes::kOpenError) << name;
        EXPECT_TRUE(input.bytes.empty());
        // A reader started from a failed input's status begins failed: Position gives -1 and
        // ReadByte gives NUL.
        ByteReader reader(input.bytes, input.status);
        EXPECT_EQ(reader.Position(), -1);
        EXPECT_EQ(reader.ReadByte(), '\0');
    }
}
