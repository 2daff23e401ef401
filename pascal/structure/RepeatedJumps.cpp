#include "pascal/structure/RepeatedJumps.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "pascal/structure/TreeLists.h"

namespace vormel {

namespace {

bool Leaves(const StructuredStatement& statement) {
    return statement.kind == StructuredKind::Break || statement.kind == StructuredKind::Continue ||
           statement.kind == StructuredKind::Return;
}

bool SameJump(const StructuredStatement& a, const StructuredStatement& b) {
    return IsJumpOrFlag(a.kind) && a.kind == b.kind && a.node == b.node && a.flag == b.flag;
}

// The side of the if at Index that does what the statements after it do,
// or -1.
int RepeatedSide(const StructuredProgram& program, const std::vector<int>& list, std::size_t index) {
    const StructuredStatement& statement = program.statements[list[index]];
    if (statement.kind != StructuredKind::If) return -1;
    const bool bodyEmpty = program.lists[statement.body].empty();
    const bool otherwiseEmpty = program.lists[statement.otherwise].empty();
    if (bodyEmpty == otherwiseEmpty) return -1;
    const int side = bodyEmpty ? statement.otherwise : statement.body;
    const std::vector<int>& jumps = program.lists[side];
    if (list.size() - index - 1 < jumps.size() || !Leaves(program.statements[jumps.back()])) return -1;
    for (std::size_t k = 0; k < jumps.size(); ++k) {
        if (!SameJump(program.statements[jumps[k]], program.statements[list[index + 1 + k]])) return -1;
    }
    return side;
}

// What leaving the body of Construct at its end does, or Nothing where no
// jump does it (a body of "while True do" goes round again).
StructuredKind JumpOfBodyEnd(StructuredKind construct) {
    switch (construct) {
        case StructuredKind::OnePass: return StructuredKind::Break;
        case StructuredKind::While:
        case StructuredKind::Loop:
        case StructuredKind::Repeat: return StructuredKind::Continue;
        default: return StructuredKind::Nothing;
    }
}

bool IsEmpty(const StructuredProgram& program, int list) { return list == -1 || program.lists[list].empty(); }

bool EndsIn(const StructuredProgram& program, int list, StructuredKind jump) {
    return list != -1 && !program.lists[list].empty() &&
           program.statements[program.lists[list].back()].kind == jump;
}

// The side of an if or a flag test that ends in Jump while the other has no
// statement, or -1.
int SideEndingIn(const StructuredProgram& program, const StructuredStatement& statement,
                 StructuredKind jump) {
    if (statement.kind != StructuredKind::If && statement.kind != StructuredKind::TestFlag) return -1;
    if (EndsIn(program, statement.body, jump) && IsEmpty(program, statement.otherwise)) return statement.body;
    if (EndsIn(program, statement.otherwise, jump) && IsEmpty(program, statement.body))
        return statement.otherwise;
    return -1;
}

void DropLast(StructuredProgram& program, int list) {
    program.statements[program.lists[list].back()].kind = StructuredKind::Nothing;
    program.lists[list].pop_back();
}

// Whether a statement before the last of the list has a side that ends in
// Jump while the other has no statement.
bool AnySideEndsIn(const StructuredProgram& program, const std::vector<int>& statements,
                   StructuredKind jump) {
    return std::any_of(statements.begin(), statements.end() - 1, [&](int number) {
        return SideEndingIn(program, program.statements[number], jump) != -1;
    });
}

// List ends the body that Jump leaves. A Jump that ends it is dropped; an
// if before the end with one side ending in Jump and the other empty takes
// the statements after it as that other side, and drops the Jump: "if c then
// begin A; Break; end; B" becomes "if c then A else B". Each statement moves
// once. The sides of the ifs that end a list so end the body in turn.
void DropAtEnd(StructuredProgram& program, int body, StructuredKind jump) {
    std::vector<int> ends = {body};
    while (!ends.empty()) {
        const int list = ends.back();
        ends.pop_back();
        if (EndsIn(program, list, jump)) DropLast(program, list);
        if (program.lists[list].empty()) continue;
        const StructuredStatement& last = program.statements[program.lists[list].back()];
        for (int side : {last.body, last.otherwise}) {
            if (side != -1 && (last.kind == StructuredKind::If || last.kind == StructuredKind::TestFlag))
                ends.push_back(side);
        }
        if (!AnySideEndsIn(program, program.lists[list], jump)) continue;
        const std::vector<int> statements = program.lists[list];  // new lists may move the lists
        std::size_t restEnd = statements.size();  // the statements from here on stay in the list
        for (std::size_t i = statements.size() - 1; i-- > 0;) {
            StructuredStatement& statement = program.statements[statements[i]];
            const int side = SideEndingIn(program, statement, jump);
            if (side == -1) continue;
            if (statement.otherwise == -1) {
                program.lists.emplace_back();
                statement.otherwise = static_cast<int>(program.lists.size()) - 1;
            }
            const int other = side == statement.body ? statement.otherwise : statement.body;
            std::vector<int>& moved = program.lists[other];
            moved.assign(statements.begin() + static_cast<std::ptrdiff_t>(i + 1),
                         statements.begin() + static_cast<std::ptrdiff_t>(restEnd));
            restEnd = i + 1;
            DropLast(program, side);
            ends.push_back(side);
        }
        program.lists[list].resize(restEnd);
    }
}

// A flag test with nothing on either side goes.
void DropEmptyFlagTests(StructuredProgram& program) {
    for (int list : ListsInTree(program)) {
        for (int number : program.lists[list]) {
            StructuredStatement& statement = program.statements[number];
            if (statement.kind == StructuredKind::TestFlag && IsEmpty(program, statement.body) &&
                IsEmpty(program, statement.otherwise))
                statement.kind = StructuredKind::Nothing;
        }
        std::erase_if(program.lists[list], [&program](int number) {
            return program.statements[number].kind == StructuredKind::Nothing;
        });
    }
}

bool OnlyBreaks(const StructuredProgram& program, const StructuredStatement& statement) {
    if (statement.kind != StructuredKind::TestFlag || !IsEmpty(program, statement.otherwise)) return false;
    const std::vector<int>& body = program.lists[statement.body];
    return body.size() == 1 && program.statements[body[0]].kind == StructuredKind::Break;
}

// A flag test without else whose body ends its way: by a jump, or by
// clearing its flag. One flag at most is True, so only one test of a row
// of them does anything, and the others may come before or after it.
bool EndsItsWay(const StructuredProgram& program, const StructuredStatement& statement) {
    if (statement.kind != StructuredKind::TestFlag || !IsEmpty(program, statement.otherwise) ||
        IsEmpty(program, statement.body))
        return false;
    const StructuredStatement& last = program.statements[program.lists[statement.body].back()];
    return Leaves(last) || (last.kind == StructuredKind::ClearFlag && last.flag == statement.flag);
}

// In each row of flag tests that end their way, those that only break come
// first, in their order.
void BreakingFlagTestsFirst(const StructuredProgram& program, std::vector<int>& statements) {
    const auto endsItsWay = [&program](int number) {
        return EndsItsWay(program, program.statements[number]);
    };
    for (auto row = statements.begin(); row != statements.end();) {
        row = std::find_if(row, statements.end(), endsItsWay);
        const auto rowEnd = std::find_if_not(row, statements.end(), endsItsWay);
        std::stable_partition(
            row, rowEnd, [&program](int number) { return OnlyBreaks(program, program.statements[number]); });
        row = rowEnd;
    }
}

// Flag tests in a row that each only break become one: "if F or G then
// System.Break;".
void JoinBreakingFlagTests(StructuredProgram& program, int list) {
    std::vector<int>& statements = program.lists[list];
    BreakingFlagTestsFirst(program, statements);
    int joined = -1;  // the test the next breaking one joins
    for (int number : statements) {
        StructuredStatement& statement = program.statements[number];
        if (!OnlyBreaks(program, statement)) {
            joined = -1;
        } else if (joined == -1) {
            joined = number;
        } else {
            program.statements[joined].orFlags.push_back(statement.flag);
            statement.kind = StructuredKind::Nothing;
        }
    }
    std::erase_if(statements, [&program](int number) {
        return program.statements[number].kind == StructuredKind::Nothing;
    });
}

// A flag test of one flag, without else, whose body clears the variable and
// breaks.
bool ClearsAndBreaks(const StructuredProgram& program, const StructuredStatement& statement) {
    if (statement.kind != StructuredKind::TestFlag || !statement.orFlags.empty() ||
        !IsEmpty(program, statement.otherwise))
        return false;
    const std::vector<int>& body = program.lists[statement.body];
    return body.size() == 2 && program.statements[body[0]].kind == StructuredKind::ClearFlag &&
           program.statements[body[1]].kind == StructuredKind::Break;
}

bool TestsFlag(const StructuredStatement& test, int flag) {
    return test.flag == flag ||
           std::find(test.orFlags.begin(), test.orFlags.end(), flag) != test.orFlags.end();
}

// Folds the test Clearing into the test Breaking before it, where the one
// only breaks and the other clears and breaks, for another flag: both break
// on the flags of both, and the clearing test, its Break left to the one
// around it, clears for its own. Whether it did.
bool FoldClearingTest(StructuredProgram& program, int breaking, int clearing) {
    StructuredStatement& around = program.statements[breaking];
    StructuredStatement& inner = program.statements[clearing];
    if (!OnlyBreaks(program, around) || !ClearsAndBreaks(program, inner) || TestsFlag(around, inner.flag))
        return false;
    around.orFlags.push_back(inner.flag);
    DropLast(program, inner.body);
    std::vector<int>& body = program.lists[around.body];
    body.insert(body.begin(), clearing);
    return true;
}

}  // namespace

void FoldClearingFlagTests(StructuredProgram& program) {
    if (program.flags == 0) return;
    for (int list : ListsInTree(program)) {
        std::vector<int>& statements = program.lists[list];
        std::size_t kept = 0;
        for (std::size_t i = 0; i < statements.size(); ++i) {
            if (kept > 0 && FoldClearingTest(program, statements[kept - 1], statements[i])) continue;
            statements[kept++] = statements[i];
        }
        statements.resize(kept);
    }
}

void JoinFlagTests(StructuredProgram& program) {
    for (int list : ListsInTree(program)) JoinBreakingFlagTests(program, list);
}

void DropJumpsAtBodyEnds(StructuredProgram& program) {
    for (int list : ListsInTree(program)) {
        // By index: new lists may move the lists, though none changes this one.
        for (std::size_t i = 0; i < program.lists[list].size(); ++i) {
            const StructuredStatement& statement = program.statements[program.lists[list][i]];
            const StructuredKind jump = JumpOfBodyEnd(statement.kind);
            if (jump != StructuredKind::Nothing) DropAtEnd(program, statement.body, jump);
        }
    }
    DropEmptyFlagTests(program);
}

void DropRepeatedJumps(StructuredProgram& program) {
    for (int list : ListsInTree(program)) {
        const std::vector<int>& statements = program.lists[list];
        for (std::size_t i = 0; i < statements.size(); ++i) {
            const int side = RepeatedSide(program, statements, i);
            if (side == -1) continue;
            for (int number : program.lists[side]) program.statements[number].kind = StructuredKind::Nothing;
            program.lists[side].clear();
        }
    }
}

}  // namespace vormel
