#pragma once

#include <string>
#include <string_view>

#include "tests/reference/ReadOutcome.h"

namespace vormel {

// The reader of object tree text written as plainly as the rules of the
// format say it, character by character with push-back and nothing taken in
// place: the reference that the program's reader is compared with. It
// recurses once per nesting level, so it serves inputs of modest depth only.
ReadOutcome ReadPlainly(const std::string& fileName, std::string_view bytes);

}  // namespace vormel
