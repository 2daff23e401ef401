/*
 * Truncates a count's StrToInt value to a signed 16-bit number.
 */
#include "pascal/ElementText.h"

#include "common/TextUtils.h"

namespace vormel {

std::int16_t ShortNumber(std::string_view text) { return static_cast<std::int16_t>(StrToInt(text)); }

}  // namespace vormel
