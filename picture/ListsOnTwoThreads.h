#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>

#include "picture/CallIndex.h"
#include "picture/ListDrawing.h"
#include "picture/PictureMessages.h"
#include "picture/XmlText.h"
#include "tree/DataObject.h"

namespace vormel {

// Draws the lists of a project on two threads at once, the caller's and one
// of its own. Each thread takes the next list nobody has taken, draws it and
// hands it to Finish (to write its file, say); the drawings also go to
// HandOut, one at a time and in list order, on whichever thread finds the
// next one done. Lists are taken at most kAhead lists after the next one to
// hand out, and only while the drawings waiting to be handed out hold less
// than kAheadBytes: a large list takes long to draw, and meanwhile the other
// thread goes on with the next ones, up to the next large one. The drawings
// read the tree, which nothing may change meanwhile.
class ListsOnTwoThreads {
public:
    static constexpr int kAhead = 64;
    static constexpr std::size_t kAheadBytes = std::size_t{32} << 20;
    using Consumer = std::function<void(int index, const DrawnList& list)>;

    ListsOnTwoThreads(const TDataObject& project, const XmlText& text, const PictureMessages& messages,
                 const CallIndex& calls, Consumer finish, Consumer handOut,
                 std::size_t aheadBytes = kAheadBytes);
    ListsOnTwoThreads(const ListsOnTwoThreads&) = delete;
    ListsOnTwoThreads& operator=(const ListsOnTwoThreads&) = delete;

    // Draws every list; ends with the failure of the first list (in list
    // order) that could not be drawn, finished or handed out, after the
    // lists before it were handed out.
    void DrawAll();

private:
    // A list taken: its drawing once it is done, or what went wrong.
    struct Taken {
        bool done = false;
        DrawnList drawn;
        std::exception_ptr failure;
    };

    // What one thread does until every list is handed out or one failed.
    void Work(ListDrawing& drawing);
    // The next list nobody has taken, now taken, or -1 when there is none
    // within reach. Only with the mutex held, as the two below.
    int TakeList();
    // Draws and finishes list Index with Drawing, without the mutex, and
    // keeps the outcome with it.
    void Draw(ListDrawing& drawing, int index, std::unique_lock<std::mutex>& lock);
    // Hands out the lists that are done, from the next one on in order.
    void HandOutDone(std::unique_lock<std::mutex>& lock);
    bool Ended() const {
        return failure_ != nullptr || (nextToHandOut_ == project_.ChildCount() && !handingOut_);
    }

    const TDataObject& project_;
    const XmlText& text_;
    const PictureMessages& messages_;
    const CallIndex& calls_;
    const Consumer finish_;
    const Consumer handOut_;
    const std::size_t aheadBytes_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int nextToHandOut_ = 0;
    int nextToTake_ = 0;
    std::deque<Taken> taken_;       // lists nextToHandOut_ .. nextToTake_ - 1
    std::size_t waitingBytes_ = 0;  // of the drawings done and not handed out
    bool handingOut_ = false;       // a thread is handing out lists
    std::exception_ptr failure_;
};

}  // namespace vormel
