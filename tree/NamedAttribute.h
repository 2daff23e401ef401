#pragma once

#include <string_view>

#include "tree/DataObject.h"
#include "tree/NameTable.h"

namespace vormel {

// One attribute name read from object after object with ASCII letter case
// ignored, as AttributeView reads it, but looked up in the name table only
// until it is found there: a name once in the table keeps its number.
class NamedAttribute {
public:
    explicit NamedAttribute(std::string_view name) : name_(name) {}

    // The value of Object's first attribute of this name; empty when it
    // has none. A view valid as AttributeView's.
    std::string_view In(const TDataObject& object) const {
        if (folded_ == NameTable::kUnknown) folded_ = NameTable::Shared().FindFolded(name_);
        return object.Attributes().FoldedValue(folded_);
    }

private:
    std::string_view name_;
    mutable NameId folded_ = NameTable::kUnknown;
};

}  // namespace vormel
