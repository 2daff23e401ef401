/*
 * Two threads share one mutex and the condition variable changed_, each looping in Work: it hands
 * out the done lists at the front of taken_, else takes and draws the next list within reach, else
 * waits. Drawing and both consumers run unlocked, and each change to the shared state is followed
 * by notify_all so the other thread looks again.
 */
#include "picture/ListsOnTwoThreads.h"

#include <thread>
#include <utility>

namespace vormel {

ListsOnTwoThreads::ListsOnTwoThreads(const TDataObject& project, const XmlText& text, const PictureMessages& messages,
                           const CallIndex& calls, Consumer finish, Consumer handOut, std::size_t aheadBytes)
    : project_(project),
      text_(text),
      messages_(messages),
      calls_(calls),
      finish_(std::move(finish)),
      handOut_(std::move(handOut)),
      aheadBytes_(aheadBytes) {}

void ListsOnTwoThreads::DrawAll() {
    {
        ListDrawing ownDrawing(text_, messages_, calls_);
        // ownDrawing is declared before the thread, so the jthread joins at the end of the block
        // before ownDrawing is destroyed, and failure_ is read only after both threads stopped.
        const std::jthread own([this, &ownDrawing] { Work(ownDrawing); });
        ListDrawing callersDrawing(text_, messages_, calls_);
        Work(callersDrawing);
    }
    if (failure_ != nullptr) std::rethrow_exception(failure_);
}

void ListsOnTwoThreads::Work(ListDrawing& drawing) {
    std::unique_lock lock(mutex_);
    while (!Ended()) {
        // handingOut_ lets only one thread hand out at a time, which keeps the HandOut calls one
        // by one and in list order.
        if (!handingOut_ && !taken_.empty() && taken_.front().done) {
            HandOutDone(lock);
        } else if (const int index = TakeList(); index >= 0) {
            Draw(drawing, index, lock);
        } else {
            changed_.wait(lock);
        }
    }
}

int ListsOnTwoThreads::TakeList() {
    if (nextToTake_ >= project_.ChildCount() || nextToTake_ >= nextToHandOut_ + kAhead) return -1;
    // The next list to hand out is always taken.
    if (nextToTake_ > nextToHandOut_ && waitingBytes_ >= aheadBytes_) return -1;
    taken_.emplace_back();
    return nextToTake_++;
}

void ListsOnTwoThreads::Draw(ListDrawing& drawing, int index, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    Taken outcome;
    try {
        drawing.Draw(outcome.drawn, *project_.Child(index), index);
        finish_(index, outcome.drawn);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    outcome.done = true;
    lock.lock();
    waitingBytes_ += outcome.drawn.svg.size();
    // The slot is the list's offset from nextToHandOut_: list 5 with nextToHandOut_ at 3 goes to
    // taken_[2].
    taken_[static_cast<std::size_t>(index - nextToHandOut_)] = std::move(outcome);
    changed_.notify_all();
}

void ListsOnTwoThreads::HandOutDone(std::unique_lock<std::mutex>& lock) {
    handingOut_ = true;
    while (failure_ == nullptr && !taken_.empty() && taken_.front().done) {
        Taken next = std::move(taken_.front());
        taken_.pop_front();
        waitingBytes_ -= next.drawn.svg.size();
        const int index = nextToHandOut_++;
        lock.unlock();
        if (next.failure == nullptr) {
            try {
                handOut_(index, next.drawn);
            } catch (...) {
                next.failure = std::current_exception();
            }
        }
        lock.lock();
        // The first failure in list order stops this loop and, through Ended, both threads.
        failure_ = next.failure;
        changed_.notify_all();
    }
    handingOut_ = false;
    changed_.notify_all();
}

}  // namespace vormel
