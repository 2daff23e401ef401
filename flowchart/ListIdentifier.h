#pragma once

#include <string>
#include <string_view>

namespace vormel {

// The identifier of the procedure that the list named ListName, number Index
// from 0, becomes: its name with a leading digit preceded by '_', ASCII
// letters and digits kept and every other byte transliterated (Cyrillic of
// code page 1251) or made '_', at most 255 bytes; "List" and Index + 1 for a
// list without a name.
std::string ListIdentifier(std::string_view listName, int index);

}  // namespace vormel
