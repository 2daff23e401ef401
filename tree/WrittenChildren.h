#pragma once

#include <atomic>
#include <climits>

namespace vormel {

// How many of the root's children a writer on another thread has written,
// in child order, so that a thread that changes a child (the generator marks
// the elements of a list) waits until that child is written.
class WrittenChildren {
public:
    // The writer: the first Count children are written.
    void Written(int count) {
        count_.store(count, std::memory_order_release);
        count_.notify_all();
    }
    // The writer: it writes no more, whether done or stopped.
    void Ended() { Written(INT_MAX); }
    // Waits until child Index is written.
    void WaitFor(int index) const {
        for (int count = count_.load(std::memory_order_acquire); count <= index;
             count = count_.load(std::memory_order_acquire)) {
            count_.wait(count, std::memory_order_acquire);
        }
    }

private:
    std::atomic<int> count_{0};
};

}  // namespace vormel
