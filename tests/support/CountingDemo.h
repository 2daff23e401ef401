#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tree/DataObject.h"

namespace vormel {

// A small flowchart project whose one list counts from 1 to 10: a process that
// is reached twice, a condition that leads back to it, an exit, a variables
// and a comment element.
std::unique_ptr<TDataObject> CountingDemoProject();

// The lines of the Pascal program made from it, the first one empty; "@"
// stands for a remark.
std::vector<std::string> CountingDemoProgram();

}  // namespace vormel
