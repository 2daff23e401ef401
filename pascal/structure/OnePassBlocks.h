#pragma once

#include "pascal/structure/StructuredProgram.h"

namespace vormel {

// A goto that leads forward to a later statement of its own list, or of the
// list of an if it stands in (no loop between), becomes System.Break out of
// a "repeat ... until True" put around the goto (or that if) and what
// follows it up to that statement, where no Break or Continue of an outer
// loop stands in between; blocks of one list do not overlap, and no block
// comes between a Break and the block it leaves. Returns how many gotos became Break. Linear in the program's size.
int BreakOutOfOnePassBlocks(StructuredProgram& program);

}  // namespace vormel
