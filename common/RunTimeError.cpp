#include "common/RunTimeError.h"

#include <string>

RunTimeError::RunTimeError(int code)
    : std::runtime_error("Runtime error " + std::to_string(code)), code_(code) {}
