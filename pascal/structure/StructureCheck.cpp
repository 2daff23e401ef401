#include "pascal/structure/StructureCheck.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vormel {

namespace {

// One instruction of the laid-out statements; targets are label numbers.
struct Instruction {
    enum class Op { Node, Test, Jump, Stop, SetFlag, ClearFlag, FlagTest } op;
    int node = -1;       // SetFlag, ClearFlag, FlagTest: the flag
    int whenTrue = -1;   // Test, Jump: label
    int whenFalse = -1;  // Test: label
};

// The statements laid out as a compiler would: a list of instructions and
// the place of every label.
class Layout {
public:
    Layout(const StructuredProgram& program, const ControlFlowGraph& graph) : program_(program), graph_(graph) {}

    // False when a Break or Continue stands outside every loop, or a jump
    // was never made a statement.
    bool Build() {
        work_ = {{Work::Kind::List, program_.top, -1, -1}};
        while (!work_.empty()) {
            const Work item = work_.back();
            work_.pop_back();
            switch (item.kind) {
            case Work::Kind::Place: labelAt_[item.value] = Here(); break;
            case Work::Kind::Jump: code_.push_back({Instruction::Op::Jump, -1, item.value}); break;
            case Work::Kind::Test:
                code_.push_back({Instruction::Op::Test, item.value, item.first, item.second});
                break;
            case Work::Kind::List: {
                const std::vector<int>& list = program_.lists[item.value];
                for (auto it = list.rbegin(); it != list.rend(); ++it) {
                    work_.push_back({Work::Kind::Statement, *it, item.first, item.second});
                }
                break;
            }
            case Work::Kind::Statement:
                if (!LayOut(program_.statements[item.value], item.first, item.second)) return false;
                break;
            }
        }
        ResolveJumps();
        return true;
    }

    // The node control reaches at an instruction, through jumps:
    // kProcedureEnd at the end or a stop, -2 for a label never placed or
    // jumps without end.
    int Resolve(int at) const {
        if (at < 0) return kUnresolved;
        if (at >= static_cast<int>(code_.size())) return kProcedureEnd;
        return reached_[at];
    }

    int ResolveLabel(int label) const { return Resolve(labelAt_[label]); }
    const std::vector<Instruction>& Code() const { return code_; }

private:
    struct Work {
        enum class Kind { List, Statement, Place, Jump, Test } kind;
        int value;   // list, statement, label or (Test) node
        int first;   // List, Statement: Continue's label; Test: label when true
        int second;  // List, Statement: Break's label; Test: label when false
    };

    static constexpr int kUnresolved = -2;
    static constexpr int kUnknown = -3;
    static constexpr int kOnWay = -4;

    // Where control goes from every instruction, each jump followed once:
    // the instructions met on the way from a start all reach the same node.
    // The flags are followed too: all are False at the start and wherever a
    // node is reached, and one at most is True on the way between.
    void ResolveJumps() {
        reached_.assign(code_.size(), kUnknown);
        for (int start = 0; start < static_cast<int>(code_.size()); ++start) Walk(start);
    }

    void Walk(int start) {
        const int size = static_cast<int>(code_.size());
        std::vector<std::pair<int, int>>& way = way_;
        way.clear();
        int result = kUnresolved;
        for (int at = start, flag = -1;;) {
            if (at < 0) break;  // no label
            if (at >= size) {
                result = flag == -1 ? kProcedureEnd : kUnresolved;
                break;
            }
            int& known = Known(at, flag);
            if (known == kOnWay) break;  // a circle
            if (known != kUnknown) {
                result = known;
                break;
            }
            known = kOnWay;
            way.emplace_back(at, flag);
            const Instruction& instruction = code_[at];
            if (instruction.op == Instruction::Op::Jump) {
                at = labelAt_[instruction.whenTrue];
            } else if (instruction.op == Instruction::Op::FlagTest) {
                at = labelAt_[flag == instruction.node ? instruction.whenTrue : instruction.whenFalse];
            } else if (instruction.op == Instruction::Op::ClearFlag) {
                flag = -1;  // the flags are values of one variable: clearing one clears whichever is True
                ++at;
            } else if (instruction.op == Instruction::Op::SetFlag && flag == -1) {
                flag = instruction.node;
                ++at;
            } else {
                const bool stop = instruction.op == Instruction::Op::Stop;
                const bool reached = stop || instruction.op == Instruction::Op::Node ||
                                     instruction.op == Instruction::Op::Test;
                if (reached && flag == -1) result = stop ? kProcedureEnd : instruction.node;
                break;
            }
        }
        for (const auto& [at, flag] : way) Known(at, flag) = result;
    }

    // Where control goes from an instruction with the flag True, as far as
    // known.
    int& Known(int at, int flag) {
        if (flag == -1) return reached_[static_cast<std::size_t>(at)];
        const auto key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(at)) << 32) |
                         static_cast<std::uint32_t>(flag);
        return reachedWithFlag_.try_emplace(key, kUnknown).first->second;
    }

    int Here() const { return static_cast<int>(code_.size()); }

    int NewLabel() {
        labelAt_.push_back(-1);
        return static_cast<int>(labelAt_.size()) - 1;
    }

    int NodeLabel(int node) {
        const auto found = nodeLabels_.find(node);
        if (found != nodeLabels_.end()) return found->second;
        const int label = NewLabel();
        nodeLabels_.emplace(node, label);
        return label;
    }

    // Work is done last in, first out: each statement pushes its parts in
    // reverse order.
    void Push(Work::Kind kind, int value, int first = -1, int second = -1) {
        work_.push_back({kind, value, first, second});
    }

    bool LayOut(const StructuredStatement& statement, int continueLabel, int breakLabel) {
        if (statement.labelled) labelAt_[NodeLabel(statement.entry)] = Here();
        switch (statement.kind) {
        case StructuredKind::Element:
            code_.push_back({Instruction::Op::Node, statement.node});
            if (graph_.nodes[statement.node].kind == FlowNodeKind::Exit) code_.push_back({Instruction::Op::Stop});
            return true;
        case StructuredKind::If: {
            const int then = NewLabel(), otherwise = NewLabel(), end = NewLabel();
            code_.push_back({Instruction::Op::Test, statement.node, then, otherwise});
            Push(Work::Kind::Place, end);
            Push(Work::Kind::List, statement.otherwise, continueLabel, breakLabel);
            Push(Work::Kind::Place, otherwise);
            Push(Work::Kind::Jump, end);
            Push(Work::Kind::List, statement.body, continueLabel, breakLabel);
            Push(Work::Kind::Place, then);
            return true;
        }
        case StructuredKind::While: {
            const int top = NewLabel(), body = NewLabel(), exit = NewLabel();
            labelAt_[top] = Here();
            code_.push_back({Instruction::Op::Test, statement.node, statement.negated ? exit : body,
                             statement.negated ? body : exit});
            Push(Work::Kind::Place, exit);
            Push(Work::Kind::Jump, top);
            Push(Work::Kind::List, statement.body, top, exit);
            Push(Work::Kind::Place, body);
            return true;
        }
        case StructuredKind::OnePass: {
            // Continue goes to "until True", which leaves the block too.
            const int exit = NewLabel();
            Push(Work::Kind::Place, exit);
            Push(Work::Kind::List, statement.body, exit, exit);
            return true;
        }
        case StructuredKind::Loop: {
            const int top = NewLabel(), exit = NewLabel();
            labelAt_[top] = Here();
            Push(Work::Kind::Place, exit);
            Push(Work::Kind::Jump, top);
            Push(Work::Kind::List, statement.body, top, exit);
            return true;
        }
        case StructuredKind::Repeat: {
            // "until not (c)" goes round again while c holds, "until (c)"
            // while it does not.
            const int top = NewLabel(), test = NewLabel(), exit = NewLabel();
            labelAt_[top] = Here();
            Push(Work::Kind::Place, exit);
            Push(Work::Kind::Test, statement.node, statement.negated ? top : exit, statement.negated ? exit : top);
            Push(Work::Kind::Place, test);
            Push(Work::Kind::List, statement.body, test, exit);
            return true;
        }
        case StructuredKind::Break:
        case StructuredKind::Continue: {
            const int label = statement.kind == StructuredKind::Break ? breakLabel : continueLabel;
            if (label == -1) return false;
            code_.push_back({Instruction::Op::Jump, -1, label});
            return true;
        }
        case StructuredKind::Goto:
            code_.push_back({Instruction::Op::Jump, -1, NodeLabel(statement.entry)});
            return true;
        case StructuredKind::Return: code_.push_back({Instruction::Op::Stop}); return true;
        case StructuredKind::SetFlag:
            code_.push_back({Instruction::Op::SetFlag, statement.flag});
            return true;
        case StructuredKind::ClearFlag:
            code_.push_back({Instruction::Op::ClearFlag, statement.flag});
            return true;
        case StructuredKind::TestFlag: {
            const int then = NewLabel(), otherwise = NewLabel(), end = NewLabel();
            for (int flag : statement.orFlags) {  // "F or G": G tested where F is False
                const int next = NewLabel();
                code_.push_back({Instruction::Op::FlagTest, flag, then, next});
                labelAt_[next] = Here();
            }
            code_.push_back({Instruction::Op::FlagTest, statement.flag, then, otherwise});
            Push(Work::Kind::Place, end);
            if (statement.otherwise != -1)
                Push(Work::Kind::List, statement.otherwise, continueLabel, breakLabel);
            Push(Work::Kind::Place, otherwise);
            Push(Work::Kind::Jump, end);
            Push(Work::Kind::List, statement.body, continueLabel, breakLabel);
            Push(Work::Kind::Place, then);
            return true;
        }
        case StructuredKind::Nothing: return true;
        case StructuredKind::Jump: return false;
        }
        return false;
    }

    const StructuredProgram& program_;
    const ControlFlowGraph& graph_;
    std::vector<Work> work_;
    std::vector<Instruction> code_;
    std::vector<int> labelAt_;
    std::vector<int> reached_;  // per instruction, what Resolve answers
    std::unordered_map<std::uint64_t, int> reachedWithFlag_;  // by instruction and True flag
    std::vector<std::pair<int, int>> way_;  // Walk's: instruction, flag that is True (-1: none)
    std::unordered_map<int, int> nodeLabels_;
};

}  // namespace

bool StructureMatchesGraph(const StructuredProgram& program, const ControlFlowGraph& graph,
                           const FlowAnalysis& analysis) {
    Layout layout(program, graph);
    if (!layout.Build()) return false;
    // Reaching an exit and reaching the end of the procedure are the same.
    const auto ending = [&graph](int node) {
        return node >= 0 && graph.nodes[node].kind == FlowNodeKind::Exit ? kProcedureEnd : node;
    };
    const auto same = [&ending](int a, int b) { return ending(a) == ending(b); };
    if (!same(layout.Resolve(0), graph.entry)) return false;
    std::vector<int> place(graph.nodes.size(), -1);
    const std::vector<Instruction>& code = layout.Code();
    for (std::size_t i = 0; i < code.size(); ++i) {
        const Instruction& instruction = code[i];
        if (instruction.op != Instruction::Op::Node && instruction.op != Instruction::Op::Test) continue;
        if (place[instruction.node] != -1) return false;  // written twice
        place[instruction.node] = static_cast<int>(i);
    }
    for (int node : analysis.NodesInOrder()) {
        const FlowNode& flow = graph.nodes[node];
        const int at = place[node];
        if (at == -1) return false;
        const Instruction& instruction = code[at];
        if ((instruction.op == Instruction::Op::Test) != (flow.kind == FlowNodeKind::Condition)) return false;
        if (instruction.op == Instruction::Op::Test) {
            if (!same(layout.ResolveLabel(instruction.whenTrue), flow.next)) return false;
            if (!same(layout.ResolveLabel(instruction.whenFalse), flow.otherwise)) return false;
        } else if (!same(layout.Resolve(at + 1), flow.next)) {
            return false;
        }
    }
    return true;
}

}  // namespace vormel
