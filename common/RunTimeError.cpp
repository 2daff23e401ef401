/*
 * Builds the message from the number, e.g. "Runtime error 213".
 */
#include "common/RunTimeError.h"

#include <string>

namespace vormel {

RunTimeError::RunTimeError(int code)
    : std::runtime_error("Runtime error " + std::to_string(code)), code_(code) {}

}  // namespace vormel
