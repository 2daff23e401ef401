#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <thread>

namespace vormel {

// Writes buffers to a file on a thread of its own, one at a time, while its
// owner fills the next one: the system's copy of the bytes then costs the
// owner no time. The owner's thread and this one never touch the same
// buffer, and the file only through this one while a write is pending.
class WriteBehind {
public:
    explicit WriteBehind(std::FILE* file);
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;
    // Waits for the pending write.
    ~WriteBehind();

    // Waits for the write before, then writes the Count bytes at Bytes in
    // the background; they must stay untouched until the next Start or
    // Wait. The answer is that of Wait for the write before.
    int Start(const char* bytes, std::size_t count);
    // Empties the file, a regular one, in the background before any write.
    void StartEmptying();
    // Waits for the pending write; the system's error number (errno) of the
    // first write that failed, 0 while all went well.
    int Wait();

private:
    // Start, emptying the file first when EmptyFirst.
    int Queue(const char* bytes, std::size_t count, bool emptyFirst);
    void Run();

    std::FILE* file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const char* bytes_ = nullptr;
    std::size_t count_ = 0;
    bool emptyFirst_ = false;
    bool pending_ = false;
    bool stopping_ = false;
    int error_ = 0;
    std::thread thread_;  // last: it starts once the fields above are made
};

}  // namespace vormel
