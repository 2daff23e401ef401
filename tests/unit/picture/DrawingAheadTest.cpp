#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "picture/DrawingAhead.h"
#include "tests/support/FlowchartBuilder.h"

using namespace vormel;

namespace {

// A project of Lists lists, list I with I processes.
std::unique_ptr<TDataObject> ProjectOfLists(int lists) {
    auto project = NewProject();
    for (int i = 0; i < lists; ++i) {
        TDataObject& list = AddObject(*project, "List", "Name: L" + std::to_string(i));
        for (int j = 0; j < i; ++j) AddObject(list, "Process", "Tag: " + std::to_string(j + 1) + "; Strings: 1; String0: x");
    }
    return project;
}

DrawnList DrawnHere(const TDataObject& project, int index) {
    const XmlText text(TextCodePage::Windows1251);
    const PictureMessages messages;
    ListDrawing drawing(text, messages);
    DrawnList drawn;
    drawing.Draw(drawn.svg, *project.Child(index), index, drawn.styleAt);
    return drawn;
}

// The odd lists come in their order, each as drawn on this thread, and
// each finished on the drawing thread before it is taken.
TEST(DrawingAhead, HandsOverTheOddListsInOrderAsDrawnHere) {
    const auto project = ProjectOfLists(2 * static_cast<int>(DrawingAhead::kAhead) + 5);
    const XmlText text(TextCodePage::Windows1251);
    const PictureMessages messages;
    std::vector<int> finished;
    std::mutex finishedMutex;
    DrawingAhead ahead(*project, text, messages, [&](int index, const DrawnList&) {
        const std::lock_guard lock(finishedMutex);
        finished.push_back(index);
    });
    for (int i = 1; i < project->ChildCount(); i += 2) {
        const DrawnList drawn = ahead.TakeNext();
        const DrawnList expected = DrawnHere(*project, i);
        EXPECT_EQ(drawn.svg, expected.svg) << "list " << i;
        EXPECT_EQ(drawn.styleAt, expected.styleAt) << "list " << i;
        const std::lock_guard lock(finishedMutex);
        ASSERT_GE(finished.size(), static_cast<std::size_t>(i / 2 + 1));
        EXPECT_EQ(finished[static_cast<std::size_t>(i / 2)], i);
    }
}

// A failure on the drawing thread comes out where its list is taken, after
// the lists drawn before it; one that is never taken stops nothing.
TEST(DrawingAhead, AFailureComesOutWhereItsListIsTaken) {
    const auto project = ProjectOfLists(8);
    const XmlText text(TextCodePage::Windows1251);
    const PictureMessages messages;
    const auto failAtFive = [](int index, const DrawnList&) {
        if (index == 5) throw std::runtime_error("cannot write list 5");
    };
    DrawingAhead ahead(*project, text, messages, failAtFive);
    EXPECT_EQ(ahead.TakeNext().svg, DrawnHere(*project, 1).svg);
    EXPECT_EQ(ahead.TakeNext().svg, DrawnHere(*project, 3).svg);
    EXPECT_THROW(ahead.TakeNext(), std::runtime_error);

    DrawingAhead untaken(*project, text, messages, failAtFive);
}

}  // namespace
