#pragma once

#include <vector>

#include "flowchart/ElementKind.h"
#include "picture/Geometry.h"
#include "tree/DataObject.h"

namespace vormel {

// Places the elements of a list that have no position of their own (a .VRL
// written by hand): top-down, one row each, in the order the flow reaches
// them from the list's entry; the ways out of a condition go one column to
// its right. Elements that the flow never reaches follow below. Placed[i]
// tells whether child i already has its box; the new boxes begin at Top.
// Very long lists continue in bands side by side, so every box stays within
// the 16-bit range.
void PlaceUnpositioned(const TDataObject& list, const std::vector<ElementKind>& kinds,
                       const std::vector<bool>& placed, int top, std::vector<Box>& boxes);

}  // namespace vormel
