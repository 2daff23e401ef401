#pragma once

#include <string>
#include <string_view>

namespace vormel {

// The identifier made from a name: ASCII letters and digits stay, Cyrillic
// letters of code page 1251 become Latin ones, every other byte becomes '_',
// and a leading digit gets a '_' in front. At most 255 characters.
std::string MakeIdentifier(std::string_view name);

// The identifier of the procedure that the list named ListName, number Index
// from 0, becomes: MakeIdentifier of its name; "List" and Index + 1 for a
// list without a name.
std::string ListIdentifier(std::string_view listName, int index);

}  // namespace vormel
