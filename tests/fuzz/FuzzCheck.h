#pragma once

#include <string_view>

namespace vormel {

// Ends the fuzzing run with What and Detail on standard error unless Holds,
// so that the fuzzer keeps the input.
void Require(bool holds, std::string_view what, std::string_view detail = {});

}  // namespace vormel
