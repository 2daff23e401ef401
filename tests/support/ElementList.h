#pragma once

#include <string>
#include <vector>

#include "tree/DataObject.h"

namespace vormel {

// A list written element by element: tag, type, text (a process's statement
// or a condition's line; none when empty) and the tags its outputs lead to,
// in order. Every element gets its tag as its name, and as "Inputs" the
// number of ways to it; every way gets a connector of its own.
struct ListElement {
    std::string tag;
    std::string type;
    std::string text;
    std::vector<std::string> to;
};

TDataObject& AddElementList(TDataObject& project, const std::string& name, const std::vector<ListElement>& elements);

}  // namespace vormel
