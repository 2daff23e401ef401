#pragma once

#include <string>
#include <string_view>

namespace vormel {

// The label of an element: "Label" followed by its tag, as long as the tag is
// made of ASCII letters and digits only (the plain numbers of every drawn
// chart among them). Any other byte of the tag, the underscore included,
// becomes "_" and its two hexadecimal digits, so that the label is still an
// identifier Pascal accepts ("-17" gives "Label_2D17") and distinct tags keep
// distinct labels.
std::string LabelName(std::string_view tag);

}  // namespace vormel
