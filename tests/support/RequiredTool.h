#pragma once

#include <gtest/gtest.h>

namespace vormel {

// CI sets VORMEL_REQUIRE_TOOLS: a test whose outside tool (Free Pascal,
// xmllint, the browser) is missing then fails instead of being skipped.
bool ToolsRequired();

}  // namespace vormel

// Skips the test, or fails it where tools are required, when Available is false.
#define REQUIRE_TOOL(available, what)                                          \
    if (!(available)) {                                                        \
        if (::vormel::ToolsRequired()) FAIL() << what << " is not installed";  \
        GTEST_SKIP() << what << " is not installed";                           \
    }
