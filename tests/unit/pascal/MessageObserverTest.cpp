/*
 * Checks that the Pascal generator hands each message to a GeneratorMessageObserver together with
 * the element it concerns. RecordingObserver keeps every element and line in the order heard, and
 * GenerateObserved runs one generation into a temporary file, catching FatalError. Warnings must
 * reach both the observer and the console in the same order. A fatal line must reach only the
 * observer. A list without an entry must be blamed on the list itself.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/FatalError.h"
#include "pascal/PascalCodeGenerator.h"
#include "tests/support/FlowchartBuilder.h"
#include "tests/support/TempDir.h"

using namespace vormel;

namespace {

// Compared by address with the objects the test added; the tree owns them.
struct HeardMessage {
    const TDataObject* element;
    std::string line;
};

class RecordingObserver : public GeneratorMessageObserver {
public:
    void OnMessage(const TDataObject* element, std::string_view line) override {
        // The text is copied because the view may not outlive the call.
        heard.push_back({element, std::string(line)});
    }
    std::vector<HeardMessage> heard;
};

// Generates Project with an observer; returns the fatal line, if any.
std::string GenerateObserved(TDataObject& project, RecordingObserver& observer, std::string& console) {
    TempDir dir;
    std::ostringstream out;
    std::string fatal;
    {
        TPascalCodeGenerator generator(dir.File("PROGRAM.PP"));
        try {
            generator.Generate(&project, out, &observer);
        } catch (const FatalError& error) {
            fatal = error.what();
        }
    }
    console = out.str();
    return fatal;
}

TEST(MessageObserverTest, WarningsReachTheObserverWithTheirElementAndStillGoToTheConsole) {
    auto project = NewProject();
    TDataObject& list = AddObject(*project, "List", "Name: Main");
    AddObject(list, "Entry", "Tag: 1; Outputs: 1; Output0: c2");
    TDataObject& empty =
        AddObject(list, "Process", "Tag: 2; Name: Nothing; Strings: 0; Outputs: 1; Output0: c3");
    TDataObject& lonely =
        AddObject(list, "Process", "Tag: 3; Name: Lonely; Strings: 1; String0: X; Outputs: 1; Output0: c4");
    AddObject(list, "Condition", "Tag: 4; Outputs: 1; Output0: c2");
    // Connectors c2, c3 and c4 lead to the elements tagged 2, 3 and 4, so the condition's c2 leads
    // back to the empty process.
    for (const char* tag : {"2", "3", "4"}) AddConnector(list, std::string("c") + tag, tag);
    RecordingObserver observer;
    std::string console;
    EXPECT_EQ(GenerateObserved(*project, observer, console), "");
    ASSERT_EQ(observer.heard.size(), 3u);
    EXPECT_EQ(observer.heard[0].element, &empty);
    EXPECT_EQ(observer.heard[0].line, "Warning: process Nothing is empty");
    // The way back to the process its Inputs did not announce gives it a label.
    EXPECT_EQ(observer.heard[1].element, &empty);
    EXPECT_EQ(observer.heard[1].line,
              "Warning: more ways lead to process (tag = 2, name = \"nothing\") than its "
              "Inputs say: it gets the label Label2");
    EXPECT_EQ(observer.heard[2].element, &lonely);
    // The name is written folded, as "Lonely" becomes "lonely".
    EXPECT_EQ(observer.heard[2].line,
              "Warning: no unconditional way from process (tag = 3, name = \"lonely\")");
    // Each console line ends in "\r\n", in the order the observer heard them.
    EXPECT_EQ(console, observer.heard[0].line + "\r\n" + observer.heard[1].line + "\r\n" +
                           observer.heard[2].line + "\r\n");
}

TEST(MessageObserverTest, FatalLineReachesTheObserverWithTheElementItNames) {
    struct Case {
        const char* what;
        const char* secondElement;  // the process tagged 2 leads to it through c3
        const char* expectedLine;
    };
    // In both cases the process's c3 fails to reach a usable element: tag 9 leaves no element
    // tagged 3, and tag 3 makes it an entry.
    const Case cases[] = {
        {"way to nowhere", "Tag: 9; Name: Far",
         "Fatal: connector leads to nowhere in process (tag = 2, name = \"p\")"},
        {"way to an entry", "Tag: 3; Name: E",
         "Fatal: element of type \"entry\" is not allowed in process (tag = 2, name = \"p\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto project = NewProject();
        TDataObject& list = AddObject(*project, "List", "Name: Main");
        AddObject(list, "Entry", "Tag: 1; Outputs: 1; Output0: c2");
        TDataObject& process =
            AddObject(list, "Process", "Tag: 2; Name: P; Strings: 1; String0: X; Outputs: 1; Output0: c3");
        AddObject(list, "Entry", c.secondElement);
        AddConnector(list, "c2", "2");
        AddConnector(list, "c3", "3");
        RecordingObserver observer;
        std::string console;
        EXPECT_EQ(GenerateObserved(*project, observer, console), c.expectedLine);
        ASSERT_EQ(observer.heard.size(), 1u);
        EXPECT_EQ(observer.heard[0].element, &process);
        EXPECT_EQ(observer.heard[0].line, c.expectedLine);
        // A fatal line goes to the observer and the exception, never to the console.
        EXPECT_EQ(console, "");
    }
}

TEST(MessageObserverTest, ListWithoutEntryIsNamedByTheList) {
    auto project = NewProject();
    TDataObject& list = AddObject(*project, "List", "Name: Main");
    RecordingObserver observer;
    std::string console;
    EXPECT_EQ(GenerateObserved(*project, observer, console),
              "Fatal: no entry point to code in procedure Main");
    ASSERT_EQ(observer.heard.size(), 1u);
    // The list has no children, so the list object itself is the element named.
    EXPECT_EQ(observer.heard[0].element, &list);
}

}  // namespace
