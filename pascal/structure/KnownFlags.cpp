#include "pascal/structure/KnownFlags.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace vormel {

namespace {

// A set of values of the exit variable: bit V for the value V (0 when no
// flag is True, F + 1 when flag F is), the last bit for every value from
// its own on.
using Values = std::uint64_t;
constexpr int kLastBit = 63;
constexpr Values kNoneTrue = 1;
constexpr Values kBeyond = Values{1} << kLastBit;
// Where nothing is known: the variable is not set before the procedure
// clears it.
constexpr Values kAny = ~Values{0};

Values FlagValue(int flag) { return Values{1} << std::min(flag + 1, kLastBit); }

// The values with which a flag test takes its body.
Values Tested(const StructuredStatement& test) {
    Values values = FlagValue(test.flag);
    for (int flag : test.orFlags) values |= FlagValue(flag);
    return values;
}

// The values the exit variable can have where each statement starts (none
// where control never gets), in one walk over the tree. A loop's body starts
// at a node each round, so with no flag True.
class ValuesBefore {
public:
    explicit ValuesBefore(const StructuredProgram& program)
        : program_(program), before_(program.statements.size(), 0), after_(program.statements.size(), 0) {
        frames_.push_back({program.top, 0, kAny, -1, -1, false});
        while (!frames_.empty()) Step();
    }

    Values At(int number) const { return before_[number]; }

private:
    struct Frame {
        int list;
        std::size_t next;
        Values values;     // with which control reaches the next statement
        int breakable;     // the innermost loop or block around the list, or -1
        int owner;         // the statement whose part the list is, or -1
        bool goesOn;       // the end of the list goes on after Owner, not round its loop
        int waiting = -1;  // the statement whose parts are walked
    };

    void Step() {
        Frame& frame = frames_.back();
        if (frame.waiting != -1) frame.values = after_[std::exchange(frame.waiting, -1)];
        const std::vector<int>& list = program_.lists[frame.list];
        if (frame.next == list.size()) {
            if (frame.goesOn) after_[frame.owner] |= frame.values;
            frames_.pop_back();
            return;
        }
        const int number = list[frame.next++];
        before_[number] = frame.values;
        if (frame.values == 0) return;
        const StructuredStatement& statement = program_.statements[number];
        if (statement.body == -1) {
            frame.values = Through(statement, frame.values, frame.breakable);
            return;
        }
        frame.waiting = number;
        const Frame around = frame;  // pushing moves the frames
        EnterParts(number, around);
    }

    // The values after a statement without parts.
    Values Through(const StructuredStatement& statement, Values values, int breakable) {
        switch (statement.kind) {
            case StructuredKind::SetFlag: return FlagValue(statement.flag);
            case StructuredKind::ClearFlag: return kNoneTrue;
            case StructuredKind::Break:
                if (breakable != -1) after_[breakable] |= values;
                return 0;
            case StructuredKind::Continue:
                // A loop goes round to a node; a block's "until True" leaves it.
                if (breakable != -1 && program_.statements[breakable].kind == StructuredKind::OnePass)
                    after_[breakable] |= values;
                return 0;
            case StructuredKind::Return:
            case StructuredKind::Goto: return 0;
            default: return values;
        }
    }

    void Push(int list, Values values, int breakable, int owner, bool goesOn) {
        frames_.push_back({list, 0, values, breakable, owner, goesOn});
    }

    void EnterParts(int number, const Frame& around) {
        const StructuredStatement& statement = program_.statements[number];
        switch (statement.kind) {
            case StructuredKind::If:
                Push(statement.otherwise, around.values, around.breakable, number, true);
                Push(statement.body, around.values, around.breakable, number, true);
                break;
            case StructuredKind::TestFlag: {
                const Values tested = Tested(statement);
                const Values taken = around.values & tested;
                const Values passed = (around.values & ~tested) | (taken & kBeyond);
                if (statement.otherwise == -1) {
                    after_[number] = passed;
                } else {
                    Push(statement.otherwise, passed, around.breakable, number, true);
                }
                Push(statement.body, taken, around.breakable, number, true);
                break;
            }
            case StructuredKind::OnePass: Push(statement.body, around.values, number, number, true); break;
            default:
                // A loop's own test, a node, leaves it with no flag True.
                after_[number] = statement.kind == StructuredKind::Loop ? 0 : kNoneTrue;
                Push(statement.body, kNoneTrue, number, number, false);
                break;
        }
    }

    const StructuredProgram& program_;
    std::vector<Values> before_;  // per statement
    std::vector<Values> after_;   // per statement with parts: the values with which control goes on after it
    std::vector<Frame> frames_;
};

// The flag sets no test reads: on every way from one, a node, a setting or a
// clearing of the variable comes before any test of its value. One walk
// over each list from its end to its start.
class UnreadSets {
public:
    explicit UnreadSets(const StructuredProgram& program)
        : program_(program), readAfter_(program.statements.size(), 0), readFirst_(program.lists.size(), 0) {
        frames_.push_back({program.top, program.lists[program.top].size(), 0, -1});
        while (!frames_.empty()) Step();
    }

    const std::vector<int>& Sets() const { return unread_; }

private:
    struct Frame {
        int list;
        std::size_t left;  // the statements not yet walked, from the list's start
        Values reads;      // the values read after the next statement to walk
        int breakable;     // the innermost loop or block around the list, or -1
        int waiting = -1;  // the statement whose parts are walked
    };

    void Step() {
        Frame& frame = frames_.back();
        if (frame.waiting != -1) frame.reads = ReadBeforeParts(std::exchange(frame.waiting, -1));
        if (frame.left == 0) {
            readFirst_[frame.list] = frame.reads;
            frames_.pop_back();
            return;
        }
        const int number = program_.lists[frame.list][--frame.left];
        readAfter_[number] = frame.reads;
        const StructuredStatement& statement = program_.statements[number];
        if (statement.body == -1) {
            frame.reads = ReadBefore(number, frame.reads, frame.breakable);
            return;
        }
        frame.waiting = number;
        const Frame around = frame;  // pushing moves the frames
        const bool breakable = IsBreakable(statement.kind);
        // A loop's body ends where it goes round to a node.
        const Values atEnd = IsLoop(statement.kind) ? 0 : around.reads;
        if (statement.otherwise != -1) Push(statement.otherwise, atEnd, around.breakable);
        Push(statement.body, atEnd, breakable ? number : around.breakable);
    }

    void Push(int list, Values reads, int breakable) {
        frames_.push_back({list, program_.lists[list].size(), reads, breakable});
    }

    // The values read from before a statement without parts on.
    Values ReadBefore(int number, Values reads, int breakable) {
        const StructuredStatement& statement = program_.statements[number];
        switch (statement.kind) {
            case StructuredKind::SetFlag:
                if ((reads & FlagValue(statement.flag)) == 0) unread_.push_back(number);
                return 0;
            case StructuredKind::Break: return breakable == -1 ? 0 : readAfter_[breakable];
            case StructuredKind::Continue:
                return breakable != -1 && program_.statements[breakable].kind == StructuredKind::OnePass
                           ? readAfter_[breakable]
                           : 0;
            case StructuredKind::Nothing:
            case StructuredKind::Jump: return reads;
            default: return 0;  // a clearing, an end, or a node: no flag is True there
        }
    }

    // The values read from before a statement with parts on, its parts walked.
    Values ReadBeforeParts(int number) const {
        const StructuredStatement& statement = program_.statements[number];
        switch (statement.kind) {
            case StructuredKind::OnePass: return readFirst_[statement.body];
            case StructuredKind::TestFlag:
                return Tested(statement) | readFirst_[statement.body] |
                       (statement.otherwise == -1 ? readAfter_[number] : readFirst_[statement.otherwise]);
            default: return 0;  // its test or first statement is a node
        }
    }

    const StructuredProgram& program_;
    std::vector<Values> readAfter_;  // per statement
    std::vector<Values> readFirst_;  // per list: the values read from its start on
    std::vector<Frame> frames_;
    std::vector<int> unread_;
};

bool OnlyJumpsOrFlags(const StructuredProgram& program, int list) {
    return list == -1 || std::all_of(program.lists[list].begin(), program.lists[list].end(), [&](int number) {
               return IsJumpOrFlag(program.statements[number].kind);
           });
}

bool OnlyClears(const StructuredProgram& program, int list) {
    return std::all_of(program.lists[list].begin(), program.lists[list].end(), [&](int number) {
        return program.statements[number].kind == StructuredKind::ClearFlag;
    });
}

void DropAll(StructuredProgram& program, int list) {
    if (list == -1) return;
    for (int number : program.lists[list]) program.statements[number].kind = StructuredKind::Nothing;
}

// What a statement that Values reach comes to: itself (kKept), nothing
// (kDropped), or the statements of a list.
constexpr int kKept = -2;
constexpr int kDropped = -1;

int Settled(const StructuredProgram& program, const StructuredStatement& statement, Values values) {
    if (statement.kind == StructuredKind::Nothing) return kDropped;
    if (values == 0) return kKept;  // never reached: as it is
    switch (statement.kind) {
        case StructuredKind::ClearFlag: return values == kNoneTrue ? kDropped : kKept;
        case StructuredKind::SetFlag: {
            const Values set = FlagValue(statement.flag);
            return values == set && set != kBeyond ? kDropped : kKept;
        }
        case StructuredKind::TestFlag: {
            const Values tested = Tested(statement);
            // With no flag True, a test without else that only clears does nothing either way.
            const bool idles = statement.otherwise == -1 || program.lists[statement.otherwise].empty();
            const Values idle = idles && OnlyClears(program, statement.body) ? kNoneTrue : 0;
            if ((values & tested) == 0 && OnlyJumpsOrFlags(program, statement.body))
                return statement.otherwise == -1 ? kDropped : statement.otherwise;
            const bool always = (values & ~tested & ~idle) == 0 && (values & kBeyond) == 0;
            if (always && OnlyJumpsOrFlags(program, statement.otherwise)) return statement.body;
            return kKept;
        }
        default: return kKept;
    }
}

// The side a settled flag test does not stand for goes with it.
void DropSideLeft(StructuredProgram& program, const StructuredStatement& statement, int settled) {
    if (statement.kind == StructuredKind::TestFlag)
        DropAll(program, settled == statement.body ? statement.otherwise : statement.body);
}

struct Settling {
    bool dropped = false;
    int flagStatements = 0;  // those left in the tree
};

bool IsFlagStatement(StructuredKind kind) {
    return kind == StructuredKind::SetFlag || kind == StructuredKind::ClearFlag ||
           kind == StructuredKind::TestFlag;
}

// Each list without the statements that Values settle, and with the
// statements of the sides that stand for tests, settled in turn. Only the
// lists with such statements are made anew.
Settling DropSettled(StructuredProgram& program, const ValuesBefore& values) {
    Settling settling;
    std::vector<int> lists = {program.top};
    const auto settled = [&](int number) {
        return Settled(program, program.statements[number], values.At(number));
    };
    const auto keep = [&](int number) {
        const StructuredStatement& statement = program.statements[number];
        settling.flagStatements += IsFlagStatement(statement.kind);
        if (statement.body != -1) lists.push_back(statement.body);
        if (statement.otherwise != -1) lists.push_back(statement.otherwise);
    };
    while (!lists.empty()) {
        const int list = lists.back();
        lists.pop_back();
        const std::vector<int>& statements = program.lists[list];
        if (std::none_of(statements.begin(), statements.end(),
                         [&](int number) { return settled(number) != kKept; })) {
            for (int number : statements) keep(number);
            continue;
        }
        std::vector<int> kept;
        std::vector<int> pending(statements.rbegin(), statements.rend());  // the next last
        while (!pending.empty()) {
            const int number = pending.back();
            pending.pop_back();
            const int outcome = settled(number);
            if (outcome == kKept) {
                kept.push_back(number);
                keep(number);
                continue;
            }
            DropSideLeft(program, program.statements[number], outcome);
            program.statements[number].kind = StructuredKind::Nothing;
            settling.dropped = true;
            if (outcome != kDropped)
                pending.insert(pending.end(), program.lists[outcome].rbegin(), program.lists[outcome].rend());
        }
        program.lists[list] = std::move(kept);
    }
    return settling;
}

// Drops the flag sets that no test reads and that find no flag True: the
// variable then keeps 0 on their way. Whether any went.
bool DropUnreadSets(StructuredProgram& program, const ValuesBefore& values) {
    bool dropped = false;
    const UnreadSets unread(program);
    for (int set : unread.Sets()) {
        if (values.At(set) != kNoneTrue) continue;
        program.statements[set].kind = StructuredKind::Nothing;
        dropped = true;
    }
    return dropped;
}

// No flag is used but for the clearing at the start: that goes, and the
// variable with it.
void DropVariable(StructuredProgram& program) {
    std::vector<int>& top = program.lists[program.top];
    program.statements[top.front()].kind = StructuredKind::Nothing;
    top.erase(top.begin());
    program.flags = 0;
}

}  // namespace

bool DropKnownFlagStatements(StructuredProgram& program) {
    if (program.flags == 0) return false;
    const ValuesBefore values(program);
    Settling settling = DropSettled(program, values);
    const bool unread = DropUnreadSets(program, values);
    if (unread) settling.flagStatements = DropSettled(program, ValuesBefore(program)).flagStatements;
    if (settling.flagStatements == 1) DropVariable(program);
    return settling.dropped || unread;
}

}  // namespace vormel
