#pragma once

#include <cstddef>

#include "tools/mkpro/ProjectImage.h"

namespace vormel::mkpro {

// A made-up project of at least TargetSize bytes, for measuring the tool
// chain on large inputs. Its pages come in rounds of sixteen short lists,
// each a counting loop and a chain of 200 steps, and one long list of about
// 16,000 children (a list holds 16,380 at most) that chains 420 counting
// loops, each with two conditions and two jumps. Every list has a comment,
// constants, variables, an entry and an exit, its elements are joined by
// connectors with knees, and the project converts and compiles as a whole.
// A project smaller than a round holds short lists only.
ProjectImage SyntheticProject(std::size_t targetSize);

}  // namespace vormel::mkpro
