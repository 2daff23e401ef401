#pragma once

#include <vector>

namespace vormel {

// The plain reference for immediate dominators: Cooper, Harvey and
// Kennedy's iteration over the reverse postorder until nothing changes.
// Same input and result as ImmediateDominators.
std::vector<int> PlainImmediateDominators(const std::vector<std::vector<int>>& successors, int entry);

}  // namespace vormel
