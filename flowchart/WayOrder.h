#pragma once

#include <span>

#include "flowchart/ElementKind.h"

namespace vormel {

// The order in which the generated program tries the ways out of one
// element: every way that ends at a condition first, each as an if statement
// in the order of the element's outputs, then the way without a condition,
// which is taken whatever the conditions said unless one of them led
// elsewhere. Ends holds, for each output in order, the kind of the element
// its way ends at; Rank gets, for each output, its place in that order from
// 0. Both have the same size.
void WayTrialOrder(std::span<const ElementKind> ends, std::span<int> rank);

}  // namespace vormel
