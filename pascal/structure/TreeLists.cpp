/*
 * Collects every statement list reachable from the top in preorder, pushing each statement's body
 * and otherwise lists.
 */
#include "pascal/structure/TreeLists.h"

namespace vormel {

std::vector<int> ListsInTree(const StructuredProgram& program) {
    std::vector<int> order;
    std::vector<int> pending = {program.top};
    while (!pending.empty()) {
        const int list = pending.back();
        pending.pop_back();
        order.push_back(list);
        for (int number : program.lists[list]) {
            const StructuredStatement& statement = program.statements[number];
            // A part of -1 is absent and is not walked.
            if (statement.body != -1) pending.push_back(statement.body);
            if (statement.otherwise != -1) pending.push_back(statement.otherwise);
        }
    }
    return order;
}

}  // namespace vormel
