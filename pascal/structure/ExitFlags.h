#pragma once

#include "pascal/structure/StructuredProgram.h"

namespace vormel {

// Turns the gotos Pascal's Break and Continue cannot express into exit flags:
// a goto to a statement that follows, in a list around it, the statement
// holding it leaves a "repeat ... until True" put around the statements in
// between; a goto to the head of a loop around it goes on with that loop.
// Where loops or blocks stand between the goto and the one it leaves, the
// goto sets the target's flag and breaks, and after each loop or block on
// the way "if Flag then System.Break" carries it out; after the last one the
// flag is cleared and the loop or block left (or the loop continued). The
// Breaks and Continues already there keep their targets the same way when
// a new block comes between them and their loop. Where every goto to a
// target comes out of one loop, or out of the block of another target that
// ends on the way, a guard after that loop or block stands for the target's
// block: "if Flag then Flag := False else begin ... end" takes the
// statements up to the target, and the gotos set the flag and leave. One
// flag per target; flags whose ways out pass no loop or block in common
// share one number. Every flag is False but on its way out, so that one at
// most is True: the flags are the values of one Integer variable (0 for
// none True), which the program clears first.
// Gotos into loops elsewhere than at their head stay. Returns how many gotos
// were turned. Linear in the size of the program and of what it adds.
int LeaveByExitFlags(StructuredProgram& program);

}  // namespace vormel
