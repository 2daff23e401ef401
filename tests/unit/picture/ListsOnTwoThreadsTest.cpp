#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "picture/ListsOnTwoThreads.h"
#include "tests/support/FlowchartBuilder.h"

using namespace vormel;

namespace {

// A project of Lists lists, list I with I processes.
std::unique_ptr<TDataObject> ProjectOfLists(int lists) {
    auto project = NewProject();
    for (int i = 0; i < lists; ++i) {
        TDataObject& list = AddObject(*project, "List", "Name: L" + std::to_string(i));
        for (int j = 0; j < i; ++j)
            AddObject(list, "Process", "Tag: " + std::to_string(j + 1) + "; Strings: 1; String0: x");
    }
    return project;
}

DrawnList DrawnHere(const TDataObject& project, int index) {
    const XmlText text(TextCodePage::Windows1251);
    const PictureMessages messages;
    const CallIndex calls(&project);
    ListDrawing drawing(text, messages, calls);
    DrawnList drawn;
    drawing.Draw(drawn, *project.Child(index), index);
    return drawn;
}

// What one run of DrawAll did: the lists finished and handed out, in the
// order of each.
struct DrawingRun {
    std::vector<int> finished;
    std::vector<int> handedOut;
    std::vector<DrawnList> drawn;  // as handed out
    bool finishedBeforeHandedOut = true;
};

// DrawAll on Project, failing where Fails says so.
void DrawAll(const TDataObject& project, DrawingRun& run,
             const std::function<bool(int)>& finishFails = nullptr,
             const std::function<bool(int)>& handOutFails = nullptr,
             std::size_t aheadBytes = ListsOnTwoThreads::kAheadBytes) {
    const XmlText text(TextCodePage::Windows1251);
    const PictureMessages messages;
    std::mutex mutex;
    const auto finish = [&](int index, const DrawnList&) {
        const std::lock_guard lock(mutex);
        run.finished.push_back(index);
        if (finishFails && finishFails(index)) throw std::runtime_error("cannot finish");
    };
    const auto handOut = [&](int index, const DrawnList& drawn) {
        const std::lock_guard lock(mutex);
        if (std::count(run.finished.begin(), run.finished.end(), index) != 1)
            run.finishedBeforeHandedOut = false;
        run.handedOut.push_back(index);
        run.drawn.push_back(drawn);
        if (handOutFails && handOutFails(index)) throw std::runtime_error("cannot hand out");
    };
    const CallIndex calls(&project);
    ListsOnTwoThreads(project, text, messages, calls, finish, handOut, aheadBytes).DrawAll();
}

std::vector<int> Upto(int count) {
    std::vector<int> indexes;
    for (int i = 0; i < count; ++i) indexes.push_back(i);
    return indexes;
}

// Every list is handed out in its order, as drawn on one thread, after it
// was finished once.
TEST(ListsOnTwoThreads, HandsOutEveryListInOrderAsDrawnOnOneThread) {
    const auto project = ProjectOfLists(3 * ListsOnTwoThreads::kAhead + 2);
    DrawingRun run;
    DrawAll(*project, run);
    EXPECT_EQ(run.handedOut, Upto(project->ChildCount()));
    EXPECT_TRUE(run.finishedBeforeHandedOut);
    for (int i = 0; i < project->ChildCount(); ++i) {
        const DrawnList expected = DrawnHere(*project, i);
        EXPECT_EQ(run.drawn[static_cast<std::size_t>(i)].svg, expected.svg) << "list " << i;
        EXPECT_EQ(run.drawn[static_cast<std::size_t>(i)].styleAt, expected.styleAt) << "list " << i;
    }

    // However little may wait, the next list is always drawn.
    DrawingRun oneAtATime;
    DrawAll(*project, oneAtATime, nullptr, nullptr, 1);
    EXPECT_EQ(oneAtATime.handedOut, Upto(project->ChildCount()));

    const auto empty = NewProject();
    DrawingRun none;
    DrawAll(*empty, none);
    EXPECT_TRUE(none.handedOut.empty());
}

// The first list in list order that cannot be finished or handed out ends
// the run with its failure, after the lists before it were handed out.
TEST(ListsOnTwoThreads, EndsWithTheFirstFailureInListOrder) {
    const auto project = ProjectOfLists(3 * ListsOnTwoThreads::kAhead);
    DrawingRun finishing;
    EXPECT_THROW(DrawAll(*project, finishing, [](int index) { return index == 5 || index == 9; }),
                 std::runtime_error);
    EXPECT_EQ(finishing.handedOut, Upto(5));

    DrawingRun handingOut;
    EXPECT_THROW(DrawAll(*project, handingOut, nullptr, [](int index) { return index == 3; }),
                 std::runtime_error);
    EXPECT_EQ(handingOut.handedOut, Upto(4));
}

}  // namespace
