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

}  // namespace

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
