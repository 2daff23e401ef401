#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "tree/DataObject.h"

namespace vormel {

// One attribute Base<Number> of a data object: its number and its index
// among the object's attributes. Indexes stay valid while attributes are
// appended to the object; views of their values may not.
struct NumberedAttribute {
    int number;
    int index;
};

// The number that Name spells after Base (ASCII case ignored in Base), in the
// form IntToStr writes it (no sign, no leading zero), or -1 when Name is no
// numbered attribute of Base.
int AttributeNumber(std::string_view name, std::string_view base);

// Sorts Items[From..] by number and keeps only the first attribute (in
// attribute order) of each number, as a lookup by name finds it.
void KeepFirstOfEachNumber(std::vector<NumberedAttribute>& items, std::size_t from);

// The item of Number in Items sorted as KeepFirstOfEachNumber leaves them,
// or null. Constant time where the numbers run 0, 1, 2, ...
const NumberedAttribute* FindNumbered(std::span<const NumberedAttribute> items, int number);
// Its attribute index, or -1.
int FindNumber(std::span<const NumberedAttribute> items, int number);

}  // namespace vormel
