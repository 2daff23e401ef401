#include "pascal/structure/ExitFlags.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vormel {

namespace {

bool BeginsWithEntry(StructuredKind kind) {
    return kind == StructuredKind::Element || kind == StructuredKind::If || IsBreakable(kind);
}

// Where every statement of the tree stands, the loop or block each list
// lies in, and the outermost statement that begins with each node.
class TreeMap {
public:
    explicit TreeMap(const StructuredProgram& program)
        : listOf_(program.statements.size(), -1),
          indexOf_(program.statements.size(), -1),
          ownerOf_(program.lists.size(), -1),
          breakableOf_(program.lists.size(), -1) {
        std::vector<int> lists = {program.top};
        while (!lists.empty()) {
            const int list = lists.back();
            lists.pop_back();
            const std::vector<int>& statements = program.lists[list];
            for (std::size_t i = 0; i < statements.size(); ++i) {
                const int number = statements[i];
                preorder_.push_back(number);
                listOf_[number] = list;
                indexOf_[number] = static_cast<int>(i);
                const StructuredStatement& statement = program.statements[number];
                if (BeginsWithEntry(statement.kind)) beginning_.try_emplace(statement.entry, number);
                for (int child : {statement.body, statement.otherwise}) {
                    if (child == -1) continue;
                    ownerOf_[child] = number;
                    breakableOf_[child] = IsBreakable(statement.kind) ? number : breakableOf_[list];
                    lists.push_back(child);
                }
            }
        }
    }

    const std::vector<int>& Preorder() const { return preorder_; }
    int ListOf(int number) const { return listOf_[number]; }
    int IndexOf(int number) const { return indexOf_[number]; }
    // The statement whose part the statement is, or -1 at the top.
    int Parent(int number) const { return ownerOf_[listOf_[number]]; }
    // The innermost loop or block around the statement, or -1.
    int BreakableAround(int number) const { return breakableOf_[listOf_[number]]; }
    int Beginning(int node) const {
        const auto found = beginning_.find(node);
        return found == beginning_.end() ? -1 : found->second;
    }

private:
    std::vector<int> preorder_;
    std::vector<int> listOf_, indexOf_;
    std::vector<int> ownerOf_;
    std::vector<int> breakableOf_;  // per list
    std::unordered_map<int, int> beginning_;
};

// Where a jump goes: out of a loop or block, or on with a loop; or out of
// Construct to the guard after it.
struct Destination {
    int construct;
    bool goOn;
    bool toGuard = false;
};

// Statements First to End (excluded) of List, to be put in a block that a
// way to Target leaves; or, where every way to Target comes out of the one
// loop at First (Holder), to follow a guard after that loop.
struct Span {
    int list;
    int first;
    int end;
    int target;
    int holder;
    bool oneLoop;        // every way to Target comes out of Holder, a loop
    int lastHolder;      // the position of the last statement that holds a way to Target
    bool guard = false;  // follows the block of the span before it instead of being one
};

// The most spans of one list that are weighed for guards: each is compared
// with every other.
constexpr std::size_t kMostSpansWeighed = 64;

// Whether Other nests with the guard of Span: around the loop and the
// statements the guard takes, among those statements, or apart from both.
bool NestsWithGuard(const Span& span, const Span& other) {
    const bool around = other.first <= span.first && other.end >= span.end;
    const bool among = other.first > span.first && other.end <= span.end;
    const bool apart = other.end <= span.first || other.first >= span.end;
    return around || among || apart;
}

class ExitFlags {
public:
    explicit ExitFlags(StructuredProgram& program) : program_(program) {}

    int Run() {
        const TreeMap before(program_);
        const int turned = PlanJumps(before);
        if (turned == 0) return 0;
        BuildBlocks();
        const TreeMap after(program_);
        for (const auto& [jump, destination] : jumps_) Lower(after, jump, Resolved(destination));
        Insert(after);
        FillGuards(after);
        ShareVariables();
        ClearFlagsFirst();
        return turned;
    }

private:
    // Destination::construct of a goto to node T whose block is not built
    // yet: kToBlock - T.
    static constexpr int kToBlock = -1;

    // The destination of every Break and Continue, and of every goto that a
    // block or a loop's Continue can stand for; the gotos' blocks.
    int PlanJumps(const TreeMap& map) {
        int turned = 0;
        for (int number : map.Preorder()) {
            const StructuredStatement& statement = program_.statements[number];
            if (statement.kind == StructuredKind::Break || statement.kind == StructuredKind::Continue) {
                jumps_.push_back(
                    {number, {map.BreakableAround(number), statement.kind == StructuredKind::Continue}});
            } else if (statement.kind == StructuredKind::Goto && PlanGoto(map, number)) {
                ++turned;
            }
        }
        return turned;
    }

    bool PlanGoto(const TreeMap& map, int jump) {
        const int target = program_.statements[jump].entry;
        const int beginning = map.Beginning(target);
        const int list = beginning == -1 ? -1 : map.ListOf(beginning);
        int holder = jump;  // the statement of List that holds the goto
        for (int at = jump; at != -1; at = map.Parent(at)) {
            const StructuredStatement& statement = program_.statements[at];
            if (at != jump && statement.entry == target &&
                (statement.kind == StructuredKind::Loop || statement.kind == StructuredKind::While)) {
                jumps_.push_back({jump, {at, true}});
                return true;
            }
            holder = at;
            if (map.ListOf(at) == list) break;
        }
        if (list == -1 || map.ListOf(holder) != list || map.IndexOf(holder) >= map.IndexOf(beginning)) {
            return false;
        }
        const bool loop = holder != jump && IsLoop(program_.statements[holder].kind);
        const auto [span, added] =
            spans_.try_emplace(target, Span{list, map.IndexOf(holder), map.IndexOf(beginning), target, holder,
                                            loop, map.IndexOf(holder)});
        span->second.first = std::min(span->second.first, map.IndexOf(holder));
        span->second.lastHolder = std::max(span->second.lastHolder, map.IndexOf(holder));
        span->second.oneLoop = span->second.oneLoop && span->second.holder == holder;
        jumps_.push_back({jump, {kToBlock - target, false}});
        return true;
    }

    // A goto's block or guard is known once the blocks are built.
    Destination Resolved(Destination destination) const {
        if (destination.construct > kToBlock) return destination;
        const int target = kToBlock - destination.construct;
        const auto guarded = guardedBy_.find(target);
        if (guarded != guardedBy_.end()) return {guarded->second, false, true};
        const auto afterBlock = guardAfterBlockOf_.find(target);
        if (afterBlock != guardAfterBlockOf_.end()) return {blockOf_.at(afterBlock->second), false, true};
        destination.construct = blockOf_.at(target);
        return destination;
    }

    // The spans whose ways all come out of one loop and that nest with the
    // others get a guard after that loop instead of a block: "if Flag then
    // Flag := False else begin ... end" around the statements up to the
    // target. That takes neither a Break out of the block nor a step out
    // of it for the ways that pass it. One guard at most follows a loop (the
    // nearest target's, spans in order of their ends), so that each takes
    // the statements up to its own target.
    std::vector<Span> TakeGuards(std::vector<Span>& spans) {
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.end < b.end; });
        std::vector<Span> blocks;
        std::unordered_set<int> followed;  // the loops a guard follows
        for (const Span& span : spans) {
            const bool guard = span.oneLoop && spans.size() <= kMostSpansWeighed &&
                               std::all_of(spans.begin(), spans.end(),
                                           [&span](const Span& other) {
                                               return &other == &span || NestsWithGuard(span, other);
                                           }) &&
                               followed.insert(span.holder).second;
            if (guard) {
                guardedBy_.emplace(span.target, span.holder);
            } else {
                blocks.push_back(span);
            }
        }
        return blocks;
    }

    // The blocks of each list, nested where they overlap: a block that
    // begins inside one that ends before it is made to begin with it.
    void BuildBlocks() {
        std::unordered_map<int, std::vector<Span>> byList;
        for (const auto& [target, span] : spans_) byList[span.list].push_back(span);
        for (auto& [list, weighed] : byList) {
            std::vector<Span> spans = TakeGuards(weighed);
            std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.end < b.end; });
            std::vector<Span> outer;  // disjoint, in order
            for (Span& span : spans) {
                if (FollowsBlock(span, outer)) {
                    span.guard = true;
                    guardAfterBlockOf_.emplace(span.target, outer.back().target);
                    outer.back().end = span.end;  // the block and the guard, one whole
                    outer.back().guard = true;
                    continue;
                }
                while (!outer.empty() && outer.back().end > span.first) {
                    span.first = std::min(span.first, outer.back().first);
                    outer.pop_back();
                }
                outer.push_back(span);
            }
            std::erase_if(spans, [](const Span& span) { return span.guard; });
            std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
                return a.first != b.first ? a.first < b.first : a.end > b.end;
            });
            Wrap(list, spans);
        }
    }

    // Every way to the span's target comes out of the block before it, which
    // ends among the statements the span would take: a guard after that
    // block takes the statements up to the target instead of a block around
    // both.
    static bool FollowsBlock(const Span& span, const std::vector<Span>& outer) {
        if (outer.empty()) return false;
        const Span& before = outer.back();
        return !before.guard && before.end > span.first && span.first >= before.first &&
               span.lastHolder < before.end;
    }

    // Puts the statements of each span (nested, in order of their first
    // statement, outer first) into a block of its own.
    void Wrap(int list, const std::vector<Span>& spans) {
        const std::vector<int> statements = program_.lists[list];
        std::vector<std::vector<int>> open(1);
        std::vector<Span> openSpans;
        std::size_t next = 0;
        const auto close = [&] {
            std::vector<int> body = std::move(open.back());
            open.pop_back();
            const int entry = program_.statements[body.front()].entry;
            program_.lists.push_back(std::move(body));
            StructuredStatement block{StructuredKind::OnePass};
            block.entry = entry;
            block.body = static_cast<int>(program_.lists.size()) - 1;
            program_.statements.push_back(block);
            const int number = static_cast<int>(program_.statements.size()) - 1;
            blockOf_[openSpans.back().target] = number;
            openSpans.pop_back();
            open.back().push_back(number);
        };
        for (int i = 0; i < static_cast<int>(statements.size()); ++i) {
            while (!openSpans.empty() && openSpans.back().end == i) close();
            for (; next < spans.size() && spans[next].first == i; ++next) {
                openSpans.push_back(spans[next]);
                open.emplace_back();
            }
            open.back().push_back(statements[static_cast<std::size_t>(i)]);
        }
        while (!openSpans.empty()) close();
        program_.lists[list] = std::move(open.front());
    }

    // Break and Continue where the destination is the innermost loop or
    // block around the jump; else the flag's way out, each step once.
    void Lower(const TreeMap& map, int jump, Destination destination) {
        if (destination.toGuard) {
            LowerToGuard(map, jump, destination.construct);
            return;
        }
        const StructuredKind leave = destination.goOn ? StructuredKind::Continue : StructuredKind::Break;
        int from = map.BreakableAround(jump);
        if (from == destination.construct) {
            program_.statements[jump].kind = leave;
            return;
        }
        const int flag = FlagFor(destination);
        program_.statements[jump].kind = StructuredKind::SetFlag;
        program_.statements[jump].flag = flag;
        inserted_[jump].push_back(NewStatement({StructuredKind::Break}));
        while (from != -1) {
            const int outer = map.BreakableAround(from);
            if (!stepsOut_.insert(Key(from, flag)).second) return;  // the rest of the way is there
            stepsOf_[static_cast<std::size_t>(flag)].push_back(from);
            const bool last = outer == destination.construct;
            std::vector<int> body = {NewStatement({last ? leave : StructuredKind::Break})};
            if (last) body.insert(body.begin(), FlagStatement(StructuredKind::ClearFlag, flag));
            program_.lists.push_back(std::move(body));
            StructuredStatement test{StructuredKind::TestFlag};
            test.body = static_cast<int>(program_.lists.size()) - 1;
            test.flag = flag;
            inserted_[from].push_back(NewStatement(test));
            if (last) return;
            from = outer;
        }
    }

    // The flag's way out of Loop, each step once, and the guard after it.
    void LowerToGuard(const TreeMap& map, int jump, int loop) {
        const int flag = FlagFor({loop, false, true});
        program_.statements[jump].kind = StructuredKind::SetFlag;
        program_.statements[jump].flag = flag;
        inserted_[jump].push_back(NewStatement({StructuredKind::Break}));
        for (int from = map.BreakableAround(jump);; from = map.BreakableAround(from)) {
            if (!stepsOut_.insert(Key(from, flag)).second) return;  // the rest of the way is there
            stepsOf_[static_cast<std::size_t>(flag)].push_back(from);
            StructuredStatement test{StructuredKind::TestFlag};
            test.flag = flag;
            if (from == loop) {
                test.body = NewList({FlagStatement(StructuredKind::ClearFlag, flag)});
                test.otherwise = NewList({});
                test.entry = program_.statements[jump].entry;  // where the statements it takes end
                const int guard = NewStatement(test);
                inserted_[from].push_back(guard);
                guards_.emplace_back(guard, loop);
                return;
            }
            test.body = NewList({NewStatement({StructuredKind::Break})});
            inserted_[from].push_back(NewStatement(test));
        }
    }

    int NewList(std::vector<int> statements) {
        program_.lists.push_back(std::move(statements));
        return static_cast<int>(program_.lists.size()) - 1;
    }

    // Each guard takes the statements after it in its list up to the one
    // that begins with its target. The lists are rebuilt from their ends,
    // so that each statement is taken once.
    void FillGuards(const TreeMap& map) {
        std::unordered_set<int> lists;
        std::unordered_set<int> guards;
        for (const auto& [guard, loop] : guards_) {
            lists.insert(map.ListOf(loop));
            guards.insert(guard);
        }
        for (int list : lists) {
            const std::vector<int> statements = program_.lists[list];
            std::vector<int>
                rest;  // the statements after the one at hand that stay in the list, the next one last
            for (auto number = statements.rbegin(); number != statements.rend(); ++number) {
                if (guards.count(*number) > 0) TakeUpToTarget(program_.statements[*number], rest);
                rest.push_back(*number);
            }
            program_.lists[list].assign(rest.rbegin(), rest.rend());
        }
    }

    void TakeUpToTarget(const StructuredStatement& guard, std::vector<int>& rest) {
        std::vector<int>& taken = program_.lists[guard.otherwise];
        while (!rest.empty()) {
            const StructuredStatement& next = program_.statements[rest.back()];
            if (BeginsWithEntry(next.kind) && next.entry == guard.entry) return;
            taken.push_back(rest.back());
            rest.pop_back();
        }
    }

    static std::uint64_t Key(int construct, int value) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(construct)) << 32) |
               static_cast<std::uint32_t>(value);
    }

    int FlagFor(const Destination& destination) {
        const int way = destination.toGuard ? 2 : destination.goOn ? 1 : 0;
        const auto [found, added] = flagOf_.try_emplace(Key(destination.construct, way), program_.flags);
        if (added) {
            ++program_.flags;
            stepsOf_.emplace_back();
        }
        return found->second;
    }

    // Flags whose ways out pass no loop or block in common share one
    // variable: control is on one way at a time, and after each loop or
    // block only the flags that pass it are tested, so a True variable is
    // never taken for the wrong flag. Each flag takes the variable after the
    // highest one taken by the flags before it that pass one of its loops
    // or blocks: one look at each step of each way, however many flags.
    void ShareVariables() {
        std::unordered_map<int, int> nextFree;  // by loop or block: the lowest variable its flags leave
        std::vector<int> variableOf;
        int variables = 0;
        for (const std::vector<int>& steps : stepsOf_) {
            int variable = 0;
            for (int construct : steps) variable = std::max(variable, nextFree[construct]);
            for (int construct : steps) nextFree[construct] = variable + 1;
            variableOf.push_back(variable);
            variables = std::max(variables, variable + 1);
        }
        for (StructuredStatement& statement : program_.statements) {
            if (statement.flag != -1) statement.flag = variableOf[static_cast<std::size_t>(statement.flag)];
        }
        program_.flags = variables;
    }

    int NewStatement(const StructuredStatement& statement) {
        program_.statements.push_back(statement);
        return static_cast<int>(program_.statements.size()) - 1;
    }

    int FlagStatement(StructuredKind kind, int flag) {
        StructuredStatement statement{kind};
        statement.flag = flag;
        return NewStatement(statement);
    }

    // The statements that follow others, put in their lists.
    void Insert(const TreeMap& map) {
        std::unordered_set<int> lists;
        for (const auto& [after, statements] : inserted_) lists.insert(map.ListOf(after));
        for (int list : lists) {
            std::vector<int> statements;
            for (int number : program_.lists[list]) {
                statements.push_back(number);
                const auto found = inserted_.find(number);
                if (found != inserted_.end())
                    statements.insert(statements.end(), found->second.begin(), found->second.end());
            }
            program_.lists[list] = std::move(statements);
        }
    }

    // All flags are values of one variable: one statement clears them all.
    void ClearFlagsFirst() {
        if (program_.flags == 0) return;
        std::vector<int>& top = program_.lists[program_.top];
        top.insert(top.begin(), FlagStatement(StructuredKind::ClearFlag, 0));
    }

    StructuredProgram& program_;
    std::vector<std::pair<int, Destination>> jumps_;
    std::unordered_map<int, Span> spans_;                 // by target node
    std::unordered_map<int, int> blockOf_;                // by target node
    std::unordered_map<int, int> guardedBy_;              // by target node: the loop its guard follows
    std::unordered_map<int, int>
        guardAfterBlockOf_;                    // by target node: the target of the block its guard follows
    std::vector<std::pair<int, int>> guards_;  // guard, the loop it follows
    std::unordered_map<std::uint64_t, int> flagOf_;       // by destination
    std::unordered_set<std::uint64_t> stepsOut_;          // loop or block and flag checked after it
    std::vector<std::vector<int>> stepsOf_;               // by flag: the loops and blocks it is checked after
    std::unordered_map<int, std::vector<int>> inserted_;  // by the statement they follow
};

}  // namespace

int LeaveByExitFlags(StructuredProgram& program) { return ExitFlags(program).Run(); }

}  // namespace vormel
