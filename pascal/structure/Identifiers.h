#pragma once

#include <string>
#include <unordered_set>

#include "pascal/ListRows.h"

namespace vormel {

// Every word of letters, digits and underscores in the text lines of the
// list's elements, in small letters: the identifiers the procedure's code
// may use, and some more.
std::unordered_set<std::string> IdentifiersIn(const ListRows& rows);

}  // namespace vormel
