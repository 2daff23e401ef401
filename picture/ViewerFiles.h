#pragma once

#include <string_view>

namespace vormel {

// The page's viewer, kept as files of their own (picture/viewer/) and built
// into the program: the script that draws the lists as they come into view
// and lets the reader search, zoom and follow an element to its Pascal and
// back, and the page's style sheet, print style included.
std::string_view ViewerScript();
std::string_view ViewerStyle();

}  // namespace vormel
