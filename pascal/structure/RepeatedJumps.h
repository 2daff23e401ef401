#pragma once

#include "pascal/structure/StructuredProgram.h"

namespace vormel {

// "if c then begin J end; J" where J are the same jumps (Break, Continue,
// Exit, flags set or cleared, the last of them leaving): both ways do J, so
// the if keeps only its test, "if c then begin end; J". Linear in the size
// of the program.
void DropRepeatedJumps(StructuredProgram& program);

}  // namespace vormel
