// Where each line of the program came from: every line the generator writes
// is marked with the list and element that wrote it, in both modes.

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/LineOrigins.h"
#include "flowchart/FlowchartVocabulary.h"
#include "pascal/PascalCodeGenerator.h"
#include "pascal/structure/StructuredProcedureWriter.h"
#include "tests/support/CountingDemo.h"
#include "tests/support/FlowchartBuilder.h"
#include "tests/support/GeneratedLines.h"
#include "tests/support/RandomFlowchart.h"

using namespace vormel;

namespace {

std::string_view TrimLeft(std::string_view line) {
    return line.substr(std::min(line.find_first_not_of(' '), line.size()));
}

struct MappedRun {
    std::vector<std::string> lines;  // without their line ends
    std::vector<LineOrigin> origins;
};

MappedRun GenerateMapped(TDataObject& project, bool structured) {
    std::string text;
    LineOrigins origins;
    {
        TPascalCodeGenerator generator(&text);
        const StructuredProcedureWriter structuredWriter;
        if (structured) generator.SetProcedureWriter(structuredWriter);
        generator.RecordOrigins(&origins, nullptr);
        std::ostringstream console;
        generator.Generate(&project, console);
        generator.Complete();
    }
    return {SplitLines(text), origins.OfLines(text)};
}

// The child of List tagged Tag.
int ChildTagged(const TDataObject& list, const std::string& tag) {
    for (int i = 0; i < list.ChildCount(); ++i) {
        if (list.Child(i)->GetAttribute(kTagAttribute) == tag) return i;
    }
    return LineOrigin::kNone;
}

// The element whose text a line of a random chart's procedure carries: a
// process's "T(i)", a condition's "C(i)", the exit's "Exit; { X }"; none
// for every other line.
int ElementCarried(const TDataObject& list, const std::string& line) {
    static const std::regex kText(R"(([TC])\((\d+)\))");
    std::smatch found;
    if (std::regex_search(line, found, kText)) {
        return ChildTagged(list, (found[1] == "T" ? "p" : "c") + found[2].str());
    }
    if (line.find("Exit; { X }") != std::string::npos) return ChildTagged(list, "x");
    return LineOrigin::kNone;
}

// The list whose procedure each line stands in: from its "procedure NAME;"
// to the empty line after its "end; {NAME}"; none elsewhere.
std::vector<int> ProcedureOfEachLine(const TDataObject& project, const std::vector<std::string>& lines) {
    std::vector<int> lists;
    int list = LineOrigin::kNone;
    int next = 0;
    bool ended = false;
    for (const std::string& line : lines) {
        if (next < project.ChildCount() &&
            line == "procedure " + project.Child(next)->GetAttribute(kNameAttribute) + ";") {
            list = next++;
        }
        lists.push_back(list);
        if (ended) list = LineOrigin::kNone;
        ended = list != LineOrigin::kNone && line.starts_with("end; {");
    }
    return lists;
}

// Checks every line: outside the procedures no origin; inside, the list of
// the procedure and the element whose text the line carries. Returns how
// many lines carry an element's text.
int ExpectOriginsMatchTexts(const TDataObject& project, const MappedRun& run) {
    EXPECT_EQ(run.origins.size(), run.lines.size());
    const std::vector<int> lists = ProcedureOfEachLine(project, run.lines);
    int carrying = 0;
    for (std::size_t i = 0; i < run.lines.size() && i < run.origins.size(); ++i) {
        const int list = lists[i];
        const int element = list == LineOrigin::kNone ? LineOrigin::kNone
                                                      : ElementCarried(*project.Child(list), run.lines[i]);
        carrying += element != LineOrigin::kNone;
        EXPECT_EQ(run.origins[i], (LineOrigin{list, element})) << "line " << i + 1 << ": " << run.lines[i];
    }
    return carrying;
}

TEST(LineOriginTest, EveryLineOfRandomChartsMapsToTheElementWhoseTextItCarries) {
    std::mt19937 random(20);
    for (int i = 0; i < 60; ++i) {
        const int size = 2 + i % 40;
        const Chart charts[] = {StructuredChart(random, size), ReducibleChart(random, size, i % 2 == 0),
                                IrreducibleChart(random, size)};
        for (const bool structured : {false, true}) {
            auto project = NewProject();
            AddChartList(*project, "First", charts[0]);
            AddChartList(*project, "Second", charts[1]);
            AddChartList(*project, "Third", charts[2]);
            const MappedRun run = GenerateMapped(*project, structured);
            SCOPED_TRACE("chart " + std::to_string(i) + (structured ? ", structured" : ", with gotos"));
            // The first process of each list is reached from its entry.
            EXPECT_GE(ExpectOriginsMatchTexts(*project, run), 3);
            if (HasFailure()) return;
        }
    }
}

// Comments, constants and variables, a block of several lines and the
// frame's lines, in both modes.
TEST(LineOriginTest, SectionsCommentsAndFrameOfTheCountingDemo) {
    struct Case {
        const char* line;
        const char* tag;  // of the element; "" for the frame
    };
    const std::vector<Case> cases = {
        {"{   Counts from 1 to 10 }", "7"},
        {"procedure Main;", ""},
        {"var", ""},
        {"  I: Integer;", "6"},
        {"begin", ""},
        {"  I := 0;", "2"},
        {"  I := I + 1;", "3"},
        {"end; {Main}", ""},
    };
    for (const bool structured : {false, true}) {
        const auto project = CountingDemoProject();
        const MappedRun run = GenerateMapped(*project, structured);
        const TDataObject& list = *project->Child(0);
        for (const Case& expected : cases) {
            // The same line, however deep the mode indents it.
            const auto at = std::find_if(
                run.lines.begin(), run.lines.end(),
                [&expected](const std::string& line) { return TrimLeft(line) == TrimLeft(expected.line); });
            ASSERT_NE(at, run.lines.end()) << expected.line;
            const int tag = *expected.tag == 0 ? LineOrigin::kNone : ChildTagged(list, expected.tag);
            EXPECT_EQ(run.origins[static_cast<std::size_t>(at - run.lines.begin())], (LineOrigin{0, tag}))
                << expected.line << (structured ? " (structured)" : "");
        }
        // The header and the main block belong to no list.
        EXPECT_EQ(run.origins.front(), LineOrigin{});
        EXPECT_EQ(run.origins.back(), LineOrigin{});
    }
}

TEST(LineOriginTest, EachLineTakesTheOriginInForceAtItsFirstByte) {
    LineOrigins origins;
    EXPECT_EQ(origins.OfLines("a\r\nb\r\n"), (std::vector<LineOrigin>(2)));
    origins.Mark(0, {1, 2});
    origins.Mark(3, {1, LineOrigin::kNone});
    origins.Mark(3, {1, 4});  // the stretch before holds no byte: it gives way
    origins.Mark(6, {LineOrigin::kNone, LineOrigin::kNone});
    EXPECT_EQ(origins.OfLines("a\r\nbc\r\nd"),
              (std::vector<LineOrigin>{{1, 2}, {1, 4}, {LineOrigin::kNone, LineOrigin::kNone}}));
}

}  // namespace
