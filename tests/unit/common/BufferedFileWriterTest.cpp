#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/BufferedFileWriter.h"
#include "common/InputStream.h"
#include "tests/support/TempDir.h"

using namespace vormel;

namespace {

// Pieces of every size around the buffer's, written in each way the writer
// knows (copied in, made in place, copied from an input in memory or in a
// file), come out in their order, to a file as to memory.
TEST(BufferedFileWriter, KeepsTheOrderOfPiecesOfAnySizeWrittenInEveryWay) {
    constexpr std::size_t kBuffer = 16;
    const TempDir dir;
    std::string source;
    for (int i = 0; i < 200; ++i) source += static_cast<char>('a' + i % 26);
    WriteFileBytes(dir.File("SOURCE"), source);
    const InputStream inMemory(source);
    const InputStream inFile = InputStream::OpenFile(dir.File("SOURCE"));

    std::mt19937 random(16);
    std::string expected;
    std::string memory;
    {
        BufferedFileWriter toFile(dir.File("OUT"), kBuffer);
        BufferedFileWriter toMemory(&memory, kBuffer);
        for (int piece = 0; piece < 300; ++piece) {
            const std::size_t size = random() % 40;
            const std::size_t begin = random() % (source.size() - size);
            const std::string_view bytes = std::string_view(source).substr(begin, size);
            expected += bytes;
            for (BufferedFileWriter* writer : {&toFile, &toMemory}) {
                switch (piece % 4) {
                    case 0: writer->Write(bytes); break;
                    case 1:
                        if (bytes.size() <= kBuffer) {
                            std::memcpy(writer->Reserve(bytes.size()), bytes.data(), bytes.size());
                            writer->Commit(bytes.size());
                        } else {
                            writer->Write(bytes);
                        }
                        break;
                    case 2: writer->CopyFrom(inMemory, begin, begin + size); break;
                    default: writer->CopyFrom(inFile, begin, begin + size); break;
                }
            }
        }
        toFile.Close();
        EXPECT_EQ(toFile.Status(), 0);
    }
    EXPECT_EQ(ReadFileBytes(dir.File("OUT")), expected);
    EXPECT_EQ(memory, expected);
}

// A file that exists holds exactly what was written once the writer is
// closed, whichever way of writing comes first, and is empty when nothing
// was written: one emptied first, small or large (emptied in the
// background), as one written over, longer or shorter than before.
TEST(BufferedFileWriter, ReplacesWhatAFileHeldWhicheverWriteComesFirst) {
    using OldBytes = BufferedFileWriter::OldBytes;
    constexpr std::size_t kBuffer = 16;
    const TempDir dir;
    const std::string source = "the new bytes of the file, longer than its buffer";
    WriteFileBytes(dir.File("SOURCE"), source);
    const InputStream inFile = InputStream::OpenFile(dir.File("SOURCE"));
    const std::vector<std::pair<const char*, std::function<void(BufferedFileWriter&)>>> firstWrites = {
        {"nothing", [](BufferedFileWriter&) {}},
        {"a few bytes", [](BufferedFileWriter& writer) { writer.Write("few"); }},
        {"a full buffer",
         [&](BufferedFileWriter& writer) {
             writer.Write(source.substr(0, kBuffer - 1));
             writer.Write("xy");
         }},
        {"a piece larger than the buffer", [&](BufferedFileWriter& writer) { writer.Write(source); }},
        {"a copy", [&](BufferedFileWriter& writer) { writer.CopyFrom(inFile, 4, source.size()); }},
    };
    for (const OldBytes oldBytes : {OldBytes::EmptiedFirst, OldBytes::WrittenOver}) {
        for (const std::size_t oldSize : {std::size_t{20}, std::size_t{1000}, std::size_t{3} << 20}) {
            for (const auto& [what, write] : firstWrites) {
                WriteFileBytes(dir.File("OUT"), std::string(oldSize, 'o'));
                std::string expected;
                {
                    BufferedFileWriter writer(dir.File("OUT"), kBuffer, oldBytes);
                    if (oldBytes == OldBytes::EmptiedFirst && oldSize < (1 << 20)) {
                        EXPECT_EQ(ReadFileBytes(dir.File("OUT")), "") << what;
                    }
                    std::string memory;
                    BufferedFileWriter toMemory(&memory, kBuffer);
                    write(toMemory);
                    toMemory.Close();
                    expected = memory;
                    write(writer);
                    writer.Close();
                    EXPECT_EQ(writer.Status(), 0) << what;
                }
                EXPECT_EQ(ReadFileBytes(dir.File("OUT")), expected)
                    << what << " over " << oldSize
                    << " bytes, written over: " << (oldBytes == OldBytes::WrittenOver);
            }
        }
    }
}

// A full device fails every way of writing, with the system's reason.
TEST(BufferedFileWriter, FailsOnAFullDeviceInEveryWay) {
    const std::string large(100, 'x');
    const InputStream input(large);
    for (int way = 0; way < 3; ++way) {
        BufferedFileWriter writer("/dev/full", 16);
        if (way == 0) writer.Write(large);
        if (way == 1) writer.CopyFrom(input, 0, large.size());
        if (way == 2) {
            for (int i = 0; i < 10; ++i) writer.Write("small");
        }
        writer.Close();
        EXPECT_EQ(writer.Status(), BufferedFileWriter::kWriteError) << way;
        EXPECT_EQ(writer.ErrorNumber(), ENOSPC) << way;
    }
}

}  // namespace
