#pragma once

#include <cstdint>
#include <string_view>

namespace vormel {

// A count attribute's text ("Strings", "Outputs") read as a 16-bit signed
// number: the low 16 bits of its StrToInt value. Missing or malformed counts
// are 0.
std::int16_t ShortNumber(std::string_view text);

}  // namespace vormel
