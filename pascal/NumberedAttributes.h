#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tree/DataObject.h"

namespace vormel {

// The numbered attributes Base0, Base1, ... of one data object (the lines of an
// element, the tags of its outputs), found in one pass over its attributes, so
// that reading N of them costs the number of attributes plus N rather than
// their product. Lookups answer as GetAttribute("Base" + number) would: ASCII
// letter case is ignored, the first attribute of a name wins, and a missing
// one reads as the empty string.
class NumberedAttributes {
public:
    NumberedAttributes(const TDataObject& object, std::string_view base);

    std::string Value(int number) const;

private:
    const TDataObject* object_;
    // (number, index of the first attribute of that number), sorted by
    // number. Attribute indexes stay valid while attributes are appended to
    // the object.
    std::vector<std::pair<int, int>> firstIndex_;
};

}  // namespace vormel
