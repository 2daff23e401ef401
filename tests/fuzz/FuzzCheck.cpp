/*
 * Reports a failed check on standard error and aborts. %.*s prints each string_view by its length,
 * because neither string needs to end in a null byte.
 */
#include "tests/fuzz/FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

namespace vormel {

void Require(bool holds, std::string_view what, std::string_view detail) {
    if (holds) return;
    std::fprintf(stderr, "%.*s\n%.*s\n", static_cast<int>(what.size()), what.data(), static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

}  // namespace vormel
