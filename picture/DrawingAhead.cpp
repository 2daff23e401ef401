/*
 * Draws the odd-indexed lists on a producer thread and hands them out, in order, to TakeNext
 * through a bounded queue guarded by mutex_. changed_ wakes both sides: the thread waits while
 * kAhead drawings are queued, and TakeNext waits until one is queued or a failure is stored.
 */
#include "picture/DrawingAhead.h"

#include <utility>

namespace vormel {

DrawingAhead::DrawingAhead(const TDataObject& project, const XmlText& text, const PictureMessages& messages,
                           Finish finish)
    : project_(project), drawing_(text, messages), finish_(std::move(finish)), thread_([this](std::stop_token stop) { DrawOddLists(stop); }) {}

DrawnList DrawingAhead::TakeNext() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !drawn_.empty() || failure_ != nullptr; });
    // Drawings already queued are still handed out first; the stored exception is rethrown only
    // once the queue is empty.
    if (drawn_.empty()) std::rethrow_exception(failure_);
    DrawnList next = std::move(drawn_.front());
    drawn_.pop_front();
    changed_.notify_all();
    return next;
}

void DrawingAhead::DrawOddLists(const std::stop_token& stop) {
    try {
        for (int i = 1; i < project_.ChildCount(); i += 2) {
            DrawnList list;
            drawing_.Draw(list.svg, *project_.Child(i), i, list.styleAt);
            finish_(i, list);
            std::unique_lock lock(mutex_);
            // The wait returns false once stop is requested, and the thread then ends without
            // queuing this list.
            if (!changed_.wait(lock, stop, [this] { return drawn_.size() < kAhead; })) return;
            drawn_.push_back(std::move(list));
            changed_.notify_all();
        }
    } catch (...) {
        const std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
        changed_.notify_all();
    }
}

}  // namespace vormel
