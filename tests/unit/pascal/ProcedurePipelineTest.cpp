#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/FatalError.h"
#include "pascal/PascalCodeGenerator.h"
#include "tests/support/FlowchartBuilder.h"
#include "tests/support/GeneratedLines.h"
#include "tests/support/TempDir.h"

using namespace vormel;

namespace {

// The generator lays lists out while a procedure writer prepares the ones
// before them on another thread. These tests hold the first list's
// preparation back until the next list has been laid out, so that the
// layout always runs ahead, and check that the messages, the program and
// the failures still come in list order.

// Counts the lists whose layout has begun, for preparations that wait.
class LayoutProgress {
public:
    void Began(int list) {
        const std::lock_guard lock(mutex_);
        began_ = list + 1;
        changed_.notify_all();
    }
    // False when the list was not begun within a generous time.
    bool WaitUntilBegun(int list) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return began_ > list; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int began_ = 0;
};

struct PreparedName final : PreparedProcedure {
    std::string name;
};

// Writes labels and jumps, after a warning that names the procedure as its
// preparation saw it. The first list's preparation waits for the layout of
// the second; the list named "Throws" fails to prepare.
class HeldBackWriter final : public ProcedureWriter {
public:
    explicit HeldBackWriter(LayoutProgress& progress) : progress_(progress) {}

    bool Prepares() const override { return true; }
    std::unique_ptr<PreparedProcedure> Prepare(const LaidOutProcedure& procedure) const override {
        if (procedure.name == "Throws") throw std::runtime_error("no room");
        if (procedure.name == procedure.procedureNames.front() && !progress_.WaitUntilBegun(1)) {
            ADD_FAILURE() << "the second list was not laid out while the first was prepared";
        }
        auto prepared = std::make_unique<PreparedName>();
        prepared->name = procedure.name;
        return prepared;
    }
    void Write(TCodeGenerator& out, const LaidOutProcedure& procedure, const PreparedProcedure* prepared,
               const GeneratorMessages& messages) const override {
        messages.Warning(&procedure.list, "written " + static_cast<const PreparedName&>(*prepared).name);
        GotoProcedureWriter().Write(out, procedure, nullptr, messages);
    }

private:
    LayoutProgress& progress_;
};

// A list whose process is reached twice though its Inputs say once (the
// condition leads back to it): its layout warns that it gets a label.
void AddListWithLayoutWarning(TDataObject& project, const std::string& name) {
    TDataObject& list = AddObject(project, "List", "Name: " + name);
    AddObject(list, "Entry", "Tag: 1; Outputs: 1; Output0: c2");
    AddObject(list, "Process",
              "Tag: 2; Name: Twice; Inputs: 1; Strings: 1; String0: A; Outputs: 2; Output0: c3; Output1: c4");
    AddObject(list, "Condition", "Tag: 3; Strings: 1; String0: B; Outputs: 1; Output0: c2");
    AddObject(list, "Exit", "Tag: 4; Name: Quit");
    for (const char* tag : {"2", "3", "4"}) AddConnector(list, std::string("c") + tag, tag);
}

// A list without an entry: its layout is a fatal error.
void AddListWithoutEntry(TDataObject& project, const std::string& name) {
    TDataObject& list = AddObject(project, "List", "Name: " + name);
    AddObject(list, "Process", "Tag: 2; Strings: 1; String0: A");
}

struct PipelineRun {
    std::string console;
    std::vector<std::string> lines;
    std::string fatal;
    std::string otherFailure;
};

PipelineRun Generate(TDataObject& project) {
    TempDir dir;
    const std::string file = dir.File("PROGRAM.PP");
    LayoutProgress progress;
    const HeldBackWriter writer(progress);
    std::ostringstream console;
    PipelineRun run;
    {
        TPascalCodeGenerator generator(file);
        generator.SetProcedureWriter(writer);
        generator.SetBeforeEachList([&progress](int list) { progress.Began(list); });
        try {
            generator.Generate(&project, console);
        } catch (const FatalError& error) {
            run.fatal = error.what();
        } catch (const std::runtime_error& error) {
            run.otherFailure = error.what();
        }
    }
    run.console = console.str();
    run.lines = SplitLines(ReadFileBytes(file));
    return run;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

const std::string kLabelWarning =
    "Warning: more ways lead to process (tag = 2, name = \"twice\") than its Inputs say: it gets the label "
    "Label2\r\n";

TEST(ProcedurePipelineTest, MessagesComeInListOrderThoughTheLayoutRunsAhead) {
    auto project = NewProject();
    AddListWithLayoutWarning(*project, "First");
    AddListWithLayoutWarning(*project, "Second");
    AddListWithLayoutWarning(*project, "Third");
    const PipelineRun run = Generate(*project);
    EXPECT_EQ(run.fatal, "");
    EXPECT_EQ(run.console, kLabelWarning + "Warning: written First\r\n" + kLabelWarning +
                               "Warning: written Second\r\n" + kLabelWarning + "Warning: written Third\r\n");
    for (const char* name : {"First", "Second", "Third"}) {
        EXPECT_TRUE(Has(run.lines, std::string("end; {") + name + "}")) << name;
    }
}

// A failed layout ends the run after the procedures before it are written,
// and a failed preparation the same way, after its procedure's heading.
TEST(ProcedurePipelineTest, AFailureEndsTheRunAfterTheProceduresBeforeIt) {
    const struct {
        const char* failing;
        void (*add)(TDataObject&, const std::string&);
        std::string console;
        const char* fatal;
        const char* otherFailure;
    } cases[] = {
        {"Broken", AddListWithoutEntry, kLabelWarning + "Warning: written First\r\n",
         "Fatal: no entry point to code in procedure Broken", ""},
        {"Throws", AddListWithLayoutWarning, kLabelWarning + "Warning: written First\r\n" + kLabelWarning, "",
         "no room"},
    };
    for (const auto& c : cases) {
        auto project = NewProject();
        AddListWithLayoutWarning(*project, "First");
        c.add(*project, c.failing);
        AddListWithLayoutWarning(*project, "Never");
        const PipelineRun run = Generate(*project);
        EXPECT_EQ(run.console, c.console) << c.failing;
        EXPECT_EQ(run.fatal, c.fatal) << c.failing;
        EXPECT_EQ(run.otherFailure, c.otherFailure) << c.failing;
        EXPECT_TRUE(Has(run.lines, "end; {First}")) << c.failing;
        EXPECT_TRUE(Has(run.lines, std::string("procedure ") + c.failing + ";")) << c.failing;
        EXPECT_FALSE(Has(run.lines, std::string("end; {") + c.failing + "}")) << c.failing;
        EXPECT_FALSE(Has(run.lines, "procedure Never;")) << c.failing;
    }
}

}  // namespace
