#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "picture/ListDrawing.h"
#include "picture/PictureMessages.h"
#include "picture/XmlText.h"
#include "tree/DataObject.h"

namespace vormel {

// One list drawn: its <svg> element, and where a standalone file puts its
// style sheet (ListDrawing::Draw).
struct DrawnList {
    std::string svg;
    std::size_t styleAt = 0;
};

// Draws the odd-numbered lists of a project on a thread of its own, while
// the caller draws the even ones, and hands each drawing to Finish there
// (to write its file, say) before it is taken; at most kAhead drawings
// ahead of the ones taken. The drawings read the tree, which nothing may
// change meanwhile.
class DrawingAhead {
public:
    static constexpr std::size_t kAhead = 8;
    using Finish = std::function<void(int index, const DrawnList& list)>;

    DrawingAhead(const TDataObject& project, const XmlText& text, const PictureMessages& messages, Finish finish);
    DrawingAhead(const DrawingAhead&) = delete;
    DrawingAhead& operator=(const DrawingAhead&) = delete;

    // The drawing of the next odd-numbered list, in their order; waits for
    // it. A failure of the thread's drawing or Finish comes out here.
    DrawnList TakeNext();

private:
    void DrawOddLists(const std::stop_token& stop);

    const TDataObject& project_;
    ListDrawing drawing_;
    Finish finish_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<DrawnList> drawn_;
    std::exception_ptr failure_;
    std::jthread thread_;  // last: it starts once the rest is made
};

}  // namespace vormel
