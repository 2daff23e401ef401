#pragma once

#include "pascal/structure/StructuredProgram.h"

namespace vormel {

// "if c then begin J end; J" where J are the same jumps (Break, Continue,
// Exit, flags set or cleared, the last of them leaving): both ways do J, so
// the if keeps only its test, "if c then begin end; J". Linear in the size
// of the program.
void DropRepeatedJumps(StructuredProgram& program);

// Flag tests that follow one another and only break, "if F then
// System.Break; if G then System.Break;", become one test of both: "if F or
// G then System.Break;". In a row of flag tests that each end their way
// those that only break are put first for that: one flag at most is True.
// Linear in the size of the program.
void JoinFlagTests(StructuredProgram& program);

// A flag test that only breaks followed by one of another flag that clears
// the variable and breaks, "if Leave1 = 1 then System.Break; if Leave1 = 2
// then begin Leave1 := 0; System.Break; end;", become one: "if (Leave1 = 1)
// or (Leave1 = 2) then begin if Leave1 = 2 then Leave1 := 0; System.Break;
// end;", a test and a Break fewer. Linear in the size of the program.
void FoldClearingFlagTests(StructuredProgram& program);

// A jump that goes where the end of its loop's or block's body goes: a
// Break that ends the body of a block ("repeat ... until True"), a Continue
// that ends the body of a loop, also at the end of a side of an if that ends
// the body. Each becomes nothing; so does the jump of an if's side before the
// end when the if's other side is empty and takes the statements after the if
// instead ("if c then begin A; Break; end; B" is "if c then A else B" there).
// A flag test left with nothing goes. Linear in the size of the program.
void DropJumpsAtBodyEnds(StructuredProgram& program);

}  // namespace vormel
