/*
 * Ranks each output so that ways ending at conditions come first and all others follow, each group
 * in output order.
 */
#include "flowchart/WayOrder.h"

#include <algorithm>

namespace vormel {

void WayTrialOrder(std::span<const ElementKind> ends, std::span<int> rank) {
    const auto conditions = static_cast<int>(std::count(ends.begin(), ends.end(), ElementKind::Condition));
    int nextCondition = 0;
    int nextOther = conditions;
    for (std::size_t k = 0; k < ends.size(); ++k) {
        // Ends Condition, Exit, Condition give ranks 0, 2, 1.
        rank[k] = ends[k] == ElementKind::Condition ? nextCondition++ : nextOther++;
    }
}

}  // namespace vormel
