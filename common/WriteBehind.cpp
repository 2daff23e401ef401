/*
 * Runs one writer thread per file. Queue waits until no write is pending, hands over the buffer
 * under the mutex and wakes the thread. Run writes the buffer with the lock released, keeps the
 * first error and clears pending_. Wait and the destructor block on the same condition variable.
 */
#include "common/WriteBehind.h"

#include <unistd.h>

#include <cerrno>

namespace vormel {

WriteBehind::WriteBehind(std::FILE* file) : file_(file), thread_([this] { Run(); }) {}

WriteBehind::~WriteBehind() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

int WriteBehind::Start(const char* bytes, std::size_t count) { return Queue(bytes, count, false); }

void WriteBehind::StartEmptying() { Queue(nullptr, 0, true); }

int WriteBehind::Queue(const char* bytes, std::size_t count, bool emptyFirst) {
    std::unique_lock lock(mutex_);
    // Only one buffer is ever pending; a second Start blocks here until the thread is done.
    changed_.wait(lock, [this] { return !pending_; });
    bytes_ = bytes;
    count_ = count;
    emptyFirst_ = emptyFirst;
    pending_ = true;
    const int error = error_;
    lock.unlock();
    changed_.notify_all();
    return error;
}

int WriteBehind::Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
    return error_;
}

void WriteBehind::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ || stopping_; });
        // A stop request ends the thread only when no write is pending, so the destructor's join
        // follows the last write.
        if (!pending_) return;
        const char* const bytes = bytes_;
        const std::size_t count = count_;
        const bool emptyFirst = emptyFirst_;
        const bool failedBefore = error_ != 0;
        lock.unlock();
        int error = 0;
        // After a failure, later emptying and writes are skipped, so error_ keeps the first error.
        if (!failedBefore && emptyFirst && ::ftruncate(::fileno(file_), 0) != 0) error = errno;
        if (!failedBefore && error == 0 && count > 0 && std::fwrite(bytes, 1, count, file_) != count)
            error = errno != 0 ? errno : EIO;
        lock.lock();
        if (error_ == 0) error_ = error;
        pending_ = false;
        changed_.notify_all();
    }
}

}  // namespace vormel
