#include "pascal/structure/RepeatedJumps.h"

#include <cstddef>
#include <vector>

#include "pascal/structure/TreeLists.h"

namespace vormel {

namespace {

bool IsJumpOrFlag(const StructuredStatement& statement) {
    switch (statement.kind) {
    case StructuredKind::Break:
    case StructuredKind::Continue:
    case StructuredKind::Return:
    case StructuredKind::SetFlag:
    case StructuredKind::ClearFlag: return true;
    default: return false;
    }
}

bool Leaves(const StructuredStatement& statement) {
    return statement.kind == StructuredKind::Break || statement.kind == StructuredKind::Continue ||
           statement.kind == StructuredKind::Return;
}

bool SameJump(const StructuredStatement& a, const StructuredStatement& b) {
    return IsJumpOrFlag(a) && a.kind == b.kind && a.node == b.node && a.flag == b.flag;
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

bool OnlyClears(const StructuredProgram& program, const StructuredStatement& test) {
    const std::vector<int>& body = program.lists[test.body];
    const bool noOtherwise = test.otherwise == -1 || program.lists[test.otherwise].empty();
    return noOtherwise && body.size() == 1 && program.statements[body[0]].kind == StructuredKind::ClearFlag &&
           program.statements[body[0]].flag == test.flag;
}

// Drops Jump where it ends List, or where it ends a side of the ifs that end
// List; flag tests left clearing only their flag become the clearing.
void DropAtEnd(StructuredProgram& program, int list, StructuredKind jump) {
    std::vector<int> ends = {list};
    while (!ends.empty()) {
        std::vector<int>& statements = program.lists[ends.back()];
        ends.pop_back();
        if (statements.empty()) continue;
        StructuredStatement& last = program.statements[statements.back()];
        if (last.kind == jump) {
            last.kind = StructuredKind::Nothing;
            statements.pop_back();
        } else if (last.kind == StructuredKind::If || last.kind == StructuredKind::TestFlag) {
            ends.push_back(last.body);
            if (last.otherwise != -1) ends.push_back(last.otherwise);
        }
    }
}

void PlainClears(StructuredProgram& program) {
    for (StructuredStatement& statement : program.statements) {
        if (statement.kind != StructuredKind::TestFlag || !OnlyClears(program, statement)) continue;
        statement.kind = StructuredKind::ClearFlag;
        statement.body = statement.otherwise = -1;
    }
}

}  // namespace

void DropJumpsAtBodyEnds(StructuredProgram& program) {
    for (int list : ListsInTree(program)) {
        for (int number : program.lists[list]) {
            const StructuredStatement& statement = program.statements[number];
            const StructuredKind jump = JumpOfBodyEnd(statement.kind);
            if (jump != StructuredKind::Nothing) DropAtEnd(program, statement.body, jump);
        }
    }
    PlainClears(program);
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
