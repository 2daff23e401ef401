#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pascal/FlowTracer.h"
#include "pascal/GeneratorMessages.h"
#include "pascal/structure/ControlFlowGraph.h"
#include "pascal/structure/FlowAnalysis.h"
#include "tests/support/ElementList.h"
#include "tests/support/FlowchartBuilder.h"
#include "tests/support/GeneratedLines.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RandomFlowchart.h"
#include "tests/support/TempDir.h"
#include "treetext/ObjectTreeWriter.h"

using namespace vormel;

namespace {

// The proof that structuring keeps the behaviour of the program with labels
// and jumps: both programs are compiled with Free Pascal beside a test unit
// Args, in which T(n) records a step of a trace and C(n) records and answers
// the next bit of an input, and their traces must be equal byte for byte on
// every input. Many procedures share one program, so that fpc runs seldom.

using Edge = std::pair<std::string, std::string>;

// The test unit: Run calls a procedure once per input, each run one line of
// trace that ends with " |" or, after Limit steps, with " STOP".
std::string ArgsUnit(const std::vector<std::string>& inputs) {
    std::string unit =
        "unit Args;\ninterface\ntype TProcedure = procedure;\n"
        "procedure T(N: Integer);\nfunction C(N: Integer): Boolean;\n"
        "procedure Run(P: TProcedure; const Name: string; Limit: Integer);\n"
        "implementation\nuses SysUtils;\ntype EStepLimit = class(Exception);\n"
        "const Inputs: array[0.." + std::to_string(inputs.size() - 1) + "] of string = (";
    for (std::size_t i = 0; i < inputs.size(); ++i) unit += (i > 0 ? ", '" : "'") + inputs[i] + "'";
    unit +=
        ");\nvar Input: string; Position, Steps, StepLimit: Integer;\n"
        "procedure Step;\nbegin\n  Inc(Steps);\n  if Steps > StepLimit then raise EStepLimit.Create('');\nend;\n"
        "procedure T(N: Integer);\nbegin\n  Step;\n  Write(' T', N);\nend;\n"
        "function C(N: Integer): Boolean;\nbegin\n  Step;\n  Result := Input[Position] = '1';\n"
        "  Position := Position mod Length(Input) + 1;\n"
        "  if Result then Write(' C', N, '+') else Write(' C', N, '-');\nend;\n"
        "procedure Run(P: TProcedure; const Name: string; Limit: Integer);\nvar I: Integer;\nbegin\n"
        "  for I := Low(Inputs) to High(Inputs) do\n  begin\n"
        "    Input := Inputs[I]; Position := 1; Steps := 0; StepLimit := Limit;\n"
        "    Write(Name, ' ', I, ':');\n"
        "    try P; WriteLn(' |') except on EStepLimit do WriteLn(' STOP') end;\n"
        "  end;\nend;\nend.\n";
    return unit;
}

// All zeros, all ones, alternating, every pattern of eight bits (so that
// every way of a few decisions is taken), and long random inputs, some mostly
// zeros and some mostly ones so that nested loops are left and taken again.
std::vector<std::string> Inputs(std::mt19937& random, int randomCount) {
    std::vector<std::string> inputs = {"0", "1", "01", "10"};
    for (int pattern = 0; pattern < 256; ++pattern) {
        std::string bits;
        for (int bit = 7; bit >= 0; --bit) bits += static_cast<char>('0' + ((pattern >> bit) & 1));
        inputs.push_back(bits);
    }
    for (int i = 0; i < randomCount; ++i) {
        std::bernoulli_distribution one(0.1 + (i % 5) * 0.2);
        std::string bits;
        for (int k = 0; k < 97; ++k) bits += one(random) ? '1' : '0';
        inputs.push_back(bits);
    }
    return inputs;
}

struct Procedure {
    std::string name;
    std::function<void(TDataObject& project)> add;  // adds its list, the same each time
    int stepLimit;
    bool everyWay = true;  // every way of its goto program must be taken
};

// The project: a first list that runs every procedure, then the procedures.
std::unique_ptr<TDataObject> MakeProject(const std::vector<Procedure>& procedures) {
    auto project = NewProject("Differential");
    TDataObject& main = AddObject(*project, "List", "Name: Main");
    AddObject(main, "Entry", "Tag: 1; Outputs: 1; Output0: t2");
    AddConnector(main, "t2", "2");
    AddConnector(main, "t3", "3");
    AttributePairs block = {{"Tag", "2"}, {"Strings", std::to_string(procedures.size())}};
    for (std::size_t i = 0; i < procedures.size(); ++i) {
        const Procedure& procedure = procedures[i];
        block.emplace_back("String" + std::to_string(i), "Run(" + procedure.name + ", '" + procedure.name + "', " +
                                                             std::to_string(procedure.stepLimit) + ");");
    }
    block.emplace_back("Outputs", "1");
    block.emplace_back("Output0", "t3");
    AddObject(main, "Block", block);
    AddObject(main, "Exit", "Tag: 3");
    for (const Procedure& procedure : procedures) procedure.add(*project);
    return project;
}

// The ways of the goto program's control-flow graph, named as the trace
// names its steps: "T3", "C3+" or "C3-" from, "T3", "C3" or "|" (the end) to.
std::set<Edge> FlowEdges(TDataObject& list) {
    for (int i = 0; i < list.ChildCount(); ++i) {
        TDataObject& element = *list.Child(i);
        if (std::stoi("0" + element.GetAttribute("Inputs")) > 1) element.AddAttribute("__Label", "L" + element.GetAttribute("Tag"));
    }
    std::ostringstream console;
    const GeneratorMessages messages(console);
    GotoProgram program;
    program.rows = ListRows(list);
    FlowTracer(program, messages).FollowWays(program.rows.Entry(), 1);
    const std::optional<ControlFlowGraph> graph = BuildControlFlowGraph(program);
    EXPECT_TRUE(graph.has_value());
    if (!graph) return {};
    const FlowAnalysis analysis(*graph);
    // Empty processes and conditions without lines leave no step.
    const auto silent = [&](int node) {
        const FlowNode& flow = graph->nodes[node];
        return flow.kind == FlowNodeKind::Statement &&
               program.lines[flow.line].element->GetAttribute("String0").empty();
    };
    const auto step = [&](int node) -> std::string {
        for (std::size_t hops = 0; node != kProcedureEnd && silent(node) && hops < graph->nodes.size(); ++hops) {
            node = graph->nodes[node].next;
        }
        if (node == kProcedureEnd || graph->nodes[node].kind == FlowNodeKind::Exit) return "|";
        const std::string tag = program.lines[graph->nodes[node].line].element->GetAttribute("Tag");
        return (tag[0] == 'p' ? "T" : "C") + tag.substr(1);
    };
    std::set<Edge> edges;
    for (int node : analysis.NodesInOrder()) {
        const FlowNode& flow = graph->nodes[node];
        if (flow.kind == FlowNodeKind::Exit || silent(node)) continue;
        if (flow.kind == FlowNodeKind::Condition) {
            edges.insert({step(node) + "+", step(flow.next)});
            edges.insert({step(node) + "-", step(flow.otherwise)});
        } else {
            edges.insert({step(node), step(flow.next)});
        }
    }
    return edges;
}

// The steps that follow each other in the trace lines of one procedure.
std::set<Edge> TracedEdges(const std::string& trace, const std::string& name) {
    std::set<Edge> edges;
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word != name) continue;
        words >> word;  // the input number and ":"
        std::string previous;
        while (words >> word) {
            const std::string to = word[0] == 'C' ? word.substr(0, word.size() - 1) : word;
            if (!previous.empty() && word != "STOP") edges.insert({previous, to});
            previous = word;
        }
    }
    return edges;
}

// The lines of each procedure of a program file, by procedure name.
std::vector<std::string> ProcedureLines(const std::vector<std::string>& program, const std::string& name) {
    std::vector<std::string> lines;
    bool inside = false;
    for (const std::string& line : program) {
        if (line == "procedure " + name + ";") inside = true;
        if (inside) lines.push_back(line);
        if (line == "end; {" + name + "}") inside = false;
    }
    return lines;
}

bool HasGotoOrLabel(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (line.find("goto ") != std::string::npos || line.starts_with("label ")) return true;
    }
    return false;
}

class StructuredDifferentialTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FreePascalAvailable()) GTEST_SKIP() << "Free Pascal (fpc) is not installed";
    }

    // Writes the project as NAME.VRL and compiles it with vormelc, with or
    // without --structured; the console output.
    std::string Compile(const TDataObject& project, const std::string& name, bool structured) {
        {
            TObjectTreeWriter writer(dir_.File(name + ".VRL"));
            writer.WriteTree(&project);
        }
        std::vector<std::string> arguments = {"/q", name + ".VRL"};
        if (structured) arguments.insert(arguments.begin(), "--structured");
        const ProgramResult compiler = RunIn(dir_.Path().string(), BuiltProgram("vormelc"), arguments);
        EXPECT_EQ(compiler.exitCode, 0) << compiler.output;
        return compiler.output;
    }

    // Builds NAME.PP with Free Pascal and runs it; its output.
    std::string BuildAndRun(const std::string& name) {
        const ProgramResult fpc = RunIn(dir_.Path().string(), "fpc", {"-Mdelphi", "-dWin32", name + ".PP"});
        EXPECT_EQ(fpc.exitCode, 0) << fpc.output;
        const ProgramResult program = RunIn(dir_.Path().string(), "./" + name, {});
        EXPECT_EQ(program.exitCode, 0) << program.errors;
        return program.output;
    }

    std::vector<std::string> ProgramLines(const std::string& name) const {
        return SplitLines(ReadFileBytes(dir_.File(name + ".PP")));
    }

    // The structured program writes each of the procedures without a label
    // or a goto.
    void ExpectNoGoto(const std::vector<Procedure>& procedures) const {
        const std::vector<std::string> program = ProgramLines("SHAPED");
        for (const Procedure& procedure : procedures) {
            const std::vector<std::string> lines = ProcedureLines(program, procedure.name);
            EXPECT_FALSE(lines.empty()) << procedure.name;
            EXPECT_FALSE(HasGotoOrLabel(lines)) << procedure.name;
        }
    }

    // Both programs of the procedures, their traces compared; every way of
    // every procedure's goto program taken at least once. Gives the trace.
    std::string ExpectSameTraces(const std::vector<Procedure>& procedures, const std::vector<std::string>& inputs) {
        WriteFileBytes(dir_.File("args.pas"), ArgsUnit(inputs));
        const auto project = MakeProject(procedures);
        const std::string plainConsole = Compile(*project, "PLAIN", false);
        EXPECT_EQ(Compile(*project, "SHAPED", true), plainConsole);
        const std::string trace = BuildAndRun("PLAIN");
        EXPECT_EQ(BuildAndRun("SHAPED"), trace);
        const auto fresh = MakeProject(procedures);
        for (std::size_t i = 0; i < procedures.size(); ++i) {
            if (!procedures[i].everyWay) continue;
            const std::set<Edge> traced = TracedEdges(trace, procedures[i].name);
            for (const Edge& edge : FlowEdges(*fresh->Child(static_cast<int>(i) + 1))) {
                EXPECT_TRUE(traced.count(edge) == 1)
                    << procedures[i].name << ": the way " << edge.first << " -> " << edge.second << " was never taken";
            }
        }
        return trace;
    }

    TempDir dir_;
    std::mt19937 random_{20261214};
};

Procedure ChartProcedure(const std::string& name, const Chart& chart, int stepLimit) {
    return {name, [name, chart](TDataObject& project) { AddChartList(project, name, chart); }, stepLimit};
}

// Charts made of sequences, ifs, if-elses, while and repeat loops, random
// reducible and irreducible graphs, with conditions reached twice, come out
// without a single goto or label and behave the same either way.
TEST_F(StructuredDifferentialTest, RandomChartsBehaveTheSame) {
    std::mt19937 random(20261213);
    std::vector<Procedure> procedures;
    for (int i = 0; i < 30; ++i) {
        procedures.push_back(ChartProcedure("S_" + std::to_string(i), StructuredChart(random, 3 + i), 300));
    }
    for (int i = 0; i < 30; ++i) {
        procedures.push_back(ChartProcedure("R_" + std::to_string(i), ReducibleChart(random, 4 + i / 2, i % 2 == 1), 300));
    }
    for (int i = 0; i < 20; ++i) {
        procedures.push_back(ChartProcedure("I_" + std::to_string(i), IrreducibleChart(random, 4 + i / 2), 300));
    }
    const std::string trace = ExpectSameTraces(procedures, Inputs(random, 30));
    ExpectNoGoto(procedures);
    // The comparison catches a fault: the first repeat loop's test turned
    // round gives another trace.
    std::string mutant = ReadFileBytes(dir_.File("SHAPED.PP"));
    const std::size_t until = mutant.find("until not (");
    ASSERT_NE(until, std::string::npos);
    mutant.replace(until, 11, "until (");
    WriteFileBytes(dir_.File("MUTANT.PP"), mutant);
    EXPECT_NE(BuildAndRun("MUTANT"), trace);
    // So does an exit flag never reset: the exit variable set to 0 at the
    // start of its procedure only.
    const std::regex reset(R"(\n {4,}Leave\d+ := 0;\r?\n)");
    const std::string shaped = ReadFileBytes(dir_.File("SHAPED.PP"));
    ASSERT_TRUE(std::regex_search(shaped, reset));
    WriteFileBytes(dir_.File("NORESET.PP"), std::regex_replace(shaped, reset, "\n"));
    EXPECT_NE(BuildAndRun("NORESET"), trace);
    // And a dispatch to the wrong entry: every state set one higher.
    const std::regex setting(R"((State\d+ := )(\d+);)");
    ASSERT_TRUE(std::regex_search(shaped, setting));
    std::string wrong;
    auto end = std::sregex_iterator();
    std::size_t copied = 0;
    for (auto match = std::sregex_iterator(shaped.begin(), shaped.end(), setting); match != end; ++match) {
        wrong += shaped.substr(copied, static_cast<std::size_t>(match->position()) - copied);
        wrong += (*match)[1].str() + std::to_string(std::stoi((*match)[2].str()) + 1) + ";";
        copied = static_cast<std::size_t>(match->position() + match->length());
    }
    wrong += shaped.substr(copied);
    WriteFileBytes(dir_.File("WRONGSTATE.PP"), wrong);
    EXPECT_NE(BuildAndRun("WRONGSTATE"), trace);
}

// Structured shapes with ifs whose body ends at the exit, inside loops as
// anywhere else: the exit's code stands where its test is.
TEST_F(StructuredDifferentialTest, ExitsFromLoopsBehaveTheSame) {
    std::vector<Procedure> procedures;
    for (int i = 0; i < 40; ++i) {
        procedures.push_back(
            ChartProcedure("X_" + std::to_string(i), StructuredChart(random_, 3 + i / 2, true), 3000));
    }
    ExpectSameTraces(procedures, Inputs(random_, 400));
    ExpectNoGoto(procedures);
}

Procedure ElementsProcedure(const std::string& name, const std::vector<ListElement>& elements) {
    return {name, [name, elements](TDataObject& project) { AddElementList(project, name, elements); }, 300};
}

// The cases where the goto program does what its chart does not show.
TEST_F(StructuredDifferentialTest, SubtleChartsBehaveTheSame) {
    std::vector<Procedure> procedures = {
        // The second way to c1 jumps back to its test; when it fails,
        // control goes on after the place where c1 was first written.
        ElementsProcedure("TwiceTested", {{"e", "Entry", "", {"p1"}},
                                          {"p1", "Process", "T(1)", {"c1", "p2"}},
                                          {"c1", "Condition", "C(1)", {"p3"}},
                                          {"p2", "Process", "T(2)", {"c1", "p4"}},
                                          {"p3", "Process", "T(3)", {"x"}},
                                          {"p4", "Process", "T(4)", {"x"}},
                                          {"x", "Exit", "", {}}}),
        // p2 has conditional ways only: after its conditions the program
        // goes on after its caller's condition.
        ElementsProcedure("OnlyConditions", {{"e", "Entry", "", {"p1"}},
                                             {"p1", "Process", "T(1)", {"c1", "p5"}},
                                             {"c1", "Condition", "C(1)", {"p2"}},
                                             {"p2", "Process", "T(2)", {"c2", "c3"}},
                                             {"c2", "Condition", "C(2)", {"p3"}},
                                             {"c3", "Condition", "C(3)", {"p4"}},
                                             {"p3", "Process", "T(3)", {"p1"}},
                                             {"p4", "Process", "T(4)", {"x"}},
                                             {"p5", "Process", "T(5)", {"x"}},
                                             {"x", "Exit", "", {}}}),
        // A way to the element itself, an unreachable element, a condition
        // without lines (always true) and an empty process.
        ElementsProcedure("SelfAndDead", {{"e", "Entry", "", {"p1"}},
                                          {"p1", "Process", "T(1)", {"c1", "p1"}},
                                          {"c1", "Condition", "C(1)", {"p2"}},
                                          {"p2", "Process", "T(2)", {"c0", "p6"}},
                                          {"c0", "Condition", "", {"p3"}},
                                          {"p3", "Process", "T(3)", {"c4", "p1"}},
                                          {"c4", "Condition", "C(4)", {"p5"}},
                                          {"p5", "Process", "", {"x"}},
                                          {"p6", "Process", "T(6)", {"x"}},
                                          {"p9", "Process", "T(9)", {"p1"}},
                                          {"x", "Exit", "", {}}}),
    };
    // Loops left from the innermost by a flag through all of them, and a
    // loop entered at each of its elements, through its dispatch.
    procedures.push_back(ChartProcedure("DeepNest", DeepLoopNest(12), 3000));
    procedures.push_back(ChartProcedure("Ring", IrreducibleRing(8), 3000));
    ExpectSameTraces(procedures, Inputs(random_, 30));
    ExpectNoGoto(procedures);
}

// Pages as long as a list may be: paths of thousands of elements.
TEST_F(StructuredDifferentialTest, LongestPagesBehaveTheSame) {
    constexpr int kLongestList = 16380;
    const Chart shapes = StructuredChart(random_, 4200);
    const Chart reducible = ReducibleChart(random_, 3850, false);
    const Chart irreducible = IrreducibleChart(random_, 3850);
    EXPECT_GT(ChartChildCount(shapes), kLongestList * 9 / 10);
    EXPECT_GT(ChartChildCount(reducible), kLongestList * 9 / 10);
    EXPECT_GT(ChartChildCount(irreducible), kLongestList * 9 / 10);
    EXPECT_LE(ChartChildCount(irreducible), kLongestList);
    // Conditions nested three thousand deep: the way on from each process is
    // through its condition, the other way ends the procedure.
    std::vector<ListElement> nested = {{"e", "Entry", "", {"p0"}}};
    constexpr int kDepth = 3000;
    for (int i = 0; i < kDepth; ++i) {
        const std::string number = std::to_string(i);
        const std::string next = i + 1 < kDepth ? "p" + std::to_string(i + 1) : "x";
        nested.push_back({"p" + number, "Process", "T(" + number + ")", {"c" + number, "x"}});
        nested.push_back({"c" + number, "Condition", "C(" + number + ")", {next}});
    }
    nested.push_back({"x", "Exit", "", {}});
    std::vector<Procedure> procedures = {
        ChartProcedure("LongShapes", shapes, 20000), ChartProcedure("LongGraph", reducible, 20000),
        ChartProcedure("LongTangle", irreducible, 20000), ElementsProcedure("DeepNesting", nested)};
    procedures.back().stepLimit = 20000;
    for (Procedure& procedure : procedures) procedure.everyWay = false;  // too many ways for a few inputs
    ExpectSameTraces(procedures, {"0", "1", "01", "10", "0011", "011", "0111011101101"});
    ExpectNoGoto(procedures);
}

}  // namespace
