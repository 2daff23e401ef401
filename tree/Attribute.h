#pragma once

#include <string>
#include <string_view>

#include "common/PackedString.h"

namespace vormel {

// One owned name/value pair of an object tree. An empty name or value is an
// absent one; the value accessors cannot tell the two apart.
class TAttribute {
public:
    TAttribute(std::string_view name, std::string_view value) : name_(name), value_(value) {}

    std::string GetName() const { return name_.Str(); }
    std::string GetValue() const { return value_.Str(); }
    std::string_view NameView() const { return name_.View(); }
    std::string_view ValueView() const { return value_.View(); }

private:
    PackedString name_;
    PackedString value_;
};

}  // namespace vormel
