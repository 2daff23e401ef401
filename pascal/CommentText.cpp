#include "pascal/CommentText.h"

#include <algorithm>

namespace vormel {

std::string CommentText(std::string_view text) {
    std::string safe(text);
    std::replace(safe.begin(), safe.end(), '}', ')');
    return safe;
}

}  // namespace vormel
