#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/FlowchartBuilder.h"
#include "tests/support/RandomFlowchart.h"
#include "tests/unit/pascal/GeneratorRun.h"

using namespace vormel;

namespace {

// What structuring costs: the statements of the structured program against
// those of the program with labels and jumps, and the helper variables it
// declares, on the same random charts every run (fixed seeds), so that the
// figures the README gives can be made again from this test's output.

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view Trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

// The lines of procedure Main: its heading to its "end; {Main}".
std::vector<std::string> MainProcedure(const GeneratorRun& run) {
    std::vector<std::string> lines;
    bool inside = false;
    for (const std::string& line : run.lines) {
        if (line == "procedure Main;") inside = true;
        if (inside) lines.push_back(line);
        if (line == "end; {Main}") break;
    }
    return lines;
}

// A label line: an identifier and a colon, then perhaps a remark.
bool IsLabelLine(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos) return false;
    for (char c : line.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return colon + 1 == line.size() || line[colon + 1] == ' ';
}

// What one procedure's text holds.
struct ProcedureFigures {
    int statements = 0;  // lines of its statement part but begin, end, else, until and labels
    int gotos = 0;
    int labels = 0;  // label declarations and label lines
    int flags = 0;   // exit flags: the most the exit variable is set to
    int states = 0;  // state variables declared
};

// The number of names declared by a var line "A, B, C: Type;" of the type.
int DeclaredOfType(std::string_view line, std::string_view type) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || Trimmed(line.substr(colon + 1)) != type) return 0;
    int names = 1;
    for (char c : line.substr(0, colon)) names += c == ',';
    return names;
}

ProcedureFigures Figures(const std::vector<std::string>& procedure) {
    ProcedureFigures figures;
    std::string_view exitVariable;  // declared "Leave1: Integer;"
    bool statementPart = false;
    for (const std::string& text : procedure) {
        const std::string_view line = Trimmed(text);
        if (StartsWith(line, "label ")) ++figures.labels;
        if (StartsWith(line, "goto ") || line.find(" goto ") != std::string_view::npos) ++figures.gotos;
        if (!statementPart) {
            statementPart = text == "begin";
            if (StartsWith(line, "Leave") && DeclaredOfType(line, "Integer;") == 1)
                exitVariable = line.substr(0, line.find(':'));
            if (StartsWith(line, "State")) figures.states += DeclaredOfType(line, "Integer;");
            continue;
        }
        if (IsLabelLine(line)) {
            ++figures.labels;
            continue;
        }
        if (!exitVariable.empty() && StartsWith(line, std::string(exitVariable) + " := "))
            figures.flags = std::max(figures.flags, std::atoi(line.substr(exitVariable.size() + 4).data()));
        const bool notAStatement = line.empty() || line == "begin" || StartsWith(line, "end") ||
                                   line == "else" || StartsWith(line, "until ");
        if (!notAStatement) ++figures.statements;
    }
    return figures;
}

// One kind of chart: how it is drawn at a size.
struct ChartKind {
    const char* name;
    unsigned seed;
    Chart (*make)(std::mt19937& random, int size);
};

struct KindFigures {
    int elements = 0;  // the children of the lists, connectors included
    int gotoStatements = 0;
    int structuredStatements = 0;
    int gotos = 0;  // of the program with labels and jumps
    ProcedureFigures structured;
    int warnings = 0;

    double Growth() const { return static_cast<double>(structuredStatements) / gotoStatements; }
    double PerThousandElements(int count) const { return 1000.0 * count / elements; }
};

constexpr int kChartsPerKind = 400;

KindFigures Measure(const ChartKind& kind) {
    KindFigures figures;
    std::mt19937 random(kind.seed);
    for (int i = 0; i < kChartsPerKind; ++i) {
        const Chart chart = kind.make(random, 10 + i % 64);
        const auto project = [&chart] {
            auto made = NewProject();
            AddChartList(*made, "Main", chart);
            return made;
        };
        const auto plainProject = project();
        figures.elements += plainProject->Child(0)->ChildCount();
        const GeneratorRun plain = RunGenerator(plainProject.get());
        const GeneratorRun structured = RunGenerator(project().get(), true);
        const ProcedureFigures before = Figures(MainProcedure(plain));
        const ProcedureFigures after = Figures(MainProcedure(structured));
        figures.gotoStatements += before.statements;
        figures.gotos += before.gotos;
        figures.structuredStatements += after.statements;
        figures.structured.gotos += after.gotos;
        figures.structured.labels += after.labels;
        figures.structured.flags += after.flags;
        figures.structured.states += after.states;
        figures.warnings += structured.console.find("Warning:") != std::string::npos;
    }
    return figures;
}

const ChartKind kKinds[] = {
    {"sequences, ifs, if-elses, while and repeat loops", 101,
     [](std::mt19937& random, int size) { return StructuredChart(random, size); }},
    {"the same with ifs whose body ends at an exit", 102,
     [](std::mt19937& random, int size) { return StructuredChart(random, size, true); }},
    {"random reducible", 103,
     [](std::mt19937& random, int size) { return ReducibleChart(random, size, false); }},
    {"random, conditions reached twice", 104,
     [](std::mt19937& random, int size) { return ReducibleChart(random, size, true); }},
    {"mostly irreducible", 105,
     [](std::mt19937& random, int size) { return IrreducibleChart(random, size); }},
};

// The most the structured program may grow, kind by kind: reducible charts
// at most 1.2 times, irreducible ones at most twice.
constexpr double kMostGrowth[] = {1.2, 1.2, 1.2, 1.2, 2.0};

// Prints the README's table of the figures, and holds every kind to its
// bound: no goto, no label, no procedure left with them.
TEST(StructuredGrowthTest, StatementsGrowWithinBoundsOnRandomCharts) {
    std::printf(
        "| charts | gotos | statements | flags per 1,000 elements | state variables per 1,000 elements |\n"
        "|---|---|---|---|---|\n");
    for (std::size_t k = 0; k < std::size(kKinds); ++k) {
        const KindFigures figures = Measure(kKinds[k]);
        std::printf("| %s | 0 (%.0f per 1,000 elements before) | %.2f x | %.1f | %.1f |\n", kKinds[k].name,
                    figures.PerThousandElements(figures.gotos), figures.Growth(),
                    figures.PerThousandElements(figures.structured.flags),
                    figures.PerThousandElements(figures.structured.states));
        EXPECT_GT(figures.gotoStatements, 0) << kKinds[k].name;
        EXPECT_EQ(figures.warnings, 0) << kKinds[k].name;
        EXPECT_EQ(figures.structured.gotos, 0) << kKinds[k].name;
        EXPECT_EQ(figures.structured.labels, 0) << kKinds[k].name;
        EXPECT_LE(figures.Growth(), kMostGrowth[k]) << kKinds[k].name;
    }
}

}  // namespace
