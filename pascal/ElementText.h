#pragma once

#include <cstdint>
#include <string_view>

#include "tree/DataObject.h"

namespace vormel {

// A count attribute ("Strings", "Outputs") read as a 16-bit signed number:
// the low 16 bits of its StrToInt value. Missing or malformed counts are 0.
int ShortCount(const TDataObject& element, std::string_view countName);
// The same of a count's text.
std::int16_t ShortNumber(std::string_view text);

}  // namespace vormel
