#include "common/WriteBehind.h"

#include <sys/stat.h>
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

int WriteBehind::Start(const char* bytes, std::size_t count, bool emptyFirst) {
    std::unique_lock lock(mutex_);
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

int WriteBehind::Empty(std::FILE* file) {
    const int descriptor = ::fileno(file);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return errno;
    if (!S_ISREG(status.st_mode) || status.st_size == 0) return 0;
    return ::ftruncate(descriptor, 0) == 0 ? 0 : errno;
}

void WriteBehind::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_) return;
        const char* const bytes = bytes_;
        const std::size_t count = count_;
        const bool emptyFirst = emptyFirst_;
        const bool failedBefore = error_ != 0;
        lock.unlock();
        int error = failedBefore || !emptyFirst ? 0 : Empty(file_);
        if (!failedBefore && error == 0 && std::fwrite(bytes, 1, count, file_) != count)
            error = errno != 0 ? errno : EIO;
        lock.lock();
        if (error_ == 0) error_ = error;
        pending_ = false;
        changed_.notify_all();
    }
}

}  // namespace vormel
