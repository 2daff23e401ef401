/*
 * Tools count as required as soon as VORMEL_REQUIRE_TOOLS is set, to any value, even an empty one.
 */
#include "tests/support/RequiredTool.h"

#include <cstdlib>

namespace vormel {

bool ToolsRequired() { return std::getenv("VORMEL_REQUIRE_TOOLS") != nullptr; }

}  // namespace vormel
