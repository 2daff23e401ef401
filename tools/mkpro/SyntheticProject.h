#pragma once

#include <cstddef>

#include "ProjectImage.h"

namespace mkpro {

// A made-up project of at least TargetSize bytes, for measuring the tool
// chain on large inputs. Its pages are alike: each holds one complete
// flowchart (a comment, constants, variables, an entry, a counting loop, a
// long chain of steps and an exit, joined by connectors with knees), so that
// the project converts and compiles as a whole.
ProjectImage SyntheticProject(std::size_t targetSize);

}  // namespace mkpro
