#include "pascal/structure/Structurer.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "pascal/structure/ExitFlags.h"
#include "pascal/structure/KnownFlags.h"
#include "pascal/structure/RepeatedJumps.h"
#include "pascal/structure/TreeLists.h"

namespace vormel {

namespace {

class Structurer {
public:
    Structurer(const ControlFlowGraph& graph, const FlowAnalysis& analysis)
        : graph_(graph),
          analysis_(analysis),
          placed_(graph.nodes.size(), 0),
          afterLoop_(graph.nodes.size()),
          follows_(graph.nodes.size()),
          reachedInPlace_(graph.nodes.size(), 0) {}

    StructuredProgram Run() {
        program_.top = NewList();
        if (graph_.entry == kProcedureEnd) return std::move(program_);
        PlaceNodes();
        LayOut();
        ShapeAndLowerJumps();
        FlattenGuards();
        TurnGotos();
        DropRepeatedJumps(program_);
        JoinFlagTests(program_);
        DropJumpsAtBodyEnds(program_);
        if (DropKnownFlagStatements(program_)) DropJumpsAtBodyEnds(program_);
        FoldClearingFlagTests(program_);
        WriteUnreachedExitsAtAWay();
        PlaceLabels();
        return std::move(program_);
    }

private:
    struct LoopContext {
        int continueTarget = kProcedureEnd - 1;  // no node and not the end
        int breakTarget = kProcedureEnd - 1;
    };

    int NewList() {
        program_.lists.emplace_back();
        return static_cast<int>(program_.lists.size()) - 1;
    }

    int Add(int list, StructuredStatement statement) {
        program_.statements.push_back(statement);
        const int number = static_cast<int>(program_.statements.size()) - 1;
        program_.lists[list].push_back(number);
        return number;
    }

    // Where each node is written. Of the nodes a loop leads out to, one
    // follows the loop (so that leaving it is a Break, or the loop ends by
    // its test): the last in reverse postorder of the best rank. A tail
    // with one way in that does not follow its loop stands where the way
    // starts: it never comes back, so no jump leads out to it. Every other
    // node that several forward ways reach is written after the loop it
    // leaves, behind the follow, or else after its immediate dominator's
    // code; a node with one forward way stands in its place.
    void PlaceNodes() {
        std::vector<int> leftLoop(graph_.nodes.size(), -1);
        std::vector<int> loopFollow(graph_.nodes.size(), -1);
        std::vector<int> followRank(graph_.nodes.size(), 0);
        for (int node : analysis_.NodesInOrder()) {
            if (node == graph_.entry) continue;
            const int loop = leftLoop[node] = analysis_.LoopLeftFor(node);
            if (loop == -1) continue;
            const int rank = FollowRank(node, loop);
            if (rank > 0 && rank >= followRank[loop]) {
                loopFollow[loop] = node;
                followRank[loop] = rank;
            }
        }
        for (int node : analysis_.NodesInOrder()) {
            if (node == graph_.entry) continue;
            const int loop = leftLoop[node];
            const bool follows = loop != -1 && loopFollow[loop] == node;
            if (!follows && analysis_.ForwardInputs(node) <= 1) continue;
            (loop != -1 ? afterLoop_[loop] : follows_[analysis_.ImmediateDominator(node)]).push_back(node);
            placed_[node] = 1;
        }
    }

    // How well a node that leaves Loop follows it: best a node that is no
    // tail with one way in, then such a tail where the loop's own test
    // leaves it (at its head or at a test that goes back to it), then one
    // left by a Break of that loop alone; 0 for a tail that stands in place.
    int FollowRank(int node, int loop) const {
        if (!IsTailWithOneWayIn(node)) return 3;
        const int from = analysis_.ImmediateDominator(node);
        if (analysis_.InnermostLoop(from) != loop) return 0;
        const FlowNode& test = graph_.nodes[from];
        const bool loopTest = from == loop || test.next == loop ||
                              (test.kind == FlowNodeKind::Condition && test.otherwise == loop);
        return loopTest ? 2 : 1;
    }

    // With one forward way in, that way starts at the node's immediate
    // dominator.
    bool IsTailWithOneWayIn(int node) const {
        return analysis_.IsTail(node) && analysis_.ForwardInputs(node) == 1 &&
               analysis_.IrreducibleInputs(node) == 0;
    }

    // The code of each node with every way out as an explicit jump, the
    // nodes placed after it in reverse postorder.
    void LayOut() {
        pending_.push_back({graph_.entry, program_.top});
        while (!pending_.empty()) {
            const auto [node, list] = pending_.back();
            pending_.pop_back();
            int inner = list;
            if (analysis_.IsLoopHead(node)) {
                inner = NewList();
                Add(list, {StructuredKind::Loop, node, node, inner});
            }
            for (auto it = afterLoop_[node].rbegin(); it != afterLoop_[node].rend(); ++it) {
                pending_.push_back({*it, list});
            }
            for (auto it = follows_[node].rbegin(); it != follows_[node].rend(); ++it) {
                pending_.push_back({*it, inner});
            }
            WriteNode(node, inner);
        }
    }

    void WriteNode(int node, int list) {
        const FlowNode& flow = graph_.nodes[node];
        if (flow.kind != FlowNodeKind::Condition) {
            Add(list, {StructuredKind::Element, node, node});
            if (flow.kind == FlowNodeKind::Statement) Branch(node, flow.next, list);
            return;
        }
        const int whenTrue = NewList();
        const int whenFalse = NewList();
        Add(list, {StructuredKind::If, node, node, whenTrue, whenFalse});
        Branch(node, flow.next, whenTrue);
        Branch(node, flow.otherwise, whenFalse);
    }

    void Branch(int from, int to, int list) {
        if (to == kProcedureEnd || placed_[to] || analysis_.IsBackWay(from, to) ||
            analysis_.IsIrreducibleWay(from, to)) {
            Add(list, {StructuredKind::Jump, -1, to});
        } else {
            pending_.push_back({to, list});
        }
    }

    int EntryOf(int list, std::size_t index, int after) const {
        const std::vector<int>& statements = program_.lists[list];
        return index < statements.size() ? program_.statements[statements[index]].entry : after;
    }

    bool IsJumpTo(int list, int target) const {
        const std::vector<int>& statements = program_.lists[list];
        if (statements.size() != 1) return false;
        const StructuredStatement& statement = program_.statements[statements[0]];
        return statement.kind == StructuredKind::Jump && statement.entry == target;
    }

    // A new list: the statements of First, then those of Rest from Index on.
    int Join(int first, int rest, std::size_t index) {
        const int joined = NewList();
        std::vector<int> statements = program_.lists[first];
        const std::vector<int>& tail = program_.lists[rest];
        statements.insert(statements.end(), tail.begin() + static_cast<std::ptrdiff_t>(index), tail.end());
        program_.lists[joined] = std::move(statements);
        return joined;
    }

    // "while True do" becomes "while (c) do" when its body begins with a
    // test of its head that leaves the loop on one side, or "repeat ... until"
    // when it ends with a test whose one side goes back to the head and the
    // other leaves the loop, and no other way goes back.
    void ShapeLoop(StructuredStatement& loop, int after) {
        const std::vector<int>& body = program_.lists[loop.body];
        const StructuredStatement& first = program_.statements[body.front()];
        if (first.kind == StructuredKind::If && first.node == loop.entry) {
            const bool leavesWhenFalse = IsJumpTo(first.otherwise, after);
            if (leavesWhenFalse || IsJumpTo(first.body, after)) {
                loop.kind = StructuredKind::While;
                ReachInPlace(after);
                loop.node = loop.entry;
                loop.negated = !leavesWhenFalse;
                loop.body = Join(leavesWhenFalse ? first.body : first.otherwise, loop.body, 1);
                return;
            }
        }
        const StructuredStatement& last = program_.statements[body.back()];
        if (last.kind != StructuredKind::If || analysis_.BackInputs(loop.entry) != 1 || !Unlabelled(last.node)) return;
        const bool repeatsWhenTrue = IsJumpTo(last.body, loop.entry) && IsJumpTo(last.otherwise, after);
        const bool repeatsWhenFalse = IsJumpTo(last.otherwise, loop.entry) && IsJumpTo(last.body, after);
        if (!repeatsWhenTrue && !repeatsWhenFalse) return;
        loop.kind = StructuredKind::Repeat;
        ReachInPlace(after);
        loop.node = last.node;
        loop.negated = repeatsWhenTrue;
        std::vector<int> statements(body.begin(), body.end() - 1);
        loop.body = NewList();  // Body is not used after this
        program_.lists[loop.body] = std::move(statements);
    }

    // The test of "until" can carry no label: it must be reached by one way
    // only, and not out of a loop nested in the one it ends, which would
    // take a goto.
    bool Unlabelled(int node) const {
        if (analysis_.ForwardInputs(node) > 1 || analysis_.IrreducibleInputs(node) > 0) return false;
        const int left = analysis_.LoopLeftFor(node);
        return left == -1 || analysis_.InnermostLoop(analysis_.ImmediateDominator(node)) == left;
    }

    // A way into Node ends right before it: the code written for it is
    // reached there.
    void ReachInPlace(int node) {
        if (node != kProcedureEnd) reachedInPlace_[node] = 1;
    }

    // What a jump becomes, knowing where control goes without it.
    void LowerJump(StructuredStatement& jump, int after, const LoopContext& loop) {
        const int target = jump.entry;
        if (target == after) {
            jump.kind = StructuredKind::Nothing;
            ReachInPlace(target);
        } else if (target == kProcedureEnd || graph_.nodes[target].kind == FlowNodeKind::Exit) {
            // An exit ends the procedure wherever it is written.
            jump.kind = StructuredKind::Return;
            jump.node = target;
        } else if (target == loop.continueTarget) {
            jump.kind = StructuredKind::Continue;
        } else if (target == loop.breakTarget) {
            jump.kind = StructuredKind::Break;
        } else {
            jump.kind = StructuredKind::Goto;
            gotoTargets_.insert(target);
            ++program_.gotos;
        }
    }

    struct ListFrame {
        int list;
        int after;  // where control goes at the end of the list
        LoopContext loop;
    };

    void ShapeAndLowerJumps() {
        std::vector<ListFrame> frames = {{program_.top, kProcedureEnd, {}}};
        while (!frames.empty()) {
            const ListFrame frame = frames.back();
            frames.pop_back();
            const std::size_t count = program_.lists[frame.list].size();
            for (std::size_t i = 0; i < count; ++i) {
                const int number = program_.lists[frame.list][i];
                const int after = EntryOf(frame.list, i + 1, frame.after);
                StructuredStatement& statement = program_.statements[number];
                switch (statement.kind) {
                case StructuredKind::Jump: LowerJump(statement, after, frame.loop); break;
                case StructuredKind::If:
                    frames.push_back({statement.body, after, frame.loop});
                    frames.push_back({statement.otherwise, after, frame.loop});
                    break;
                case StructuredKind::Loop: {
                    ShapeLoop(statement, after);
                    const StructuredStatement& shaped = program_.statements[number];
                    const int again = shaped.kind == StructuredKind::Repeat ? shaped.node : shaped.entry;
                    frames.push_back({shaped.body, again, {again, after}});
                    break;
                }
                default: break;
                }
            }
        }
        for (std::vector<int>& list : program_.lists) {
            std::erase_if(list, [this](int number) {
                return program_.statements[number].kind == StructuredKind::Nothing;
            });
        }
    }

    // A statement after which control never goes on to the next one.
    bool Transfers(int number) const {
        const StructuredStatement& statement = program_.statements[number];
        switch (statement.kind) {
        case StructuredKind::Break:
        case StructuredKind::Continue:
        case StructuredKind::Goto:
        case StructuredKind::Return: return true;
        case StructuredKind::Element: return graph_.nodes[statement.node].kind == FlowNodeKind::Exit;
        default: return false;
        }
    }

    bool EndsInTransfer(int list) const {
        const std::vector<int>& statements = program_.lists[list];
        return !statements.empty() && Transfers(statements.back());
    }

    // "if c then A else B" where A ends in a jump becomes "if c then A"
    // followed by B (where only B does, "if not c then B" followed by A), so
    // that guards do not nest.
    // Only the lists in the tree: those of the statements that loops took
    // apart share statements with it.
    void FlattenGuards() {
        std::vector<int> lists = {program_.top};
        while (!lists.empty()) {
            const int list = lists.back();
            lists.pop_back();
            program_.lists[list] = FlattenedList(list);
            for (int number : program_.lists[list]) {
                const StructuredStatement& statement = program_.statements[number];
                if (statement.body != -1) lists.push_back(statement.body);
                if (statement.otherwise != -1) lists.push_back(statement.otherwise);
            }
        }
    }

    // The statements of List with the side an if gives up right after the
    // if, where it is flattened in turn: each statement is copied once.
    std::vector<int> FlattenedList(int list) {
        std::vector<int> flat;
        std::vector<std::pair<std::vector<int>, std::size_t>> sources;
        sources.emplace_back(std::exchange(program_.lists[list], {}), 0);
        while (!sources.empty()) {
            auto& [statements, next] = sources.back();
            if (next == statements.size()) {
                sources.pop_back();
                continue;
            }
            const int number = statements[next++];
            flat.push_back(number);
            const int side = SideGivenUp(program_.statements[number]);
            if (side != -1) sources.emplace_back(std::exchange(program_.lists[side], {}), 0);
        }
        return flat;
    }

    // The side of an if with two sides that follows it instead, or -1.
    int SideGivenUp(const StructuredStatement& statement) const {
        if (statement.kind != StructuredKind::If || program_.lists[statement.body].empty() ||
            program_.lists[statement.otherwise].empty()) {
            return -1;
        }
        if (EndsInTransfer(statement.body)) return statement.otherwise;
        if (EndsInTransfer(statement.otherwise)) return statement.body;
        return -1;
    }

    // Gotos become Breaks out of blocks where they can, else exit flags.
    void TurnGotos() {
        if (program_.gotos == 0) return;
        program_.gotos -= LeaveByExitFlags(program_);
        gotoTargets_.clear();
        for (const StructuredStatement& statement : program_.statements) {
            if (statement.kind == StructuredKind::Goto) gotoTargets_.insert(statement.entry);
        }
    }

    // An exit that follows the code of its dominator or loop is reached
    // there only when a way into it ends right before it. Where every way
    // into it is an Exit of its own instead, nothing reaches it: the first
    // of those Exits writes it, which says the same, and it goes.
    void WriteUnreachedExitsAtAWay() {
        if (!AnyUnreachedExit()) return;
        struct Placed {
            int node, list, number;
        };
        std::vector<Placed> unreached;
        std::vector<int> firstExit(graph_.nodes.size(), -1);  // per exit node: its first Return
        for (int list : ListsInTree(program_)) {
            for (int number : program_.lists[list]) {
                const StructuredStatement& statement = program_.statements[number];
                if (statement.kind == StructuredKind::Return && statement.node != kProcedureEnd) {
                    if (firstExit[statement.node] == -1) firstExit[statement.node] = number;
                } else if (statement.kind == StructuredKind::Element && IsUnreachedExit(statement.node)) {
                    unreached.push_back({statement.node, list, number});
                }
            }
        }
        for (const Placed& exit : unreached) {
            const int way = firstExit[exit.node];
            if (way == -1) continue;
            program_.statements[way].kind = StructuredKind::Element;
            program_.statements[way].entry = exit.node;
            program_.statements[exit.number].kind = StructuredKind::Nothing;
            std::erase(program_.lists[exit.list], exit.number);
        }
    }

    bool AnyUnreachedExit() const {
        for (int node = 0; node < static_cast<int>(graph_.nodes.size()); ++node) {
            if (IsUnreachedExit(node)) return true;
        }
        return false;
    }

    bool IsUnreachedExit(int node) const {
        return graph_.nodes[node].kind == FlowNodeKind::Exit && placed_[node] && !reachedInPlace_[node] &&
               node != graph_.entry;
    }

    // The label of a goto target stands before the outermost statement that
    // begins with it.
    void PlaceLabels() {
        if (gotoTargets_.empty()) return;
        for (int list : ListsInTree(program_)) {
            for (int number : program_.lists[list]) {
                StructuredStatement& statement = program_.statements[number];
                if (statement.kind == StructuredKind::Element || statement.kind == StructuredKind::If ||
                    statement.kind == StructuredKind::While || statement.kind == StructuredKind::Repeat ||
                    statement.kind == StructuredKind::Loop || statement.kind == StructuredKind::OnePass) {
                    if (gotoTargets_.erase(statement.entry) > 0) statement.labelled = true;
                }
            }
        }
    }

    const ControlFlowGraph& graph_;
    const FlowAnalysis& analysis_;
    StructuredProgram program_;
    std::vector<char> placed_;
    std::vector<std::vector<int>> afterLoop_;
    std::vector<std::vector<int>> follows_;
    std::vector<char> reachedInPlace_;  // per node: a way into it became nothing, it follows its start
    std::vector<std::pair<int, int>> pending_;  // node, list
    std::unordered_set<int> gotoTargets_;
};

}  // namespace

StructuredProgram StructureGraph(const ControlFlowGraph& graph, const FlowAnalysis& analysis) {
    return Structurer(graph, analysis).Run();
}

}  // namespace vormel
