#pragma once

#include <vector>

#include "pascal/structure/StructuredProgram.h"

namespace vormel {

// The statement lists of the program's tree, from the whole procedure's
// down: each list comes before those of its statements' parts, so the
// outermost statements come first. Walked with an explicit stack.
std::vector<int> ListsInTree(const StructuredProgram& program);

}  // namespace vormel
