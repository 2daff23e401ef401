#pragma once

#include "pascal/structure/StructuredProgram.h"

namespace vormel {

// Drops the flag statements whose effect is known from the values the exit
// variable can have where they stand: a flag test that every value there
// passes becomes its body ("if F then begin F := 0; System.Break; end" right
// after a loop that only F leaves), one that none passes becomes its other
// side, "if F then F := 0" where no other flag can be True becomes
// "F := 0"; a clearing where no flag can be True goes, and so does a flag set
// that no test reads before the variable is set or cleared again. Only
// sides made of jumps and flag statements go with a test. Where no flag is
// left, the clearing at the start goes and the program has none. Every node
// is reached with no flag True (the self-check holds the structure to that),
// so the values are found in a few walks over the tree, each linear in its
// size. Whether any statement went.
bool DropKnownFlagStatements(StructuredProgram& program);

}  // namespace vormel
