#pragma once

#include <string>
#include <string_view>

#include "common/CodeGenerator.h"

namespace vormel {

// Text as it may stand inside a brace comment of the generated program: every
// "}" becomes ")", so that the comment ends where it should and the text
// keeps its length (the header box stays aligned).
std::string CommentText(std::string_view text);
// Writes CommentText(Text) without building it.
void WriteCommentText(TCodeGenerator& out, std::string_view text);

}  // namespace vormel
