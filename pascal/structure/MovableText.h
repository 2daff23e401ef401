#pragma once

#include <string>
#include <string_view>

#include "pascal/ElementLines.h"

namespace vormel {

// The safety gate of the structurer. Element texts are user Pascal, and
// moving them into other statements only keeps their meaning when each one
// stands on its own: a block's or process's text must be whole statements
// (every begin, case, try, asm or record closed by its end, every repeat by
// its until, the last token a semicolon, no unclosed string or comment) and
// must not name goto, label, Break or Continue; a condition's text must be a
// whole expression inside its parentheses. Anything less sure is refused.

// Text: the statement lines of a block or process, one per line.
bool IsMovableStatementText(std::string_view text);
// Text: the lines of a condition, one per line.
bool IsMovableConditionText(std::string_view text);

// Tells whether elements' texts may be moved, element after element, in
// one buffer for the texts it puts together.
class MovableTextGate {
public:
    // The element's text as the goto program writes it: a block's lines, a
    // process's statement with its ";", a condition's lines.
    bool IsMovable(const ElementLines& lines, bool isCondition, bool isProcess);

private:
    std::string_view Joined(const ElementLines& lines);

    std::string text_;
};

}  // namespace vormel
