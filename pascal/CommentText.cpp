/*
 * Turns each '}' into ')', either into a new string or straight into the generator.
 */
#include "pascal/CommentText.h"

#include <algorithm>

namespace vormel {

std::string CommentText(std::string_view text) {
    std::string safe(text);
    std::replace(safe.begin(), safe.end(), '}', ')');
    return safe;
}

void WriteCommentText(TCodeGenerator& out, std::string_view text) {
    // Each pass writes the text up to the brace and removes it from Text.
    for (std::size_t brace = text.find('}'); brace != std::string_view::npos; brace = text.find('}')) {
        out.WriteText(text.substr(0, brace));
        out.WriteText(")");
        text.remove_prefix(brace + 1);
    }
    out.WriteText(text);
}

}  // namespace vormel
